/*
 * Runs the whole dialogue, from the questions for the input files to the point files and the
 * closing message. The posting settings are read first, because the coordinate reader, the
 * residual selection and the writer all take them. The coordinates then either become the posted
 * records themselves, in pilot-point mode, or are matched with the residual file, whose selected
 * records are posted instead. Settings, records and open units live in one PostobsState, local to
 * the run, and each input file is closed before the next question. Conditions that leave
 * observations unposted are told as warnings and do not stop the run.
 */
#include "postobs/postobs.hpp"

#include <algorithm>
#include <cerrno>
#include <ostream>

#include "cli/program_stop.hpp"
#include "formats/line_reader.hpp"
#include "postobs/point_files.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Typed answers are asked for again until the file opens; answers read from a file or a pipe
// stop the run at the first file that does not open.
UnitFile& ask_until_open(Console& console, UnitTable& units, int unit, std::string_view question,
                         std::string_view default_name, std::string& name) {
    // The loop is left by the return, or when ask_again_or_stop ends the run instead of coming
    // back.
    for (;;) {
        // Stored in the caller's string before the open, so that after the return it names the
        // file that did open; later warnings quote it.
        name = post_file_answer(ask(console, question, POST_ANSWER_LENGTH), default_name);
        UnitFile* file = open_unit(units, unit, name, FileMode::ReadText);
        if (file != nullptr) return *file;
        // errno is handed over straight after the failed open, since a later library call could
        // change it.
        ask_again_or_stop(console, name, errno);
    }
}

// Called for the coordinates and again for the selected residual records. Both calls pass the
// highest layer of the coordinates, so the second line can show a layer that no selected record
// has.
void report_layers(Console& console, int highest, std::size_t count) {
    console.out << free_form_line({text_value("   laymax = "), int_value(highest),
                                   int_value(static_cast<std::int64_t>(count))});
}

// Only a count of 1 takes the singular, so 0 gives "0 lines".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The residual file is matched to the coordinates file line by line: lines that name other
// observations, coordinates beyond the end of the residual file and a group key that selects
// nothing are said.
void warn_about_residuals(Console& console, const ResidualSelection& selection,
                          const PostSettings& settings, const std::vector<PostRecord>& coordinates,
                          const std::string& residuals, const std::string& coordinate_file) {
    // One warning covers all mismatches: it quotes the first pair in full and gives the total, so
    // a shifted file does not flood the console.
    if (selection.name_mismatches > 0)
        warn(console, residuals + ", line " + std::to_string(selection.first_mismatch_line) +
                          ": the observation " + selection.first_residual_name +
                          ", matched to line " +
                          std::to_string(selection.first_mismatch_coordinates) + " of " +
                          coordinate_file + ", which names " + selection.first_coordinate_name +
                          " (" + counted(selection.name_mismatches, "line names", "lines name") +
                          " another observation than its line of " + coordinate_file +
                          "; the lines are matched by their order)");
    // paired counts the coordinates that got a residual line, so it is also the index of the first
    // one without. With 10 coordinates and 7 paired, 3 are reported, starting at coordinates[7];
    // the comparison keeps that index in range.
    if (selection.paired < coordinates.size()) {
        const PostRecord& first = coordinates[selection.paired];
        warn(console,
             residuals + " ends after line " + std::to_string(selection.last_line) + ": " +
                 counted(coordinates.size() - selection.paired, "observation", "observations") +
                 " of " + coordinate_file + ", from " + comparable_name(first.name) + " on line " +
                 std::to_string(first.source_line) + ", have no residual line and are not posted");
    }
    // Without any pair no group key was compared, so an empty selection is blamed on the key only
    // when paired is above 0.
    if (selection.records.empty() && selection.paired > 0)
        warn(console, residuals + ": none of the " + counted(selection.paired, "line", "lines") +
                          " matched to the observations holds the group key \"" +
                          settings.group_key +
                          "\" (10 characters, trailing blanks included), so no observation is "
                          "selected");
}

} // namespace

