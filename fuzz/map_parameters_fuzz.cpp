// Reads the input as contour.def in the working directory, for conarc and confill and a few
// data types; values that ask on the console get a few answers, then the console ends.

#include <cstdint>

#include "contour/map_parameters.hpp"
#include "fuzz/contour_grid.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const gw::Grid2D grid = gw::fuzz::small_grid(6, 5);
    gw::fuzz::folder().write("contour.def", data, size);
    gw::fuzz::InFolder in_folder;
    for (const gw::ContourProgram* program :
         {&gw::ContourProgram::Conarc, &gw::ContourProgram::Confill}) {
        for (const char* data_type : {"heads", "hds", "WL"}) {
            gw::fuzz::run_reader([&] {
                gw::fuzz::TextConsole console("1.0E6\n0.5 R\n12\nY\n");
                gw::UnitTable units;
                gw::MapParameters params;
                gw::read_map_parameters(console.console, units, *program, grid, data_type, params);
                const gw::MapWindow& w = params.window;
                if (w.i1 < 1 || w.i2 > grid.NCOL || w.j1 < 1 || w.j2 > grid.NROW) __builtin_trap();
            });
        }
    }
    return 0;
}
