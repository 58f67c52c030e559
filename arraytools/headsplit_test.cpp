#include "arraytools/headsplit.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/layout.hpp"

namespace gw {
namespace {

// The row writer places its fields itself; it must give what the layout gives, line breaks
// included, for every kind of value.
TEST(HeadRow, WritesWhatTheRowLayoutWrites) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -273.15f,
                                 1.0e30f,
                                 -999.99f,
                                 3.2e-4f,
                                 9999999.5f,
                                 0.1f,
                                 12345675.0f,
                                 1.0e-45f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    std::uint32_t state = 99;
    while (values.size() < 650) {
        state = state * 1664525u + 1013904223u;
        float x = 0.0f;
        std::memcpy(&x, &state, sizeof x);
        values.push_back(x);
    }
    const Layout layout = compile_layout(HEADSPLIT_ROW_LAYOUT);
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{299}, std::size_t{300},
                               std::size_t{301}, std::size_t{650}}) {
        const std::span<const float> row(values.data(), length);
        std::string expected = "kept";
        format_singles(layout, row, expected);
        std::string written = "kept";
        append_head_row(written, row);
        EXPECT_EQ(written, expected) << length << " values";
    }
}

} // namespace
} // namespace gw
