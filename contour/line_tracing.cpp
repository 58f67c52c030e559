/*
 * Traces the contour lines of a matrix level by level and hands each one to a sink.
 * mark_blocked_links has to run first for the matrix, because trace_level_lines keeps the blocked
 * flags it finds and passes them on to the index of start positions. follow_line leaves its result
 * in tracer.line and tracer.on_centre, which grow and are reversed together and are overwritten by
 * the next line. Levels are not independent: raised cell values stay in the surface, so the order
 * of the list can affect the lines.
 */
#include "contour/line_tracing.hpp"

// For each level the positions are taken south to north, west to east, for a start link that
// crosses strictly and is not yet visited (only the positions whose links span the level are
// looked at: see level_starts.hpp); the line is followed link by link in a fixed
// candidate order, and grown from its other end when it stops open.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gw {

namespace {

inline std::size_t at(const ContourSurface& s, int i, int j) {
    // With ncol = 5, cell (2, 3) is at 2 * 5 + 1 = 11. Link flags use the same index, through the
    // link's end A.
    return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(s.ncol) +
           static_cast<std::size_t>(i - 1);
}

inline std::uint16_t& flag(LinkFlags& flags, const ContourSurface& s, const Link& link) {
    return link.kind == LinkKind::Horizontal ? flags.horizontal[at(s, link.i, link.j)]
                                             : flags.vertical[at(s, link.i, link.j)];
}

// Whether the link is blocked or already taken by the current level.
inline bool is_visited(LineTracer& tracer, const ContourSurface& s, const Link& link) {
    return flag(tracer.blocked, s, link) != 0 || flag(tracer.visited, s, link) == tracer.stamp;
}

inline void set_visited(LineTracer& tracer, const ContourSurface& s, const Link& link) {
    flag(tracer.visited, s, link) = tracer.stamp;
}

// The value at end B of a link.
inline float end_b(const ContourSurface& s, const Link& link) {
    return link.kind == LinkKind::Horizontal ? s.z[at(s, link.i + 1, link.j)]
                                             : s.z[at(s, link.i, link.j + 1)];
}

// The inclusive test of the candidates.
inline bool touches(const ContourSurface& s, const Link& link, float level) {
    const float a = s.z[at(s, link.i, link.j)];
    const float b = end_b(s, link);
    return std::min(a, b) <= level && level <= std::max(a, b);
}

// The strict test of the start links.
inline bool crosses_strictly(float a, float b, float level) {
    return (a < level && level < b) || (a > level && level > b);
}

void size_flags(LinkFlags& flags, std::size_t cells) {
    // An unchanged cell count leaves the contents alone, which is why trace_level_lines can call
    // this on blocked flags that are already set.
    flags.horizontal.resize(cells);
    flags.vertical.resize(cells);
}

// The centre line a link's crossing lies on (see LineTracer::on_centre).
inline std::int32_t centre_line(const Link& link) {
    // The sign tells the two apart: columns count 0, 1, 2 upwards and rows -1, -2, -3 downwards,
    // so column 1 gives 0 and row 1 gives -1.
    return link.kind == LinkKind::Vertical ? link.i - 1 : -link.j;
}

// The three candidates of one square, in order, for the current link at (h, l).
struct Square {
    Link links[3];
};

} // namespace

LinePoint crossing_point(const ContourSurface& surface, const Link& link, float level) {
    const float za = surface.z[at(surface, link.i, link.j)];
    const float zb = end_b(surface, link);
    const float dz = zb - za;
    // Ends that differ by no more than about 1.0E-8 give the midpoint instead of a division by
    // almost nothing; a NaN difference fails the test and does the same. With za = 1, zb = 3 and
    // level 1.5, t is 0.25.
    const float t = dz * dz > 1.0e-16f ? (level - za) / dz : 0.5f;
    const int ib = link.kind == LinkKind::Horizontal ? link.i + 1 : link.i;
    const int jb = link.kind == LinkKind::Vertical ? link.j + 1 : link.j;
    const float xa = surface.xc[static_cast<std::size_t>(link.i - 1)];
    const float ya = surface.yc[static_cast<std::size_t>(link.j - 1)];
    const float xb = surface.xc[static_cast<std::size_t>(ib - 1)];
    const float yb = surface.yc[static_cast<std::size_t>(jb - 1)];
    return LinePoint{xa + t * (xb - xa), ya + t * (yb - ya)};
}

