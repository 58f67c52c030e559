#pragma once
// What budobs' unit tests share: a working folder with a listing file on unit 6 and a console
// fed from text.

#include <sstream>
#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "flowinput/flow_files.hpp"
#include "flowinput/model_grid.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw::testing {

struct ListingFolder {
    gw::testing::WorkFolder work;
    FlowFiles files;
    ListingFolder() {
        open_unit_or_raise(files.units, 6, "run.lst", FileMode::WriteText);
        files.LIST_UNIT = 6;
    }
    // What the listing file holds (it is closed).
    std::string listing() {
        close_unit(files.units, 6);
        return work.read("run.lst");
    }
};

struct TextConsole {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    explicit TextConsole(std::string answers = {}) : in(std::move(answers)) {}
};

// A grid of the given size with IBOUND set and no periods.
inline ModelGrid grid_of(int layers, int rows, int columns, std::vector<std::int32_t> ibound) {
    ModelGrid grid;
    grid.LAYER_COUNT = layers;
    grid.ROW_COUNT = rows;
    grid.COLUMN_COUNT = columns;
    grid.CELL_COUNT = static_cast<std::int64_t>(layers) * rows * columns;
    grid.IBOUND = std::move(ibound);
    return grid;
}

} // namespace gw::testing
