// Reads the input as the grid description file, named in the dialogue, in confill's and
// conarc's form.

#include <cstdint>

#include "contour/contour_program.hpp"
#include "contour/grid_question.hpp"
#include "fuzz/fuzz_support.hpp"

// The input is written to the folder once and parsed once per form, each time with a new console
// and unit table, so a refusal under the first form does not keep the second from running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("grid.txt", data, size);
    gw::fuzz::InFolder in_folder;
    for (const gw::ContourProgram* program :
         {&gw::ContourProgram::Confill, &gw::ContourProgram::Conarc}) {
        gw::fuzz::run_reader([&] {
            gw::fuzz::TextConsole console("grid.txt\n");
            gw::UnitTable units;
            const gw::Grid2D grid = gw::ask_for_grid2d(console.console, units, program->grid);
            // Edges bound the cells, so 3 columns need 4 XEDGE values; a refusal thrown by the
            // reader skips this check.
            if (grid.XEDGE.size() != static_cast<std::size_t>(grid.NCOL) + 1 ||
                grid.YEDGE.size() != static_cast<std::size_t>(grid.NROW) + 1)
                __builtin_trap();
        });
    }
    return 0;
}
