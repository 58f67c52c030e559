// obsshift: a measurement line marked SET_HEAD is a reference, whose simulated value becomes
// its measured value; a line marked DIFFER gets the offset of the latest reference (measured
// minus simulated) added to its simulated value. The simulated file is rewritten in place.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "obstools/obs_files.hpp"
#include "obstools/obs_questions.hpp"
#include "obstools/obs_tools.hpp"
#include "system/errors.hpp"
#include "textio/text_helpers.hpp"
#include "textio/unit_table.hpp"

namespace gw {

namespace {

constexpr int INSTRUCTION_UNIT = 10;
constexpr int MEASURED_UNIT = 11;
constexpr int SIMULATED_UNIT = 12;

enum class ShiftMark : std::uint8_t { None, Differ, SetHead };

struct ShiftState {
    std::vector<float> measured;
    std::vector<ShiftMark> marks;
    std::vector<std::string> names; // the observation name of each measurement line
};

// SET_HEAD wins over DIFFER; both are found in any case, anywhere on the line.
ShiftMark mark_of(const std::string& capitals) {
    if (capitals.find("SET_HEAD") != std::string::npos) return ShiftMark::SetHead;
    if (capitals.find("DIFFER") != std::string::npos) return ShiftMark::Differ;
    return ShiftMark::None;
}

} // namespace

void run_obsshift(Console& console) {
    const ObsColumns columns =
        read_obs_columns(console, "Enter Instruction file (*.INS) ...  ",
                         "Pcomp_YF52-KW.WL.ins.txt", ColumnUse::ReadWrite, INSTRUCTION_UNIT);
    UnitTable table;
    ShiftState state;

    const std::string measured_name = ask_with_default(
        console, " Enter file with measurements PLUS...... ", "Pcomp_YF52-KW.WLmeasured_PLUS.txt");
    UnitFile& measured = open_existing_or_stop(table, MEASURED_UNIT, measured_name);
    std::string capitals;
    read_obs_file(measured, columns, LineCase::AsWritten, [&](std::string& line, float value) {
        state.measured.push_back(value);
        capitals = line;
        to_upper_case(capitals);
        state.marks.push_back(mark_of(capitals));
        state.names.push_back(obs_line_name(columns, line));
    });
    close_unit(table, MEASURED_UNIT);

    const std::string simulated_name = ask_with_default(
        console, " Enter file with simulated values to Shift... ", "Pcomp_YF52-KW.WLsimulated.txt");
    const IoPlace simulated_place{SIMULATED_UNIT, simulated_name};
    float shift = 0.0f;
    bool referenced = false;      // a SET_HEAD line has been met
    std::size_t unreferenced = 0; // DIFFER lines before the first SET_HEAD line
    std::size_t first_unreferenced = 0;
    NameMismatches mismatches;
    std::string scratch;
    const std::size_t dropped = rewrite_simulated_file(
        table, SIMULATED_UNIT, simulated_name, state.measured.size(),
        [&](std::size_t i, std::string& line) {
            compare_names(mismatches, i + 1, obs_line_name(columns, line), state.names[i]);
            if (state.marks[i] == ShiftMark::None) return;
            if (state.marks[i] == ShiftMark::SetHead) {
                referenced = true;
            } else if (!referenced && unreferenced++ == 0) {
                first_unreferenced = i + 1;
            }
            float simulated = read_obs_value(columns, line, simulated_place, i + 1);
            if (state.marks[i] == ShiftMark::SetHead) {
                shift = state.measured[i] - simulated;
                // A reference takes its measured value exactly; (m - s) + s can
                // be off by a rounding step in single precision.
                simulated = state.measured[i];
            } else {
                simulated = simulated + shift;
            }
            if (!std::isfinite(simulated))
                refuse_input(simulated_name + ": the shifted value of line " +
                             std::to_string(i + 1) + " is beyond the single-precision range");
            write_obs_value(columns, simulated, line, scratch);
        });

    const std::string mismatch_text = name_mismatch_text(mismatches, simulated_name, measured_name);
    if (!mismatch_text.empty()) warn(console, mismatch_text);
    if (unreferenced > 0)
        warn(console, measured_name + ", line " + std::to_string(first_unreferenced) +
                          ": marked DIFFER before any SET_HEAD line, so its simulated value is "
                          "not shifted (" +
                          std::to_string(unreferenced) +
                          (unreferenced == 1 ? " such line)" : " such lines)"));
    if (dropped > 0)
        warn(console, dropped_lines_text(simulated_name, dropped, state.measured.size()));
}

} // namespace gw
