#include "plotview/map_drawing.hpp"
#include "plotview/picture_output.hpp"
#include "plotview/plotview.hpp"
#include "plotview/svg_canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Shortest form: it reads back (strtof) as the same single-precision value, and no form of
// fewer significant digits does.
TEST(LabelText, ShortestFormThatReadsBackAsTheSameSinglePrecisionValue) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"99.5999985", "99.6"},
        {"99.6", "99.6"},
        {"97", "97"},
        {"97.5", "97.5"},
        {"-0.24", "-0.24"},
        {"0.1", "0.1"},
        {"  1.0000000  ", "1"},
        {"1234567.0", "1234567"},
        {"0.00012345678", "0.00012345678"},
        {"3.0e8", "3e+08"},
        {"1e-7", "1e-07"},
        {"-0", "0"},
        {"<0.01", "<0.01"},
        {"A&B<C", "A&B<C"},
        {"1.5x", "1.5x"},
        {"", ""},
        {"1e50", "1e50"},
        {"nan", "nan"},
    };
    for (const auto& [text, want] : table) {
        const std::string got = gw::label_text(text);
        EXPECT_EQ(got, want) << text;
        const auto value = gw::label_number(text);
        if (!value || std::fabs(*value) > 3.4e38) continue;
        const float f = static_cast<float>(*value);
        EXPECT_EQ(std::strtof(got.c_str(), nullptr), f) << text;
        // Fewer significant digits no longer read back as the value.
        const std::string mantissa = got.substr(0, got.find('e'));
        const std::size_t first = mantissa.find_first_of("123456789");
        const std::size_t last = mantissa.find_last_of("123456789");
        int digits = 0;
        for (std::size_t i = first; first != std::string::npos && i <= last; ++i)
            digits += mantissa[i] >= '0' && mantissa[i] <= '9';
        if (digits > 1) {
            char shorter[400];
            std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, static_cast<double>(f));
            EXPECT_NE(std::strtof(shorter, nullptr), f) << text << " as " << shorter;
        }
    }
}

gw::PlotLayer lines_layer(gw::PlotKind kind, std::vector<std::string> labels) {
    gw::PlotLayer layer;
    layer.kind = kind;
    layer.file = kind == gw::PlotKind::Arc ? "m_dat.ci" : "m_dat.ARC.ci";
    double x = 0.0;
    for (const std::string& label : labels) {
        gw::PlotPath path;
        path.first = layer.vertices.size();
        path.count = 3;
        path.label = label;
        for (double y : {0.0, 50.0, 100.0}) layer.vertices.push_back({x, y});
        layer.paths.push_back(path);
        x += 100.0;
    }
    return layer;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The Arc file and its label file give the same lines: each label is drawn once, in its
// shortest form; a label that would lie on another is left out; the legend gives the step.
TEST(SvgPicture, LabelsOnceEachAndApart) {
    const std::vector<gw::PlotLayer> layers = {
        lines_layer(gw::PlotKind::Arc, {"97", "97.5", "97.5999985"}),
        lines_layer(gw::PlotKind::Labels, {"97", "97.5", "97.5999985"})};
    const std::string svg = gw::svg_map(layers);
    EXPECT_EQ(occurrences(svg, ">97</text>"), 1u);
    EXPECT_EQ(occurrences(svg, ">97.5</text>"), 1u);
    EXPECT_EQ(occurrences(svg, ">97.6</text>"), 1u);
    EXPECT_EQ(occurrences(svg, "97.5999985"), 0u);
    EXPECT_NE(svg.find(">contours every 0.1 (97 to 97.6)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">m_dat.ci, m_dat.ARC.ci</text>"), std::string::npos);
    // Two lines one pixel apart: the second label lies on the first and is left out.
    gw::PlotLayer close = lines_layer(gw::PlotKind::Arc, {"1", "2", "3"});
    close.vertices[3 + 1].x = 0.1;
    const std::vector<gw::PlotLayer> crowded = {close};
    const std::string picture = gw::svg_map(crowded);
    EXPECT_EQ(occurrences(picture, ">1</text>"), 1u);
    EXPECT_EQ(occurrences(picture, ">2</text>"), 0u);
    EXPECT_EQ(occurrences(picture, ">3</text>"), 1u);
}

// The legend of a Polygon file: each colour with its range once, in the order of the levels.
TEST(MapLayout, PolygonLegendInTheOrderOfTheLevels) {
    gw::PlotLayer layer;
    layer.kind = gw::PlotKind::Polygon;
    layer.file = "folder/zones.ci";
    auto add = [&](gw::RgbColour fill, bool zone, double low, double high) {
        gw::PlotPath p;
        p.first = layer.vertices.size();
        p.count = 3;
        p.fill = fill;
        p.has_range = true;
        p.is_zone = zone;
        p.low = low;
        p.high = high;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}})
            layer.vertices.push_back({x, y});
        layer.paths.push_back(p);
    };
    add({1, 0, 0}, false, 99.5999985, 100.0);
    add({0, 1, 0}, false, 98.0, 99.5999985);
    add({1, 0, 0}, false, 99.5999985, 100.0); // a second ring of the same range
    const std::vector<gw::PlotLayer> layers = {layer};
    const gw::MapLayout layout = gw::map_layout(layers, "t", gw::estimated_text_width);
    ASSERT_EQ(layout.legend.size(), 3u);
    EXPECT_EQ(layout.legend[0].text, "zones.ci");
    EXPECT_EQ(layout.legend[1].text, "98 to 99.6");
    EXPECT_EQ(layout.legend[2].text, "99.6 to 100");
    EXPECT_EQ(layout.legend[2].colour, (gw::RgbColour{1, 0, 0}));
    // The scale bar is a round length that fits the column.
    const double bar = layout.scale_length * layout.frame.scale;
    EXPECT_LE(bar, layout.legend_width);
    EXPECT_GT(bar, layout.legend_width / 6.0);
}

// The title and the picture's kind come from a file's own name, after its last '/' or '\\':
// a folder with a period in a Windows path is no extension.
TEST(PictureNames, TitleAndExtensionFollowTheLastSeparatorOfEitherKind) {
    EXPECT_EQ(gw::default_title("C:\\study\\run 1\\l001_heads.ci"), "l001_heads.ci");
    EXPECT_EQ(gw::default_title("..\\maps/l001_heads.ci"), "l001_heads.ci");
    EXPECT_EQ(gw::default_title("l001_heads.ci"), "l001_heads.ci");
    EXPECT_TRUE(gw::picture_needs_cairo("C:\\maps\\layer1.PNG"));
    EXPECT_FALSE(gw::picture_needs_cairo("C:\\maps.png\\layer1"));
    EXPECT_FALSE(gw::picture_needs_cairo("maps.pdf/layer1"));
    EXPECT_FALSE(gw::picture_needs_cairo("C:\\maps\\layer1.svg"));
}

} // namespace
