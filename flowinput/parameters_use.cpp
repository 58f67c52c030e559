// Parameters in the stress-period data: activation, deactivation, the arrays that active
// array parameters build, the check that they cover a layer, and the active list entries of
// list parameters.

#include <stdexcept>
#include <vector>

#include "flowinput/parameters.hpp"
#include "flowinput/parameters_internal.hpp"
#include "flowinput/words.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

using detail::padded_name;
using detail::padded_type;
using detail::same_name;
using detail::refuse_in_listing;

namespace {

// The result of one activation line. An instance of 1 also stands for a parameter without named
// instances, so that its state still becomes greater than 0.
struct Activated {
    int parameter = 0;
    int instance = 1;
};

// Reads name [instance] from the next line of `unit` and marks the parameter active.
Activated activate(FlowFiles& files, ParameterTables& tables, int unit,
                   const ParameterPackage& package, std::string_view routine) {
    // The layouts are static and so are compiled once, at the first call.
    static const Layout NO_PARAMETER =
        compile_layout("1X,'Parameter for ',A,' Package has not been defined'");
    static const Layout MUST_DEFINE = compile_layout(
        "1X,'Error in ',A,' file:',/,1X,'The above parameter must be defined prior to its use'");
    static const Layout CONFLICT = compile_layout(
        "1X,'Parameter type conflict:',/,1X,'Named parameter:',A,' was defined as type:',A,/,"
        "1X,'However, this parameter is used in the ',A,' file, so it should be type:',A");
    static const Layout BLANK_INSTANCE =
        compile_layout("/,1X,'Blank instance name in the ',A,' file for parameter ',A");
    static const Layout NO_INSTANCE = compile_layout(
        "/,1X,'The ',A,' file specifies undefined instance \"',A,'\" for parameter ',A");
    // A package without a type is a mistake in the calling program and not in the input, so it
    // throws instead of stopping with a message in the listing.
    if (without_trailing_blanks(package.type).empty())
        throw std::invalid_argument("a package of parameters without a type");
    const int out = files.LIST_UNIT;
    std::string line;
    read_required_line(input_file(files, unit), line, CONTROL_LINE_LENGTH);
    int cursor = 1;
    Word word = next_word(files, line, cursor, WordCode::Plain, out, unit);
    const std::string name = padded_name(word_text(line, word));
    const FieldValue file_type = text_value(package.file_type);
    // This comes before the checks of the name: when the package has no parameters at all, that is
    // reported whatever the line says.
    if (!detail::type_defined(tables, package.type))
        refuse_in_listing(files, layout_lines(NO_PARAMETER, {file_type}));
    if (without_trailing_blanks(name).empty())
        refuse_in_listing(files,
                     " Blank parameter name in the " + std::string(package.file_type) + " file.\n");
    const int p = find_parameter(tables, name);
    if (p == 0)
        refuse_in_listing(files, " The " + std::string(package.file_type) +
                                "file specifies an undefined parameter:" + name + "\n" +
                                layout_lines(MUST_DEFINE, {file_type}));
    const std::size_t i = static_cast<std::size_t>(p - 1);
    // Messages quote the name as the definition spelled it. A line with "r1" is reported as "R1".
    const std::string& defined_name = tables.names[i];
    if (tables.types[i] != padded_type(package.type))
        refuse_in_listing(files,
                     layout_lines(CONFLICT, {text_value(defined_name), text_value(tables.types[i]),
                                             file_type, text_value(package.type)}));
    Activated a{p, 1};
    // The third number of a location is the count of named instances; with 0 the line needs no
    // second word and none is read.
    const int instances = tables.locations[i][2];
    if (instances > 0) {
        word = next_word(files, line, cursor, WordCode::Plain, out, unit);
        const std::string wanted = padded_name(word_text(line, word));
        if (without_trailing_blanks(wanted).empty())
            refuse_in_listing(files,
                         layout_lines(BLANK_INSTANCE, {file_type, text_value(defined_name)}));
        // 0 means not found. The loop ends at the first match, and a 0 left after it stops the
        // run.
        a.instance = 0;
        for (int k = 1; k <= instances && a.instance == 0; ++k)
            if (same_name(instance_name(tables, p, k), wanted)) a.instance = k;
        if (a.instance == 0)
            refuse_in_listing(files, layout_lines(NO_INSTANCE, {file_type, text_value(wanted),
                                                           text_value(defined_name)}));
    }
    // States are 0 for inactive and the instance number for active. The test comes after the
    // instance lookup, so a repeated parameter with an unknown instance is reported for the
    // instance.
    if (tables.states[i] > 0) {
        // This layout cannot be static like the others, because its text contains the name of the
        // calling routine.
        const Layout twice = compile_layout(
            "/,1X,'*** ERROR: PARAMETER \"',A,'\" HAS ALREADY BEEN ACTIVATED THIS STRESS "
            "PERIOD',/,' -- STOP EXECUTION (" +
            std::string(routine) + ")'");
        refuse_in_listing(files, layout_lines(twice, {text_value(defined_name)}));
    }
    // The state is written only when every check has passed. substitute_array_parameters reads it
    // later to pick the clusters of this instance.
    tables.states[i] = a.instance;
    return a;
}

// The clusters of parameter `p` that count for a layer: those of its active instance, or of
// every instance. A parameter whose entries are not clusters (a list parameter of the same
// type) has none.
EntryRange clusters_of(const ParameterTables& tables, int p, bool active_only) {
    // The first two numbers of a location span the entries of all the parameter's instances
    // together.
    const auto& loc = tables.locations[static_cast<std::size_t>(p - 1)];
    const EntryRange range =
        active_only ? instance_entries(tables, p, tables.states[static_cast<std::size_t>(p - 1)])
                    : EntryRange{loc[0], loc[1]};
    // The empty range returned here runs from 0 to -1, so the callers' loops from first to last do
    // nothing.
    if (range.first < 1 || range.last > static_cast<int>(tables.clusters.size())) return {};
    return range;
}

// The zone and multiplier arrays a cluster names must be there for the grid.
void check_arrays(const ZoneMultiplierArrays& arrays,
                  const std::array<std::int32_t, CLUSTER_WIDTH>& c, std::size_t cells) {
    // Array numbers count from 1 and the arrays lie one behind another, so array 2 of a grid of 6
    // cells needs at least 12 values. A number of 0 stands for ALL here, and for NONE in the
    // multiplier below, and needs no array.
    if (c[2] > 0 && arrays.ZONE_ARRAYS.size() < static_cast<std::size_t>(c[2]) * cells)
        throw std::invalid_argument("a cluster's zone array is not of the grid");
    if (c[1] > 0 && arrays.MULTIPLIER_ARRAYS.size() < static_cast<std::size_t>(c[1]) * cells)
        throw std::invalid_argument("a cluster's multiplier array is not of the grid");
}

// A cluster holds its layer, multiplier number, zone array number and count of zones, then the
// zone numbers themselves from index 4. Only the counted ones are compared.
bool in_zones(const std::array<std::int32_t, CLUSTER_WIDTH>& c, std::int32_t zone) {
    for (int j = 0; j < c[3]; ++j)
        if (c[static_cast<std::size_t>(4 + j)] == zone) return true;
    return false;
}

} // namespace

