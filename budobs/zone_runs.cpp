/*
 * Turns a zone array into summing plans: runs of cells, cut at block boundaries, that each go to
 * one numbered partial sum. Both plan builders scan the array for the longest runs of one zone or
 * zone pair and hand them to a PlanBuilder, which splits and numbers them. Runs must arrive in
 * ascending cell order, since a closed block is not opened again, and finish comes last to close
 * the blocks that remain. Zone pairs are gathered from the finished face plans.
 */
#include "budobs/zone_runs.hpp"

#include <algorithm>
#include <thread>
#include <utility>

namespace gw {

namespace {

// Gathers the cells of a plan, in grid order, into segments of one table element and kind
// within each block, and numbers the partial sums of each block in the order they first show.
struct PlanBuilder {
    BlockPlan& plan;
    std::size_t block = 0;
    SumSegment open{0, 0, -1};
    std::int64_t open_key = -1;
    std::vector<std::pair<std::int64_t, std::int32_t>> keys; // of the block: key, slot

    // Empties the plan, so one filled before can be built again. The leading 0 in both begin lists
    // lets the first block be read like the others.
    explicit PlanBuilder(BlockPlan& p, std::size_t cells) : plan(p) {
        plan = BlockPlan{};
        plan.segment_begin.reserve(blocks_of(cells) + 1);
        plan.slot_begin.reserve(blocks_of(cells) + 1);
        plan.segment_begin.push_back(0);
        plan.slot_begin.push_back(0);
    }
    // Looks only through the current block's slots, newest first, so an element met in two blocks
    // gets a slot in each.
    std::int32_t slot_of(std::int64_t key, std::int32_t element, std::uint8_t swap) {
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            if (it->first == key) return it->second;
        const std::int32_t slot = static_cast<std::int32_t>(plan.slot_element.size());
        plan.slot_element.push_back(element);
        plan.slot_swap.push_back(swap);
        keys.emplace_back(key, slot);
        return slot;
    }
    void close_segment() {
        if (open.count > 0) plan.segments.push_back(open);
        open.count = 0;
        open_key = -1;
    }
    // A block passed over without a segment still gets its entries, equal to the ones before, and
    // so reads as an empty range.
    void close_blocks_to(std::size_t b) {
        while (block < b) {
            close_segment();
            keys.clear();
            plan.segment_begin.push_back(static_cast<std::uint32_t>(plan.segments.size()));
            plan.slot_begin.push_back(static_cast<std::uint32_t>(plan.slot_element.size()));
            ++block;
        }
    }
    // Cells first .. first + count - 1 of one element and kind, split at the blocks.
    void add(std::size_t first, std::size_t count, std::int32_t element, std::uint8_t swap) {
        const std::int64_t key = static_cast<std::int64_t>(element) * 2 + swap;
        while (count > 0) {
            const std::size_t b = first / SUM_BLOCK_CELLS;
            // A run of 200 cells from cell 4000 gives 96 to block 0 and then 104, from cell 4096,
            // to block 1.
            const std::size_t n = std::min(count, (b + 1) * SUM_BLOCK_CELLS - first);
            close_blocks_to(b);
            const std::int32_t c = static_cast<std::int32_t>(first);
            if (open.count > 0 && key == open_key && open.first + open.count == c) {
                open.count += static_cast<std::int32_t>(n);
            } else {
                close_segment();
                open = SumSegment{c, static_cast<std::int32_t>(n), slot_of(key, element, swap)};
                open_key = key;
            }
            first += n;
            count -= n;
        }
    }
    // Needed even when no cell was added: 10000 cells make 3 blocks, so both begin lists end up
    // with 4 entries.
    void finish(std::size_t cells) { close_blocks_to(blocks_of(cells)); }
};

} // namespace

void build_face_plan(BlockPlan& plan, std::span<const std::int32_t> IZONE, Axis axis,
                     int zone_count) {
    const std::size_t cells = IZONE.size();
    PlanBuilder builder(plan, cells);
    if (axis.extent >= 2) {
        const std::int32_t side = zone_count + 1;
        const std::size_t block = axis.stride * axis.extent;
        const std::int32_t* zone = IZONE.data();
        // Every cell but those in the last position along the axis, in grid order, in runs
        // of one zone pair.
        for (std::size_t base = 0; base < cells; base += block) {
            // The last `stride` cells have no neighbour further on. With 5 columns, direction 0
            // scans cells 0 to 3, then 5 to 8.
            const std::size_t end = base + block - axis.stride;
            std::size_t a = base;
            while (a < end) {
                const std::int32_t za = zone[a];
                const std::int32_t zb = zone[a + axis.stride];
                std::size_t b = a + 1;
                while (b < end && zone[b] == za && zone[b + axis.stride] == zb) ++b;
                // The smaller zone leads in the element: with zone_count 3, zones 2 then 1 give 1
                // * 4 + 2 = 6 with swap 0, and 1 then 2 give 6 with swap 1, a separate partial
                // sum. Equal zones add nothing; zone 0 pairs like the others.
                if (zb < za)
                    builder.add(a, b - a, zb * side + za, 0);
                else if (za < zb)
                    builder.add(a, b - a, za * side + zb, 1);
                a = b;
            }
        }
    }
    builder.finish(cells);
}

void build_zone_plan(BlockPlan& plan, std::span<const std::int32_t> IZONE) {
    PlanBuilder builder(plan, IZONE.size());
    const std::int32_t* zone = IZONE.data();
    const std::size_t n = IZONE.size();
    std::size_t a = 0;
    while (a < n) {
        std::size_t b = a + 1;
        while (b < n && zone[b] == zone[a]) ++b;
        // Cells of zone 0 are left out, so zone 1 takes element 0.
        if (zone[a] != 0) builder.add(a, b - a, zone[a] - 1, 0);
        a = b;
    }
    builder.finish(IZONE.size());
}

void collect_zone_pairs(ZoneRuns& runs) {
    runs.zone_pairs.clear();
    for (const BlockPlan& plan : runs.faces)
        runs.zone_pairs.insert(runs.zone_pairs.end(), plan.slot_element.begin(),
                               plan.slot_element.end());
    // An element can recur across blocks, swaps and directions; sorting brings the repeats
    // together, as unique needs.
    std::sort(runs.zone_pairs.begin(), runs.zone_pairs.end());
    runs.zone_pairs.erase(std::unique(runs.zone_pairs.begin(), runs.zone_pairs.end()),
                          runs.zone_pairs.end());
}

void build_zone_runs(ZoneRuns& runs, std::span<const std::int32_t> IZONE, int columns, int rows,
                     int layers, int zone_count, unsigned threads) {
    {
        // The four plans side by side when there are threads for them.
        std::vector<std::jthread> builders;
        // The calling thread counts towards `threads`: with 2, only direction 0 gets its own
        // thread; with 4, all three do while the zone plan is built here. Each builder writes its
        // own plan and only reads IZONE.
        for (int direction = 0; direction < 3; ++direction) {
            BlockPlan& plan = runs.faces[static_cast<std::size_t>(direction)];
            const Axis axis = face_axis(columns, rows, layers, direction);
            if (threads > 1 + builders.size())
                builders.emplace_back([&plan, IZONE, axis, zone_count] {
                    build_face_plan(plan, IZONE, axis, zone_count);
                });
            else
                build_face_plan(plan, IZONE, axis, zone_count);
        }
        build_zone_plan(runs.zone_plan, IZONE);
    }
    // Leaving the scope above joined the builders, so the face plans are complete here.
    collect_zone_pairs(runs);
}

} // namespace gw
