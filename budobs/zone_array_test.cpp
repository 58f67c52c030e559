/*
 * Checks the zone steps by running them on small grids, with input files written to a scratch
 * folder, and comparing the ZoneArray, the listing text and the console text. Some tests start
 * from read_package_list; others set IZONE themselves to reach one later step without a name file,
 * and so have no packages. Refusals are caught with stop_of, which gives the exit status and the
 * message. The expected texts are exact down to the blanks, so a change of a layout shows here.
 */
#include "budobs/zone_array.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/budobs_fixture.hpp"

namespace gw {
namespace {

using testing::grid_of;
using testing::ListingFolder;
using testing::TextConsole;

// Three of the lines must survive: "wel", "DIS" and "MNW1". The others fail because the first four
// characters are compared as a whole, leading blank and unit digits included.
TEST(PackageList, TypesInColumnOneInCapitalsOfTheTableWithTheirBudgetLabels) {
    ListingFolder folder;
    folder.work.write("run.nam", "LIST 6 run.lst\n"
                                 "# WEL in a comment\n"
                                 "wel 13 run.wel\n"  // any case
                                 " RIV 14 run.riv\n" // not in column 1
                                 "OC 12 run.oc\n"    // the unit is part of the four columns
                                 "gwt 15 run.gwt\n"  // stored in lower case: never a package
                                 "DIS 11 run.dis\n"
                                 "MNW1 16 run.mnw\n"
                                 "\n");
    // The -1 shows that reading the packages also drops the signs of IBOUND, and that IZONE starts
    // from the result.
    ModelGrid grid = grid_of(1, 1, 3, {1, -1, 2});
    ZoneArray zones;
    read_package_list("run.nam", grid, zones);
    ASSERT_EQ(zones.packages.size(), 3u);
    EXPECT_EQ(zones.packages[0].type, "WEL ");
    EXPECT_EQ(zones.packages[0].label, "           WELLS");
    EXPECT_EQ(zones.packages[1].type, "DIS ");
    // DIS has no budget term in the label table, so its label is 12 blanks and the padded type.
    EXPECT_EQ(zones.packages[1].label, "            DIS ");
    // MNW1 shares its label with MNW2 and MNWI.
    EXPECT_EQ(zones.packages[2].label, "             MNW");
    EXPECT_EQ(grid.IBOUND, (std::vector<std::int32_t>{1, 1, 2}));
    EXPECT_EQ(zones.IZONE, grid.IBOUND);
}

TEST(Zones, BoundaryValuesWhoseMagnitudeCannotBeAZoneAreRefused) {
    // With one package the zone numbers go up to 2147483646, so that the package's pseudo-zone
    // number is an integer; -2147483648 has no magnitude among the integers.
    const struct {
        // The cases lie on both sides of the limit 2147483647 - 1 = 2147483646. The lowest integer
        // is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
        std::int32_t value;
        const char* error; // empty: accepted
    } cases[] = {
        {-2147483647 + 1, ""},
        {2147483646, ""},
        {2147483647, "b.ba6: the boundary array (IBOUND) of layer 2 holds 2147483647 at row 1, "
                     "column 3: its magnitude, the cell's zone number, must be at most "
                     "2147483646 (the 1 packages of the name file are numbered after the zones)"},
        {-2147483647 - 1, "b.ba6: the boundary array (IBOUND) of layer 2 holds -2147483648 at "
                          "row 1, column 3: its magnitude, the cell's zone number, must be at "
                          "most 2147483646 (the 1 packages of the name file are numbered after "
                          "the zones)"},
    };
    for (const auto& c : cases) {
        ListingFolder folder;
        folder.work.write("run.nam", "LIST 6 run.lst\nWEL 13 run.wel\n");
        // The value under test is cell 5 of 2 layers, 1 row and 3 columns, which is layer 2, row
        // 1, column 3. The message must therefore name the second file, b.ba6.
        ModelGrid grid = grid_of(2, 1, 3, {1, 1, 1, 1, 1, c.value});
        grid.IBOUND_FILES = {"a.ba6", "b.ba6"};
        ZoneArray zones;
        if (*c.error == '\0') {
            read_package_list("run.nam", grid, zones);
            // Greater than 0 also for the negative case, which shows that the sign was dropped
            // after the value was accepted.
            EXPECT_GT(zones.IZONE[5], 0) << c.value;
            continue;
        }
        const gw::testing::Stop stop =
            gw::testing::stop_of([&] { read_package_list("run.nam", grid, zones); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.value;
        EXPECT_EQ(stop.error_text, c.error) << c.value;
    }
}

TEST(Zones, ConstantHeadCellsJoinTheirZoneAndPackagesGetPseudoZones) {
    ListingFolder folder;
    TextConsole console;
    ModelGrid grid = grid_of(1, 1, 3, {1, -1, 2});
    ZoneArray zones;
    folder.work.write("run.nam", "LIST 6 run.lst\nWEL 13 run.wel\n");
    read_package_list("run.nam", grid, zones);
    // Needs the package list read first: WEL is numbered after the largest zone, 2, and so becomes
    // 3.
    number_zones(console.console, folder.files, grid, zones);
    // The cells 1 and -1 fall into one zone, so three cells give two zones; the package does not
    // count as one.
    EXPECT_EQ(zones.BUDGET_ZONE_COUNT, 2);
    EXPECT_EQ(zones.ZONE_NUMBERS, (std::vector<std::int32_t>{1, 2, 3}));
    // The table lists the pseudo-zone under its type, padded to "WEL ", while the count above it
    // is that of the real zones.
    EXPECT_EQ(folder.listing(), "\n"
                                "            2 is the number of unique zones.\n"
                                "\n"
                                " ___________________________________________\n"
                                "    Occurence,         Zone \n"
                                "           1           1   ZONE\n"
                                "           2           2   ZONE\n"
                                "           3           3   WEL \n"
                                " _________________________________________\n"
                                "\n"
                                "modified IBOUND array is IZONE array\n"
                                " Layer            1\n"
                                "   1   1   2\n"
                                " _________________________________________\n"
                                "\n");
    EXPECT_EQ(console.out.str(), "\n            2 is the number of unique zones.\n");
}

TEST(Zones, NumbersBecomeOrdinalsInTheOrderOfTheScan) {
    ListingFolder folder;
    TextConsole console;
    // Layer 1 holds 12 only, layer 2 holds 5 and 12: 12 is seen first.
    ModelGrid grid = grid_of(2, 1, 2, {12, 0, 5, 12});
    ZoneArray zones;
    // Set directly, so there are no packages and ZONE_NUMBERS holds the real zones alone.
    zones.IZONE = grid.IBOUND;
    number_zones(console.console, folder.files, grid, zones);
    // 12 comes before 5 because ordinals follow the first occurrence and not the size of the
    // numbers.
    EXPECT_EQ(zones.ZONE_NUMBERS, (std::vector<std::int32_t>{12, 5}));
    EXPECT_EQ(zones.IZONE, (std::vector<std::int32_t>{1, 0, 2, 1}));
    const std::string listing = folder.listing();
    EXPECT_NE(listing.find(" Layer            1\n   1   0\n Layer            2\n   2   1\n"),
              std::string::npos)
        << listing;
}

// The zone array is echoed a chunk of rows at a time; each layer's line stands before its
// first row also where a chunk begins in the middle of a layer.
TEST(Zones, TheEchoOfAGridOfManyRowsHasEachLayerLineInPlace) {
    // 3 layers of 300 rows make 900 rows, with layers starting at rows 0, 300 and 600.
    constexpr int L = 3, R = 300, C = 3;
    std::vector<std::int32_t> cells(static_cast<std::size_t>(L) * R * C);
    // Gives 0 at every eleventh cell and otherwise a number from 100 to 122 that stays the same
    // for two or three cells: i = 1 and 2 give 100, i = 3 gives 100 + 111 / 97 = 101. Runs,
    // changes and empty cells thus all reach the numbering.
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = i % 11 == 0 ? 0 : static_cast<std::int32_t>(100 + (i * 37 / 97) % 23);
    ListingFolder folder;
    TextConsole console;
    ZoneArray zones;
    zones.IZONE = cells;
    number_zones(console.console, folder.files, grid_of(L, R, C, cells), zones);
    // The expected text is built in one go from the ordinals left in IZONE, so it does not depend
    // on where the echo was divided.
    std::string rows;
    const Layout row_layout = compile_layout("(900I4)");
    for (int r = 0; r < L * R; ++r) {
        if (r % R == 0) rows += " Layer            " + std::to_string(r / R + 1) + "\n";
        format_integers(
            row_layout,
            std::span<const std::int32_t>(zones.IZONE).subspan(static_cast<std::size_t>(r) * C, C),
            rows);
    }
    const std::string listing = folder.listing();
    EXPECT_NE(listing.find("modified IBOUND array is IZONE array\n" + rows), std::string::npos);
}

TEST(Zones, ModificationFileSetsCellsToTheCurrentZone) {
    ListingFolder folder;
    // Covers a remark before the first zone, a mark in small letters, text after the three
    // numbers, commas between them, and <END>, after which the last cell line must have no effect.
    folder.work.write("mods.txt", "# new zones\n"
                                  "zone: 9\n"
                                  "1 2 3   ! layer 1, row 2, column 3\n"
                                  "2 1\n" // fewer than three numbers: ignored
                                  "ZONE: 4\n"
                                  "2,1,1\n"
                                  "<END>\n"
                                  "1 1 1\n");
    TextConsole console("mods.txt\n");
    ModelGrid grid = grid_of(2, 2, 3, std::vector<std::int32_t>(12, 1));
    ZoneArray zones;
    zones.IZONE = grid.IBOUND;
    read_zone_modifications(console.console, folder.files, grid, zones);
    // Layer 1, row 2, column 3 is cell (0 * 2 + 1) * 3 + 2 = 5, and layer 2, row 1, column 1 is
    // cell (1 * 2 + 0) * 3 = 6. Cell 0 keeps 1 because its line stands after <END>.
    EXPECT_EQ(zones.IZONE, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 9, 4, 1, 1, 1, 1, 1}));
    // The file name is padded to 80 characters, 8 of its own and 72 blanks. The passed-over line
    // "2 1" leaves no trace in the listing.
    EXPECT_EQ(folder.listing(), "\n"
                                "  The zone modification file is:\n" +
                                    std::string("mods.txt") + std::string(72, ' ') +
                                    "\n"
                                    "\n"
                                    " _____________________  Zone Modification______\n"
                                    "\n"
                                    "    Layer,   Row,  Column,   OldZone,   NewZone\n"
                                    "         1         2         3         1         9\n"
                                    "         2         1         1         1         4\n"
                                    " _________________________________________\n"
                                    "\n");
    // The question is all that this stream receives, although the line "2 1" causes a warning.
    EXPECT_EQ(console.out.str(), " Enter name of list style zone modifier file:\n");
}

TEST(Zones, AMissingModificationFileChangesNothing) {
    ListingFolder folder;
    TextConsole console("\n"); // the default name, which does not exist
    ModelGrid grid = grid_of(1, 1, 2, {1, 2});
    ZoneArray zones;
    zones.IZONE = grid.IBOUND;
    read_zone_modifications(console.console, folder.files, grid, zones);
    EXPECT_EQ(zones.IZONE, grid.IBOUND);
    // The heading is written after the file has opened, so here the listing stays empty.
    EXPECT_EQ(folder.listing(), "");
}

TEST(Zones, RefusedModificationLines) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ZONE: 2\n1 1 1\n2 1 1\n", "mods.txt, line 3: the cell of layer 2, row 1, column 1 is "
                                    "outside the grid of 1 layers, 1 rows and 2 columns"},
        {"ZONE: 2\n1 1 0\n", "mods.txt, line 2: the cell of layer 1, row 1, column 0"},
        {"1 1 1\n", "mods.txt, line 1: a cell line before any ZONE: line"},
        {"ZONE: none\n", "mods.txt, line 1: a ZONE: line without a zone number"},
    };
    for (const auto& c : cases) {
        ListingFolder folder;
        folder.work.write("mods.txt", c.text);
        TextConsole console("mods.txt\n");
        ModelGrid grid = grid_of(1, 1, 2, {1, 2});
        ZoneArray zones;
        zones.IZONE = grid.IBOUND;
        const gw::testing::Stop stop = gw::testing::stop_of(
            [&] { read_zone_modifications(console.console, folder.files, grid, zones); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.text;
        // A search rather than an equality, since the second case gives just the start of its
        // message.
        EXPECT_NE(stop.error_text.find(c.message), std::string::npos) << stop.error_text;
    }
}

TEST(Zones, MoreThan2000ZoneNumbersAreRefused) {
    // The last count accepted and the first refused.
    for (const int count : {2000, 2001}) {
        ListingFolder folder;
        TextConsole console;
        std::vector<std::int32_t> numbers(static_cast<std::size_t>(count));
        // 1, 4, 7 and so on: distinct and never 0, which would be skipped and not counted as a
        // zone.
        for (int k = 0; k < count; ++k) numbers[static_cast<std::size_t>(k)] = 3 * k + 1;
        ModelGrid grid = grid_of(1, 1, count, numbers);
        ZoneArray zones;
        zones.IZONE = grid.IBOUND;
        if (count == 2000) {
            number_zones(console.console, folder.files, grid, zones);
            EXPECT_EQ(zones.BUDGET_ZONE_COUNT, 2000);
            // The last cell holds the 2000th new number, so its ordinal equals the count.
            EXPECT_EQ(zones.IZONE.back(), 2000);
        } else {
            const gw::testing::Stop stop = gw::testing::stop_of(
                [&] { number_zones(console.console, folder.files, grid, zones); });
            EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
            EXPECT_NE(stop.error_text.find("more than 2000 distinct zone numbers"),
                      std::string::npos);
        }
    }
}

TEST(Zones, ListingTheZonesOrStoppingWithoutAny) {
    {
        ListingFolder folder;
        TextConsole console;
        ZoneArray zones;
        // Already ordinals, as number_zones would leave them, with the zone count set to match.
        // Ordinal 2 is met first and twice, yet the list must read 1, 2.
        zones.IZONE = {2, 0, 1, 2};
        zones.BUDGET_ZONE_COUNT = 2;
        list_zones(console.console, folder.files, zones);
        EXPECT_EQ(console.out.str(), "\n            2 zones.\n    1    2\n");
        EXPECT_EQ(folder.listing(), "            2 zones.\n    1    2\n");
    }
    {
        ListingFolder folder;
        TextConsole console;
        ZoneArray zones;
        // BUDGET_ZONE_COUNT keeps its default 0, so no cell can be marked and the list is empty.
        zones.IZONE = {0, 0};
        const gw::testing::Stop stop =
            gw::testing::stop_of([&] { list_zones(console.console, folder.files, zones); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        // One of the two leading blanks belongs to the message and the other is put in front by
        // the free-form line.
        EXPECT_EQ(stop.console_text, "  Stopping because there are no zones\n");
    }
}

} // namespace
} // namespace gw
