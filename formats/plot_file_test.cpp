/*
 * Checks the plot-file reader on text built with the append functions and on short literal files.
 * read_text feeds a string to one PlotLayer line by line, finishes it and hands it back, and the
 * tests then look at its paths, vertices or points. A path holds no coordinates: it names a first
 * index and a count in the vertex array that the layer's paths share. Files that must be turned
 * down go through refusal, which gives the message of the stop as a string to compare.
 */
#include "formats/plot_file.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/plot_attributes.hpp"

namespace {

// The caller may hand in a layer with its capacities already set; only the file name is
// overwritten, so that messages start with "file in.ci". Lines are numbered from 1, and a final
// newline adds no empty line: "a\nb" and "a\nb\n" both give two lines.
gw::PlotLayer read_text(std::string_view text, gw::PlotLayer layer = {}) {
    layer.file = "in.ci";
    long number = 0;
    while (!text.empty()) {
        // Without a further newline find gives npos, which is cut to the text's length, so an
        // unterminated last line is still read.
        const std::size_t end = std::min(text.find('\n'), text.size());
        // The loop does not stop at the end line. Later lines still reach the reader, which has to
        // ignore them itself.
        gw::read_plot_line(layer, text.substr(0, end), ++number);
        // Steps over the newline too. The limit matters for an unterminated last line, where end +
        // 1 is one past the size and remove_prefix must not go beyond it.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    gw::finish_plot_layer(layer);
    return layer;
}

// Returns "(read)" when nothing stops the reading, so a text accepted by mistake shows up as a
// plain mismatch against the expected message.
std::string refusal(std::string_view text, gw::PlotLayer layer = {}) {
    try {
        gw::testing::rethrow_as_stop([&] { read_text(text, std::move(layer)); });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, 1);
        return stop.error_text;
    }
    return "(read)";
}

TEST(PlotFile, PolygonFileAsConfillWritesIt) {
    std::string text;
    gw::append_polygon_header(text, {"SOLID", 0.75});
    gw::append_fill_colour(text, gw::colour_from_text(" 1.00 0.50 0.00 rgb"));
    gw::append_line_colour(text, gw::colour_from_text(" 0.00 0.00 1.00 rgb"));
    gw::append_range_caption(text, 10.0, 20.0);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 1.0E7}, {2.5, 0.0}})
        gw::append_polygon_vertex(text, x, y);
    // Colours hold for the paths that come after them: the first path must keep orange and blue
    // while the second takes this dark blue.
    gw::append_fill_colour(text, gw::colour_from_components(0.0, 0.0, 0.5));
    gw::append_line_colour(text, gw::colour_from_components(0.0, 0.0, 0.5));
    gw::append_zone_caption(text, 3);
    gw::append_polygon_vertex(text, -1.0, -2.0);
    // A zone whose caption has no vertex draws nothing.
    gw::append_zone_caption(text, 4);
    gw::append_plot_end(text);
    text += "9 9\n"; // after the end line: not read
    const gw::PlotLayer layer = read_text(text);
    EXPECT_EQ(layer.kind, gw::PlotKind::Polygon);
    ASSERT_EQ(layer.paths.size(), 2u);
    EXPECT_EQ(layer.paths[0].count, 3u);
    EXPECT_EQ(layer.paths[0].fill, (gw::RgbColour{1.0, 0.5, 0.0}));
    EXPECT_EQ(layer.paths[0].line, (gw::RgbColour{0.0, 0.0, 1.0}));
    EXPECT_DOUBLE_EQ(layer.paths[0].line_weight, 0.75);
    // The second path starts where the three vertices of the first end, at index 3.
    EXPECT_EQ(layer.paths[1].first, 3u);
    EXPECT_EQ(layer.paths[1].fill, (gw::RgbColour{0.0, 0.0, 0.5}));
    ASSERT_EQ(layer.vertices.size(), 4u);
    EXPECT_DOUBLE_EQ(layer.vertices[1].y, 1.0E7);
    EXPECT_DOUBLE_EQ(layer.vertices[3].x, -1.0);
}

