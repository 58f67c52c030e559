/*
 * These tests pin the exact text of the plot-attribute records: spacing, quotes, padding, number
 * formats and line ends. Nearly all of them append records to a fresh string and compare the whole
 * string, so a column that moves by one blank fails. The appending functions extend the string
 * they are given, which lets one expected text cover several records in file order. The last test
 * takes the text through a unit file and reads it back line by line.
 */
#include "formats/plot_attributes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

// Keeps field widths visible in the expected texts: blanks(60 - 19) is a 60-column field holding
// 19 characters.
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

TEST(PolygonRecords, HeaderLinesKeepTheirColumns) {
    std::string out;
    append_polygon_header(out, PolygonHeader{"DASH ", 0.05});
    EXPECT_EQ(out, "     DataType:Polygon     \n"
                   "     FillPattern:DASH \n"
                   "      LineWeight:  0.050  PTS\n");
}

TEST(PolygonRecords, ShortPatternWordIsPaddedOnTheRight) {
    std::string out;
    // The pattern field is five columns wide, so three letters get two blanks before the line end.
    append_fill_pattern(out, "DOT");
    EXPECT_EQ(out, "     FillPattern:DOT  \n");
}

TEST(PolygonRecords, ColourComponentsAndColourText) {
    std::string out;
    // Each component takes seven columns with three decimals, which gives the two blanks before
    // 0.000.
    append_fill_colour(out, colour_from_components(0.0, 0.0, 0.5));
    append_line_colour(out, colour_from_components(1.0, 0.25, 0.0));
    EXPECT_EQ(out, "\" FillColor:  0.000  0.000  0.500 \"\n"
                   "\" LineColor:  1.000  0.250  0.000 \"\n");

    std::string text;
    append_fill_colour(text, colour_from_text(" 1.00 0.00 0.00 rgb"));
    // The line end is dropped so that the size counts columns alone: 12 up to the colon, 60 of
    // colour text, then a blank and the closing quote make 74.
    const std::string line = text.substr(0, text.size() - 1);
    EXPECT_EQ(line.size(), 74u);
    EXPECT_EQ(line, "\" FillColor: 1.00 0.00 0.00 rgb" + blanks(60 - 19) + " \"");

    // A colour text longer than 60 characters is cut.
    std::string cut;
    append_line_colour(cut, colour_from_text(std::string(70, 'x')));
    EXPECT_EQ(cut, "\" LineColor:" + std::string(60, 'x') + " \"\n");
}

TEST(PolygonRecords, CaptionsAndVertices) {
    EXPECT_EQ(range_caption(10.0f, 20.0f), "\" Range is   10.000     -    20.000    \"");
    // Five significant digits are kept. 1.5e7 needs the exponent form, which fills the four
    // columns that stay blank after a number such as 20.000.
    EXPECT_EQ(range_caption(0.0f, 1.5e7f), "\" Range is   0.0000     -   0.15000E+08\"");
    EXPECT_EQ(zone_caption(3), "\" Zone is       3     \"");
    // The last digit keeps its column; the sign and further digits take up blanks on the left.
    EXPECT_EQ(zone_caption(-12), "\" Zone is     -12     \"");

    std::string out;
    // The limits are written in the order given: 20 before 10 is not sorted.
    append_range_caption(out, 20.0f, 10.0f);
    append_zone_caption(out, 7);
    append_polygon_vertex(out, 100.0f, 250.5f);
    // Each coordinate takes 15 columns with eight significant digits. -0.10000000E+10 fills its
    // field completely, so only the blanks leading the next field separate the two numbers.
    append_polygon_vertex(out, -1.0e9f, 0.0f);
    EXPECT_EQ(out, "\" Range is   20.000     -    10.000    \"\n"
                   "\" Zone is       7     \"\n"
                   "  100.00000      250.50000    \n"
                   "-0.10000000E+10  0.0000000    \n");
}

TEST(PolygonRecords, EndLineIsQuotedTwentyColumns) {
    std::string out;
    append_plot_end(out);
    EXPECT_EQ(out, "\" END OF FILE        \"\n");
}

TEST(ArcRecords, DataTypeLineStartAndVertices) {
    // The label field holds 40 columns. The 2 + 11 + 17 characters up to "pts" leave room for ten
    // of the hundred blanks, and the rest is cut before the closing quote.
    std::string label = "25" + blanks(11) + "LineHatch:  0 pts" + blanks(100);
    std::vector<PlotVertex> points{{1.5, 2.25}, {1000.0, -3.0}};
    std::string out;
    append_arc_data_type(out);
    // An arc line has no end record of its own; its vertices are followed directly by the next
    // record.
    append_arc_line(out, label, points);
    append_plot_end(out);
    EXPECT_EQ(out, "     DataType:Arc   \n"
                   "\"BREAK   LineLabel:25           LineHatch:  0 pts          \"\n"
                   "          1.5000000         2.2500000    \n"
                   "          1000.0000        -3.0000000    \n"
                   "\" END OF FILE        \"\n");
}

TEST(ArcRecords, LabelFieldIsCutOrPaddedToForty) {
    std::string out;
    append_arc_line_start(out, std::string(45, 'a'));
    append_arc_line_start(out, "12.5");
    EXPECT_EQ(out, "\"BREAK   LineLabel:" + std::string(40, 'a') + "\"\n" +
                       "\"BREAK   LineLabel:12.5" + blanks(36) + "\"\n");
}