int UPARARRSUB2(FlowFiles& files, ParameterTables& tables, int unit,
                const ParameterPackage& package) {
    // The caller gets just the parameter; the chosen instance stays in the tables as its state.
    return activate(files, tables, unit, package, "UPARARRSUB2").parameter;
}

int UPARLSTSUB(FlowFiles& files, ParameterTables& tables, int unit, const ParameterPackage& package,
               const ParameterList& store, ParameterList& active, int first_value, int last_value) {
    static const Layout TOO_MANY =
        compile_layout("1X,/1X,'THE NUMBER OF ACTIVE LIST ENTRIES (',I6,')',/,1X,'IS GREATER "
                       "THAN THE MAXIMUM ALLOWED (',I6,')'");
    // Entries are copied with one common stride, so both lists must have the same number of
    // fields. This is tested before the input line is read.
    if (store.fields != active.fields)
        throw std::invalid_argument("an active list of another size than its store");
    const Activated a = activate(files, tables, unit, package, "UPARLSTSUB");
    const EntryRange range = instance_entries(tables, a.parameter, a.instance);
    const int count = range.last - range.first + 1;
    // The sum is formed in 64 bits so that it cannot overflow before it is compared with the
    // capacity.
    const std::int64_t total = std::int64_t{active.used} + count;
    if (total > active.capacity)
        refuse_in_listing(files, layout_lines(TOO_MANY, {int_value(total), int_value(active.capacity)}));
    const std::size_t fields = static_cast<std::size_t>(active.fields);
    if (range.first < 1 || store.values.size() < static_cast<std::size_t>(range.last) * fields)
        throw std::invalid_argument("a list parameter's entries are not in its store");
    // The size follows from the used count and not from the old size. When the caller has set the
    // count back to 0, entries left from an earlier period are overwritten or cut off.
    active.values.resize(static_cast<std::size_t>(total) * fields);
    const float value = tables.values[static_cast<std::size_t>(a.parameter - 1)];
    // Each entry is copied first and multiplied in the copy. The store keeps its defined values,
    // so a later stress period starts from them again: 1.5 with the parameter value 2 gives 3
    // every time, not 6 the second time.
    for (int e = 0; e < count; ++e) {
        const float* from =
            store.values.data() + static_cast<std::size_t>(range.first - 1 + e) * fields;
        float* to = active.values.data() + static_cast<std::size_t>(active.used + e) * fields;
        std::copy(from, from + fields, to);
        // Fields count from 1. Numbers outside the entry are passed over, and a first value
        // greater than the last multiplies nothing.
        for (int j = first_value; j <= last_value; ++j)
            if (j >= 1 && j <= active.fields) to[j - 1] *= value;
    }
    active.used = static_cast<int>(total);
    return a.parameter;
}