// The caption says what a zone holds: a range of values or a zone number.
TEST(PlotFile, PolygonCaptionsGiveTheRangeOrTheZone) {
    std::string text;
    gw::append_polygon_header(text, {"SOLID", 0.05});
    gw::append_range_caption(text, -1.5, -0.25);
    gw::append_polygon_vertex(text, 0.0, 0.0);
    gw::append_range_caption(text, 1.0E-3, 2.5E6);
    gw::append_polygon_vertex(text, 0.0, 0.0);
    gw::append_zone_caption(text, -7);
    gw::append_polygon_vertex(text, 0.0, 0.0);
    // A caption that begins like a range but has no numbers is not refused: it still starts a
    // path, only without a range.
    text += "\" Range is  garbage\"\n0 0\n";
    gw::append_plot_end(text);
    const gw::PlotLayer layer = read_text(text);
    ASSERT_EQ(layer.paths.size(), 4u);
    EXPECT_TRUE(layer.paths[0].has_range);
    EXPECT_FALSE(layer.paths[0].is_zone);
    EXPECT_DOUBLE_EQ(layer.paths[0].low, -1.5);
    EXPECT_DOUBLE_EQ(layer.paths[0].high, -0.25);
    EXPECT_DOUBLE_EQ(layer.paths[1].low, 1.0E-3);
    EXPECT_DOUBLE_EQ(layer.paths[1].high, 2.5E6);
    EXPECT_TRUE(layer.paths[2].is_zone);
    // A zone number is stored as both ends of the range, so low and high are each -7.
    EXPECT_DOUBLE_EQ(layer.paths[2].low, -7.0);
    EXPECT_DOUBLE_EQ(layer.paths[2].high, -7.0);
    EXPECT_FALSE(layer.paths[3].has_range);
}

TEST(PlotFile, ArcAndLabelFilesGiveTheSameLabelledLines) {
    const std::vector<gw::PlotVertex> first = {{1.0, 2.0}, {3.0, 4.5}};
    const std::vector<gw::PlotVertex> second = {{-5.0, 0.25}, {6.0, 7.0}, {8.0, 9.0}};
    std::string arc;
    std::string labels;
    gw::append_arc_data_type(arc);
    for (const auto& [label, points] :
         {std::pair{"98.5$        LineHatch:  0 pts", first}, {"very long label text", second}}) {
        std::string field = label;
        // The $ marks the end of the label in the literal and becomes a blank here. Both readers
        // must then give back "98.5", without the padding or the hatch text.
        std::replace(field.begin(), field.end(), '$', ' ');
        gw::append_arc_line(arc, field, points);
        gw::append_label_line(labels, field, points);
    }
    gw::append_plot_end(arc);
    gw::append_label_file_end(labels);
    const gw::PlotLayer from_arc = read_text(arc);
    const gw::PlotLayer from_labels = read_text(labels);
    EXPECT_EQ(from_arc.kind, gw::PlotKind::Arc);
    // No data type record was appended to the label text, unlike the arc text, yet the layer must
    // still come out as Labels.
    EXPECT_EQ(from_labels.kind, gw::PlotKind::Labels);
    EXPECT_TRUE(from_labels.ended);
    for (const gw::PlotLayer* layer : {&from_arc, &from_labels}) {
        ASSERT_EQ(layer->paths.size(), 2u);
        EXPECT_EQ(layer->paths[0].count, 2u);
        EXPECT_EQ(layer->paths[1].count, 3u);
        EXPECT_EQ(layer->paths[0].label, "98.5");
        ASSERT_EQ(layer->vertices.size(), 5u);
        // Index 2 is the first vertex of the second line, after the two of the first.
        EXPECT_DOUBLE_EQ(layer->vertices[2].x, -5.0);
        EXPECT_DOUBLE_EQ(layer->vertices[2].y, 0.25);
    }
    EXPECT_EQ(from_arc.paths[1].label, "very long label text");
    EXPECT_EQ(from_labels.paths[1].label, "very long la"); // the identifier's 12 characters
    // A label of 20 characters leaves only part of the hatch text in the record's 40 columns.
    std::string cut;
    gw::append_arc_data_type(cut);
    gw::append_arc_line(cut, "twenty_characters_ab             LineHatch:  0 pts", first);
    gw::append_plot_end(cut);
    const gw::PlotLayer from_cut = read_text(cut);
    ASSERT_EQ(from_cut.paths.size(), 1u);
    // The cut hatch text must be dropped from the label just as the whole one is.
    EXPECT_EQ(from_cut.paths[0].label, "twenty_characters_ab");
    // A label file's identifier may look like a point: it follows an "end".
    const gw::PlotLayer numeric = read_text("1,000\n1.0 , 2.0\nend\nend\n");
    ASSERT_EQ(numeric.paths.size(), 1u);
    // Taken as a point this line would be x 1 and y 0. The second "end" closes the file, so no
    // further path follows.
    EXPECT_EQ(numeric.paths[0].label, "1,000");
}

