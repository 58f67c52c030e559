#include "gridbuild/gridbuild.hpp"

#include "gridbuild/command_text.hpp"
#include "gridbuild/gridbuild_settings.hpp"
#include "gridbuild/model_files.hpp"

namespace gw {

void run_gridbuild(Console& console) {
    GridbuildState state;
    state.answer = ask(console, ROOT_QUESTION, ROOT_ANSWER_LENGTH);
    state.root = cut_at_double_blank(state.answer);

    state.NPER = convert_head_series(state.units, state.root,
                                     state.root + std::string(HEAD_FILE_SUFFIX), state.series);
    state.series = HeadSeriesState{}; // its buffers are not needed any more
    state.TIME.resize(static_cast<std::size_t>(state.NPER) + 1);
    for (int k = 0; k <= state.NPER; ++k)
        state.TIME[static_cast<std::size_t>(k)] = static_cast<float>(k);

    state.grid =
        read_grid3d(console, state.units,
                    "  GRIDFILE:" + state.root + std::string(GRID_FILE_SUFFIX), state.list);
    state.list = ValueList{};
    write_model_files(state.units, "   VDRKROOT:" + state.answer, GRID_UNIT, state.grid,
                      GRIDBUILD_NOFLOW_HEAD, ModelPeriods{state.NPER, state.TIME});
}

} // namespace gw
