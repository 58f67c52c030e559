#pragma once
// Contour line tracing through the cell centres. The matrix values stand at the centres; a
// line crosses the link (the segment) between two neighbouring centres where linear
// interpolation along it gives the level. Cells at or above the retained maximum are holes:
// every link touching one is blocked, so no line comes nearer than the links of their
// neighbours.
//
// Rows are counted from the south here (row 1 is the grid's southernmost row). Horizontal link
// (i, j) joins cell (i, j) to (i + 1, j); vertical link (i, j) joins (i, j) to (i, j + 1).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "contour/level_starts.hpp"
#include "contour/map_window.hpp"

namespace gw {

// One point of a line in model coordinates, single precision.
struct LinePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The matrix as the tracing sees it.
struct ContourSurface {
    int ncol = 0;
    int nrow = 0;
    std::vector<float> z;  // value of cell (i, j) at (j - 1) * ncol + (i - 1), row 1 southernmost
    std::vector<float> xc; // centre x of column i at i - 1
    std::vector<float> yc; // centre y of row j (from the south) at j - 1
};

// One flag per link position: plane of horizontal links and plane of vertical links.
struct LinkFlags {
    std::vector<std::uint16_t> horizontal;
    std::vector<std::uint16_t> vertical;
};

// The tracing's working arrays, kept from matrix to matrix so that nothing is allocated per
// level or per line once they have grown. A link counts as visited during a level when it is
// blocked or its `visited` flag holds the level's stamp, so the flags need no copying or
// clearing between levels.
struct LineTracer {
    LinkFlags blocked; // set once per matrix
    LinkFlags visited; // the stamp of the level that visited the link
    std::uint16_t stamp = 0;
    std::vector<LinePoint> line;
    // For each point of `line`, the centre line it lies on: a point on a vertical link lies on
    // its column's centre x (here the column's index in XC, from 0), one on a horizontal link on
    // its row's centre y (here -1 - the row's index in YC), as far as the interpolation keeps
    // that coordinate exact (the writer compares before it takes a centre's text).
    std::vector<std::int32_t> on_centre;
    LevelStarts starts; // the positions to look at for each level
};

enum class LinkKind : std::uint8_t { Horizontal, Vertical };

// A link named by its kind and the position (i, j) of its end A (1-based).
struct Link {
    LinkKind kind = LinkKind::Horizontal;
    int i = 0;
    int j = 0;
    friend bool operator==(const Link&, const Link&) = default;
};

// Blocks the four links around every window cell at or above zret.
void mark_blocked_links(const ContourSurface& surface, const MapWindow& window, float zret,
                        LinkFlags& blocked);

// Receives each line found: the level number k (1-based) and the points (a closed line ends
// with a copy of its first point).
using LineSink = std::function<void(int k, std::span<const LinePoint> points)>;

// Traces every level in list order. Cells equal to a level are raised by a millionth part
// (to 1.0E-6 for the level 0) first; the change stays in the matrix.
void trace_level_lines(ContourSurface& surface, const MapWindow& window,
                       std::span<const float> levels, LineTracer& tracer, const LineSink& sink);

// Follows one line from the start link into tracer.line.
void follow_line(const ContourSurface& surface, const MapWindow& window, const Link& start,
                 float level, LineTracer& tracer);

// Where the level crosses the link, by linear interpolation between its end centres.
LinePoint crossing_point(const ContourSurface& surface, const Link& link, float level);

} // namespace gw