TEST(PlotFile, PointsFileAsPostobsWritesIt) {
    std::string text;
    gw::PointsHeader header;
    header.title_block = true;
    header.title = "l001_sp0001.res.txt";
    header.marker_style = "SQUARE";
    header.marker_weight = 0.5;
    header.x_offset = 0.1;
    header.y_offset = 3.0;
    header.text_height = 7.5;
    header.marker_size = 6.0;
    gw::append_points_header(text, header);
    gw::append_point(text, {1250.0, 8750.0, "-0.24", "h01_l1"});
    // Attributes between two points change only the points after them; the first point keeps the
    // square of size 6 from the header.
    text += "  MarkerStyle:PLUS\n  MarkerSize:0.1 in\n  LineColor: 0 1 0\n";
    gw::append_point(text, {-3.0, 4.0, "<0.01", "h02_l1"});
    gw::append_points_end(text);
    const gw::PlotLayer layer = read_text(text);
    EXPECT_EQ(layer.kind, gw::PlotKind::Points);
    EXPECT_EQ(layer.title, "l001_sp0001.res.txt");
    ASSERT_EQ(layer.points.size(), 2u);
    const gw::PostedPoint& p = layer.points[0];
    EXPECT_DOUBLE_EQ(p.x, 1250.0);
    EXPECT_DOUBLE_EQ(p.y, 8750.0);
    EXPECT_EQ(p.label, "-0.24");
    EXPECT_EQ(p.shape, gw::MarkerShape::Square);
    // The test sets no colour in the header, so this is the colour a point gets by default.
    EXPECT_EQ(p.colour, (gw::RgbColour{0.8, 0.0, 0.0}));
    EXPECT_DOUBLE_EQ(p.marker_size, 6.0);
    EXPECT_DOUBLE_EQ(p.marker_weight, 0.5);
    EXPECT_DOUBLE_EQ(p.text_height, 7.5);
    EXPECT_DOUBLE_EQ(p.x_offset, 0.1);
    EXPECT_DOUBLE_EQ(p.y_offset, 3.0);
    const gw::PostedPoint& q = layer.points[1];
    EXPECT_EQ(q.label, "<0.01");
    EXPECT_EQ(q.shape, gw::MarkerShape::Plus);
    // At 72 points to the inch, 0.1 in is 7.2 points.
    EXPECT_DOUBLE_EQ(q.marker_size, 7.2); // 0.1 inch
    EXPECT_EQ(q.colour, (gw::RgbColour{0.0, 1.0, 0.0}));
}

TEST(PlotFile, RefusesWhatItCannotDraw) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {" DataType:Polygon\n\" FillColor: 1 0 \"\n", "line 2: a colour that is not three numbers"},
        {" DataType:Polygon\n\" FillColor: 1 0 0 0 \"\n",
         "line 2: a colour that is not three numbers"},
        {" DataType:Arc\n\" LineWeight: thick\"\n", "line 2: a size that does not read"},
        {" DataType:Points\n MarkerSize: 1E7 pts\n", "line 2: a size beyond a million points"},
        {" DataType:Polygon\n1 inf\n", "line 2: not a plot-attribute line"},
        {" DataType:Polygon\n1 -4E38\n", "line 2: a coordinate beyond the single-precision range"},
        {" DataType:Points\n 4E38 0 :x\n",
         "line 2: a coordinate beyond the single-precision range"},
        {"\n\n  \"DataType:Ring\"\n", "line 3: a data type other than Polygon, Arc or Points"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.text), "file in.ci, " + c.message) << c.text;
    // The capacity counts the vertices and points of every file of the picture.
    gw::PlotLayer nearly_full;
    nearly_full.vertex_capacity = 2;
    EXPECT_EQ(refusal(" DataType:Arc\n1 1\n2 2\n3 3\n", nearly_full),
              "file in.ci, line 4: more than 5000000 vertices, the most a picture holds");
    gw::PlotLayer no_room;
    no_room.point_capacity = 0;
    EXPECT_EQ(refusal(" DataType:Points\n 1 1 :a\n", no_room),
              "file in.ci, line 2: more than 1000000 points, the most a picture holds");
}

TEST(PlotFile, ComponentsAreKeptWithinZeroToOneAndUnknownAttributesPassed) {
    const gw::PlotLayer layer =
        read_text(" DataType:Polygon\n\"FillColor: 1.5 -0.5 0.25 RGB\"\n\"LineHatch: 3\"\n"
                  "\"Zone is 1\"\n0 0\n1 1\n");
    ASSERT_EQ(layer.paths.size(), 1u);
    // 1.5 is lowered to 1, -0.5 raised to 0 and 0.25 kept. The LineHatch record in between neither
    // stops the reading nor disturbs the fill.
    EXPECT_EQ(layer.paths[0].fill, (gw::RgbColour{1.0, 0.0, 0.25}));
}

} // namespace
