#pragma once
// A small grid for the contour targets: `ncol` x `nrow` cells of 250 m, the north-west corner
// at (5000, 7000).

#include "formats/grid2d.hpp"

namespace gw::fuzz {

inline Grid2D small_grid(int ncol, int nrow) {
    Grid2D grid;
    grid.NCOL = ncol;
    grid.NROW = nrow;
    grid.DX.assign(static_cast<std::size_t>(ncol), 250.0f);
    grid.DY.assign(static_cast<std::size_t>(nrow), 250.0f);
    build_grid_edges(grid, 5000.0f, 1, 7000.0f, 1);
    return grid;
}

} // namespace gw::fuzz