ListLocation UPARLSTLOC(FlowFiles& files, ParameterTables& tables, int unit,
                        const ParameterPackage& package) {
    // Activation has to come first, since it finds the parameter and instance whose range is
    // returned. No entries are copied or multiplied; the caller gets the value along with the
    // range.
    const Activated a = activate(files, tables, unit, package, "UPARLSTLOC");
    return {a.parameter, instance_entries(tables, a.parameter, a.instance),
            tables.values[static_cast<std::size_t>(a.parameter - 1)]};
}

void deactivate_parameters(ParameterTables& tables, std::string_view type) {
    // The key is put in capitals and padded as the tables hold types, so "hk" and "HK" reach the
    // same parameters.
    const std::string key = padded_type(type);
    // Without this step a parameter used in the last stress period would count as activated twice
    // in the next. Active lists are not touched; their owner sets the used count back.
    for (std::size_t i = 0; i < static_cast<std::size_t>(tables.defined); ++i)
        if (tables.types[i] == key) tables.states[i] = 0;
}

void substitute_array_parameters(FlowFiles& files, const ParameterTables& tables,
                                 const ZoneMultiplierArrays& arrays, std::span<float> array,
                                 int rows, int cols, int layer, std::string_view type,
                                 std::string_view label) {
    static const Layout DEFINED =
        compile_layout("1X,/1X,A,' is defined by the following parameters:'");
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    // A negative row or column count would turn into a huge unsigned number above, so the signs
    // are tested as well as the size.
    if (rows < 0 || cols < 0 || array.size() < cells)
        throw std::invalid_argument("a parameter array larger than its buffer");
    const std::span<float> values = array.first(cells);
    // Clusters add to the cells, so the array must start at zero. A cell in no active cluster of
    // this layer keeps that 0.
    std::fill(values.begin(), values.end(), 0.0f);
    const std::string key = padded_type(type);
    std::string names;
    int named = 0;
    // Parameters are taken in table order, not in the order of their activation lines, and the
    // listing names them in that order.
    for (int p = 1; p <= tables.defined; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        if (tables.types[i] != key || tables.states[i] <= 0) continue;
        const float value = tables.values[i];
        const EntryRange range = clusters_of(tables, p, true);
        bool used = false;
        for (int c = range.first; c <= range.last; ++c) {
            const auto& cluster = tables.clusters[static_cast<std::size_t>(c - 1)];
            if (cluster[0] != layer) continue;
            // The sizes are checked before the arrays are looked up and indexed cell by cell.
            check_arrays(arrays, cluster, cells);
            used = true;
            const std::span<const float> mult =
                cluster[1] > 0 ? multiplier_array(arrays, cluster[1], rows, cols)
                               : std::span<const float>{};
            const std::span<const std::int32_t> zone =
                cluster[2] > 0 ? zone_array(arrays, cluster[2], rows, cols)
                               : std::span<const std::int32_t>{};
            for (std::size_t cell = 0; cell < cells; ++cell) {
                if (cluster[2] > 0 && !in_zones(cluster, zone[cell])) continue;
                // Contributions add up over clusters and parameters. With a value of 7 and a
                // multiplier of 3, on top of 1.5 from another parameter, the cell gets 22.5. A
                // cell in two clusters of one parameter receives its value twice.
                values[cell] += cluster[1] > 0 ? value * mult[cell] : value;
            }
        }
        // An active parameter without a cluster in this layer adds nothing and is not named for
        // it.
        if (!used) continue;
        // Ten names go on a line: the first gets a leading blank, and the eleventh, with ten
        // already named, starts a new line.
        names += (named % 10 == 0 ? (named == 0 ? " " : "\n ") : "");
        names += " " + tables.names[i];
        ++named;
    }
    if (named > 0) names += "\n";
    // The heading is written even when no parameter contributed; the array is then all zero.
    write_listing(files, layout_lines(DEFINED, {text_value(label)}) + names);
}

