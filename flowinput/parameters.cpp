// Parameter definitions: the count record, array parameters with their clusters, list
// parameters with their cell lists, and instance names.

#include "flowinput/parameters.hpp"

#include <algorithm>
#include <stdexcept>

#include "flowinput/parameters_internal.hpp"
#include "flowinput/words.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace detail {

// Gives names the fixed width that the slots of `instance_names` are cut by.
std::string padded_name(std::string_view name) {
    return blank_padded(name, NAME_LENGTH);
}

// Padding and upper case together let types be compared with a plain ==, as type_defined and
// UPARLSTRP do.
std::string padded_type(std::string_view type) {
    std::string text = blank_padded(type, PARAMETER_TYPE_LENGTH);
    to_upper_case(text);
    return text;
}

// Trailing blanks and the case of the letters a to z do not count, so the padded "HK_1      "
// equals "hk_1". Leading blanks do count.
bool same_name(std::string_view a, std::string_view b) {
    a = without_trailing_blanks(a);
    b = without_trailing_blanks(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// PVAL entries that no package has defined yet have a blank type, so they do not match a type that
// has letters.
bool type_defined(const ParameterTables& tables, std::string_view type) {
    const std::string key = padded_type(type);
    for (int p = 0; p < tables.defined; ++p)
        if (tables.types[static_cast<std::size_t>(p)] == key) return true;
    return false;
}

// The message goes to the listing and the stop itself carries no text. Callers go straight on to
// code that relies on the check, so this must not return.
void refuse_in_listing(FlowFiles& files, const std::string& text) {
    write_listing(files, text);
    refuse_with_message(files, "");
}

} // namespace detail

using detail::padded_name;
using detail::padded_type;
using detail::same_name;
using detail::refuse_in_listing;

// Returns the number of the parameter counted from 1, leaving 0 for a name that is not there. The
// search is bounded by the smaller of the count and the table, so it cannot run past the names
// held.
int find_parameter(const ParameterTables& tables, std::string_view name) {
    const int held = std::min(tables.defined, static_cast<int>(tables.names.size()));
    for (int p = 0; p < held; ++p)
        if (same_name(tables.names[static_cast<std::size_t>(p)], name)) return p + 1;
    return 0;
}

namespace {

// Parameter numbers start at 1. A 0 from find_parameter must be sorted out before coming here.
const std::array<std::int32_t, PARAMETER_LOCATIONS>& location(const ParameterTables& tables,
                                                              int p) {
    return tables.locations[static_cast<std::size_t>(p - 1)];
}

} // namespace

// Both the stored position and `instance` count from 1, hence the 2 taken off: with the first name
// at position 4, instance 2 has index 4 and its ten characters start at offset 40. The view points
// into `instance_names` and becomes invalid when take_instances lengthens that string.
std::string_view instance_name(const ParameterTables& tables, int p, int instance) {
    const std::size_t at = static_cast<std::size_t>(location(tables, p)[3] + instance - 2);
    return std::string_view(tables.instance_names).substr(at * NAME_LENGTH, NAME_LENGTH);
}

// Divides the entries of a parameter evenly among its instances. Entries 11 to 22 with 3 instances
// give 4 each, so instance 2 has 15 to 18. A stored count of 0 means no instances, and instance 1
// is then the whole range.
EntryRange instance_entries(const ParameterTables& tables, int p, int instance) {
    const auto& loc = location(tables, p);
    const int instances = loc[2] > 0 ? loc[2] : 1;
    const int each = (loc[1] - loc[0] + 1) / instances;
    const int first = loc[0] + (instance - 1) * each;
    return {first, first + each - 1};
}

// Works on a line the caller has already read. On return `line` holds the first record after the
// count in either case: the same line when it does not begin with PARAMETER, or the next one when
// it does.
ParameterCount read_parameter_count(FlowFiles& files, int unit, std::string& line,
                                    ParameterKind kind) {
    static const Layout ARRAYS = compile_layout("1X,I5,' Named Parameters     '");
    static const Layout LISTS =
        compile_layout("1X,I10,' Named Parameters     ',I10,' List entries'");
    const int out = files.LIST_UNIT;
    // Brings the caller's line to the width that the lines read here have, before words are taken
    // from it.
    line.resize(CONTROL_LINE_LENGTH, ' ');
    int cursor = 1;
    const Word first = next_word(files, line, cursor, WordCode::Upper, out, unit);
    ParameterCount count;
    // This is not an error: the line belongs to the package's own data and is left for the caller
    // to read.
    if (word_text(line, first) != "PARAMETER") {
        write_listing(files, " No named parameters\n");
        return count;
    }
    count.parameters = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
    if (kind == ParameterKind::List) {
        count.list_entries = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
        write_listing(files, layout_lines(LISTS, {int_value(count.parameters),
                                                  int_value(count.list_entries)}));
    } else {
        write_listing(files, layout_lines(ARRAYS, {int_value(count.parameters)}));
    }
    // The count record is used up, so the next one takes its place for the caller.
    read_required_line(input_file(files, unit), line, CONTROL_LINE_LENGTH);
    return count;
}

// Reads one instance name and stores it in the slot that take_instances set aside, so that call
// must come first. Instances are read from 1 upward, because only the lower ones are compared.
void UINSRP(FlowFiles& files, ParameterTables& tables, int unit, int p, int instance) {
    static const Layout DUPLICATE =
        compile_layout("/,1X,'*** ERROR: \"',A,'\" IS A DUPLICATE INSTANCE NAME FOR THIS "
                       "PARAMETER',/,' -- STOP EXECUTION (UINSRP)'");
    static const Layout LISTED = compile_layout("/,3X,'INSTANCE:  ',A");
    std::string line;
    read_required_line(input_file(files, unit), line, CONTROL_LINE_LENGTH);
    int cursor = 1;
    const Word word = next_word(files, line, cursor, WordCode::Plain, files.LIST_UNIT, unit);
    const std::string name = padded_name(word_text(line, word));
    // Only names of the same parameter are compared, so two parameters may use the same instance
    // name.
    for (int earlier = 1; earlier < instance; ++earlier)
        if (same_name(instance_name(tables, p, earlier), name))
            refuse_in_listing(files, layout_lines(DUPLICATE, {text_value(name)}));
    const std::size_t at = static_cast<std::size_t>(location(tables, p)[3] + instance - 2);
    // The new name has exactly the width of the slot, so the slots behind it do not move.
    tables.instance_names.replace(at * NAME_LENGTH, NAME_LENGTH, name);
    write_listing(files, layout_lines(LISTED, {text_value(name)}));
}

namespace {

// The words of a definition line: name type value count [INSTANCES n].
struct DefinitionLine {
    std::string name;
    std::string type;
    float value = 0.0f;
    int count = 0;
    // Kept apart from the number, because "INSTANCES 0" is an error while a line without the word
    // is valid.
    bool instances_given = false;
    int instances = 0;
};

// Takes the words in order through one cursor. For "HK_1 hk 2.5 3 INSTANCES 2" the name is kept as
// written and padded, the type becomes "HK  ", and value, count and instances are 2.5, 3 and 2. A
// further word other than INSTANCES is passed over.
DefinitionLine read_definition_line(FlowFiles& files, int unit) {
    std::string line;
    read_required_line(input_file(files, unit), line, CONTROL_LINE_LENGTH);
    const int out = files.LIST_UNIT;
    DefinitionLine d;
    int cursor = 1;
    Word word = next_word(files, line, cursor, WordCode::Plain, out, unit);
    d.name = padded_name(word_text(line, word));
    word = next_word(files, line, cursor, WordCode::Upper, out, unit);
    d.type = padded_type(word_text(line, word));
    d.value = next_word(files, line, cursor, WordCode::Real, out, unit).real;
    d.count = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
    word = next_word(files, line, cursor, WordCode::Upper, out, unit);
    if (word_text(line, word) == "INSTANCES") {
        d.instances_given = true;
        d.instances = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
    }
    return d;
}

// The entry of the definition's name: the one the PVAL file made (it keeps the PVAL value),
// or a new one. A name a package defined already stops the run.
int define_entry(FlowFiles& files, ParameterTables& tables, const DefinitionLine& d,
                 ParameterKind kind) {
    static const Layout DUPLICATE = compile_layout("' Duplicate parameter name: ',A");
    static const Layout FROM_PACKAGE =
        compile_layout("1X,'Parameter value from package file is: ',1P,G13.5");
    static const Layout CHANGED =
        compile_layout("1X,'This value has been changed to:',7X,1P,G13.5,', as read from',/,"
                       "' the Parameter Value file'");
    int p = find_parameter(tables, d.name);
    if (p > 0) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        // A blank type means the entry came from the PVAL file and is still free to be defined.
        // Any other type means a package has already defined this name.
        if (tables.types[i] != std::string(PARAMETER_TYPE_LENGTH, ' '))
            refuse_in_listing(files, layout_lines(DUPLICATE, {text_value(d.name)}));
        write_listing(files, layout_lines(FROM_PACKAGE, {single_value(d.value)}));
        // The value in the table stays as it is; the one from the package file is only listed.
        write_listing(files, layout_lines(CHANGED, {single_value(tables.values[i])}));
    } else {
        // PVAL entries count toward the limit too, but defining one of them needs no new place, so
        // the test applies only to new names.
        if (tables.defined >= MXPAR)
            refuse_in_listing(files, kind == ParameterKind::Array
                                    ? " The number of parameters has exceeded the maximum\n"
                                    : " Number of parameters exceeds MXPAR -- STOP EXECUTION\n");
        // All five tables get one entry each, so that the same index keeps standing for the same
        // parameter.
        tables.names.push_back(d.name);
        tables.types.push_back(std::string(PARAMETER_TYPE_LENGTH, ' '));
        tables.values.push_back(d.value);
        tables.locations.push_back({0, 0, 0, 0});
        tables.states.push_back(0);
        p = ++tables.defined;
    }
    // Filling in the type marks the entry as defined, for both a PVAL entry and a new one. A
    // second definition is refused because of it, and check_parameter_values_defined passes the
    // entry.
    tables.types[static_cast<std::size_t>(p - 1)] = d.type;
    return p;
}

// The checks of the instance count; the number of instance lines (1 without INSTANCES).
int checked_instances(FlowFiles& files, const ParameterTables& tables, const DefinitionLine& d,
                      std::string_view routine) {
    static const Layout EXCEEDED =
        compile_layout("1X,'EXCEEDED THE MAXIMUM NUMBER OF INSTANCES:',/,1X,I5,' instances have "
                       "been specified',/,1X,'The maximum number of instances is',I5");
    // One instance is returned here so that callers can multiply the count and run their loop in
    // the same way with or without instances.
    if (!d.instances_given) return 1;
    if (d.instances < 1) {
        // This layout contains the routine's name and so is built on each call; a static one would
        // keep the name from the first call.
        const Layout below = compile_layout(
            "/,1X,'*** ERROR: NUMINST SPECIFIED LESS THAN 1',' FOR PARAMETER \"',A,'\"',/,12X,"
            "'OF TYPE \"',A,'\" -- STOP EXECUTION (" +
            std::string(routine) + ")'");
        refuse_in_listing(files, layout_lines(below, {text_value(d.name), text_value(d.type)}));
    }
    // `next_instance` counts from 1, so one less is the number of names taken: with 4 and 2 new
    // instances the total is 5. The 64-bit sum cannot overflow on a very large count in the file.
    const std::int64_t total = std::int64_t{tables.next_instance} - 1 + d.instances;
    if (total > MAX_INSTANCES)
        refuse_in_listing(files, layout_lines(EXCEEDED, {int_value(total), int_value(MAX_INSTANCES)}));
    return d.instances;
}

// Takes the instance positions of a parameter with instances.
void take_instances(ParameterTables& tables, int p, const DefinitionLine& d) {
    auto& loc = tables.locations[static_cast<std::size_t>(p - 1)];
    // The stored count is 0 without INSTANCES, which keeps such a parameter distinct from one with
    // a single named instance.
    loc[2] = d.instances_given ? d.instances : 0;
    // Without instances this position belongs to the next parameter that has some, so
    // instance_name must not be used for this one.
    loc[3] = tables.next_instance;
    if (!d.instances_given) return;
    tables.next_instance += d.instances;
    tables.instance_names.resize(static_cast<std::size_t>(tables.next_instance - 1) * NAME_LENGTH,
                                 ' ');
}

// The array (from 1) whose name is `name` without regard to case; 0 when none.
int find_array(const std::vector<std::string>& names, int count, std::string_view name) {
    for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i)
        if (same_name(names[static_cast<std::size_t>(i)], name)) return i + 1;
    return 0;
}

