/*
 * Runs the zone, multiplier and parameter-value readers on small package files and compares the
 * stored results, the listing text and the way a run stops. Packages writes and opens the files in
 * a work folder, the reader under test fills its tables, and listing() then closes the listing and
 * returns what was echoed, so it is called after the reader. Runs expected to stop go through
 * stop_of, whose Stop carries the status and the error text.
 */
#include "flowinput/zone_multiplier.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "flowinput/parameter_values.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::stop_of;
using testing::WorkFolder;

// Package files on units 31 (zone), 32 (multiplier) and 26 (values), the listing on 6.
struct Packages {
    // Declared before files, so it is destroyed after them and outlives the units opened in the
    // folder.
    WorkFolder work;
    FlowFiles files;
    // The three inputs are written and opened even when empty; a test chooses what is read by the
    // units it passes to the reader.
    Packages(std::string_view zone, std::string_view mult, std::string_view pval = "") {
        work.write("zone", zone);
        work.write("mult", mult);
        work.write("pval", pval);
        open_unit_or_raise(files.units, 6, "listing", FileMode::WriteText);
        open_unit_or_raise(files.units, 31, "zone", FileMode::ReadText);
        open_unit_or_raise(files.units, 32, "mult", FileMode::ReadText);
        open_unit_or_raise(files.units, 26, "pval", FileMode::ReadText);
        files.LIST_UNIT = 6;
    }
    std::string listing() {
        // Closing comes first so that the whole text is in the file when it is read back. The
        // check lets listing() be called again once unit 6 is closed.
        if (find_unit(files.units, 6) != nullptr) close_unit(files.units, 6);
        return work.read("listing");
    }
};

TEST(MultiplierArrays, FunctionsLeftToRightWithTheirOwnPartialResult) {
    Packages p("# zones\n1\n zone one\nCONSTANT 3\n",
               "2 arrays\nA\nCONSTANT 2.0\nB function\na * A + A 5\n");
    ZoneMultiplierArrays arrays;
    // The operand a finds the array A whatever its case. The cells of B go 0 + 2 = 2, 2 * 2 = 4
    // and 4 + 2 = 6, and the 5 left at the end of the line is the print code.
    read_zone_and_multiplier_arrays(p.files, arrays, 2, 3, 31, 32);
    EXPECT_EQ(arrays.MULTIPLIER_COUNT, 2);
    EXPECT_EQ(arrays.MULTIPLIER_NAMES[1], "B         ");
    const auto b = multiplier_array(arrays, 2, 2, 3);
    EXPECT_EQ(std::vector<float>(b.begin(), b.end()), std::vector<float>(6, 6.0f));
    EXPECT_EQ(arrays.ZONE_NAMES[0], " zone one ");
    const auto z = zone_array(arrays, 1, 2, 3);
    EXPECT_EQ(std::vector<std::int32_t>(z.begin(), z.end()), std::vector<std::int32_t>(6, 3));
    // Both counts are echoed before the arrays, and the multiplier arrays come before the zone
    // array.
    EXPECT_EQ(p.listing(),
              " \n ZONE OPTION, INPUT READ FROM UNIT   31\n # zones\n     1 ZONE ARRAYS\n"
              " \n MULTIPLIER OPTION, INPUT READ FROM UNIT   32\n   2 MULTIPLIER ARRAYS\n"
              " \n  MULT. ARRAY: A          =   2.00000    \n"
              " \n Calculated multiplier array: B         \n"
              "                           ARRAY a\n" // the first operator is a blank
              "                         * ARRAY A\n"
              "                         + ARRAY A\n"
              " \n  MULT. ARRAY: B          =   6.00000    \n"
              " \n   ZONE ARRAY:  zone one  =              3\n");
}

TEST(MultiplierArrays, OwnNameCopyAndPrintCode) {
    Packages p("", "3\nA\nINTERNAL 1 (FREE) -1\n1 2\nB FUNCTION\nA + B\nC FUNCTION\nA\n");
    ZoneMultiplierArrays arrays;
    // Zone unit 0 skips the zone file. B starts as a copy of A, 1 and 2, and adding B to itself
    // doubles that to 2 and 4.
    read_zone_and_multiplier_arrays(p.files, arrays, 1, 2, 0, 32);
    const auto b = multiplier_array(arrays, 2, 1, 2);
    EXPECT_EQ(std::vector<float>(b.begin(), b.end()), (std::vector<float>{2.0f, 4.0f}));
    const std::string listing = p.listing();
    // A copy with no print code is printed with code 0, which is layout 12.
    EXPECT_NE(
        listing.find(" \n\n            MULT. ARRAY: C         \n \n            1           2\n "
                     "........................\n   1    1.000       2.000     \n"),
        std::string::npos)
        << listing;
}

