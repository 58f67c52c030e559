/*
 * Checks layouts by compiling short texts and comparing exact output strings or the values read
 * back. The output tests cover reversion, the stop when values run out and the agreement of the
 * integer array path with the general one. The compile tests list accepted and refused texts and
 * the cost of nested repeats. The input tests use records in memory and small line sources, and
 * look at run-time errors as stops with a status and a text.
 */
#include "textio/layout.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace gw {
namespace {

std::string write_singles(std::string_view layout_text, const std::vector<float>& values) {
    std::string out;
    format_singles(compile_layout(layout_text), values, out);
    return out;
}

// 25 values under a group of ten give lines of 10, 10 and 5 values.
TEST(LayoutOutput, ReversionToTheLastOuterGroup) {
    std::vector<float> values(25, 1.5f);
    const std::string out = write_singles("(10(1X,G11.4))", values);
    // The G11.4 form of 1.5 fills 11 columns: seven for the number, set to the right, and four
    // blanks after it.
    const std::string field = "  1.500    "; // 1X then G11.4
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += " " + field;
    std::string five;
    for (int i = 0; i < 5; ++i) five += " " + field;
    // The blank of the next 1X is written before output stops at its field.
    EXPECT_EQ(out, ten + "\n" + ten + "\n" + five + " \n");
}

// 21 values: the first line takes 7 and 1 to 15. Values remain at the colon, so the slash starts a
// second line and the last group takes 16 to 20 there.
TEST(LayoutOutput, RowNumberThenIndentedContinuationLines) {
    std::vector<FieldValue> values{int_value(7)};
    for (int i = 1; i <= 20; ++i) values.push_back(int_value(i));
    std::string out;
    format_values(compile_layout("(1X,I3,1X,15(1X,I4):/(5X,15(1X,I4)))"), values, out);
    std::string first = "   7 ";
    // Each value takes five columns, one from 1X and four from I4, so the padding shrinks by one
    // from 10 on.
    for (int i = 1; i <= 15; ++i) first += std::string(i < 10 ? "    " : "   ") + std::to_string(i);
    std::string second = "     ";
    for (int i = 16; i <= 20; ++i) second += "   " + std::to_string(i);
    // The blank before the last newline is the 1X of the sixth pair, written before the walk finds
    // no value for its I4.
    EXPECT_EQ(out, first + "\n" + second + " \n");
}

TEST(LayoutOutput, ColonStopsWhenValuesRunOut) {
    std::vector<FieldValue> values{int_value(5)};
    std::string out;
    // The single value goes to I3, so the walk ends at the first I4, before it gets to the colon.
    // The two blanks are the 1X after I3 and the 1X of the group.
    format_values(compile_layout("(1X,I3,1X,15(1X,I4):/(5X,15(1X,I4)))"), values, out);
    EXPECT_EQ(out, "   5  \n"); // the blanks before the next field are still written
    // The formatting functions append, so the string has to be emptied between checks.
    out.clear();
    format_values(compile_layout("('A=',I2,' B=',I2)"), values, out);
    EXPECT_EQ(out, "A= 5 B=\n"); // literals up to the next field are written
}

// 650 values at 300 a line leave 50 for the third. The lengths leave out the newline, and no
// blanks trail because nothing stands before the next field.
TEST(LayoutOutput, LongRowsContinueOnFurtherLines) {
    std::vector<float> row(650, 2.0f);
    const std::string out = write_singles("(300G15.7)", row);
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        lengths.push_back(end - start);
    EXPECT_EQ(lengths, (std::vector<std::size_t>{300 * 15, 300 * 15, 50 * 15}));
}

// The walk stops at the first field, and ending the line is all it writes.
TEST(LayoutOutput, NoValuesWritesOneEmptyLine) {
    EXPECT_EQ(write_singles("(300G15.7)", {}), "\n");
}

TEST(LayoutOutput, ItemsOfTheNotation) {
    // Points that are easy to miss: A5 keeps the first five characters of a longer text but sets a
    // shorter one to the right; in ///11X the slashes are three separate items, as the 11 belongs
    // to the X; text after the closing parenthesis is ignored.
    struct Case {
        const char* layout;
        std::vector<FieldValue> values;
        const char* expected;
    } cases[] = {
        {"(1X,A,I3.3,2X,'x')", {text_value("AB"), int_value(4)}, " AB004  x\n"},
        {"1x , a5 , f6.2", {text_value("LONGER TEXT"), double_value(3.14159)}, " LONGE  3.14\n"},
        {"(A5,A)", {text_value("ab"), text_value("cd")}, "   abcd\n"},
        {"(3F5.1)", {double_value(1), double_value(2), double_value(3)}, "  1.0  2.0  3.0\n"},
        {"(I2/I2)", {int_value(1), int_value(2)}, " 1\n 2\n"},
        {"(1X,///11X,A)", {text_value("end")}, " \n\n\n           end\n"},
        {"(1PE12.4,E12.4)",
         {double_value(1234.56), double_value(1234.56)},
         "  1.2346E+03  1.2346E+03\n"}, // the scale factor holds for the rest of the layout
        {"(1P,E12.4,0P,E12.4)",
         {double_value(1234.56), double_value(1234.56)},
         "  1.2346E+03  0.1235E+04\n"},
        {"(E12.4)", {double_value(1234.5)}, "  0.1234E+04\n"}, // an exact tie goes to even
        {"('it''s',I2)", {int_value(3)}, "it's 3\n"},
        {"(\"q\",I2)", {int_value(3)}, "q 3\n"},
        {"(2HAB,I2)", {int_value(3)}, "AB 3\n"},
        {"(I2,2(1X,I1))",
         {int_value(1), int_value(2), int_value(3), int_value(4), int_value(5)},
         " 1 2 3\n 4 5\n"},
        {"(I2,(1X,I1))", {int_value(1), int_value(2), int_value(3)}, " 1 2\n 3\n"},
        {"(I3)", {int_value(1), int_value(2)}, "  1\n  2\n"},
        {"(F6.1)", {int_value(3)}, "   3.0\n"}, // an integer under a real field
        {"(10(1X,G11.4))  trailing words", {double_value(0)}, "   0.000     \n"},
    };
    for (const Case& c : cases) {
        std::string out;
        format_values(compile_layout(c.layout), c.values, out);
        EXPECT_EQ(out, c.expected) << c.layout;
    }
}

// Integer arrays take a direct road for plain Iw fields; it must write what the field writer
// writes for any value, the extremes, zero and values too wide for their field included.
TEST(LayoutOutput, IntegerArraysWriteWhatTheFieldWriterWrites) {
    // Values on both sides of each change in the number of digits, with the two ends of the 32-bit
    // range. The lowest is written as a difference because 2147483648 does not fit an int.
    std::vector<std::int32_t> values = {
        0,  1,   -1,  9,    -9,   10,    -10,   99999, -99999, 100000, 2147483647, -2147483647 - 1,
        99, -99, 999, -999, 9999, -9999, 10000, -10000};
    // A fixed sequence (1, 10, 37, 118 and so on), the same on each run. The remainder keeps v
    // below 2147483647, so both v and -v fit 32 bits.
    for (std::int64_t v = 1, k = 0; k < 40; ++k, v = (v * 3 + 7) % 2147483647) {
        values.push_back(static_cast<std::int32_t>(v));
        values.push_back(static_cast<std::int32_t>(-v));
    }
    // I3.1 counts as a plain field because its digits are 1. The F6.1 in the last layout sends it
    // down the general path, so that branch is compared as well.
    for (const char* text : {"(1X,I1)", "(I2)", "(3I4)", "(10I5)", "(I6,2X,I11)", "(I12)", "(I3.1)",
                             "(20I3)", "(1X,I3,1X,10(1X,I11):/(5X,10(1X,I11)))",
                             "(1X,'a=',I2,2(/,1X,I4),:,' end')", "(900I4)", "(2PI5,F6.1)"}) {
        const Layout layout = compile_layout(text);
        std::string fast;
        format_integers(layout, values, fast);
        std::vector<FieldValue> fields;
        for (std::int32_t v : values) fields.push_back(int_value(v));
        std::string general;
        format_values(layout, fields, general);
        EXPECT_EQ(fast, general) << text;
    }
}

TEST(LayoutOutput, RepeatedPartWithoutFieldsIsRefusedWhenValuesRemain) {
    // The reversion goes back to the group, which holds no field: I3 takes the first value and the
    // repeated part can never take the second.
    const Layout layout = compile_layout("(I3,(1X,'x'))");
    std::vector<FieldValue> values{int_value(1), int_value(2)};
    std::string out;
    EXPECT_THROW(format_values(layout, values, out), LayoutSyntaxError);
    const std::int32_t numbers[] = {1, 2};
    // The same refusal must come from the direct path for plain integers.
    EXPECT_THROW(format_integers(layout, numbers, out), LayoutSyntaxError);
    // The refused call above had already appended text before it threw.
    out.clear();
    format_values(layout, std::span(values).first(1), out); // one value needs no repeat
    EXPECT_EQ(out, "  1 x\n");
    std::int32_t a = 0, b = 0;
    const std::vector<FieldTarget> targets{int_target(a), int_target(b)};
    // A source that never ends, so the read can stop only through the check for a pass without
    // fields.
    const LineSource endless = [](std::string& line) {
        line = "  1";
        return true;
    };
    EXPECT_THROW(read_values(layout, endless, targets, {}), LayoutSyntaxError);
}

// In G019.9 the width reads as 19. The value 100 shows nine significant digits in ten columns,
// followed by four blanks and preceded by five.
TEST(LayoutOutput, FormatRecordHasNoFinalLineEnd) {
    EXPECT_EQ(format_record(compile_layout("(I2.2)"), {int_value(3)}), "03");
    EXPECT_EQ(format_record(compile_layout("(G019.9)"), {single_value(100.0f)}),
              "     100.000000    ");
}

TEST(LayoutCompile, RefusesBadLayouts) {
    // One text for each rule: parentheses that do not match, unknown letters, a missing width or
    // scale factor, an open text, a repeat of zero and an expansion to a million items.
    for (const char* text : {"(I3", "I3)", "(Q5)", "(F)", "(P)", "('abc)", "(0I3)", "(0F5.1)",
                             "(1000(1000(I1)))", "(T5,I3)"}) {
        EXPECT_THROW(compile_layout(text), LayoutSyntaxError) << text;
    }
    // Accepted although unusual: layouts without fields, a skip of zero columns, leading zeros,
    // and blanks inside an item or a number.
    for (const char* text : {"(3P)", "()", "(1X,/)", "(000x,F005.0)", "( 10 ( 1x , g 11 . 4 ) )"}) {
        EXPECT_NO_THROW(compile_layout(text)) << text;
    }
}

// Nested repeats are expanded once per group, not once per repeat: groups without items cost
// nothing however large their counts, and a large product is refused without being built.
TEST(LayoutCompile, NestedRepeatsCostTheirSizeNotTheProductOfTheirCounts) {
    // The innermost group has no items, so each level copies nothing and I3 is the one item left.
    const Layout empty = compile_layout("(1000000(1000000(1000000(1000000()))),I3)");
    EXPECT_EQ(format_record(empty, {int_value(7)}), "  7");
    // Refused at the innermost group already: 100000 / 1000000 is 0, and its single I1 is more
    // than that.
    EXPECT_THROW(compile_layout("(1000000(1000000(1000000(1000000(I1)))))"), LayoutSyntaxError);
    // A 2X is one item with a repeat of 2, so a pass of the outer group gives 3 + 1 = 4 items, and
    // two passes give 8.
    EXPECT_EQ(compile_layout("(2(3(2X),I1))").items.size(), 8u); // 2 x (3 x 2X, I1)
}

TEST(LayoutInput, FieldsFromALine) {
    const Layout layout = compile_layout("(020x,F020.0)");
    float value = -1;
    read_record(layout, std::string(20, ' ') + "             101.5", {single_target(value)}, {});
    EXPECT_FLOAT_EQ(value, 101.5f);
    // The skip of 20 columns goes beyond the five characters, so the whole field is blanks, which
    // read as zero.
    read_record(layout, "short", {single_target(value)}, {}); // past the end reads as blanks
    EXPECT_EQ(value, 0.0f);

    std::int32_t a = 0, b = 0;
    float x = 0;
    std::string text;
    // The fields are " 12", "-34", "     12345" and "ABCD", with one column skipped after the
    // first; EFG is left unread. F10.2 puts the decimal point two digits from the right because
    // the field has none.
    read_record(compile_layout("(I3,1X,I3,F10.2,A4)"), " 12 -34     12345ABCDEFG",
                {int_target(a), int_target(b), single_target(x), text_target(text, 6)}, {});
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -34);
    EXPECT_FLOAT_EQ(x, 123.45f); // implied decimals
    EXPECT_EQ(text, "ABCD  ");   // padded to the variable's length