// Turns one line into a cluster record: an optional layer, a multiplier name, a zone name and zone
// values. For a layered "2 NONE ZN 3 5", with ZN the first zone array, the record begins 2, 0, 1,
// 2, 3, 5 and the rest stays 0.
void read_cluster(FlowFiles& files, const ZoneMultiplierArrays& arrays, int unit, bool layered,
                  std::array<std::int32_t, CLUSTER_WIDTH>& cluster) {
    static const Layout WITH_LAYER =
        compile_layout("16X,'LAYER: ',I3,'    MULTIPLIER ARRAY: ',A,'    ZONE ARRAY: ',A");
    static const Layout NO_LAYER =
        compile_layout("16X,'MULTIPLIER ARRAY: ',A,'    ZONE ARRAY: ',A");
    static const Layout ZONES = compile_layout("1X,'               ZONE VALUES:',10I5");
    const int out = files.LIST_UNIT;
    std::string line;
    read_required_line(input_file(files, unit), line, CONTROL_LINE_LENGTH);
    int cursor = 1;
    // The zeros are results too: they stand for no layer, NONE, ALL and no zone values wherever
    // the code below sets nothing.
    cluster.fill(0);
    // The layer may be read only when the package has one; otherwise this would take the
    // multiplier name as a number.
    if (layered) cluster[0] = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
    Word word = next_word(files, line, cursor, WordCode::Plain, out, unit);
    const std::string multiplier = padded_name(word_text(line, word));
    // NONE and ALL are tested before the lookup, in any case of letters, so an array with one of
    // these names cannot be chosen.
    if (!same_name(multiplier, "NONE")) {
        cluster[1] = find_array(arrays.MULTIPLIER_NAMES, arrays.MULTIPLIER_COUNT, multiplier);
        if (cluster[1] == 0) refuse_in_listing(files, " Multiplier array has not been defined\n");
    }
    word = next_word(files, line, cursor, WordCode::Plain, out, unit);
    const std::string zone = padded_name(word_text(line, word));
    if (!same_name(zone, "ALL")) {
        cluster[2] = find_array(arrays.ZONE_NAMES, arrays.ZONE_COUNT, zone);
        if (cluster[2] == 0) refuse_in_listing(files, " Zone array has not been defined\n");
        int n = 0;
        // The first four places are taken, so at most CLUSTER_WIDTH - 4 zone values fit. Further
        // words on the line are not read.
        while (n < CLUSTER_WIDTH - 4) {
            // A word that is not a number ends the zone values as a 0 does.
            const int v = next_word(files, line, cursor, WordCode::Integer, -1, unit).integer;
            if (v == 0) break;
            cluster[static_cast<std::size_t>(4 + n++)] = v;
        }
        cluster[3] = n;
        // A zone array is used only together with the values to select from it, so an empty list
        // stops the run.
        if (n == 0)
            refuse_in_listing(files, " There were no zone values specified in the cluster\n At least "
                                "one zone must be specified\n");
    }
    write_listing(files, layered
                             ? layout_lines(WITH_LAYER, {int_value(cluster[0]),
                                                         text_value(multiplier), text_value(zone)})
                             : layout_lines(NO_LAYER, {text_value(multiplier), text_value(zone)}));
    if (cluster[2] > 0) {
        FieldValue values[CLUSTER_WIDTH - 4];
        // Only the values read are passed to the layout, so unused places do not show up as zeros
        // in the listing.
        for (int j = 0; j < cluster[3]; ++j) values[j] = int_value(cluster[4 + j]);
        std::string text;
        format_values(
            ZONES, std::span<const FieldValue>(values, static_cast<std::size_t>(cluster[3])), text);
        write_listing(files, text);
    }
}

} // namespace

