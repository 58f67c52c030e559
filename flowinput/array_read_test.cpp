/*
 * Runs the array readers on small package files in a working folder and checks the values, the
 * exact listing text and the way a faulty record stops the run. Package writes the text and opens
 * it on unit 11, with the listing on unit 6. A test reads its arrays in the order of the records,
 * since they share one file position, and then takes the listing, which closes that unit.
 */
#include "flowinput/array_read.hpp"

#include <cstring>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::stop_of;
using testing::WorkFolder;

// The leading blanks belong to the label: they pad its 14 characters to 24 and reappear unchanged
// in the expected listings.
const std::string BOUNDARY = "          BOUNDARY ARRAY";
const std::string HEADS = "            INITIAL HEAD";

// A package file on unit 11 and the listing on unit 6, in the working folder.
struct Package {
    // Declared before files, so the folder is there when the units are opened and is destroyed
    // only after files.
    WorkFolder work;
    FlowFiles files;
    explicit Package(std::string_view text) {
        // The text has to be on disk before unit 11 is opened to read it.
        work.write("package", text);
        open_unit_or_raise(files.units, 6, "listing", FileMode::WriteText);
        open_unit_or_raise(files.units, 11, "package", FileMode::ReadText);
        files.LIST_UNIT = 6;
    }
    // Closes the listing first so that its text is complete on disk. The check for an open unit
    // lets a test call this twice, but no array may be read after the first call.
    std::string listing() {
        if (find_unit(files.units, 6) != nullptr) close_unit(files.units, 6);
        return work.read("listing");
    }
};

// Builds the image of a binary file, with 44 zero bytes in place of the record header, which the
// reader skips without looking at it. The values are in the machine's own byte order.
std::string binary_of(const std::vector<float>& values, bool header) {
    std::string bytes(header ? 44 : 0, '\0');
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
    return bytes;
}

// The buffer starts at 9, so an element the fill missed would show. In the listing the I15 field
// puts 14 blanks before the 1, and I4 puts three before the layer.
TEST(ArrayControlRecord, ConstantForTheBoundaryOfALayer) {
    Package p("CONSTANT 1\n");
    std::vector<std::int32_t> ib(6, 9);
    read_integer_array(p.files, ib, BOUNDARY, 2, 3, 2, 11, 6);
    EXPECT_EQ(ib, std::vector<std::int32_t>(6, 1));
    EXPECT_EQ(p.listing(), " \n " + BOUNDARY + " =              1 FOR LAYER   2\n");
}

// The 99 at the end of the second row must be dropped, because the third row starts on its own
// line.
TEST(ArrayControlRecord, InternalFreeRowsBeginOnNewLines) {
    Package p("INTERNAL 1.0 (FREE) 3\n1 2\n3 4\n5 6 7 8 99\n9 10 11 12\nnext\n");
    std::vector<float> a(12);
    read_real_array(p.files, a, HEADS, 3, 4, 0, 11, 6);
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    std::string rest;
    // Reading one more line shows that the array took just its three value lines: the unit now
    // stands at "next", where a following record would begin.
    read_text_line(*find_unit(p.files.units, 11), rest);
    EXPECT_EQ(rest, "next");
    // The layout is echoed at its full 20 characters, so the 6 of (FREE) are followed by 14
    // blanks.
    EXPECT_EQ(p.listing(),
              " \n\n\n           " + HEADS + "\n READING ON UNIT   11 WITH FORMAT: (FREE)" +
                  std::string(14, ' ') + "\n \n           1       2       3       4\n " +
                  std::string(35, '.') + "\n" +
                  // each row ends with the blank before the field that has no value left
                  "   1      1.0     2.0     3.0     4.0 \n"
                  "   2      5.0     6.0     7.0     8.0 \n"
                  "   3      9.0    10.0    11.0    12.0 \n");
}

