#include "plotview/map_drawing.hpp"
#include "plotview/picture_output.hpp"
#include "plotview/svg_canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(FrameTicks, RoundValuesWithinTheExtent) {
    struct Case {
        double low;
        double high;
        std::vector<double> values;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {0.0, 120.0, {0, 20, 40, 60, 80, 100, 120}, {"0", "20", "40", "60", "80", "100", "120"}},
        {-0.3,
         0.3,
         {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3},
         {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}},
        {1234.0,
         1236.5,
         {1234.0, 1234.5, 1235.0, 1235.5, 1236.0, 1236.5},
         {"1234.0", "1234.5", "1235.0", "1235.5", "1236.0", "1236.5"}},
        {0.0,
         3.0e8,
         {0, 5e7, 1e8, 1.5e8, 2e8, 2.5e8, 3e8},
         {"0", "5e+07", "1e+08", "1.5e+08", "2e+08", "2.5e+08", "3e+08"}},
    };
    for (const Case& c : cases) {
        const gw::FrameTicks ticks = gw::frame_ticks(c.low, c.high);
        ASSERT_EQ(ticks.values.size(), c.values.size()) << c.low << " " << c.high;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_NEAR(ticks.values[i], c.values[i], ticks.step * 1e-9);
            EXPECT_EQ(gw::tick_text(ticks.values[i], ticks.step), c.texts[i]);
        }
    }
    // Far from zero with a tiny extent the count stays bounded.
    EXPECT_LE(gw::frame_ticks(1.0e20, 1.0e20 + 1.0e9).values.size(), 40u);
    EXPECT_TRUE(gw::frame_ticks(1.0, 1.0).values.empty());
}

gw::PlotLayer points_at(std::vector<std::pair<double, double>> where) {
    gw::PlotLayer layer;
    layer.kind = gw::PlotKind::Points;
    for (const auto& [x, y] : where) {
        gw::PostedPoint p;
        p.x = x;
        p.y = y;
        layer.points.push_back(p);
    }
    return layer;
}

TEST(PictureFrame, SameScaleOnBothAxesWithAMargin) {
    const std::vector<gw::PlotLayer> wide = {points_at({{0, 0}, {200, 50}})};
    const gw::PictureFrame frame = gw::picture_frame(wide);
    EXPECT_DOUBLE_EQ(frame.x_min, -6.0);
    EXPECT_DOUBLE_EQ(frame.x_max, 206.0);
    // Around points the margin holds the largest bubble: 20 pixels of 800 of the longer side.
    EXPECT_DOUBLE_EQ(frame.y_min, -5.0);
    EXPECT_DOUBLE_EQ(frame.width, 800.0);
    EXPECT_DOUBLE_EQ(frame.height, 60.0 * 800.0 / 212.0);
    // y runs upwards: the lowest y is at the frame's bottom.
    EXPECT_DOUBLE_EQ(gw::picture_y(frame, -5.0), frame.top + frame.height);
    EXPECT_DOUBLE_EQ(gw::picture_x(frame, -6.0), frame.left);
    // The picture holds the frame, and beside it the legend column.
    const gw::MapLayout layout = gw::map_layout(wide, "", gw::estimated_text_width);
    EXPECT_DOUBLE_EQ(layout.frame.width, 800.0);
    EXPECT_GT(layout.legend_left, layout.frame.left + layout.frame.width);
    EXPECT_GE(layout.width, layout.legend_left + layout.legend_width);
    // One point, or nothing at all, still gives a frame of some size.
    for (const auto& layers :
         {std::vector<gw::PlotLayer>{points_at({{5.0e30, -2.0}})}, std::vector<gw::PlotLayer>{}}) {
        const gw::PictureFrame f = gw::picture_frame(layers);
        EXPECT_GT(f.x_max, f.x_min);
        EXPECT_GT(f.y_max, f.y_min);
        EXPECT_TRUE(std::isfinite(f.scale));
        EXPECT_DOUBLE_EQ(f.width, 800.0);
    }
}

TEST(SvgPicture, TextIsEscapedAndKeptToPrintableCharacters) {
    gw::PlotLayer layer = points_at({{0, 0}, {1, 1}});
    layer.points[0].label = "a<b & \"c\">";
    layer.points[1].label = "caf\xc3\xa9\x01";
    const std::vector<gw::PlotLayer> layers = {layer};
    const std::string svg = gw::svg_map(layers, "x&y");
    EXPECT_NE(svg.find(">a&lt;b &amp; &quot;c&quot;&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">caf??"
                       "?</text>"),
              std::string::npos);
    EXPECT_NE(svg.find(">x&amp;y</text>"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#cc0000\""), std::string::npos);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

} // namespace
