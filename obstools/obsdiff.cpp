// obsdiff: each definition names a difference and two observations; the output file gets the
// difference name and the value of the first observation minus that of the second.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "obstools/obs_files.hpp"
#include "obstools/obs_questions.hpp"
#include "obstools/obs_tools.hpp"
#include "system/replace_file.hpp"
#include "textio/text_helpers.hpp"
#include "textio/unit_table.hpp"

namespace gw {

namespace {

constexpr int INSTRUCTION_UNIT = 10;
constexpr int OBSERVATION_UNIT = 11;
constexpr int DEFINITION_UNIT = 12;
// No unit is opened under this number here; it only accompanies the output name in the place given
// to replace_file_contents.
constexpr int OUTPUT_UNIT = 13;

// Observation and difference names are held in this many characters.
constexpr std::size_t NAME_LENGTH = 64;
// The separator is at most this many characters long.
constexpr std::size_t MAX_SEPARATOR_LENGTH = 4;
// A definition line is held in this many characters; a line with more text is refused.
constexpr std::size_t DEFINITION_LINE_LENGTH = 2048;

// One index serves all three members: observation i has its name at i * NAME_LENGTH and its value
// at values[i]. `order` can be filled only once the whole file is read.
struct DiffState {
    std::string names;                // NAME_LENGTH characters per observation, blank-padded
    std::vector<float> values;        // the value of each observation
    std::vector<std::uint32_t> order; // observation indices sorted by name
};

// The view points into state.names and is no longer valid once another name is appended.
// Observation 2 starts at character 128.
std::string_view name_of(const DiffState& state, std::uint32_t i) {
    return std::string_view(state.names).substr(i * NAME_LENGTH, NAME_LENGTH);
}

// The first observation, in file order, whose name begins with `given`.
std::optional<std::uint32_t> find_observation(const DiffState& state, std::string_view given) {
    // Names sorted in full are also sorted when cut to the same length, so the matches lie side by
    // side and two binary searches find their ends. For WELL1, the sorted names WELL1, WELL10,
    // WELL12, WELL2 give the first three. An empty `given` would match every name;
    // split_definition refuses it beforehand.
    const std::size_t length = given.size();
    const auto prefix_before = [&](std::uint32_t i, std::string_view g) {
        return name_of(state, i).substr(0, length) < g;
    };
    const auto prefix_after = [&](std::string_view g, std::uint32_t i) {
        return g < name_of(state, i).substr(0, length);
    };
    const auto first =
        std::lower_bound(state.order.begin(), state.order.end(), given, prefix_before);
    const auto last = std::upper_bound(first, state.order.end(), given, prefix_after);
    if (first == last) return std::nullopt;
    // The range is in name order, so the smallest index is looked for to get the match that comes
    // first in the file.
    return *std::min_element(first, last);
}

// `name` without its trailing blanks.
std::string_view trimmed(std::string_view name) {
    // A name of blanks only gives an empty view.
    const std::size_t last = name.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

// Removes every blank and converts to capitals.
void compact(std::string& text) {
    // Gives a definition the form the stored names have, so "Well 1" in a definition finds an
    // observation written as WELL1.
    std::erase(text, ' ');
    to_upper_case(text);
}

// Cut to the length of the stored names, since a longer text could not match one.
std::string held_name(std::string_view name) {
    return std::string(name.substr(0, std::min(name.size(), NAME_LENGTH)));
}

// The separator declared on line 1: up to four characters after its first colon, ending
// before the first blank among them.
std::string separator_of(const std::string& line, const std::string& file) {
    // Text before the colon is ignored: "Separator:- used below" declares "-".
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        refuse_input(file + ", line 1: the definition file declares no separator (\":\" "
                            "followed by the separator)");
    std::string separator = line.substr(colon + 1, MAX_SEPARATOR_LENGTH);
    // Without a blank, find gives npos and std::min turns it into the size, so nothing is erased;
    // erase would throw on npos.
    separator.erase(std::min(separator.find(' '), separator.size()));
    if (separator.empty())
        refuse_input(file + ", line 1: the definition file declares an empty separator (a blank "
                            "or the line end after \":\")");
    // Definition lines are searched after compact has put them in capitals, so a separator with
    // letters must be in capitals too.
    to_upper_case(separator);
    return separator;
}

struct Definition {
    std::string difference;
    std::string first;
    std::string second;
};

// Splits a compacted definition line at the first two occurrences of the separator.
Definition split_definition(const std::string& text, const std::string& separator,
                            const std::string& line_text, const std::string& where) {
    // A missing first separator is carried into `two`, so one test covers both. The second search
    // starts behind the first separator, so the two cannot overlap.
    const std::size_t one = text.find(separator);
    const std::size_t two =
        one == std::string::npos ? one : text.find(separator, one + separator.size());
    if (two == std::string::npos)
        refuse_input(where + "the definition does not hold the separator \"" + separator +
                     "\" twice: \"" + line_text + "\"");
    // For "D1:W1:W2" with ":" the separators are at 2 and 5, and the middle part is 5 - 2 - 1 = 2
    // characters, W1. A third separator would stay in the last name.
    Definition definition{held_name(std::string_view(text).substr(0, one)),
                          held_name(std::string_view(text).substr(one + separator.size(),
                                                                  two - one - separator.size())),
                          held_name(std::string_view(text).substr(two + separator.size()))};
    if (definition.difference.empty() || definition.first.empty() || definition.second.empty())
        refuse_input(where + "the definition lacks a difference name or an observation name: \"" +
                     line_text + "\"");
    return definition;
}

} // namespace

void run_obsdiff(Console& console) {
    const ObsColumns columns =
        read_obs_columns(console, "Enter Instruction file (*.INS) ...  ",
                         "Pcomp_JP8-11_.WL.ins.txt", ColumnUse::ReadOnly, INSTRUCTION_UNIT);
    UnitTable table;
    DiffState state;

    const std::string observation_name =
        ask_with_default(console, "Enter file w/ measured or simulated measurements ....",
                         "Pcomp_JP8-11_.WLsimulated.txt");
    UnitFile& observations = open_existing_or_stop(table, OBSERVATION_UNIT, observation_name);
    // The name is whatever stands before the value field: for c1 = 21, the first 20 columns.
    const std::size_t name_columns = static_cast<std::size_t>(columns.c1 - 1);
    std::string name;
    read_obs_file(observations, columns, LineCase::Capitals, [&](std::string& line, float value) {
        state.values.push_back(value);
        name.assign(line, 0, name_columns);
        // All blanks go, inner ones too, and the resize then pads or cuts to exactly NAME_LENGTH,
        // the step name_of counts on.
        std::erase(name, ' ');
        name.resize(NAME_LENGTH, ' ');
        state.names += name;
    });
    close_unit(table, OBSERVATION_UNIT);
    state.order.resize(state.values.size());
    for (std::uint32_t i = 0; i < state.order.size(); ++i) state.order[i] = i;
    // Only the indices are sorted; names and values stay in file order, so an index still tells
    // the line. Sorting must follow the read, because name_of needs the finished names.
    std::stable_sort(state.order.begin(), state.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return name_of(state, a) < name_of(state, b);
    });

