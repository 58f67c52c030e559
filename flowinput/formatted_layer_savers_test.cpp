/*
 * Saves small arrays with the two layer savers and compares the files character by character,
 * reads saved rows back through the array readers, and checks that unusable layouts stop the run
 * with the run-time error status. All output goes through unit 30, which is closed before a file
 * is read or the unit is used again.
 */
#include "flowinput/formatted_layer_savers.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "flowinput/array_read.hpp"
#include "testsupport/parameters_fixture.hpp"

namespace gw {
namespace {

using testing::PackageFiles;
using testing::stop_of;

// Saves on unit 30 into the file "saved", then closes it.
template <typename Save>
void save_to_file(PackageFiles& p, Save save) {
    UnitFile& out = open_unit_or_raise(p.files.units, 30, "saved", FileMode::WriteText);
    save(out);
    close_unit(p.files.units, 30);
}

// The values reach both forms of G12.4: 1.5 and 1000 print as plain decimals, while 0.001 lies
// below 0.1 and 12345.678 above 9999, so these two print with an exponent.
const std::vector<float> HEADS = {1.5f, -2.25f, 1000.0f, 0.001f, 0.0f, 12345.678f};

TEST(FormattedLayerSavers, RealArrayWithItsLabelLine) {
    PackageFiles p({});
    // The numbers are time step 3, period 2, the two times, then 3 columns, 2 rows and layer 1.
    // Columns come before rows here, as they do on the label line.
    SavedLayer saved{"            HEAD", 3, 2, 10.5f, 110.5f, 3, 2, 1, "(3G12.4)", true};
    save_to_file(p, [&](UnitFile& out) { save_real_layer_formatted(out, HEADS, saved); });
    EXPECT_EQ(p.work.read("saved"),
              "     3    2   1.050000E+01   1.105000E+02             HEAD     3     2     1 "
              "(3G12.4)            \n"
              "   1.500      -2.250       1000.    \n"
              "  0.1000E-02   0.000      0.1235E+05\n");
}

TEST(FormattedLayerSavers, IntegerArrayWithItsLabelLine) {
    PackageFiles p({});
    const std::vector<std::int32_t> ibound = {1, -20, 300, 4000};
    SavedLayer saved{"          IBOUND", 1, 1, 1.0f, 1.0f, 2, 2, 2, "(2I6)", true};
    save_to_file(p, [&](UnitFile& out) { save_integer_layer_formatted(out, ibound, saved); });
    EXPECT_EQ(p.work.read("saved"),
              "     1    1   1.000000E+00   1.000000E+00           IBOUND     2     2     2 "
              "(2I6)               \n     1   -20\n   300  4000\n");
}

TEST(FormattedLayerSavers, RowsWithoutLabelsReadBackByTheArrayReaders) {
    // The two control records lead the array readers to the files saved below. They are used up in
    // order, so the reals must be read before the integers.
    PackageFiles p({{11, "OPEN/CLOSE reals 1.0 (3G12.4) -1\nOPEN/CLOSE ints 0 (4I3) -1\n"}});
    SavedLayer saved{"            HEAD", 1, 1, 1.0f, 1.0f, 3, 2, 1, "(3G12.4)", false};
    UnitFile& reals = open_unit_or_raise(p.files.units, 30, "reals", FileMode::WriteText);
    save_real_layer_formatted(reals, HEADS, saved);
    // Unit 30 has to be free before the second file is opened on it.
    close_unit(p.files.units, 30);
    const std::vector<std::int32_t> codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    SavedLayer ints{"           CODES", 1, 1, 1.0f, 1.0f, 5, 2, 1, "(4I3)", false};
    UnitFile& out = open_unit_or_raise(p.files.units, 30, "ints", FileMode::WriteText);
    save_integer_layer_formatted(out, codes, ints); // each row over two lines: 4 and 1 values
    close_unit(p.files.units, 30);
    EXPECT_EQ(p.work.read("ints"), "  1  2  3  4\n  5\n  6  7  8  9\n 10\n");

    std::vector<float> back(6);
    // The readers take rows before columns, the other way round from SavedLayer.
    read_real_array(p.files, back, "            HEAD", 2, 3, 1, 11, 6);
    // G12.4 keeps four significant digits, so 12345.678 is saved as 0.1235E+05 and comes back as
    // 12350.
    const std::vector<float> rounded = {1.5f, -2.25f, 1000.0f, 0.001f, 0.0f, 12350.0f};
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_FLOAT_EQ(back[i], rounded[i]) << i;
    std::vector<std::int32_t> codes_back(10);
    read_integer_array(p.files, codes_back, "           CODES", 2, 5, 1, 11, 6);
    // Row 1 is made of the lines with 1 to 4 and 5, so the reader must carry a row over two lines
    // and start row 2 at the line with 6.
    EXPECT_EQ(codes_back, codes);
}

TEST(FormattedLayerSavers, ALayoutThatDoesNotWriteIsAWriteError) {
    // The layouts fail in different ways: a field that does not suit the values, no value field at
    // all, and a missing closing parenthesis. They must all end with the same status.
    for (const char* layout : {"(3Q4)", "(1X)", "(3G12.4"}) {
        PackageFiles p({});
        SavedLayer saved{"            HEAD", 1, 1, 1.0f, 1.0f, 3, 2, 1, layout, false};
        UnitFile& out = open_unit_or_raise(p.files.units, 30, "saved", FileMode::WriteText);
        EXPECT_EQ(stop_of([&] { save_real_layer_formatted(out, HEADS, saved); }).status,
                  EXIT_RUNTIME_ERROR)
            << layout;
    }
}

} // namespace
} // namespace gw