TEST(MultiplierArrays, AnOperandDefinedLaterStops) {
    Packages p("", "2\nA FUNCTION\nB\nB\nCONSTANT 1\n");
    ZoneMultiplierArrays arrays;
    // While the first array is computed the search covers its own name only, so B, the second
    // array of the file, is not found.
    const gw::testing::Stop stop =
        stop_of([&] { read_zone_and_multiplier_arrays(p.files, arrays, 1, 1, 0, 32); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    const std::string listing = p.listing();
    // The 49 characters are the last line with its newline, so nothing may follow the message in
    // the listing.
    EXPECT_EQ(listing.substr(listing.size() - 49),
              " ARRAY OPERAND HAS NOT BEEN PREVIOUSLY DEFINED:B\n");
}

// A count of arrays is held to the layer's capacity even when the grid has no cells: the
// names alone would fill the memory.
TEST(MultiplierArrays, ACountBeyondTheCapacityIsRefusedForAGridOfNoCells) {
    Packages p("1000000000\n", "");
    ZoneMultiplierArrays arrays;
    // 1 row by 0 columns makes 0 cells, which count as 1, so the total is 1000000000 and goes over
    // the default limit.
    const gw::testing::Stop stop =
        stop_of([&] { read_zone_and_multiplier_arrays(p.files, arrays, 1, 0, 31, 0); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("1000000000 zone"), std::string::npos) << stop.error_text;
}

const std::string PVAL_HEADING = " \n PARAMETER VALUE INPUT FILE,  INPUT READ FROM UNIT   26\n";

TEST(ParameterValues, TableAndClosingLines) {
    Packages p("", "", "# values\n2\nhk 1.5\n'K 2' 2e-3\n");
    ParameterTables tables;
    create_parameter_tables(tables);
    read_parameter_values(p.files, tables, 26);
    EXPECT_EQ(tables.NPVAL, 2);
    EXPECT_EQ(tables.defined, 2);
    EXPECT_EQ(tables.names[1], "K 2       ");
    EXPECT_FLOAT_EQ(tables.values[1], 0.002f);
    // The reader closes its unit when it is done.
    EXPECT_EQ(find_unit(p.files.units, 26), nullptr);
    EXPECT_EQ(p.listing(),
              PVAL_HEADING +
                  " # values\n \n NUMBER OF PARAMETER VALUES TO BE READ FROM PARAMETER "
                  "VALUE FILE:    2\n\n INFORMATION ON PARAMETERS LISTED IN PARAMETER "
                  "FILE\n               VALUE IN\n    NAME     PARAMETER FILE\n "
                  "----------  --------------\n hk            1.5000    \n K 2        "
                  "  0.20000E-02\n " +
                  std::string(77, '-') +
                  "\n FOR THE PARAMETERS LISTED IN THE TABLE ABOVE, PARAMETER VALUES IN "
                  "INDIVIDUAL\n PACKAGE INPUT FILES ARE REPLACED BY THE VALUES FROM THE "
                  "PARAMETER INPUT FILE.\n");
}

TEST(ParameterValues, Failures) {
    struct Case {
        const char* pval;
        std::string listing_end;
    };
    // The first case repeats a name in another case, hk and HK, and the others give a count of 0,
    // a count one above the maximum of 2000 and a value that is not a number.
    const Case cases[] = {
        {"3\nhk 1\nHK 2\nx 3\n",
         " PARAMETER \"HK        \" IS LISTED MORE THAN ONCE IN PARAMETER FILE\n -- STOP "
         "EXECUTION\n x             3.0000    \n"},
        {"0\n", " NPVAL IN PARAMETER INPUT FILE MUST BE > 0 -- STOP EXECUTION\n"},
        {"2001\n", " PARAMETER FILE CONTAINS        2001 VALUES, BUT THE MAXIMUM NUMBER OF "
                   "PARAMETERS IS        2000\n"},
        {"1\nhk abc\n",
         " \n ERROR ENCOUNTERED IN READING PARAMETER INPUT FILE\n -- STOP EXECUTION\n"},
    };
    for (const Case& c : cases) {
        Packages p("", "", c.pval);
        ParameterTables tables;
        create_parameter_tables(tables);
        const gw::testing::Stop stop = stop_of([&] { read_parameter_values(p.files, tables, 26); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.pval;
        const std::string listing = p.listing();
        // A repeated name does not stop the reading at once: x is still listed and the stop comes
        // after the table, so its message is looked for inside the listing. In the other cases the
        // message is the end of the listing.
        if (std::string(c.pval).starts_with("3")) {
            EXPECT_NE(listing.find(c.listing_end), std::string::npos) << listing;
            EXPECT_TRUE(listing.ends_with(" PARAMETER INPUT FILE.\n\n ERROR FOUND IN PARAMETER "
                                          "INPUT FILE.  SEARCH ABOVE\n FOR \"STOP EXECUTION\"\n"))
                << listing;
        } else {
            EXPECT_TRUE(listing.ends_with(c.listing_end)) << listing;
        }
    }
    // Two values are announced and one is there, so the file runs out, which is a run-time error
    // and not an input stop.
    Packages p("", "", "2\nhk 1\n");
    ParameterTables tables;
    create_parameter_tables(tables);
    EXPECT_EQ(stop_of([&] { read_parameter_values(p.files, tables, 26); }).status,
              EXIT_RUNTIME_ERROR); // the file ends inside the records
}

TEST(ParameterValues, ValuesThatNoPackageDefinedStopTheCheck) {
    Packages p("", "", "2\nhk 1\nvk 2\n");
    ParameterTables tables;
    create_parameter_tables(tables);
    read_parameter_values(p.files, tables, 26);
    // Setting the type stands for a package having defined hk; vk is left as it was read and is
    // the one reported.
    tables.types[0] = "LPF ";
    const gw::testing::Stop stop =
        stop_of([&] { check_parameter_values_defined(p.files, tables); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_TRUE(
        p.listing().ends_with(" \n PARAMETER \"vk        \" IN PARAMETER INPUT FILE HAS NOT "
                              "BEEN DEFINED\n -- STOP EXECUTION\n"));
}

} // namespace
} // namespace gw
