#include "contour/level_starts.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "contour/line_tracing.hpp"

namespace gw {
namespace {

// A line with its points as bit patterns, so that points made of infinite values (NaN)
// compare too.
struct Traced {
    int k;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> points;
    bool operator==(const Traced&) const = default;
};

std::pair<std::uint32_t, std::uint32_t> bits_of(const LinePoint& p) {
    return {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y)};
}

// The tracing as its rules read, scanning the whole window for every level.
std::vector<Traced> trace_by_full_scan(ContourSurface s, const MapWindow& w,
                                       const std::vector<float>& levels, float zret) {
    LineTracer tracer;
    mark_blocked_links(s, w, zret, tracer.blocked);
    const std::size_t cells = s.z.size();
    tracer.visited.horizontal.assign(cells, 0);
    tracer.visited.vertical.assign(cells, 0);
    const auto at = [&](int i, int j) {
        return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(s.ncol) +
               static_cast<std::size_t>(i - 1);
    };
    const auto strictly = [](float a, float b, float l) {
        return (a < l && l < b) || (a > l && l > b);
    };
    std::vector<Traced> lines;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        ++tracer.stamp;
        const float level = levels[k];
        const float raised = level * level < 1.0e-12f ? 1.0e-6f : level + level * 1.0e-6f;
        for (int j = w.j1; j <= w.j2; ++j)
            for (int i = w.i1; i <= w.i2; ++i)
                if (s.z[at(i, j)] == level) s.z[at(i, j)] = raised;
        for (int j = w.j1; j <= w.j2 - 1; ++j) {
            for (int i = w.i1; i <= w.i2 - 1; ++i) {
                const float a = s.z[at(i, j)];
                Link start;
                std::uint16_t blocked = 0;
                std::uint16_t visited = 0;
                if (strictly(a, s.z[at(i, j + 1)], level)) {
                    start = Link{LinkKind::Vertical, i, j};
                    blocked = tracer.blocked.vertical[at(i, j)];
                    visited = tracer.visited.vertical[at(i, j)];
                } else if (strictly(a, s.z[at(i + 1, j)], level)) {
                    start = Link{LinkKind::Horizontal, i, j};
                    blocked = tracer.blocked.horizontal[at(i, j)];
                    visited = tracer.visited.horizontal[at(i, j)];
                } else {
                    continue;
                }
                if (blocked != 0 || visited == tracer.stamp) continue;
                follow_line(s, w, start, level, tracer);
                Traced t{static_cast<int>(k) + 1, {}};
                for (const LinePoint& p : tracer.line) t.points.push_back(bits_of(p));
                lines.push_back(t);
            }
        }
    }
    return lines;
}

std::vector<Traced> trace_indexed(ContourSurface s, const MapWindow& w,
                                  const std::vector<float>& levels, float zret) {
    LineTracer tracer;
    mark_blocked_links(s, w, zret, tracer.blocked);
    std::vector<Traced> lines;
    trace_level_lines(s, w, levels, tracer, [&](int k, std::span<const LinePoint> points) {
        Traced t{k, {}};
        for (const LinePoint& p : points) t.points.push_back(bits_of(p));
        lines.push_back(t);
    });
    return lines;
}

struct Random {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

ContourSurface surface(int ncol, int nrow) {
    ContourSurface s;
    s.ncol = ncol;
    s.nrow = nrow;
    s.z.assign(static_cast<std::size_t>(ncol) * static_cast<std::size_t>(nrow), 0.0f);
    for (int i = 0; i < ncol; ++i) s.xc.push_back(10.0f * static_cast<float>(i));
    for (int j = 0; j < nrow; ++j) s.yc.push_back(7.0f * static_cast<float>(j));
    return s;
}

// Lines of random matrices, found through the index, are those of the whole-window scan:
// values equal to levels (raised, some of them onto a later level), levels a millionth part
// apart, repeated and unsorted levels, levels of every magnitude, NaN and infinite values and
// levels, holes at the retained maximum,
// windows inside the grid, and steep matrices whose positions span many levels.
TEST(LevelStarts, TracingFindsTheLinesOfTheWholeWindowScan) {
    Random random{321};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int round = 0; round < 300; ++round) {
        const int ncol = 2 + random.below(14);
        const int nrow = 2 + random.below(14);
        ContourSurface s = surface(ncol, nrow);
        const int kind = round % 4;
        for (float& v : s.z) {
            switch (kind) {
            case 0: // small integers, many equal to a level
                v = static_cast<float>(random.below(7) - 2);
                break;
            case 1: // steep: every position spans many levels
                v = static_cast<float>(random.below(100000)) / 100.0f - 500.0f;
                break;
            case 2: // values on and a millionth part beyond the levels
                v = static_cast<float>(random.below(4)) * (1.0f + 1.0e-6f * random.below(2));
                break;
            default: // holes and gaps
                v = static_cast<float>(random.below(10));
                if (random.below(12) == 0) v = 100.0f;
                if (random.below(25) == 0) v = nan;
                if (random.below(40) == 0) v = -inf;
                break;
            }
        }
        std::vector<float> levels;
        const int count = 1 + random.below(12);
        for (int n = 0; n < count; ++n) {
            float level = static_cast<float>(random.below(9) - 3);
            if (kind == 1) level = static_cast<float>(random.below(1000) - 500);
            if (kind == 2 && random.below(2) == 0) level += level * 1.0e-6f;
            if (random.below(20) == 0) level = nan;
            if (random.below(40) == 0) level = random.below(2) == 0 ? inf : -inf;
            if (kind == 1 && random.below(3) == 0) level = std::pow(10.0f, level / 100.0f);
            levels.push_back(level);
        }
        if (kind == 2) levels.push_back(levels.front()); // a repeated level
        MapWindow w{1, ncol, 1, nrow};
        if (round % 5 == 4) {
            w.i1 = 1 + random.below(ncol);
            w.i2 = w.i1 + random.below(ncol - w.i1 + 1);
            w.j1 = 1 + random.below(nrow);
            w.j2 = w.j1 + random.below(nrow - w.j1 + 1);
        }
        const float zret = kind == 3 ? 50.0f : 1.0e6f;
        ASSERT_EQ(trace_indexed(s, w, levels, zret), trace_by_full_scan(s, w, levels, zret))
            << "round " << round;
    }
}

// However many levels a position spans, the entries stay within a few per position.
TEST(LevelStarts, EntriesStayWithinTheWindowsSize) {
    ContourSurface s = surface(40, 40);
    for (std::size_t q = 0; q < s.z.size(); ++q) s.z[q] = (q % 2 == 0) ? -1000.0f : 1000.0f;
    std::vector<float> levels;
    for (int n = 0; n < 355; ++n) levels.push_back(static_cast<float>(n) - 177.0f);
    LineTracer tracer;
    const MapWindow w{1, 40, 1, 40};
    mark_blocked_links(s, w, 1.0e6f, tracer.blocked);
    index_level_starts(s, w, levels, tracer.blocked, tracer.starts);
    EXPECT_LE(tracer.starts.positions.size(), 3u * 39u * 39u + 1024u);
    EXPECT_GT(tracer.starts.group_shift, 0);
    // Every level still sees every position: each spans them all.
    for (const float level : levels)
        EXPECT_EQ(level_start_candidates(level, tracer.starts).size(), 39u * 39u);
}

} // namespace
} // namespace gw
