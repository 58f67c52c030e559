/*
 * Checks the search for the budget unit, the report lines, the grid check and the attaching of a
 * reader. The budget files come from BudgetFileWriter, so precision detection and dimension
 * reading run on written records rather than on values set by hand. Each test makes its own
 * folder, and none relies on files left by another.
 */
#include "budobs/budget_setup.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "flowinput/budget_file_writer.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::stop_of;
using testing::WorkFolder;

// The first two records of a transient run on a 3 x 2 x 2 grid.
void write_storage_file(std::string_view path, BudgetReals reals) {
    BudgetFileWriter out(path, reals);
    // One value per cell: 3 x 2 x 2 = 12.
    const std::vector<double> values(12, 1.0);
    // STORAGE followed by CONSTANT HEAD is one of the two openings budobs accepts, so the
    // precision can be detected from this pair.
    UBUDSV(out.files, out.channel, 1, 1, "STORAGE", values, 3, 2, 2);
    UBUDSV(out.files, out.channel, 1, 1, "CONSTANT HEAD", values, 3, 2, 2);
    out.close();
}

TEST(BudgetSetup, TheUnitIsTheFirstNumberOfTheFirstLineNamingTheBudgetFile) {
    struct Case {
        const char* text;
        int unit;
    };
    // In turn: a plain entry; a comment line that wins because it comes first; a comment without a
    // number, passed over, then 51.6 rounded up; no matching line; an empty file.
    const Case cases[] = {
        {"LIST 6 run.lst\nBAS6 1 run.ba6\nDATA(BINARY) 50 model.cbc\n", 50},
        {"# the CBC file is on unit 7\nLIST 6 run.lst\nDATA(BINARY) 50 model.cbc\n", 7},
        {"# CBC output below\nDATA(BINARY)  51.6 budget.Cell-By-Cell\n", 52},
        {"LIST 6 run.lst\nDATA(BINARY) 40 heads.hds\n", 0},
        {"", 0},
    };
    WorkFolder folder;
    for (const Case& c : cases) {
        folder.write("run.nam", c.text);
        // A new table for each case leaves unit 99 free to be opened again.
        UnitTable table;
        UnitFile& name_file = open_unit_or_raise(table, 99, "run.nam", FileMode::ReadText);
        EXPECT_EQ(find_budget_unit(name_file), c.unit) << c.text;
    }
}

TEST(BudgetSetup, DimensionsAreReportedAndCheckedAgainstTheGrid) {
    WorkFolder folder;
    write_storage_file("every.cbc", BudgetReals::Single);
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
    ASSERT_EQ(detect_budget_precision(reader), BudgetPrecision::Single);
    const BudgetDimensions dims = read_budget_dimensions(reader);
    EXPECT_EQ(budget_dimension_lines(dims), "\n   2 layers         2 rows         3 columns\n");
    EXPECT_EQ(budget_precision_line(BudgetPrecision::Single), "  Single precision budget file\n");
    EXPECT_EQ(budget_precision_line(BudgetPrecision::Double), "  Double precision budget file\n");

    ModelGrid grid;
    grid.COLUMN_COUNT = 3;
    grid.ROW_COUNT = 2;
    grid.LAYER_COUNT = 2;
    check_budget_dimensions(reader, dims, grid);
    // One differing dimension is enough for a refusal, and the message must show both grids in
    // full.
    grid.ROW_COUNT = 4;
    const gw::testing::Stop stop = stop_of([&] { check_budget_dimensions(reader, dims, grid); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, "budget file every.cbc has 2 layers, 2 rows and 3 columns, the "
                               "discretization 2 layers, 4 rows and 3 columns");
}

TEST(BudgetSetup, AttachesToTheFileOfTheNameFileUnit) {
    WorkFolder folder;
    write_storage_file("every.cbc", BudgetReals::Double);
    FlowFiles files;
    open_unit_or_raise(files.units, 50, "every.cbc", FileMode::ReadBinary);
    BudgetReader reader;
    EXPECT_FALSE(attach_budget_file(reader, files, 0));
    // Unit 51 passes the test for a positive number and fails in the lookup, unlike unit 0 above.
    EXPECT_FALSE(attach_budget_file(reader, files, 51));
    ASSERT_TRUE(attach_budget_file(reader, files, 50));
    EXPECT_EQ(detect_budget_precision(reader), BudgetPrecision::Double);
    EXPECT_EQ(place_of(reader).file, "every.cbc");
}

} // namespace
} // namespace gw
