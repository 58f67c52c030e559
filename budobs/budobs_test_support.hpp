#pragma once
// What budobs' unit tests share: a working folder with a listing file on unit 6 and a console
// fed from text.

#include <sstream>
#include <string>
#include <string_view>

#include "common/console.hpp"
#include "flowinput/flow_files.hpp"
#include "flowinput/flow_test_support.hpp"
#include "flowinput/model_grid.hpp"

namespace gw::budobs::testing {

struct ListingFolder {
    gw::flow::testing::WorkFolder work;
    flow::FlowFiles files;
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
inline flow::ModelGrid grid_of(int layers, int rows, int columns,
                               std::vector<std::int32_t> ibound) {
    flow::ModelGrid grid;
    grid.LAYER_COUNT = layers;
    grid.ROW_COUNT = rows;
    grid.COLUMN_COUNT = columns;
    grid.CELL_COUNT = static_cast<std::int64_t>(layers) * rows * columns;
    grid.IBOUND = std::move(ibound);
    return grid;
}

} // namespace gw::budobs::testing
