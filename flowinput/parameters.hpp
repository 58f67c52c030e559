#pragma once
// Named parameters of the package files: their definitions (array parameters with clusters,
// list parameters with cell lists, either possibly in named instances), their activation in
// the stress-period data, and the arrays and lists they build. The tables are those of
// parameter_values.hpp, which the parameter-value (PVAL) file fills first: a parameter it
// lists takes its value from there.
//
//   ParameterCount count = read_parameter_count(files, unit, line, ParameterKind::Array);
//   for (int i = 0; i < count.parameters; ++i) UPARARRRP(files, tables, zones, unit, true, type);
//   ... each stress period:
//   deactivate_parameters(tables, "RCH ");
//   UPARARRSUB2(files, tables, unit, package);          // one line: name [instance]
//   substitute_array_parameters(files, tables, zones, array, rows, cols, 0, "RCH ", label);
//
// Parameter and instance names are 10 characters and compare without regard to case; types
// are 4 characters. Every fault stops the run with its message in the listing file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flowinput/cell_list.hpp"
#include "flowinput/parameter_values.hpp"
#include "flowinput/zone_multiplier.hpp"

namespace gw {

inline constexpr std::size_t PARAMETER_TYPE_LENGTH = 4;

enum class ParameterKind { Array, List };

// The counts of a package's parameter count record (PARAMETER np [entries]).
struct ParameterCount {
    int parameters = 0;
    int list_entries = 0; // list packages: the entries of all list parameters
};

// Looks at the record in `line` (read from `unit`): with the first word PARAMETER its counts
// are taken and the next record is read into `line`; without it there are none. The listing
// says which.
ParameterCount read_parameter_count(FlowFiles& files, int unit, std::string& line,
                                    ParameterKind kind);

// A package that uses parameters: its word in messages and the type of its parameters.
struct ParameterPackage {
    std::string_view file_type; // such as "RIV"
    std::string_view type;      // such as "RIV" (compared as 4 characters)
};

// The entries of a package's list parameters, or its active list: entries of `fields`
// reals, at most `capacity` of them. The values grow as entries are added.
struct ParameterList {
    int fields = 3;
    int capacity = 0;
    int used = 0;
    std::vector<float> values;
};

// The parameter (from 1) whose name equals `name` without regard to case; 0 when none.
int find_parameter(const ParameterTables& tables, std::string_view name);

// Instance `instance` (from 1) of parameter `p`: its name, and the range of its clusters or
// list entries (from 1).
std::string_view instance_name(const ParameterTables& tables, int p, int instance);
struct EntryRange {
    int first = 0;
    int last = -1;
};
EntryRange instance_entries(const ParameterTables& tables, int p, int instance);

// Reads the name of instance `instance` of parameter `p` from the next line of `unit`; a
// name given before for the parameter stops the run.
void UINSRP(FlowFiles& files, ParameterTables& tables, int unit, int p, int instance);

// Reads one array-parameter definition (name type value clusters [INSTANCES n], the instance
// names and the cluster lines) from `unit`. Cluster lines begin with a layer when `layered`.
// Returns the parameter (from 1); `type` is set to its type, which the package checks.
int UPARARRRP(FlowFiles& files, ParameterTables& tables, const ZoneMultiplierArrays& arrays,
              int unit, bool layered, std::string& type);

// Reads one list-parameter definition (name type value entries [INSTANCES n], the instance
// names and the cell lists of `form`) from `unit`; the entries are added to `store`.
int UPARLSTRP(FlowFiles& files, ParameterTables& tables, int unit, const ParameterPackage& package,
              ParameterList& store, const CellListForm& form);

// Activation from one stress-period line of `unit`: name [instance]. Each marks the parameter
// active with its instance and stops when it is active already in this stress period.
// UPARARRSUB2: an array parameter; returns it.
int UPARARRSUB2(FlowFiles& files, ParameterTables& tables, int unit,
                const ParameterPackage& package);
// UPARLSTSUB: a list parameter whose instance's entries are added to `active` from `store`,
// fields first_value to last_value (from 1) multiplied by the parameter's value.
int UPARLSTSUB(FlowFiles& files, ParameterTables& tables, int unit, const ParameterPackage& package,
               const ParameterList& store, ParameterList& active, int first_value, int last_value);
// UPARLSTLOC: a list parameter; its instance's entries in the store and its value.
struct ListLocation {
    int parameter = 0;
    EntryRange entries;
    float value = 0.0f;
};
ListLocation UPARLSTLOC(FlowFiles& files, ParameterTables& tables, int unit,
                        const ParameterPackage& package);

// Every parameter of `type` inactive again, at the start of a stress period.
void deactivate_parameters(ParameterTables& tables, std::string_view type);

// The array of `rows` x `cols` of layer `layer` (0: clusters without a layer) built from the
// active parameters of `type`: each cluster adds the value, times its multiplier array (NONE:
// 1), in the cells of its zones (ALL: every cell). The listing names the parameters under
// `label`.
void substitute_array_parameters(FlowFiles& files, const ParameterTables& tables,
                                 const ZoneMultiplierArrays& arrays, std::span<float> array,
                                 int rows, int cols, int layer, std::string_view type,
                                 std::string_view label);

// Stops the run, after a line for each, when a cell of layer `layer` is in no cluster of the
// parameters of `type`.
void UPARARRCK(FlowFiles& files, const ParameterTables& tables, const ZoneMultiplierArrays& arrays,
               int rows, int cols, int layer, std::string_view type);

} // namespace gw
