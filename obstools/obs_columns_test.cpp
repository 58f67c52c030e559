/*
 * Runs obs_columns_from_instruction on instruction lines written in the tests, so no instruction
 * file or console dialogue is needed. Good lines are checked by their columns and layout texts,
 * and two of the read layouts are also put to work through read_record. Bad lines end the program,
 * so stop_of runs them in a lambda and hands back the exit status and texts for the checks.
 */
#include "obstools/obs_columns.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <functional>
#include <string>

namespace gw {
namespace {

const IoPlace PLACE{10, "test.ins"};

struct ColumnsCase {
    const char* line;
    int c1;
    int c2;
    const char* read_layout;
    const char* write_layout;
};

// For 21:40 the read layout skips c1 - 1 = 20 columns and reads c2 - c1 + 1 = 20, while the write
// layout has c2 - c1 = 19. The last case names two observations, and the range of the first one
// counts.
TEST(ObsColumns, TakesTheColumnsAndBuildsBothLayouts) {
    const ColumnsCase cases[] = {
        {"l1 [HEAD01]21:40", 21, 40, "(020x,F020.0)", "(G019.9)"},
        {"l1 [H]5:9 ", 5, 9, "(004x,F005.0)", "(G004.9)"},
        {"l1 [H]5:9", 5, 9, "(004x,F005.0)", "(G004.9)"},
        {"l1 [H] 1 : 15", 1, 15, "(000x,F015.0)", "(G014.9)"},
        {"l1 [OBS_A]101:128 [OBS_B]1:5", 101, 128, "(100x,F028.0)", "(G027.9)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ObsColumns columns =
            obs_columns_from_instruction(c.line, ColumnUse::ReadWrite, PLACE);
        EXPECT_EQ(columns.c1, c.c1);
        EXPECT_EQ(columns.c2, c.c2);
        EXPECT_EQ(columns.read_layout_text, c.read_layout);
        EXPECT_EQ(columns.write_layout_text, c.write_layout);
    }
}

TEST(ObsColumns, ReadLayoutReadsTheFieldAsThePointSays) {
    const ObsColumns columns =
        obs_columns_from_instruction("l1 [HEAD01]21:40", ColumnUse::ReadWrite, PLACE);
    const std::string prefix(20, 'x');
    // The layout's .0 implies no decimals, so 12 reads as 12; blanks inside a number are passed
    // over, and a blank field is 0.
    const std::pair<const char*, float> fields[] = {
        {"               101.5", 101.5f}, {"                  12", 12.0f},
        {"                    ", 0.0f},   {"          -2.5E1    ", -25.0f},
        {"             1 2 . 5", 12.5f},
    };
    for (const auto& [field, expected] : fields) {
        // Starts at -1 so that the 0 of the blank field must come from the read.
        float value = -1.0f;
        read_record(columns.read_layout, prefix + field, {single_target(value)}, PLACE);
        EXPECT_EQ(value, expected) << field;
    }
}

TEST(ObsColumns, FieldFromColumnOneSkipsNothing) {
    const ObsColumns columns =
        obs_columns_from_instruction("l1 [H]1:6", ColumnUse::ReadWrite, PLACE);
    EXPECT_EQ(columns.read_layout_text, "(000x,F006.0)");
    float value = 0.0f;
    // The six columns end right before the first x, so a field one column wider would take in text
    // that is no number.
    read_record(columns.read_layout, "  -7.5xxxxxx", {single_target(value)}, PLACE);
    EXPECT_EQ(value, -7.5f);
}

TEST(ObsColumns, OneColumnFieldIsReadOnly) {
    const ObsColumns columns =
        obs_columns_from_instruction("l1 [H]7:7", ColumnUse::ReadOnly, PLACE);
    EXPECT_EQ(columns.read_layout_text, "(006x,F001.0)");
    // c2 - c1 is 0 here: the layout text is still built for a reader, but the same line is refused
    // for ReadWrite.
    EXPECT_EQ(columns.write_layout_text, "(G000.9)");
    const gw::testing::Stop stop = gw::testing::stop_of(
        [] { obs_columns_from_instruction("l1 [H]7:7", ColumnUse::ReadWrite, PLACE); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("7:7"), std::string::npos) << stop.error_text;
}

TEST(ObsColumns, RefusesLinesWithoutAMeaningfulRange) {
    // Columns count from 1, so 0:40 is refused, and 200 lies past the 128 columns of a held line.
    const std::pair<const char*, const char*> cases[] = {
        {"l1 HEAD01 21:40", "\"]\""},     {"l1 [HEAD01] 21 40", "\":\""},
        {"l1 21:40 [HEAD01]", "before"},  {"l1 [HEAD01]:40", "no first column"},
        {"l1 [HEAD01]41:40", "41:40"},    {"l1 [HEAD01]0:40", "0:40"},
        {"l1 [HEAD01]100:200", "beyond"}, {"", "\"]\""},
    };
    for (const auto& [line, fragment] : cases) {
        SCOPED_TRACE(line);
        const gw::testing::Stop stop = gw::testing::stop_of(
            [&] { obs_columns_from_instruction(line, ColumnUse::ReadOnly, PLACE); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_NE(stop.error_text.find(fragment), std::string::npos) << stop.error_text;
        EXPECT_NE(stop.error_text.find("test.ins"), std::string::npos) << stop.error_text;
        EXPECT_TRUE(stop.console_text.empty());
    }
}

TEST(ObsColumns, ColumnsThatDoNotReadAreAConversionError) {
    // The third line fails because c2 is taken from the three columns after the colon, here "9 [".
    // These stops carry the run-time status, unlike the refused ranges above.
    for (const char* line : {"l1 [HEAD01]2x:40", "l1 [HEAD01]21:4x", "l1 [H]5:9 [H2]10:14"}) {
        SCOPED_TRACE(line);
        const gw::testing::Stop stop = gw::testing::stop_of(
            [&] { obs_columns_from_instruction(line, ColumnUse::ReadOnly, PLACE); });
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("conversion"), std::string::npos) << stop.error_text;
        EXPECT_NE(stop.error_text.find("unit 10"), std::string::npos) << stop.error_text;
        EXPECT_NE(stop.error_text.find("test.ins"), std::string::npos) << stop.error_text;
    }
}

} // namespace
} // namespace gw