    // A4 takes ABCD from the record first, and the cut to two characters follows, so the result is
    // CD and not GH.
    read_record(compile_layout("(A4)"), "ABCDEFGH", {text_target(text, 2)}, {});
    EXPECT_EQ(text, "CD"); // a variable shorter than the field keeps its rightmost characters
}

TEST(LayoutInput, ReversionAndSlashReadFurtherLines) {
    std::vector<std::string> lines{"  1  2  3", "  4  5  6", "  7"};
    std::size_t next = 0;
    LineSource source = [&](std::string& line) {
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
    };
    std::vector<std::int32_t> v(5, -1);
    std::vector<FieldTarget> targets;
    for (auto& x : v) targets.push_back(int_target(x));
    // Three values come from the first line. Reversion then takes the second, where the read stops
    // after two.
    EXPECT_EQ(read_values(compile_layout("(3I3)"), source, targets, {}), ReadStatus::Ok);
    EXPECT_EQ(v, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(next, 2u); // the rest of line 2 is not read

    next = 0;
    std::int32_t p = 0, q = 0;
    std::vector<FieldTarget> two{int_target(p), int_target(q)};
    // The slash drops the rest of the first line, so q is the first number of the second line.
    EXPECT_EQ(read_values(compile_layout("(I3/I3)"), source, two, {}), ReadStatus::Ok);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(q, 4);

    // Starts at the last line: p gets 7, and the reversion for q finds no further line. The value
    // already read stays.
    next = 2;
    EXPECT_EQ(read_values(compile_layout("(I3)"), source, two, {}), ReadStatus::End);
    EXPECT_EQ(p, 7);
}

TEST(LayoutInput, ConversionAndEndOfRecordAreRunTimeErrors) {
    float x = 0;
    try {
        gw::testing::rethrow_as_stop([&] {
            // The letter inside the field makes it unreadable as a number.
            read_record(compile_layout("(F5.0)"), "12a45", {single_target(x)},
                        IoPlace{11, "obs.txt"});
            // Reached only if the read returns normally, so a missing error fails the test.
            FAIL() << "no error";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("conversion error on unit 11, file obs.txt"),
                  std::string::npos)
            << stop.error_text;
    }
    std::int32_t a = 0, b = 0;
    // A real field read into an integer must hold an integer's range.
    EXPECT_THROW(gw::testing::rethrow_as_stop([&] {
                     // The text is a valid real number but lies above 2147483647, so the range
                     // check refuses it.
                     read_record(compile_layout("(F12.0)"), "2150000000.", {int_target(a)}, {});
                 }),
                 gw::testing::Stop);
    // The lowest 32-bit integer must still pass that check.
    read_record(compile_layout("(F12.0)"), "-2147483648.", {int_target(a)}, {});
    EXPECT_EQ(a, -2147483647 - 1);
    try {
        gw::testing::rethrow_as_stop([&] {
            // The first I2 is filled, then the slash asks for a second record, which a single
            // record in memory cannot give.
            read_record(compile_layout("(I2/I2)"), " 1", {int_target(a), int_target(b)},
                        IoPlace{3, "f"});
            FAIL() << "no error";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("end of file on unit 3, file f"), std::string::npos);
    }
}

} // namespace
} // namespace gw
