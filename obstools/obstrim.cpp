// obstrim: on the simulated lines that carry the identifier, a simulated value below the
// measured value of the same observation is raised to it. The simulated file is rewritten in
// place.

#include <algorithm>
#include <string>
#include <vector>

#include "obstools/obs_files.hpp"
#include "obstools/obs_questions.hpp"
#include "obstools/obs_tools.hpp"
#include "textio/unit_table.hpp"

namespace gw {

namespace {

// Floors chosen simulated values at their measured counterparts. The instruction file is read
// first, because its columns locate the name and the value on the lines of both data files; the
// measured file is then loaded into TrimState, and last the simulated file is rewritten line by
// line through a callback. Lines are paired by position, not by name: index i picks entry i of
// both vectors, and the names are compared only to warn.
constexpr int INSTRUCTION_UNIT = 10;
constexpr int MEASURED_UNIT = 11;
constexpr int SIMULATED_UNIT = 12;

constexpr std::size_t MAX_IDENTIFIER_LENGTH = 20;

struct TrimState {
    std::string identifier;
    // Grows in step with names, one entry of each for a measured line, so index i means the same
    // line in both.
    std::vector<float> measured;
    std::vector<std::string> names; // the observation name of each measurement line
};

// A line is selected when the first occurrence of the identifier (case-sensitive, anywhere on
// the line) starts in column 1 or follows a blank.
bool is_selected(const std::string& line, const std::string& identifier) {
    // With the identifier LS, "LS1 3.2" and "A LS1" are selected but "XLS1 LS2" is not: only the
    // first occurrence is looked at, and there it follows an X.
    const std::size_t at = line.find(identifier);
    return at != std::string::npos && (at == 0 || line[at - 1] == ' ');
}

} // namespace

void run_obstrim(Console& console) {
    TrimState state;
    state.identifier =
        ask_with_default(console, "Enter Observation identifier for trimming SIM...", "LS");
    // With no blank in the answer, find gives npos; the minimum turns that into the size, so erase
    // removes nothing instead of throwing.
    state.identifier.erase(std::min(state.identifier.find(' '), state.identifier.size()));
    if (state.identifier.size() > MAX_IDENTIFIER_LENGTH)
        refuse_input("the observation identifier \"" + state.identifier + "\" is longer than " +
                     std::to_string(MAX_IDENTIFIER_LENGTH) + " characters");

    const ObsColumns columns =
        read_obs_columns(console, "Enter Template file (*.INS) ...  ", "Pcomp_HSKT.WL.ins.txt",
                         ColumnUse::ReadWrite, INSTRUCTION_UNIT);
    UnitTable table;

    const std::string measured_name = ask_with_default(
        console, " Enter file with measurements...... ", "Pcomp_HSKT.WLmeasured.txt");
    UnitFile& measured = open_existing_or_stop(table, MEASURED_UNIT, measured_name);
    read_obs_file(measured, columns, LineCase::AsWritten, [&](std::string& line, float value) {
        state.measured.push_back(value);
        state.names.push_back(obs_line_name(columns, line));
    });
    close_unit(table, MEASURED_UNIT);

    const std::string simulated_name = ask_with_default(
        console, " Enter file with simulated values to shave... ", "Pcomp_HSKT.WLsimulated.txt");
    const IoPlace simulated_place{SIMULATED_UNIT, simulated_name};
    std::string scratch;
    std::size_t selected = 0;
    NameMismatches mismatches;
    // The callback indexes both vectors unchecked, so it relies on i staying below the measured
    // count passed here.
    const std::size_t dropped = rewrite_simulated_file(
        table, SIMULATED_UNIT, simulated_name, state.measured.size(),
        [&](std::size_t i, std::string& line) {
            // Compared before the selection test, so that a mismatch on an unselected line is
            // noticed too.
            compare_names(mismatches, i + 1, obs_line_name(columns, line), state.names[i]);
            if (!is_selected(line, state.identifier)) return;
            ++selected;
            const float simulated = read_obs_value(columns, line, simulated_place, i + 1);
            // Strictly below: with 12.5 measured, 11.9 becomes 12.5, while 12.5 or 13.0 leaves the
            // line untouched.
            if (simulated < state.measured[i])
                write_obs_value(columns, state.measured[i], line, scratch);
        });

    const std::string mismatch_text = name_mismatch_text(mismatches, simulated_name, measured_name);
    if (!mismatch_text.empty()) warn(console, mismatch_text);
    if (selected == 0 && !state.measured.empty())
        warn(console, simulated_name + ": no line carries the identifier " + state.identifier +
                          " (at its start or after a blank, in the same case) in its first " +
                          std::to_string(state.measured.size()) + " lines, so no value is trimmed");
    if (dropped > 0)
        warn(console, dropped_lines_text(simulated_name, dropped, state.measured.size()));
}

} // namespace gw