void mark_blocked_links(const ContourSurface& surface, const MapWindow& window, float zret,
                        LinkFlags& blocked) {
    const std::size_t cells =
        static_cast<std::size_t>(surface.ncol) * static_cast<std::size_t>(surface.nrow);
    size_flags(blocked, cells);
    // Resizing keeps the marks of the previous matrix, so they are cleared here.
    std::fill(blocked.horizontal.begin(), blocked.horizontal.end(), std::uint16_t{0});
    std::fill(blocked.vertical.begin(), blocked.vertical.end(), std::uint16_t{0});
    for (int j = window.j1; j <= window.j2; ++j) {
        for (int i = window.i1; i <= window.i2; ++i) {
            const std::size_t k = at(surface, i, j);
            // Written as a negation so that NaN cells are skipped as well; they block nothing.
            if (!(surface.z[k] >= zret)) continue;
            // The links to the west and south neighbours are stored at those neighbours' indices.
            // In column 1, k - 1 would be the last cell of the row below, or lie before the array.
            if (i >= 2) blocked.horizontal[k - 1] = 1;
            if (j >= 2) blocked.vertical[k - static_cast<std::size_t>(surface.ncol)] = 1;
            blocked.horizontal[k] = 1;
            blocked.vertical[k] = 1;
        }
    }
}

void follow_line(const ContourSurface& surface, const MapWindow& window, const Link& start,
                 float level, LineTracer& tracer) {
    std::vector<LinePoint>& line = tracer.line;
    std::vector<std::int32_t>& on_centre = tracer.on_centre;
    line.clear();
    on_centre.clear();
    line.push_back(crossing_point(surface, start, level));
    on_centre.push_back(centre_line(start));
    set_visited(tracer, surface, start);
    Link current = start;
    bool reversed = false;
    for (;;) {
        // A link borders two squares, and each offers its three other links. For a horizontal link
        // the south square comes first, for a vertical link the west one. Where a level crosses
        // all four links of a square, this order decides which crossings are joined, so changing
        // it changes the lines.
        const int h = current.i;
        const int l = current.j;
        Square squares[2];
        bool usable[2];
        if (current.kind == LinkKind::Horizontal) {
            squares[0] = {{{LinkKind::Vertical, h + 1, l - 1},
                           {LinkKind::Horizontal, h, l - 1},
                           {LinkKind::Vertical, h, l - 1}}};
            // At the window's edge the square beyond is left out, which keeps the line inside the
            // window and the indices inside the matrix.
            usable[0] = l != window.j1;
            squares[1] = {{{LinkKind::Vertical, h, l},
                           {LinkKind::Horizontal, h, l + 1},
                           {LinkKind::Vertical, h + 1, l}}};
            usable[1] = l != window.j2;
        } else {
            squares[0] = {{{LinkKind::Horizontal, h - 1, l},
                           {LinkKind::Vertical, h - 1, l},
                           {LinkKind::Horizontal, h - 1, l + 1}}};
            usable[0] = h != window.i1;
            squares[1] = {{{LinkKind::Horizontal, h, l},
                           {LinkKind::Vertical, h + 1, l},
                           {LinkKind::Horizontal, h, l + 1}}};
            usable[1] = h != window.i2;
        }
        bool moved = false;
        bool closed = false;
        // Both squares are tried whichever one the line came through; the visited marks alone stop
        // it from stepping back. Each move marks another link, so the loop ends.
        for (int s = 0; s < 2 && !moved && !closed; ++s) {
            if (!usable[s]) continue;
            for (const Link& candidate : squares[s].links) {
                if (!touches(surface, candidate, level)) continue;
                if (!is_visited(tracer, surface, candidate)) {
                    line.push_back(crossing_point(surface, candidate, level));
                    on_centre.push_back(centre_line(candidate));
                    set_visited(tracer, surface, candidate);
                    current = candidate;
                    moved = true;
                    break;
                }
                // After the first step the start link is a neighbour again, in the square just
                // crossed. The size test keeps such a line of two points from closing on itself at
                // once. Once reversed, the start is an inner point, and meeting it no longer
                // closes the line.
                if (candidate == start && line.size() > 2 && !reversed) {
                    line.push_back(line.front());
                    on_centre.push_back(on_centre.front());
                    closed = true;
                    break;
                }
            }
        }
        if (closed) return;
        if (moved) continue;
        if (reversed) return;
        // Puts the start point last, so that growth goes on from there: S, A, B becomes B, A, S,
        // and a link C found on the other side of S gives B, A, S, C. If no neighbour can be taken
        // on either side, the line stays a single point.
        std::reverse(line.begin(), line.end());
        std::reverse(on_centre.begin(), on_centre.end());
        current = start;
        reversed = true;
    }
}