// The first record is constant because its location is 0; its layout and print code have no
// effect. The second names unit 11, the package itself, so its values follow on the next lines: 1
// to 6 are read with (3I2) and doubled.
TEST(ArrayControlRecord, FixedFormConstantAndLayoutSource) {
    Package p("         0       5.5     (ignored)        7\n"
              "        11         2           (3I2)         1\n"
              " 1 2 3\n 4 5 6\n");
    std::vector<float> a(4);
    read_real_array(p.files, a, HEADS, 2, 2, 1, 11, 6);
    EXPECT_EQ(a, std::vector<float>(4, 5.5f));
    std::vector<std::int32_t> ib(6);
    read_integer_array(p.files, ib, BOUNDARY, 2, 3, 0, 11, 6);
    EXPECT_EQ(ib, (std::vector<std::int32_t>{2, 4, 6, 8, 10, 12}));
    // The scaled values 10 and 12 need two digits and do not fit the I1 fields of print code 1, so
    // they print as asterisks.
    EXPECT_EQ(p.listing(), " \n " + HEADS + " =   5.50000     FOR LAYER   1\n" +
                               " \n\n\n           " + BOUNDARY +
                               "\n READING ON UNIT   11 WITH FORMAT:            (3I2)    \n"
                               " \n      1 2 3\n ..........\n" // print code 1: I1 fields
                               "   1  2 4 6 \n   2  8 * * \n");
}