// Defines an array parameter and reads its clusters. The checks come first, then the ranges are
// taken and the tables lengthened, and only then are instance names and clusters read into them.
// Returns the parameter number from 1 and hands back its type through `type`.
int UPARARRRP(FlowFiles& files, ParameterTables& tables, const ZoneMultiplierArrays& arrays,
              int unit, bool layered, std::string& type) {
    static const Layout HEADER =
        compile_layout("1X,/1X,'PARAMETER NAME:',A,'   TYPE:',A,'   CLUSTERS:',I4");
    static const Layout INSTANCES = compile_layout("3X,'NUMBER OF INSTANCES: ',I4");
    static const Layout NO_CLUSTERS =
        compile_layout("' ERROR:  DEFINITION FOR PARAMETER \"',A,'\"',' INCLUDES NO CLUSTERS',/,"
                       "'   -- STOP EXECUTION (UPARARRRP)'");
    static const Layout NO_SPACE =
        compile_layout("1X,I5,' CLUSTERS WERE SPECIFIED, BUT THERE IS SPACE FOR ONLY',I5");
    const DefinitionLine d = read_definition_line(files, unit);
    // The entry is made before the counts are checked; each failed check stops the run, so a
    // half-filled entry is not used further.
    const int p = define_entry(files, tables, d, ParameterKind::Array);
    type = d.type;
    const int instances = checked_instances(files, tables, d, "UPARARRRP");
    if (d.count <= 0) refuse_in_listing(files, layout_lines(NO_CLUSTERS, {text_value(d.name)}));
    // The count on the line is per instance, so 3 clusters with 2 instances need 6. The product is
    // formed in 64 bits so that it can be compared with the space before it is narrowed.
    const std::int64_t total = std::int64_t{d.count} * instances;
    const int space = MAX_CLUSTERS - tables.clusters_used;
    if (total > space)
        refuse_in_listing(files, layout_lines(NO_SPACE, {int_value(total), int_value(space)}));
    // The reference stays valid to the end, because only the cluster and instance tables are
    // resized from here on, not `locations`.
    auto& loc = tables.locations[static_cast<std::size_t>(p - 1)];
    // With 5 clusters in use and 6 more needed, the range is 6 to 11, and instance_entries later
    // gives 9 to 11 for the second of 2 instances.
    loc[0] = tables.clusters_used + 1;
    loc[1] = tables.clusters_used + static_cast<int>(total);
    take_instances(tables, p, d);
    tables.clusters_used = loc[1];
    // The rows must exist before the loop, since read_cluster writes into them by reference.
    tables.clusters.resize(static_cast<std::size_t>(tables.clusters_used));

    write_listing(
        files, layout_lines(HEADER, {text_value(d.name), text_value(d.type), int_value(d.count)}));
    if (d.instances_given) write_listing(files, layout_lines(INSTANCES, {int_value(instances)}));
    for (int i = 1; i <= instances; ++i) {
        // In the file each instance has its name line directly before its own clusters, so names
        // and clusters are read in turn.
        if (d.instances_given) UINSRP(files, tables, unit, p, i);
        const EntryRange range = instance_entries(tables, p, i);
        for (int c = range.first; c <= range.last; ++c)
            read_cluster(files, arrays, unit, layered,
                         tables.clusters[static_cast<std::size_t>(c - 1)]);
    }
    return p;
}