TEST(LabelFileRecords, IdentifierVerticesAndEnds) {
    std::vector<PlotVertex> points{{1.5, 2.25}, {0.001, 123456789.0}};
    std::string out;
    // The identifier is cut to 12 columns. 0.001 and 123456789 both take the exponent form, the
    // latter rounded to eight digits.
    append_label_line(out, "a-very-long-label-text", points);
    append_label_line(out, "low", std::span<const PlotVertex>(points.data(), 1));
    // Each line closes with its own "end", so the file's end shows as a second "end" in a row.
    append_label_file_end(out);
    EXPECT_EQ(out, "a-very-long-\n"
                   "     1.5000000    ,     2.2500000    \n"
                   "    0.10000000E-02,    0.12345679E+09\n"
                   "end\n"
                   "low         \n"
                   "     1.5000000    ,     2.2500000    \n"
                   "end\n"
                   "end\n");
}

TEST(PointsRecords, HeaderWithoutTitleBlock) {
    // Only the style is set, so the expected numbers are the defaults of PointsHeader.
    PointsHeader header;
    header.marker_style = "CIRCLE";
    std::string out;
    append_points_header(out, header);
    EXPECT_EQ(out, "      DataType:Points         \n"
                   "   MarkerStyle:CIRCLE      \n"
                   "  MarkerWeight:   -1.00 pts\n"
                   "  TextPostXoff:    0.00 pts\n"
                   "  TextPostYoff:    4.00 pts\n"
                   "    TextHeight: 0.1 pts       \n"
                   "    MarkerSize: 5.0 pts       \n");
}

TEST(PointsRecords, HeaderWithTitleBlockAndLongStyle) {
    PointsHeader header;
    // The title block brings its own sizes and offsets ahead of the title; the header's values
    // follow and replace them for the points after it.
    header.title_block = true;
    header.title = "l001_sp0001.res.txt";
    header.marker_style = "FILLED_TRIANGLE_UP";
    header.marker_weight = 0.5;
    header.x_offset = -2.0;
    header.y_offset = 12.346;
    header.text_height = 7.5;
    header.marker_size = 12.26;
    std::string out;
    append_points_header(out, header);
    EXPECT_EQ(out, "      DataType:Points         \n"
                   "    MarkerSize:0 pts          \n"
                   "    TextHeight:12 pts         \n"
                   "  TextPostXoff:0.25 in        \n"
                   "  TextPostYoff:0.2 in         \n"
                   "         0.0         0.0      IN    :l001_sp0001.res.txt" +
                       blanks(32 - 19) +
                       "\n"
                       "   MarkerStyle:FILLED_TRIAN\n"
                       "  MarkerWeight:    0.50 pts\n"
                       "  TextPostXoff:   -2.00 pts\n"
                       "  TextPostYoff:   12.35 pts\n"
                       "    TextHeight: 7.5 pts       \n"
                       "    MarkerSize:12.3 pts       \n");
}

TEST(PointsRecords, TextHeightLineIsThirtyColumns) {
    std::string out;
    append_text_height(out, 7.5f);
    EXPECT_EQ(out, "    TextHeight: 7.5 pts" + blanks(7) + "\n");
    EXPECT_EQ(out.size(), 31u);
    std::string wide;
    // 123.0 needs five columns where the field has four, so asterisks fill the field and the line
    // keeps its length.
    append_marker_size(wide, 123.0f);
    EXPECT_EQ(wide, "    MarkerSize:**** pts" + blanks(7) + "\n");
}

TEST(PointsRecords, PointLinesAndEnd) {
    std::string out;
    append_point(out, PlotPoint{1234.56f, -56.78f, "3.14", "OBS1"});
    // The second point overflows: 1.0e12 turns into twelve asterisks, and the posted text is cut
    // to 16 characters. The ten-character name just fits.
    append_point(out, PlotPoint{0.0, 1.0e12, "12345678901234567890", "WELL_12345"});
    append_points_end(out);
    EXPECT_EQ(out, "      1234.6       -56.8      :3.14                    !!        OBS1      \n"
                   "         0.0************      :1234567890123456        !!        WELL_12345\n"
                   "  End Of File  \n");
}

TEST(PlotText, WrittenToAUnitAndEmptied) {
    UnitTable table;
    const gw::testing::TempDir folder; // of its own: tests of several builds may run at once
    const std::string name = (folder / "plot.txt").string();
    UnitFile& file = open_unit_or_raise(table, 69, name, FileMode::WriteText);
    std::string text;
    append_arc_data_type(text);
    // Writing empties the string, so it can be filled again without the first record reaching the
    // file twice.
    write_plot_text(file, text);
    EXPECT_TRUE(text.empty());
    append_plot_end(text);
    write_plot_text(file, text);
    // The writing unit is closed before the same file is opened for reading under another number.
    close_unit(table, 69);
    UnitFile& back = open_unit_or_raise(table, 70, name, FileMode::ReadText);
    std::string line;
    ASSERT_TRUE(read_text_line(back, line));
    EXPECT_EQ(line, "     DataType:Arc   ");
    ASSERT_TRUE(read_text_line(back, line));
    EXPECT_EQ(line, "\" END OF FILE        \"");
    // Exactly two lines are expected, one for each write.
    EXPECT_FALSE(read_text_line(back, line));
}

} // namespace
} // namespace gw