TEST(ArrayControlRecord, MultipliersAndPrintCodes) {
    // A zero multiplier leaves the values, 2 doubles them; print code 30 is layout 12 and an
    // integer print code 0 is layout 6.
    Package p("INTERNAL 0 (2F5.1) 30\n  1.5  2.5\nINTERNAL 2 (FREE) -1\n1 2\n"
              "INTERNAL 3 (FREE) 0\n4 5\n");
    std::vector<float> a(2);
    read_real_array(p.files, a, HEADS, 1, 2, 0, 11, 6);
    EXPECT_EQ(a, (std::vector<float>{1.5f, 2.5f}));
    read_real_array(p.files, a, HEADS, 1, 2, 0, 11, 6);
    EXPECT_EQ(a, (std::vector<float>{2.0f, 4.0f}));
    std::vector<std::int32_t> ib(2);
    read_integer_array(p.files, ib, BOUNDARY, 1, 2, 0, 11, 6);
    EXPECT_EQ(ib, (std::vector<std::int32_t>{12, 15}));
    // Taken once all three arrays are read, because listing closes the unit they print to.
    const std::string listing = p.listing();
    EXPECT_NE(listing.find("   1    1.500       2.500     \n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   1           12          15 \n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("   1    2.000"), std::string::npos) << listing; // code -1
}

// The reals come from a file with a record header and the integers from one without, as the two
// readers expect. The quotes keep the blank inside the first file name, and the lower-case
// (binary) must work as well.
TEST(ArrayControlRecord, BinarySources) {
    Package p("OPEN/CLOSE 'heads layer1.dat' 1.0 (BINARY) -1\nEXTERNAL 50 1 (binary) -1\n");
    p.work.write("heads layer1.dat", binary_of({1.5f, 2.5f, 3.5f, 4.5f}, true));
    const std::vector<std::int32_t> ints{3, -1, 0, 7};
    p.work.write("ibound.bin", std::string(reinterpret_cast<const char*>(ints.data()), 16));
    // EXTERNAL expects its unit to be open already, whereas the OPEN/CLOSE record opens its file
    // itself.
    open_unit_or_raise(p.files.units, 50, "ibound.bin", FileMode::ReadBinary);
    std::vector<float> a(4);
    read_real_array(p.files, a, HEADS, 2, 2, 0, 11, 6);
    EXPECT_EQ(a, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
    EXPECT_EQ(find_unit(p.files.own, OPEN_CLOSE_UNIT), nullptr); // closed after the array
    std::vector<std::int32_t> ib(4);
    read_integer_array(p.files, ib, BOUNDARY, 2, 2, 3, 11, 6);
    EXPECT_EQ(ib, ints);
    // The 16 characters of the file name are padded with 184 blanks to 200. The real label follows
    // one blank and the integer label eleven.
    EXPECT_EQ(p.listing(), " \n OPENING FILE ON UNIT   99:\n heads layer1.dat" +
                               std::string(184, ' ') + "\n \n\n\n " + HEADS +
                               "\n READING BINARY ON UNIT   99\n \n\n\n           " + BOUNDARY +
                               " FOR LAYER   3\n READING BINARY ON UNIT   50\n");
}

// Four records are read in turn into one buffer of 11: a constant for 3 elements, 11 values at ten
// per line, 6 values at five per line, and a fixed-form constant for 2.
TEST(RealVector, ConstantAndPrintedRows) {
    Package p("CONSTANT 10.\nINTERNAL 1. (FREE) 0\n1 2 3 4 5 6 7 8 9 10 11\n"
              "INTERNAL 1. (FREE) 1\n1 2 3 4 5 6\n         0       2.5\n");
    std::vector<float> v(11);
    read_real_vector(p.files, v, "DELR", 3, 11, 6);
    EXPECT_EQ(v[2], 10.0f);
    read_real_vector(p.files, v, "DELR", 11, 11, 6);
    read_real_vector(p.files, v, "DELR", 6, 11, 6);
    read_real_vector(p.files, v, "DELR", 2, 11, 6);
    EXPECT_EQ(v[1], 2.5f);
    // Builds the 12 characters of a value with five significant digits: 1 gives "  1.0000    " and
    // 10 gives "  10.000    ". It holds only for the whole numbers from 1 to 99.
    auto g = [](int x) { // G12.5
        return x < 10 ? "  " + std::to_string(x) + ".0000    "
                      : "  " + std::to_string(x) + ".000    ";
    };
    // Each value has one blank before it. The last line also ends with the blank that precedes a
    // value which is no longer there.
    std::string ten = " " + g(1);
    for (int i = 2; i <= 10; ++i) ten += " " + g(i);
    std::string five = " " + g(1);
    for (int i = 2; i <= 5; ++i) five += " " + g(i);
    EXPECT_EQ(p.listing(), " \n DELR =   10.0000    \n"
                           " \n\n\n           DELR\n READING ON UNIT   11 WITH FORMAT: (FREE)" +
                               std::string(14, ' ') + "\n" + ten + "\n " + g(11) + " \n" +
                               " \n\n\n           DELR\n READING ON UNIT   11 WITH FORMAT: (FREE)" +
                               std::string(14, ' ') + "\n" + five + "\n " + g(6) + " \n" +
                               " \n DELR =   2.50000    \n");
}

// Free-form integer rows: plain words are split and read here, a line with a comma, a repeat,
// a quote or a slash anywhere (before a word that is not plain, or after the row's last
// value) goes whole to the general free-form reader. Either way each row begins on a new line.
TEST(ArrayControlRecord, FreeIntegerRowsPlainAndMarked) {
    struct Case {
        const char* values;
        std::vector<std::int32_t> expected;
    };
    // Values beyond the third of a row are dropped, as with the 4 in "1 2 3,4", and 2*7 stands for
    // two sevens. The lowest integer is written as -2147483647 - 1 because 2147483648 by itself
    // does not fit an int.
    const Case cases[] = {
        {"1 2 3\n4 5 6\n", {1, 2, 3, 4, 5, 6}},
        {"-1 +2 007\n 4\t5 6 99\n", {-1, 2, 7, 4, 5, 6}},
        {"2147483647 -2147483648 123456789\n-0 0 1\n",
         {2147483647, -2147483647 - 1, 123456789, 0, 0, 1}},
        {"1\n2 3\n4 5 6\n", {1, 2, 3, 4, 5, 6}},
        {"1 2 3,4\n5 6 7\n", {1, 2, 3, 5, 6, 7}},
        {"1 2 3 /\n4 5 6\n", {1, 2, 3, 4, 5, 6}},
        {"1 2*7\n3*0\n", {1, 7, 7, 0, 0, 0}},
        {"1, 2\n3\n4 5 6\n", {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        Package p(std::string("INTERNAL 1 (FREE) -1\n") + c.values);
        // No case expects -99, so an element the reader left alone makes the comparison fail.
        std::vector<std::int32_t> a(6, -99);
        read_integer_array(p.files, a, BOUNDARY, 2, 3, 1, 11, 6);
        EXPECT_EQ(a, c.expected) << c.values;
    }
    // Each text has one bad word: a number too large for 32 bits, a letter, and a sign after the
    // digit. The last two stand in the second row, so the first row is read before the run stops.
    for (const char* refused : {"1 2 12345678901\n4 5 6\n", "1 2 3\n4 x 6\n", "1 2 3\n4 5- 6\n"}) {
        Package p(std::string("INTERNAL 1 (FREE) -1\n") + refused);
        std::vector<std::int32_t> a(6);
        const gw::testing::Stop stop =
            stop_of([&] { read_integer_array(p.files, a, BOUNDARY, 2, 3, 1, 11, 6); });
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR) << refused;
        EXPECT_NE(stop.error_text.find("cannot read"), std::string::npos) << stop.error_text;
    }
}

// Two kinds of stop are told apart: a faulty control record ends with EXIT_INPUT_STOP and an
// explanation in the listing, while a fault in the layout, the file or the values ends with
// EXIT_RUNTIME_ERROR and an error text.
TEST(ArrayControlRecord, Failures) {
    // A location of -2147483648 names no unit, binary or not (a name file's unit of that
    // number reaches it through INTERNAL).
    for (const std::string& record : {std::string("EXTERNAL -2147483648 1 (BINARY) -1\n"),
                                      std::string("EXTERNAL -2147483648 1 (FREE) -1\n")}) {
        Package p(record);
        std::vector<std::int32_t> a(1);
        const gw::testing::Stop stop =
            stop_of([&] { read_integer_array(p.files, a, BOUNDARY, 1, 1, 1, 11, 6); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << record;
        EXPECT_NE(p.listing().find("ERROR READING ARRAY CONTROL RECORD FOR"), std::string::npos)
            << p.listing();
    }
    {
        // The word is no keyword, so the line is parsed as fixed columns and its first ten are not
        // an integer. The echo shows it in upper case, as the keyword search left it, and padded
        // from 7 characters to 200.
        Package p("xyz 1.0\n");
        std::vector<float> a(1);
        const gw::testing::Stop stop =
            stop_of([&] { read_real_array(p.files, a, HEADS, 1, 1, 2, 11, 6); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(p.listing(), " \n ERROR READING ARRAY CONTROL RECORD FOR " + HEADS +
                                   " FOR LAYER   2:\n XYZ 1.0" + std::string(193, ' ') + "\n");
    }
    {
        // A vector has no layer, so the heading ends right after the label. Only the first 48
        // characters are compared, which leaves out the echoed record.
        Package p("xyz\n");
        std::vector<float> a(1);
        stop_of([&] { read_real_vector(p.files, a, "DELR", 1, 11, 6); });
        EXPECT_EQ(p.listing().substr(0, 48), " \n ERROR READING ARRAY CONTROL RECORD FOR DELR:\n");
    }
    {
        // The keyword is valid here, so the fault is found while the multiplier is converted and
        // gets that step's own message.
        Package p("CONSTANT abc\n");
        std::vector<std::int32_t> a(1);
        const gw::testing::Stop stop =
            stop_of([&] { read_integer_array(p.files, a, BOUNDARY, 1, 1, 1, 11, 6); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(p.listing().substr(0, 65),
                  " \n FILE UNIT   11 : ERROR CONVERTING \"abc\" TO AN INTEGER IN LINE:");
    }
    struct RunTime {
        const char* record;
        const char* detail;
    };
    // The cases cover values that run out or cannot be converted, layouts that do not compile or
    // cannot fill a row, files that are missing, and a binary file of 3 bytes, too short even for
    // the header.
    const RunTime run_time[] = {
        {"INTERNAL 1 (FREE) 0\n1 2\n", "end of file"},
        {"INTERNAL 1 (3F5.1) 0\n  1.0  x\n", "conversion"},
        {"INTERNAL 1 (3Q5.1) 0\n  1.0\n", "layout"},
        {"INTERNAL 1 (3A5) 0\n  1.0\n", "A field"},
        {"INTERNAL 1 (5X) 0\n  1.0\n", "reads no value"},
        {"INTERNAL 1 (F5.1/(1X)) 0\n  1.0\n  2.0\n  3.0\n  4.0\n", "layout"},
        {"OPEN/CLOSE absent.dat 1 (FREE) 0\n", "absent.dat"},
        {"EXTERNAL 40 1 (FREE) 0\n", "unit 40"},
        {"EXTERNAL 50 1 (BINARY) 0\n", "end of file"},
    };
    for (const RunTime& c : run_time) {
        Package p(c.record);
        p.work.write("short.bin", "abc");
        // Opened for all cases, though only the last record names unit 50; unit 40 is left closed
        // for the case that needs it so.
        open_unit_or_raise(p.files.units, 50, "short.bin", FileMode::ReadBinary);
        std::vector<float> a(3);
        const gw::testing::Stop stop =
            stop_of([&] { read_real_array(p.files, a, HEADS, 1, 3, 0, 11, 6); });
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR) << c.record;
        EXPECT_NE(stop.error_text.find(c.detail), std::string::npos) << stop.error_text;
    }
}

} // namespace
} // namespace gw