    const std::string definition_name =
        ask_with_default(console, " Enter file with difference observations ....",
                         "Pcomp_JP8-11_.WLdiffOBSdefine.txt");
    UnitFile& definitions = open_existing_or_stop(table, DEFINITION_UNIT, definition_name);
    std::string line;
    if (!read_text_line(definitions, line, DEFINITION_LINE_LENGTH, LongLine::Refuse))
        refuse_file(definition_name, "is empty");
    const std::string separator = separator_of(line, definition_name);

    const std::string output_name = ask_with_default(
        console, " Enter OUTPUT file for differences ....", "Pcomp_JP8-11_.WL-DIFFsimulated.txt");
    const Layout output_layout = compile_layout("(A20,G16.9)");
    std::string output;
    std::string text;
    long line_number = 1;
    // Names that found an observation only by its beginning (WELL1 finding WELL10).
    std::size_t partial_matches = 0;
    std::string first_partial;
    while (read_text_line(definitions, line, DEFINITION_LINE_LENGTH, LongLine::Refuse)) {
        ++line_number;
        // The line as written is kept beside the compacted text so that error messages can quote
        // it.
        text = line;
        compact(text);
        if (text.empty()) continue;
        const std::string where = definition_name + ", line " + std::to_string(line_number) + ": ";
        const Definition definition = split_definition(text, separator, line, where);
        // Index 0 is the first observation and index 1 the one subtracted from it.
        float value[2] = {0.0f, 0.0f};
        const std::string* names[2] = {&definition.first, &definition.second};
        for (int k = 0; k < 2; ++k) {
            const auto found = find_observation(state, *names[k]);
            if (!found)
                refuse_input(where + "definition " + definition.difference +
                             " names the observation " + *names[k] +
                             ", which is not in the observation file " + observation_name);
            value[k] = state.values[*found];
            const std::string_view found_name = trimmed(name_of(state, *found));
            // The count goes up only when the names differ, and only the first such case writes
            // its text. Each line of the observation file gives one entry, so index + 1 is its
            // line number.
            if (found_name != *names[k] && partial_matches++ == 0)
                first_partial = where + "definition " + definition.difference +
                                " names the observation " + *names[k] + ", taken as " +
                                std::string(found_name) + " (line " + std::to_string(*found + 1) +
                                " of " + observation_name +
                                "), the first whose name begins with it";
        }
        // Two finite values can still overflow: 3E38 minus -3E38 is beyond a float and becomes
        // infinity, which is refused here.
        const float difference = value[0] - value[1];
        if (!std::isfinite(difference))
            refuse_input("definition " + definition.difference + " (line " +
                         std::to_string(line_number) + " of definition file " + definition_name +
                         "): the difference is beyond the single-precision range");
        std::string padded = definition.difference;
        padded.resize(NAME_LENGTH, ' ');
        const FieldValue fields[2] = {text_value(padded), single_value(difference)};
        format_values(output_layout, fields, output);
    }
    close_unit(table, DEFINITION_UNIT);
    // Reached only when every definition has been worked out, so a refused definition leaves an
    // existing output file as it was.
    replace_file_contents(output_name, output, IoPlace{OUTPUT_UNIT, output_name});
    // The warning comes after the output is in place and does not stop the program. One case is
    // shown alone; with three, the first is shown and the count 3 added.
    if (partial_matches > 0)
        warn(console,
             first_partial +
                 (partial_matches == 1
                      ? std::string()
                      : "; " + std::to_string(partial_matches) +
                            " names of the definitions are found only by their beginning"));
}

} // namespace gw
