/*
 * Checks label text and the records of a contour line against exact strings. Level numbers come
 * first, then the padded field with its choice between alternate items and level values. Last, a
 * line of two points is written through in-memory streams, and its echo, Arc text and label text
 * are compared in full.
 */
#include "cli/console.hpp"
#include "contour/line_labels.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace gw {
namespace {

TEST(LineLabels, LevelNumberText) {
    // Several cases sit near the switch between the two forms: 1000000 has the logarithm 6 and
    // stays fixed, 5.0e-9 has about -8.3 and takes the exponent.
    const std::pair<float, const char*> cases[] = {
        {25.0f, "25"},           {12.5f, "12.5"},       {0.5f, "0.5"},
        {-0.25f, "-0.25"},       {0.0f, "0"},           {2500000.0f, "0.2500E+07"},
        {1000000.0f, "1000000"}, {0.00001f, "0.00001"}, {5.0e-9f, "0.5000E-08"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(level_number_text(value), text) << value;
}

TEST(LineLabels, FieldsAndLabelChoice) {
    const float levels3[] = {1, 2, 3};
    const LineLabelling named = make_line_labelling("low  mid  high", levels3, -1.0f);
    std::size_t marker = 0;
    // Label, marker, gap and hatch text make 3 + 1 + 12 + 23 = 39 characters, so the 7 closing
    // blanks are 6 of the hatch padding and 1 that fills the field to 40.
    EXPECT_EQ(label_field(named, 2, &marker),
              "mid$" + std::string(12, ' ') + "LineHatch:  0 pts" + std::string(7, ' '));
    EXPECT_EQ(marker, 3u);
    const float levels4[] = {1, 2, 3, 4};
    EXPECT_EQ(label_field(make_line_labelling("low  mid  high", levels4, -1.0f), 3).substr(0, 2),
              "3$");
    // Log option: the level 2 is labelled 100.
    const LineLabelling logged = make_line_labelling("======", levels3, 0.5f);
    EXPECT_EQ(label_field(logged, 2).substr(0, 4), "100$");
    // 10 to the power of a level is taken in single precision: 10^2.5 is 316.2277527.
    const float half[] = {2.5f};
    // With a single level even one alternate item would replace the number, so this also shows
    // that "======" yields no items.
    EXPECT_EQ(label_field(make_line_labelling("======", half, 0.5f), 1).substr(0, 12),
              "316.2277527$");
    // A long label is kept whole; the hatch text follows it.
    const float one[] = {1};
    const std::string field =
        label_field(make_line_labelling("a-label-of-exactly-30-letters!", one, -1.0f), 1);
    EXPECT_EQ(field, "a-label-of-exactly-30-letters!$" + std::string(12, ' ') +
                         "LineHatch:  0 pts" + std::string(6, ' '));
}

TEST(LineLabels, RecordsOfOneLine) {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    const float levels[] = {1, 2, 3};
    const LineLabelling labelling = make_line_labelling("======", levels, 0.5f);
    LineFiles files;
    const LinePoint points[] = {{1.0f, 2.0f}, {150.0f, 0.5f}};
    write_contour_line(shown_on(console), labelling, files, 3, points);
    finish_line_files(files);
    // The echo ends after 36 of the field's 40 characters: 5 for 1000$, 12 blanks, 17 of hatch
    // text and 2 of its padding.
    EXPECT_EQ(out.str(),
              " label = 1000$" + std::string(12, ' ') + "LineHatch:  0 pts  " + "       3\n");
    // The 13 blanks are the blanked marker and the gap of 12.
    EXPECT_EQ(files.arc, "\"BREAK   LineLabel:1000" + std::string(13, ' ') +
                             "LineHatch:  0 pts      \"\n"
                             "          1.0000000         2.0000000    \n"
                             "          150.00000        0.50000000    \n"
                             "\" END OF FILE        \"\n");
    EXPECT_EQ(files.labels, "1000" + std::string(8, ' ') + "\n" +
                                "     1.0000000    ,     2.0000000    \n"
                                "     150.00000    ,    0.50000000    \n"
                                "end\nend\n");
}

} // namespace
} // namespace gw