void trace_level_lines(ContourSurface& surface, const MapWindow& window,
                       std::span<const float> levels, LineTracer& tracer, const LineSink& sink) {
    const std::size_t cells =
        static_cast<std::size_t>(surface.ncol) * static_cast<std::size_t>(surface.nrow);
    size_flags(tracer.blocked, cells);
    size_flags(tracer.visited, cells);
    std::fill(tracer.visited.horizontal.begin(), tracer.visited.horizontal.end(), std::uint16_t{0});
    std::fill(tracer.visited.vertical.begin(), tracer.visited.vertical.end(), std::uint16_t{0});
    // Stamp 0 stands for "not visited", matching the cleared flags; the first level uses 1.
    tracer.stamp = 0;
    index_level_starts(surface, window, levels, tracer.blocked, tracer.starts);
    const std::size_t ncol = static_cast<std::size_t>(surface.ncol);
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // Stamps run from 1; after 65535 levels the flags start afresh.
        if (tracer.stamp == UINT16_MAX) {
            std::fill(tracer.visited.horizontal.begin(), tracer.visited.horizontal.end(),
                      std::uint16_t{0});
            std::fill(tracer.visited.vertical.begin(), tracer.visited.vertical.end(),
                      std::uint16_t{0});
            tracer.stamp = 0;
        }
        ++tracer.stamp;
        const float level = levels[k];
        if (std::isnan(level)) continue; // no value equals it and no link crosses it
        // Has to come before the candidates are asked for, since a raised value can change which
        // links cross the level.
        raise_level_cells(surface, window, level, tracer.blocked, tracer.starts);
        for (const std::uint32_t q : level_start_candidates(level, tracer.starts)) {
            // q is a cell index, so row[1] is the east neighbour and row[ncol] the north one. Both
            // exist only because positions leave out the window's last column and row. With ncol =
            // 5, q = 11 is cell (2, 3).
            const float* row = surface.z.data() + q;
            const float a = row[0];
            const int i = static_cast<int>(q % ncol) + 1;
            const int j = static_cast<int>(q / ncol) + 1;
            Link candidate;
            // A position offers one start link at most. When the vertical link crosses, the
            // horizontal one is not considered, even if the vertical link then turns out to be
            // blocked or visited. The full scan in the level start tests follows the same rule.
            if (crosses_strictly(a, row[ncol], level)) {
                candidate = Link{LinkKind::Vertical, i, j};
            } else if (crosses_strictly(a, row[1], level)) {
                candidate = Link{LinkKind::Horizontal, i, j};
            } else {
                continue;
            }
            if (is_visited(tracer, surface, candidate)) continue;
            follow_line(surface, window, candidate, level, tracer);
            // The sink sees tracer.line itself, and the next follow_line clears it, so points
            // needed later must be copied during the call. tracer.on_centre matches them for just
            // as long.
            sink(static_cast<int>(k) + 1, tracer.line);
        }
    }
}

} // namespace gw