// Defines a list parameter and reads its cells into `store`, in the same order of steps as
// UPARARRRP. The range in `locations` here refers to entries of the store, not to clusters.
int UPARLSTRP(FlowFiles& files, ParameterTables& tables, int unit, const ParameterPackage& package,
              ParameterList& store, const CellListForm& form) {
    static const Layout HEADER =
        compile_layout("1X,/1X,'PARAMETER NAME:',A,'   TYPE:',A, '   NUMBER OF ENTRIES: ',I6");
    static const Layout INSTANCES = compile_layout("'   NUMBER OF INSTANCES: ',I4");
    static const Layout NO_CELLS =
        compile_layout("' ERROR:  DEFINITION FOR PARAMETER \"',A,'\"',' INCLUDES NO CELLS',/,"
                       "'   -- STOP EXECUTION (UPARLSTRP)'");
    static const Layout EXCEEDED = compile_layout(
        "1X,'EXCEEDED THE MAXIMUM NUMBER OF LIST ENTRIES:',/,1X,I5,' list entries have been "
        "specified',/,1X,'The maximum number of list entries is',I5");
    static const Layout WRONG_TYPE =
        compile_layout("1X,'Parameter type must be:',A,' in the ',A,' Package'");
    // A mismatch comes from the calling code and not from the input, so it is thrown as an
    // exception before any line is read.
    if (form.fields != store.fields)
        throw std::invalid_argument("a list parameter's entries of another size than its store");
    const DefinitionLine d = read_definition_line(files, unit);
    const int p = define_entry(files, tables, d, ParameterKind::List);
    const int instances = checked_instances(files, tables, d, "UPARLSTRP");
    if (d.count < 1) refuse_in_listing(files, layout_lines(NO_CELLS, {text_value(d.name)}));
    // Unlike the total in UPARARRRP, this one includes the entries already in use, so it is also
    // the number of the last new entry. With 20 in use and 4 cells for each of 3 instances it is
    // 32, and the range is 21 to 32.
    const std::int64_t total = std::int64_t{store.used} + std::int64_t{d.count} * instances;
    if (total > store.capacity)
        refuse_in_listing(files, layout_lines(EXCEEDED, {int_value(total), int_value(store.capacity)}));
    // Both sides are padded and in upper case, so the case of the type in the file does not
    // matter.
    if (d.type != padded_type(package.type))
        refuse_in_listing(files, layout_lines(WRONG_TYPE, {text_value(package.type),
                                                      text_value(package.file_type)}));
    auto& loc = tables.locations[static_cast<std::size_t>(p - 1)];
    loc[0] = store.used + 1;
    loc[1] = static_cast<int>(total);
    take_instances(tables, p, d);
    store.used = loc[1];
    // The store is one flat vector with `fields` numbers per entry. It has to be long enough
    // before cells are read, and the values already in it keep their place.
    store.values.resize(static_cast<std::size_t>(store.used) *
                        static_cast<std::size_t>(store.fields));

    write_listing(
        files, layout_lines(HEADER, {text_value(d.name), text_value(d.type), int_value(d.count)}));
    if (d.instances_given) write_listing(files, layout_lines(INSTANCES, {int_value(instances)}));
    for (int i = 1; i <= instances; ++i) {
        if (d.instances_given) UINSRP(files, tables, unit, p, i);
        // Reads the cells of one instance, beginning at its first entry counted from 1. In the
        // example of 21 to 32 with 3 instances, instance 2 begins at 25.
        read_cell_list(files, d.count, store.values, instance_entries(tables, p, i).first, form,
                       unit, files.LIST_UNIT);
    }
    return p;
}

} // namespace gw
