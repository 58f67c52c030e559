// Reads the input as gridbuild's 3-D grid file, then writes the report and checks the extent;
// the echo file follows for grids of at most 2000 cells, which reach every line form of it
// (the larger ones would cost only their formatting, cell after cell).

#include <cstdint>

#include "fuzz/fuzz_support.hpp"
#include "gridbuild/grid3d.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("grid.GR3.txt", data, size);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::fuzz::TextConsole console("");
        gw::UnitTable units;
        gw::ValueList list;
        gw::VerticalExtent extent;
        const gw::Grid3D grid =
            gw::load_grid3d(console.console, units, "  GRIDFILE:grid.GR3.txt", list, extent);
        const std::size_t cells = gw::cell_count(grid) * static_cast<std::size_t>(grid.NLAY);
        if (grid.NLAY < 1 || grid.ZTOP.size() != cells || grid.ZBOT.size() != cells ||
            grid.ZTHK.size() != cells || grid.ZCEN.size() != cells ||
            grid.XEDGE.size() != static_cast<std::size_t>(grid.NCOL) + 1 ||
            grid.YEDGE.size() != static_cast<std::size_t>(grid.NROW) + 1 ||
            static_cast<std::int64_t>(cells) > gw::GRID3D_MAX_CELLS)
            __builtin_trap();
        for (std::size_t i = 0; i < cells; ++i)
            if (grid.ZBOT[i] > grid.ZTOP[i]) __builtin_trap(); // the check lets no overlap pass
        console.console.out << gw::grid3d_report(grid, extent);
        gw::check_extent(grid, extent);
        if (cells > 2000) return;
        gw::write_text_file(units, gw::ECHO_UNIT, "echo.txt",
                            [&](gw::TextFileWriter& out) { gw::write_grid3d_echo(out, grid); });
    });
    return 0;
}
