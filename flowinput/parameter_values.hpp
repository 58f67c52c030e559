#pragma once
// The parameter tables of the input layer and the parameter-value (PVAL) file, whose values
// replace those of the package files for the parameters it lists.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flowinput/flow_files.hpp"

namespace gw::flow {

struct ParameterTables {
    std::vector<std::string> names; // MXPAR x 10 characters; blank: a free entry
    std::vector<std::string> types; // MXPAR x 4 characters; blank until a package defines it
    std::vector<float> values;      // MXPAR
    std::vector<std::array<std::int32_t, PARAMETER_LOCATIONS>>
        locations;                    // first and last
                                      // cluster, instances, first instance name
    std::vector<std::int32_t> states; // 0 inactive
    std::vector<std::array<std::int32_t, CLUSTER_WIDTH>> clusters; // MAX_CLUSTERS
    std::string instance_names;                                    // MAX_INSTANCES x 10 characters
    int defined = 0;                                               // parameters defined
    int clusters_used = 0;
    int next_instance = 1;
    int NPVAL = 0; // values read from the PVAL file
};

// Creates the tables: every name and type blank, clusters 0, states inactive.
void create_parameter_tables(ParameterTables& tables);

// Reads the PVAL file on `pval_unit` (0: none) into the first NPVAL entries and closes it.
void read_parameter_values(FlowFiles& files, ParameterTables& tables, int pval_unit);

// Stops the run, after a message for each, when a PVAL entry has no type (no package file
// defined the parameter).
void check_parameter_values_defined(FlowFiles& files, const ParameterTables& tables);

} // namespace gw::flow
