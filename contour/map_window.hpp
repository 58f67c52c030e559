#pragma once
// The block of the grid a contour run maps, shared by the parameter reader and the contouring.

namespace gw {

// The block of columns i1..i2 and rows j1..j2 that is mapped (1-based; rows counted from the
// south, so row 1 is the grid's row NROW).
struct MapWindow {
    int i1 = 1;
    int i2 = 1;
    int j1 = 1;
    int j2 = 1;
};

} // namespace gw
