#include "contour/level_starts.hpp"

// A position (i, j) of the scan starts a line of level L only when L lies strictly between
// the values at the ends of its vertical or its horizontal link. Every position is listed
// under the groups of consecutive levels (levels in ascending order) that lie within the value
// range of its links that are not blocked, and each group's list keeps the scan order (south
// to north, west to east), so a level looks only at the positions of its own group, in the
// order the scan would meet them.
//
// The cells equal to a level are listed by level too, so that raising them (by the tracing's
// rule, a cell equal to the level takes a value a millionth part beyond it) needs no scan
// either. A raised cell can leave the range its positions were listed under; such a
// position goes on a short list of extra positions that every later level looks at as well.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "contour/line_tracing.hpp"

namespace gw {

namespace {

constexpr std::uint32_t NO_GROUP_FIRST = std::numeric_limits<std::uint32_t>::max();

// The entries a matrix may take, per position of the window, before the groups widen.
constexpr std::size_t ENTRIES_PER_POSITION = 3;

// The value range of the links of position q that are not blocked, when a line can start
// there at all (end A is a number and one of its links is usable).
bool position_range(const ContourSurface& s, const LinkFlags& blocked, std::size_t q, float& low,
                    float& high) {
    const float a = s.z[q];
    if (std::isnan(a)) return false;
    bool any = false;
    low = a;
    high = a;
    if (blocked.vertical[q] == 0) {
        const float b = s.z[q + static_cast<std::size_t>(s.ncol)];
        if (!std::isnan(b)) {
            low = std::min(low, b);
            high = std::max(high, b);
            any = true;
        }
    }
    if (blocked.horizontal[q] == 0) {
        const float b = s.z[q + 1];
        if (!std::isnan(b)) {
            low = std::min(low, b);
            high = std::max(high, b);
            any = true;
        }
    }
    return any;
}

// Buckets of equal width over the finite levels' range: bucket_start[b] counts the levels in
// the buckets before b. The bucket of a value never decreases as the value grows, so the
// levels of earlier buckets lie below a value of bucket b and those of later buckets above
// it: a search needs to look only at bucket b's own levels.
constexpr std::size_t BUCKETS_PER_LEVEL = 4;

inline std::uint32_t bucket_of(const LevelStarts& s, float v) {
    const double b = (static_cast<double>(v) - s.bucket_origin) * s.bucket_scale;
    const auto last = static_cast<double>(s.bucket_start.size() - 2);
    if (!(b > 0.0)) return 0;
    if (!(b < last)) return static_cast<std::uint32_t>(last);
    return static_cast<std::uint32_t>(b);
}

void index_buckets(LevelStarts& s) {
    const std::vector<float>& levels = s.levels;
    float low = 0.0f;
    float high = 0.0f;
    bool any = false;
    for (const float level : levels) {
        if (!std::isfinite(level)) continue;
        if (!any || level < low) low = level;
        if (!any || level > high) high = level;
        any = true;
    }
    const std::size_t count = BUCKETS_PER_LEVEL * levels.size();
    s.bucket_origin = low;
    const double span = static_cast<double>(high) - static_cast<double>(low);
    s.bucket_scale = span > 0.0 && std::isfinite(span) ? static_cast<double>(count) / span : 0.0;
    s.bucket_start.assign(count + 1, 0);
    for (const float level : levels) ++s.bucket_start[bucket_of(s, level) + 1];
    for (std::size_t b = 0; b < count; ++b) s.bucket_start[b + 1] += s.bucket_start[b];
}

// The number of levels below v (with `or_equal`, at or below v): the index of the first level
// at or above v (above v). A search without branches on the comparisons, in v's bucket.
template <bool or_equal>
inline std::uint32_t levels_below(const LevelStarts& s, float v) {
    const std::uint32_t b = bucket_of(s, v);
    const float* base = s.levels.data() + s.bucket_start[b];
    std::size_t length = s.bucket_start[b + 1] - s.bucket_start[b];
    const auto below = [v](float level) { return or_equal ? level <= v : level < v; };
    if (length == 0) return s.bucket_start[b];
    while (length > 1) {
        const std::size_t half = length / 2;
        base = below(base[half - 1]) ? base + half : base;
        length -= half;
    }
    return static_cast<std::uint32_t>(base - s.levels.data()) + (below(*base) ? 1u : 0u);
}

// The distinct levels within [low, high], as indices first..last; false when there are none.
bool level_range(const LevelStarts& s, float low, float high, std::uint32_t& first,
                 std::uint32_t& last) {
    first = levels_below<false>(s, low);
    const std::uint32_t end = levels_below<true>(s, high);
    if (first >= end) return false;
    last = end - 1;
    return true;
}

// The index of the first level at or above `level` (levels is not empty).
std::uint32_t level_index(const LevelStarts& s, float level) {
    return levels_below<false>(s, level);
}

inline bool is_position(const MapWindow& w, int i, int j) {
    return i >= w.i1 && i <= w.i2 - 1 && j >= w.j1 && j <= w.j2 - 1;
}

// After cell q changed: its positions whose range now reaches beyond the groups they are
// listed under join the extra positions.
void recheck_positions(const ContourSurface& s, const MapWindow& w, const LinkFlags& blocked,
                       std::size_t q, LevelStarts& starts) {
    const int ncol = s.ncol;
    const int i = static_cast<int>(q % static_cast<std::size_t>(ncol)) + 1;
    const int j = static_cast<int>(q / static_cast<std::size_t>(ncol)) + 1;
    const std::pair<int, int> around[] = {{i, j}, {i - 1, j}, {i, j - 1}};
    for (const auto& [pi, pj] : around) {
        if (!is_position(w, pi, pj)) continue;
        const std::size_t p = static_cast<std::size_t>(pj - 1) * static_cast<std::size_t>(ncol) +
                              static_cast<std::size_t>(pi - 1);
        if (starts.is_extra[p] != 0) continue;
        float low = 0.0f;
        float high = 0.0f;
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        if (!position_range(s, blocked, p, low, high)) continue;
        if (!level_range(starts, low, high, first, last)) continue;
        if (starts.first_group[p] <= (first >> starts.group_shift) &&
            (last >> starts.group_shift) <= starts.last_group[p]) {
            continue;
        }
        starts.is_extra[p] = 1;
        const auto at = std::lower_bound(starts.extra.begin(), starts.extra.end(),
                                         static_cast<std::uint32_t>(p));
        starts.extra.insert(at, static_cast<std::uint32_t>(p));
    }
}

} // namespace

void index_level_starts(const ContourSurface& surface, const MapWindow& window,
                        std::span<const float> levels, const LinkFlags& blocked,
                        LevelStarts& starts) {
    const std::size_t ncol = static_cast<std::size_t>(surface.ncol);
    const std::size_t cells = ncol * static_cast<std::size_t>(surface.nrow);
    starts.levels.clear();
    for (const float level : levels)
        if (!std::isnan(level)) starts.levels.push_back(level);
    std::sort(starts.levels.begin(), starts.levels.end());
    starts.levels.erase(std::unique(starts.levels.begin(), starts.levels.end()),
                        starts.levels.end());
    const std::vector<float>& distinct = starts.levels;
    const std::size_t m = distinct.size();
    starts.first_group.assign(cells, NO_GROUP_FIRST);
    starts.last_group.assign(cells, 0);
    starts.is_extra.assign(cells, 0);
    starts.extra.clear();
    starts.raised_equal.clear();
    starts.positions.clear();
    starts.group_shift = 0;
    starts.group_begin.assign(2, 0);
    starts.equal_begin.assign(m + 1, 0);
    starts.equal_cells.clear();
    if (m == 0) return;
    index_buckets(starts);

    // The level range of every position (in first_group and last_group for now), and the
    // entries it takes with a group for each level.
    std::size_t position_count = 0;
    std::size_t entries = 0;
    for (int j = window.j1; j <= window.j2 - 1; ++j) {
        for (int i = window.i1; i <= window.i2 - 1; ++i) {
            const std::size_t q =
                static_cast<std::size_t>(j - 1) * ncol + static_cast<std::size_t>(i - 1);
            ++position_count;
            float low = 0.0f;
            float high = 0.0f;
            std::uint32_t first = 0;
            std::uint32_t last = 0;
            if (!position_range(surface, blocked, q, low, high)) continue;
            if (!level_range(starts, low, high, first, last)) continue;
            starts.first_group[q] = first;
            starts.last_group[q] = last;
            entries += last - first + 1;
        }
    }
    // Wider groups when that is too many (positions spanning many levels).
    const std::size_t budget = ENTRIES_PER_POSITION * position_count + 1024;
    int shift = 0;
    while (entries > budget && (std::size_t{1} << shift) < m) {
        ++shift;
        entries = 0;
        for (std::size_t q = 0; q < cells; ++q) {
            if (starts.first_group[q] == NO_GROUP_FIRST) continue;
            entries += (starts.last_group[q] >> shift) - (starts.first_group[q] >> shift) + 1;
        }
    }
    starts.group_shift = shift;
    const std::size_t groups = ((m - 1) >> shift) + 1;

    // Each group's positions, in scan order.
    starts.group_begin.assign(groups + 1, 0);
    for (int j = window.j1; j <= window.j2 - 1; ++j) {
        for (int i = window.i1; i <= window.i2 - 1; ++i) {
            const std::size_t q =
                static_cast<std::size_t>(j - 1) * ncol + static_cast<std::size_t>(i - 1);
            if (starts.first_group[q] == NO_GROUP_FIRST) continue;
            starts.first_group[q] >>= shift;
            starts.last_group[q] >>= shift;
            for (std::uint32_t g = starts.first_group[q]; g <= starts.last_group[q]; ++g)
                ++starts.group_begin[g + 1];
        }
    }
    for (std::size_t g = 0; g < groups; ++g) starts.group_begin[g + 1] += starts.group_begin[g];
    starts.positions.resize(starts.group_begin[groups]);
    std::vector<std::uint32_t>& fill = starts.candidates; // the next free entry of each group
    fill.assign(starts.group_begin.begin(), starts.group_begin.end() - 1);
    for (int j = window.j1; j <= window.j2 - 1; ++j) {
        for (int i = window.i1; i <= window.i2 - 1; ++i) {
            const std::size_t q =
                static_cast<std::size_t>(j - 1) * ncol + static_cast<std::size_t>(i - 1);
            if (starts.first_group[q] == NO_GROUP_FIRST) continue;
            for (std::uint32_t g = starts.first_group[q]; g <= starts.last_group[q]; ++g)
                starts.positions[fill[g]++] = static_cast<std::uint32_t>(q);
        }
    }

    // The window cells equal to a level, by level.
    std::vector<std::uint64_t>& pairs = starts.work;
    pairs.clear();
    for (int j = window.j1; j <= window.j2; ++j) {
        for (int i = window.i1; i <= window.i2; ++i) {
            const std::size_t q =
                static_cast<std::size_t>(j - 1) * ncol + static_cast<std::size_t>(i - 1);
            const float v = surface.z[q];
            if (!(v >= distinct.front() && v <= distinct.back())) continue;
            const std::uint32_t t = level_index(starts, v);
            if (distinct[t] == v) pairs.push_back(std::uint64_t{t} << 32 | q);
        }
    }
    for (const std::uint64_t pair : pairs) ++starts.equal_begin[(pair >> 32) + 1];
    for (std::size_t t = 0; t < m; ++t) starts.equal_begin[t + 1] += starts.equal_begin[t];
    starts.equal_cells.resize(pairs.size());
    fill.assign(starts.equal_begin.begin(), starts.equal_begin.end() - 1);
    for (const std::uint64_t pair : pairs)
        starts.equal_cells[fill[pair >> 32]++] = static_cast<std::uint32_t>(pair);
    starts.candidates.clear();
}

void raise_level_cells(ContourSurface& surface, const MapWindow& window, float level,
                       const LinkFlags& blocked, LevelStarts& starts) {
    const float raised = level * level < 1.0e-12f ? 1.0e-6f : level + level * 1.0e-6f;
    const std::vector<float>& distinct = starts.levels;
    const std::uint32_t t = level_index(starts, level);
    if (t == distinct.size() || !(distinct[t] == level)) return;
    const auto raise = [&](std::uint32_t q) {
        if (!(surface.z[q] == level)) return;
        surface.z[q] = raised;
        recheck_positions(surface, window, blocked, q, starts);
        if (raised == level) return;
        const std::uint32_t u = level_index(starts, raised);
        if (u < distinct.size() && distinct[u] == raised) starts.raised_equal.emplace_back(u, q);
    };
    for (std::uint32_t e = starts.equal_begin[t]; e < starts.equal_begin[t + 1]; ++e)
        raise(starts.equal_cells[e]);
    // Cells that an earlier level raised to this one; the list is short.
    for (std::size_t e = 0; e < starts.raised_equal.size();) {
        if (starts.raised_equal[e].first != t) {
            ++e;
            continue;
        }
        const std::uint32_t q = starts.raised_equal[e].second;
        starts.raised_equal[e] = starts.raised_equal.back();
        starts.raised_equal.pop_back();
        raise(q);
    }
}

std::span<const std::uint32_t> level_start_candidates(float level, LevelStarts& starts) {
    const std::uint32_t g = level_index(starts, level) >> starts.group_shift;
    const std::uint32_t* begin = starts.positions.data() + starts.group_begin[g];
    const std::uint32_t* end = starts.positions.data() + starts.group_begin[g + 1];
    if (starts.extra.empty()) return {begin, end};
    std::vector<std::uint32_t>& out = starts.candidates;
    out.clear();
    std::set_union(begin, end, starts.extra.begin(), starts.extra.end(), std::back_inserter(out));
    return out;
}

} // namespace gw
