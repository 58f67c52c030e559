#pragma once
// The parameter tables of the input layer and the parameter-value (PVAL) file, whose values
// replace those of the package files for the parameters it lists.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flowinput/flow_files.hpp"

namespace gw {

// Each table holds the entries in use (defined parameters, clusters used, instance names
// taken) and grows with them up to its capacity (MXPAR, MAX_CLUSTERS, MAX_INSTANCES).
struct ParameterTables {
    std::vector<std::string> names; // 10 characters each
    std::vector<std::string> types; // 4 characters each; blank until a package defines it
    std::vector<float> values;
    // First and last cluster (or list entry), number of instances (0: none), position of the
    // first instance name (from 1).
    std::vector<std::array<std::int32_t, PARAMETER_LOCATIONS>> locations;
    std::vector<std::int32_t> states; // 0 inactive; the active instance (from 1)
    // Layer, multiplier array (0: none), zone array (0: all cells), number of zone values,
    // up to 10 zone values.
    std::vector<std::array<std::int32_t, CLUSTER_WIDTH>> clusters;
    std::string instance_names; // 10 characters each
    int defined = 0;            // parameters defined
    int clusters_used = 0;
    int next_instance = 1;
    int NPVAL = 0; // values read from the PVAL file
};

// Creates the tables, empty.
void create_parameter_tables(ParameterTables& tables);

// Reads the PVAL file on `pval_unit` (0: none) into the first NPVAL entries and closes it.
void read_parameter_values(FlowFiles& files, ParameterTables& tables, int pval_unit);

// Stops the run, after a message for each, when a PVAL entry has no type (no package file
// defined the parameter).
void check_parameter_values_defined(FlowFiles& files, const ParameterTables& tables);

} // namespace gw
