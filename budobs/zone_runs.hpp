#pragma once
// The runs of a zone array that the zone-flow engine sums budget records over, worked out once
// from IZONE (the zone ordinal of every cell, column fastest, then row, then layer): the zoned
// cells, and for each direction the faces between two zones, as segments of consecutive cells
// that go to one table element, within fixed blocks of SUM_BLOCK_CELLS cells; and the zone
// pairs that any face reaches.
//
//   ZoneRuns runs;
//   build_zone_runs(runs, IZONE, columns, rows, layers, zone_count, threads);
//   const BlockPlan& lower = runs.faces[2]; // the faces between a cell and the one below it
//   // block b: segments lower.segment_begin[b] .. lower.segment_begin[b + 1] - 1

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gw {

// The cells of a record are taken in blocks of this many.
inline constexpr std::size_t SUM_BLOCK_CELLS = 4096;

inline std::size_t blocks_of(std::size_t cells) {
    return (cells + SUM_BLOCK_CELLS - 1) / SUM_BLOCK_CELLS;
}

// Consecutive cells of one block whose values go to one partial sum: cells first .. first +
// count - 1 (for faces, the cells whose neighbour is a direction's stride further on).
struct SumSegment {
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::int32_t slot = 0; // the partial sum
};

// Block by block, the segments in cell order and the partial sums they go to, each the sum of
// one table element (numbered block by block, in the order their segments first show them).
struct BlockPlan {
    std::vector<std::uint32_t> segment_begin; // per block, and one more at the end
    std::vector<SumSegment> segments;
    std::vector<std::uint32_t> slot_begin; // per block, and one more at the end
    std::vector<std::int32_t> slot_element;
    // For faces: 1 when the partial sum is of faces whose lower cell has the smaller zone (A < B,
    // element (A, B): a positive value is flow out of A), 0 when it has the larger (B < A,
    // element (B, A): a positive value is flow into B).
    std::vector<std::uint8_t> slot_swap;
};

// The step from a cell to its neighbour along a direction (0 columns, 1 rows, 2 layers) and
// the cells along it.
struct Axis {
    std::size_t stride;
    std::size_t extent;
};

inline Axis face_axis(int columns, int rows, int layers, int direction) {
    const std::size_t c = static_cast<std::size_t>(columns);
    const std::size_t r = static_cast<std::size_t>(rows);
    switch (direction) {
    case 0:
        return {1, c};
    case 1:
        return {c, r};
    default:
        return {c * r, static_cast<std::size_t>(layers)};
    }
}

// The plans of one zone array.
struct ZoneRuns {
    std::array<BlockPlan, 3> faces;       // right, front, lower: elements (P, Q) of the zone pairs
    BlockPlan zone_plan;                  // the zoned cells: element z - 1 of a term's row
    std::vector<std::int32_t> zone_pairs; // the elements (P, Q), P < Q, that faces reach
};

// Works out the plans of IZONE (columns x rows x layers ordinals, each 0 to zone_count), the
// face plans beside each other on up to `threads` threads.
void build_zone_runs(ZoneRuns& runs, std::span<const std::int32_t> IZONE, int columns, int rows,
                     int layers, int zone_count, unsigned threads = 1);

// The pieces: the plan of the faces along `axis` between cells of two zones (element
// P x (zone_count + 1) + Q, P < Q), the plan of the zoned cells, and the zone pairs of the
// face plans, sorted.
void build_face_plan(BlockPlan& plan, std::span<const std::int32_t> IZONE, Axis axis,
                     int zone_count);
void build_zone_plan(BlockPlan& plan, std::span<const std::int32_t> IZONE);
void collect_zone_pairs(ZoneRuns& runs);

} // namespace gw
