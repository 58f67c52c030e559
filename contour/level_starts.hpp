#pragma once
// Where the line tracing can start a line of a level, found without scanning the whole window
// for every level.
//
//   LevelStarts starts;
//   index_level_starts(surface, window, levels, blocked, starts);   // once per matrix
//   raise_level_cells(surface, window, level, blocked, starts);     // before each level's scan
//   for (std::uint32_t cell : level_start_candidates(level, starts)) ...

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "contour/map_window.hpp"

namespace gw {

struct ContourSurface;
struct LinkFlags;

struct LevelStarts {
    std::vector<float> levels;               // the distinct levels, ascending (NaN left out)
    std::vector<std::uint32_t> bucket_start; // levels before each bucket of the value range
    double bucket_origin = 0.0;
    double bucket_scale = 0.0; // buckets per unit of value
    int group_shift = 0;       // a group holds 2^group_shift consecutive distinct levels
    std::vector<std::uint32_t> group_begin; // group g's positions: [group_begin[g], [g + 1])
    std::vector<std::uint32_t> positions;   // cell indices (j - 1) * ncol + (i - 1) of (i, j)
    std::vector<std::uint32_t> first_group; // per cell index: the groups it is listed under
    std::vector<std::uint32_t> last_group;  // (none when first_group > last_group)
    std::vector<std::uint32_t> extra;       // positions beyond their groups, ascending
    std::vector<std::uint8_t> is_extra;     // per cell index
    std::vector<std::uint32_t> equal_begin; // cells equal to distinct level t at
    std::vector<std::uint32_t> equal_cells; //   [equal_begin[t], equal_begin[t + 1])
    std::vector<std::pair<std::uint32_t, std::uint32_t>> raised_equal; // (level, cell)
    std::vector<std::uint32_t> candidates; // the positions of the current level
    std::vector<std::uint64_t> work;       // (distinct level, cell) pairs while indexing
};

// Indexes the window's positions and its cells equal to a level, for one matrix. The
// arrays are kept for the next matrix; the entries stay within a few times the window's cell
// count however many levels a position spans (the groups widen instead).
void index_level_starts(const ContourSurface& surface, const MapWindow& window,
                        std::span<const float> levels, const LinkFlags& blocked,
                        LevelStarts& starts);

// Gives every window cell equal to `level` the raised value (L + L x 1.0E-6, or 1.0E-6 when
// L x L < 1.0E-12), as the tracing's rules ask before each level's scan.
void raise_level_cells(ContourSurface& surface, const MapWindow& window, float level,
                       const LinkFlags& blocked, LevelStarts& starts);

// The positions, in scan order, where a line of `level` may start: every position whose links
// cross the level strictly is among them. `level` is one of the indexed levels and not NaN.
std::span<const std::uint32_t> level_start_candidates(float level, LevelStarts& starts);

} // namespace gw
