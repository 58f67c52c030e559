/*
 * Runs the whole conversion as one straight sequence on a single GridbuildState. The answered root
 * names the files; the head series is converted first, and its file count becomes the number of
 * stress periods and the length of the time array. The grid file is read next, its dimensions are
 * compared with those recorded for each converted head file, and then the model files are written.
 * The helpers ahead of the sequence either refuse the input or word the warnings that come last.
 */
#include "gridbuild/gridbuild.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "gridbuild/command_text.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "gridbuild/model_files.hpp"
#include "system/errors.hpp"

namespace gw {

namespace {

std::string counted(std::int32_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string sizes_text(std::int32_t ncol, std::int32_t nrow, std::int32_t nlay) {
    return counted(ncol, "column") + ", " + counted(nrow, "row") + " and " + counted(nlay, "layer");
}

// Every file name is made from the root: an empty one would make ".BINARY.heads", "1" and
// ".GR3.txt".
void check_root(const std::string& root) {
    // Checked before the first file is opened or created, since the head file is named from the
    // root too.
    if (!root.empty()) return;
    refuse_input(std::string(CONSOLE_PLACE.file) +
                 ": the root name answered is empty (an empty answer, or one that begins with "
                 "two blanks); every file name is made from it, such as ROOT.GR3.txt");
}

// Each converted head array is one time of the model: it must have the grid's dimensions.
void check_series_sizes(const GridbuildState& state, const std::string& grid_file) {
    const Grid3D& grid = state.grid;
    // An empty series passes, as there is nothing to compare; the first file that differs is the
    // one named in the message.
    for (const HeadSeriesSizes& file : state.converted) {
        if (file.NCOL == grid.NCOL && file.NROW == grid.NROW && file.NLAY == grid.NLAY) continue;
        refuse_input(file.name + ": the head array has " +
                     sizes_text(file.NCOL, file.NROW, file.NLAY) + ", but the grid file " +
                     grid_file + " has " + sizes_text(grid.NCOL, grid.NROW, grid.NLAY) +
                     ": the head file would not fit the model");
    }
}

// What the series left out, said once the model files are written.
void report_series_end(Console& console, const GridbuildState& state) {
    const std::string head_file = state.root + std::string(HEAD_FILE_SUFFIX);
    // With no file converted, series_end names the first file of the series. Returning here also
    // keeps front() and back() below from being called on an empty list.
    if (state.NPER == 0) {
        warn(console, state.series_end + ": " + cannot_open_reason(state.series_end_error) +
                          ": the head series has no first file, so " + head_file +
                          " holds no record and the model files describe no stress period "
                          "(NPER 0)");
        return;
    }
    // A file that does not exist (ENOENT) is the ordinary end of a series and is passed over in
    // silence; another error means a file that may well be there but did not open.
    if (!state.series_end.empty() && state.series_end_error != ENOENT) {
        warn(console, state.series_end + ": " + cannot_open_reason(state.series_end_error) +
                          ": the head series ends before it, at " + state.converted.back().name);
        return;
    }
    // An empty series_end means that the loop ran through its last allowed number without a failed
    // open, so one more file may be waiting.
    if (state.series_end.empty()) {
        const std::string next = head_series_name(state.root, HEAD_SERIES_MAX_FILES + 1);
        // With the error_code form a failed look-up does not throw; it counts as no such file, and
        // no warning is given.
        std::error_code error;
        if (std::filesystem::exists(next, error))
            warn(console, next + ": not converted: a head series holds at most " +
                              std::to_string(HEAD_SERIES_MAX_FILES) + " files, " +
                              state.converted.front().name + " to " + state.converted.back().name);
    }
}

} // namespace

void run_gridbuild(Console& console) {
    GridbuildState state;
    state.answer = ask(console, ROOT_QUESTION, ROOT_ANSWER_LENGTH);
    state.root = cut_at_double_blank(state.answer);
    check_root(state.root);

    state.NPER = convert_head_series(state.units, state.root,
                                     state.root + std::string(HEAD_FILE_SUFFIX), state.series);
    // These results must be moved out before state.series is replaced below, or the size check and
    // the closing warnings would have nothing to work on.
    state.converted = std::move(state.series.converted);
    state.series_end = std::move(state.series.end_name);
    state.series_end_error = state.series.end_error;
    state.series = HeadSeriesState{}; // its buffers are not needed any more
    // One entry more than there are periods, for the starting time: three converted files give 0,
    // 1, 2, 3, and an empty series gives the single entry 0.
    state.TIME.resize(static_cast<std::size_t>(state.NPER) + 1);
    for (int k = 0; k <= state.NPER; ++k)
        state.TIME[static_cast<std::size_t>(k)] = static_cast<float>(k);

    const std::string grid_file = state.root + std::string(GRID_FILE_SUFFIX);
    state.grid = read_grid3d(console, state.units, "  GRIDFILE:" + grid_file, state.list);
    state.list = ValueList{};
    check_series_sizes(state, grid_file);
    write_model_files(state.units, "   VDRKROOT:" + state.answer, GRID_UNIT, state.grid,
                      GRIDBUILD_NOFLOW_HEAD, ModelPeriods{state.NPER, state.TIME});
    report_series_end(console, state);
}

} // namespace gw