// Only the first five characters decide: five blanks followed by a name still give the default,
// while "  a.txt" is taken as typed, leading blanks included.
std::string post_file_answer(std::string_view answer, std::string_view default_name) {
    const std::string_view head = answer.substr(0, std::min<std::size_t>(answer.size(), 5));
    // An empty answer has an empty head, in which nothing is found either, so it takes the default
    // too.
    if (head.find_first_not_of(' ') == std::string_view::npos) return std::string(default_name);
    std::string name(answer);
    trim_trailing_blanks(name);
    return name;
}

ClosingMessage run_postobs(Console& console) {
    PostobsState state;
    // 1. The posting instructions; without them every setting keeps its default.
    const std::string instructions = post_file_answer(
        ask(console, "   Enter file with posting instructions ......", POST_ANSWER_LENGTH),
        POST_DEFAULT_INSTRUCTIONS);
    // The lambda is called on the spot, which lets the result be const and ends the reader's life
    // with the block. The flag is needed again at the end, where the last warning names the
    // instructions file only if it was read.
    const bool have_instructions = [&] {
        UnitFile* file =
            open_unit(state.units, POST_INSTRUCTIONS_UNIT, instructions, FileMode::ReadText);
        if (file == nullptr) {
            warn(console, "posting instructions " + instructions + " " + cannot_open_reason(errno) +
                              ": every posting setting keeps its default (one period covering "
                              "all times, the residuals posted, no name block)");
            return false;
        }
        LineReader reader(shown_on(console), *file, postobs_line_reader());
        read_posting_instructions(reader, console, state.settings);
        close_unit(state.units, POST_INSTRUCTIONS_UNIT);
        return true;
    }();

    // 2. The coordinates.
    std::vector<PostRecord> coordinates;
    std::string coordinate_name;
    UnitFile& coordinate_file = ask_until_open(console, state.units, POST_COORDINATES_UNIT,
                                               "  Enter PEST file w/ observation coordinates...",
                                               POST_DEFAULT_COORDINATES, coordinate_name);
    read_coordinates(coordinate_file, state.settings, coordinates);
    close_unit(state.units, POST_COORDINATES_UNIT);
    const int highest = highest_layer(coordinates);
    // Kept apart because pilot-point mode moves the vector away below, after which its size no
    // longer tells how many observations were read.
    const std::size_t coordinate_count = coordinates.size();
    report_layers(console, highest, coordinates.size());

    // 3. The residuals, outside pilot-point mode.
    if (state.settings.pilot_mode) {
        // Nothing reads coordinates after this branch, so the records are moved and not copied.
        state.records = std::move(coordinates);
    } else {
        std::string residual_name;
        UnitFile& residual_file = ask_until_open(console, state.units, POST_RESIDUALS_UNIT,
                                                 "   Enter PEST file w/ optimization residuals...",
                                                 POST_DEFAULT_RESIDUALS, residual_name);
        ResidualSelection selection = select_residuals(residual_file, state.settings, coordinates);
        close_unit(state.units, POST_RESIDUALS_UNIT);
        report_layers(console, highest, selection.records.size());
        // Must run before selection.records is moved into the state: the group-key warning tests
        // whether that vector is empty, and a moved-from one would raise it wrongly.
        warn_about_residuals(console, selection, state.settings, coordinates, residual_name,
                             coordinate_name);
        state.records = std::move(selection.records);
    }

    // 4. The point files.
    const std::size_t written =
        write_point_files(console, state.settings, state.records, state.units);
    // The two warnings exclude each other. Records left empty by the group key or a short residual
    // file get neither, as warn_about_residuals has already spoken of them.
    if (coordinate_count == 0) {
        warn(console, coordinate_name + " holds no observation, so no point file is written");
    } else if (written == 0 && !state.records.empty()) {
        // Every observation is at time 1.0: no period reaches it (or there is no period).
        warn(console,
             "no point file written: none of the " +
                 counted(state.records.size(), "observation", "observations") +
                 " (all at time 1.0) falls into the " +
                 counted(state.settings.period_ends.size(), "time period", "time periods") +
                 (have_instructions ? " of " + instructions : std::string()));
    }
    return closing_line(POST_CLOSING_MESSAGE);
}

} // namespace gw