void UPARARRCK(FlowFiles& files, const ParameterTables& tables, const ZoneMultiplierArrays& arrays,
               int rows, int cols, int layer, std::string_view type) {
    static const Layout UNCOVERED = compile_layout(
        "1X,'ROW: ',I5,', COLUMN: ',I5,' IN LAYER ',I3,' NOT DEFINED FOR PARAMETER TYPE ',A");
    static const Layout INCOMPLETE =
        compile_layout("/,1X,'PARAMETER DEFINITIONS INCOMPLETE -- STOP',' EXECUTION (UPARARRCK)'");
    if (without_trailing_blanks(type).empty())
        refuse_in_listing(files, " ERROR: BLANK PARAMETER TYPE -- STOP EXECUTION (UPARARRCK)\n");
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    // One mark per cell, row after row. Values play no part here, only whether some cluster
    // reaches the cell.
    std::vector<char> covered(cells, 0);
    const std::string key = padded_type(type);
    for (int p = 1; p <= tables.defined; ++p) {
        if (tables.types[static_cast<std::size_t>(p - 1)] != key) continue;
        // All instances count, active or not, so the check needs no stress-period data. A cell
        // reached by just one instance passes, even if another instance would leave it out.
        const EntryRange range = clusters_of(tables, p, false);
        for (int c = range.first; c <= range.last; ++c) {
            const auto& cluster = tables.clusters[static_cast<std::size_t>(c - 1)];
            if (cluster[0] != layer) continue;
            check_arrays(arrays, cluster, cells);
            // Zone array number 0 is ALL, which covers the whole layer without any zone lookup.
            if (cluster[2] == 0) {
                std::fill(covered.begin(), covered.end(), 1);
                continue;
            }
            const std::span<const std::int32_t> zone = zone_array(arrays, cluster[2], rows, cols);
            for (std::size_t cell = 0; cell < cells; ++cell)
                if (in_zones(cluster, zone[cell])) covered[cell] = 1;
        }
    }
    // The lines of the uncovered cells are written a block at a time.
    constexpr std::size_t BLOCK = std::size_t{1} << 20;
    std::string text;
    bool incomplete = false;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            // Row and column count from 1 and the marks from 0: with 3 columns, row 2 and column 3
            // give 1 x 3 + 2 = 5, the sixth mark.
            if (covered[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols) +
                        static_cast<std::size_t>(c - 1)])
                continue;
            incomplete = true;
            const FieldValue line[] = {int_value(r), int_value(c), int_value(layer),
                                       text_value(key)};
            format_values(UNCOVERED, line, text);
            // Writing out full blocks keeps the text from growing with the number of uncovered
            // cells on a large grid.
            if (text.size() >= BLOCK) {
                write_listing(files, text);
                text.clear();
            }
        }
    }
    if (!incomplete) return;
    // The lines not yet written go out together with the closing message, so every uncovered cell
    // is listed before the run stops.
    refuse_in_listing(files, text + layout_lines(INCOMPLETE));
}

} // namespace gw
