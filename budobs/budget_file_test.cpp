/*
 * Writes cell-by-cell budget files through BudgetFileWriter and reads them back through
 * BudgetReader, so that writer and reader check each other in single and double precision. Reading
 * follows a fixed order: open or attach the file, settle the precision by detection or by hand,
 * then take a header and, where wanted, the values or list entries that belong to it. The reader
 * carries the precision, the grid dimensions and the file position from one call to the next, so
 * the order of calls within a test matters. Input that cannot be accepted ends in a stop, which
 * stop_of and outcome_of turn into a status and an error text. Each test declares a WorkFolder
 * before it touches a file and uses relative file names.
 */
#include "budobs/budget_file.hpp"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "flowinput/budget_file_writer.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::stop_of;
using testing::WorkFolder;

// Three different numbers, so that exchanged time fields would show when DELT, SPTIME and SIMTIME
// are compared.
constexpr BudgetTimes TIMES{1.0, 2.0, 3.0};

// Gives start, start + 0.5, start + 1.0 and so on: ramp(3, 10.0) is 10.0, 10.5, 11.0. Multiples of
// one half of this size are exact in single precision too, which is why the tests can compare with
// EXPECT_EQ after a trip through a single-precision file. A step such as 0.1 would break that.
std::vector<double> ramp(std::size_t n, double start) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = start + static_cast<double>(i) * 0.5;
    return v;
}

// One time step of a 3 x 2 x 2 grid in every record form.
void write_every_form(std::string_view path, BudgetReals reals) {
    BudgetFileWriter out(path, reals);
    auto& f = out.files;
    auto& c = out.channel;
    // The order of these six records is relied on elsewhere: the read-back test expects them one
    // by one, and the cut test computes byte offsets from their order and sizes. A record added,
    // moved or resized here needs both changed.
    UBUDSV(f, c, 1, 1, "STORAGE", ramp(12, 1.0), 3, 2, 2);
    UBDSV1(f, c, 1, 1, "CONSTANT HEAD", ramp(12, -3.0), 3, 2, 2, TIMES);
    const std::int32_t indicators[] = {1, 2, 2, 1, 3, 0};
    // With indicators this routine produces a type-3 record, one layer number per column and row;
    // the next call, with no indicators and a 1 in their place, produces type 4. Both carry 6
    // values, one layer of the 3 x 2 grid, instead of 12.
    UBDSV3(f, c, 1, 1, "FLOW RIGHT FACE ", ramp(6, 10.0), indicators, 0, 3, 2, 2, TIMES);
    UBDSV3(f, c, 1, 1, "RECHARGE", ramp(6, 20.0), {}, 1, 3, 2, 2, TIMES);
    const BudgetListValue wells[] = {{1, -100.0}, {12, 2.5}, {7, 0.25}};
    UBDSV2(f, c, 1, 1, "WELLS", 3, 2, 2, TIMES, wells);
    const std::string aux[] = {"IFACE", "CONDFACT"};
    // The values run entry by entry, three to an entry: the flow, then one for each auxiliary
    // name. Cell 5 gets -1.5 with 0.0 and 9.0, cell 9 gets -2.5 with 1.0 and 9.0.
    UBDSV4(f, c, 1, 1, "DRAINS", aux, 3, 2, 2, TIMES, std::vector<std::int32_t>{5, 9},
           std::vector<double>{-1.5, 0.0, 9.0, -2.5, 1.0, 9.0});
    out.close();
}

// Collects the rest of a record's list by calling read_budget_entries until it returns 0. The
// chunk of two is smaller than the WELLS list, so its three entries arrive as 2, then 1, then 0,
// which exercises resuming in the middle of a list.
std::vector<BudgetEntry> all_entries(BudgetReader& reader, const BudgetRecord& record) {
    std::vector<BudgetEntry> entries;
    BudgetEntry chunk[2];
    while (const std::size_t n = read_budget_entries(reader, record, chunk))
        entries.insert(entries.end(), chunk, chunk + n);
    return entries;
}

class EveryForm : public ::testing::TestWithParam<BudgetReals> {};

// Both precisions run through the same expectations. The records must be taken in the order in
// which write_every_form wrote them, since each header call moves on to the next one.
TEST_P(EveryForm, IsReadBackRecordByRecord) {
    WorkFolder folder;
    write_every_form("every.cbc", GetParam());
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
    const BudgetPrecision expected =
        GetParam() == BudgetReals::Single ? BudgetPrecision::Single : BudgetPrecision::Double;
    ASSERT_EQ(detect_budget_precision(reader), expected);
    // Reading the dimensions does not use up a record: the first header read after it is still
    // STORAGE.
    const BudgetDimensions dims = read_budget_dimensions(reader);
    EXPECT_EQ(dims.columns, 3);
    EXPECT_EQ(dims.rows, 2);
    EXPECT_EQ(dims.layers, 2);

    BudgetRecord r;
    // The filler -7.0 occurs in no expected result, so a cell the reader failed to set would be
    // noticed. The same vector is reused for the later records, which then find old values in it
    // instead.
    std::vector<double> values(12, -7.0);
    ASSERT_TRUE(read_budget_header(reader, r));
    // Labels come back 16 characters wide and right-justified: the 7 letters of STORAGE follow 9
    // blanks.
    EXPECT_EQ(budget_label(r), "         STORAGE");
    EXPECT_EQ(r.NLAY, 2);
    EXPECT_EQ(r.COMPACT_TYPE, 0);
    read_budget_values(reader, r, values);
    EXPECT_EQ(values, ramp(12, 1.0));

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(budget_label(r), "   CONSTANT HEAD");
    // Compact records carry the layer count with a negative sign, so the two layers appear as -2
    // here and as 2 in the full record above. Code that needs the number of layers has to take the
    // absolute value.
    EXPECT_EQ(r.NLAY, -2);
    EXPECT_EQ(r.COMPACT_TYPE, 1);
    EXPECT_EQ(r.DELT, 1.0);
    EXPECT_EQ(r.SPTIME, 2.0);
    EXPECT_EQ(r.SIMTIME, 3.0);
    read_budget_values(reader, r, values);
    EXPECT_EQ(values, ramp(12, -3.0));

    // Type 3: each value goes into its indicator's layer; indicators 0 and 3 lie outside the
    // two layers and their values are dropped.
    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(r.COMPACT_TYPE, 3);
    read_budget_values(reader, r, values);
    EXPECT_EQ(values, (std::vector<double>{10.0, 0, 0, 11.5, 0, 0, 0, 10.5, 11.0, 0, 0, 0}));

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(r.COMPACT_TYPE, 4);
    read_budget_values(reader, r, values);
    // A type-4 record fills layer 1 only, and the reader must set the other layers to zero itself.
    // The vector still holds 10.5 and 11.0 at positions 7 and 8 from the type-3 record, so this
    // comparison fails if layer 2 is merely left alone.
    std::vector<double> layer1 = ramp(6, 20.0);
    layer1.resize(12, 0.0);
    EXPECT_EQ(values, layer1);

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(budget_label(r), "           WELLS");
    EXPECT_EQ(r.COMPACT_TYPE, 2);
    EXPECT_EQ(r.LIST_COUNT, 3);
    read_budget_values(reader, r, values); // nothing for a list
    std::vector<BudgetEntry> wells = all_entries(reader, r);
    ASSERT_EQ(wells.size(), 3u);
    EXPECT_EQ(wells[0].cell, 1);
    EXPECT_EQ(wells[0].value, -100.0);
    EXPECT_EQ(wells[1].cell, 12);
    EXPECT_EQ(wells[2].value, 0.25);

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(budget_label(r), "          DRAINS");
    EXPECT_EQ(r.COMPACT_TYPE, 5);
    // One flow plus two auxiliary values make 3 per entry. Only the flow reaches BudgetEntry, so
    // the second entry must yield -2.5, the fourth number written; stepping by one value instead
    // of three would give a wrong cell and value.
    EXPECT_EQ(r.VALUE_COUNT, 3);
    EXPECT_EQ(r.LIST_COUNT, 2);
    std::vector<BudgetEntry> drains = all_entries(reader, r);
    ASSERT_EQ(drains.size(), 2u);
    EXPECT_EQ(drains[0].cell, 5);
    EXPECT_EQ(drains[0].value, -1.5);
    EXPECT_EQ(drains[1].cell, 9);
    EXPECT_EQ(drains[1].value, -2.5);

    // The end of the file is an ordinary false, not a stop, and it resets the record, so that
    // fields of the last record cannot be mistaken for a new one.
    EXPECT_FALSE(read_budget_header(reader, r));
    EXPECT_EQ(r.COMPACT_TYPE, -1);
    EXPECT_EQ(r.TS, -1);
    EXPECT_EQ(r.SP, -1);
}

INSTANTIATE_TEST_SUITE_P(BudgetFile, EveryForm,
                         ::testing::Values(BudgetReals::Single, BudgetReals::Double));

// Reads headers without their data. Each header call has to pass over whatever the previous record
// still holds, in its own form, or the next label would be taken from the middle of the values.
TEST(BudgetFile, RecordsLeftUnreadArePassedOver) {
    WorkFolder folder;
    write_every_form("every.cbc", BudgetReals::Single);
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
    ASSERT_EQ(detect_budget_precision(reader), BudgetPrecision::Single);
    BudgetRecord r;
    std::vector<std::string> labels;
    BudgetEntry one[1];
    while (read_budget_header(reader, r)) {
        labels.emplace_back(budget_label(r));
        if (r.COMPACT_TYPE == 5) read_budget_entries(reader, r, one); // one of two
    }
    EXPECT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels.back(), "          DRAINS");
}

TEST(BudgetFile, TheBytesReadReachTheFileSizeAtTheEnd) {
    WorkFolder folder;
    write_every_form("every.cbc", BudgetReals::Double);
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
    const std::int64_t size = budget_file_size(reader);
    EXPECT_EQ(size, static_cast<std::int64_t>(std::filesystem::file_size("every.cbc")));
    ASSERT_EQ(detect_budget_precision(reader), BudgetPrecision::Double);
    // Detection has already read from the file, yet the count is back at 0 because it rewinds.
    EXPECT_EQ(budget_bytes_read(reader), 0);
    BudgetRecord r;
    std::int64_t before = 0;
    while (read_budget_header(reader, r)) {
        const std::int64_t now = budget_bytes_read(reader);
        EXPECT_GT(now, before); // at least the header
        before = now;
    }
    // The loop reads no values or entries, so when the last header has been read the DRAINS list
    // is still ahead. The call that returns false passes over it too, which brings the count to
    // the full size.
    EXPECT_EQ(budget_bytes_read(reader), size);
}

// A file of the first records given, in the precision given.
struct Detection {
    // Shown by SCOPED_TRACE to tell which row of the table failed.
    const char* name;
    BudgetReals reals;
    std::string_view first;
    // Empty means that the file ends after the first record.
    std::string_view second;
    int first_form; // 0 full, 1 type 1, 2 type 2, 5 type 5
    int ncol;
    int nrow;
    BudgetPrecision expected;
};

// Writes a one-layer file of one or two records. The second is in the full form whatever the first
// is, and both full forms and type 1 need a value for every cell, so this is meant for small
// grids. The type-2 list names cells 1 and 2, which the grid must therefore contain.
void write_detection_file(const Detection& d) {
    BudgetFileWriter out("test.cbc", d.reals);
    auto& f = out.files;
    auto& c = out.channel;
    const std::size_t cells = static_cast<std::size_t>(d.ncol) * static_cast<std::size_t>(d.nrow);
    const BudgetListValue entries[] = {{1, 1.0}, {2, -1.0}};
    switch (d.first_form) {
    case 0:
        UBUDSV(f, c, 1, 1, d.first, ramp(cells, 1.0), d.ncol, d.nrow, 1);
        break;
    case 1:
        UBDSV1(f, c, 1, 1, d.first, ramp(cells, 1.0), d.ncol, d.nrow, 1, TIMES);
        break;
    case 2:
        UBDSV2(f, c, 1, 1, d.first, d.ncol, d.nrow, 1, TIMES, entries);
        break;
    default:
        // No auxiliary names, so the single entry has one value, the flow.
        UBDSV4(f, c, 1, 1, d.first, {}, d.ncol, d.nrow, 1, TIMES, std::vector<std::int32_t>{1},
               std::vector<double>{1.0});
        break;
    }
    if (!d.second.empty()) UBUDSV(f, c, 1, 1, d.second, ramp(cells, 1.0), d.ncol, d.nrow, 1);
    out.close();
}

constexpr auto S = BudgetReals::Single;
constexpr auto D = BudgetReals::Double;
constexpr auto SINGLE = BudgetPrecision::Single;
constexpr auto DOUBLE = BudgetPrecision::Double;
constexpr auto INVALID = BudgetPrecision::Invalid;

// Both labels count, not just the record sizes: STORAGE followed by CONSTANT HEAD is accepted,
// STORAGE followed by WELLS is not, though the records are written the same way. A first record of
// type 5 is refused even with an accepted pair of labels. The last two rows sit on either side of
// the cell limit: 10000 x 10000 is exactly 1e8 and passes, 20000 x 10000 is 2e8 and does not.
const Detection DETECTIONS[] = {
    {"transient single", S, "STORAGE", "CONSTANT HEAD", 0, 3, 2, SINGLE},
    {"transient double", D, "STORAGE", "CONSTANT HEAD", 0, 3, 2, DOUBLE},
    {"steady single", S, "CONSTANT HEAD", "FLOW RIGHT FACE ", 1, 3, 2, SINGLE},
    {"steady double", D, "CONSTANT HEAD", "FLOW RIGHT FACE ", 1, 3, 2, DOUBLE},
    {"type-2 first double", D, "CONSTANT HEAD", "FLOW RIGHT FACE ", 2, 3, 2, DOUBLE},
    {"type-2 first single", S, "STORAGE", "CONSTANT HEAD", 2, 3, 2, SINGLE},
    {"right face first", S, "FLOW RIGHT FACE ", "FLOW FRONT FACE ", 0, 3, 2, INVALID},
    {"right face first double", D, "FLOW RIGHT FACE ", "FLOW FRONT FACE ", 0, 3, 2, INVALID},
    {"storage then wells", S, "STORAGE", "WELLS", 0, 3, 2, INVALID},
    {"type 5 first single", S, "STORAGE", "CONSTANT HEAD", 5, 3, 2, INVALID},
    {"type 5 first double", D, "STORAGE", "CONSTANT HEAD", 5, 3, 2, INVALID},
    {"one record only", S, "STORAGE", "", 0, 3, 2, INVALID},
    // 20000 x 10000 cells: the double pass would accept this list record, had it been run.
    {"NCOL x NROW above 1e8", D, "STORAGE", "CONSTANT HEAD", 2, 20000, 10000, INVALID},
    {"NCOL x NROW at 1e8", D, "STORAGE", "CONSTANT HEAD", 2, 10000, 10000, DOUBLE},
};

TEST(BudgetFile, PrecisionIsTakenFromTheFirstTwoRecords) {
    for (const Detection& d : DETECTIONS) {
        SCOPED_TRACE(d.name);
        WorkFolder folder;
        // Separates the 6-cell grids from the two large ones. In the full form a large grid would
        // need 1e8 or more values per record, so both its records are written as lists with a
        // single entry, whose size does not depend on the grid.
        if (d.ncol * static_cast<long>(d.nrow) > 1000) {
            // The second record of the large grids is not written out: its header suffices.
            BudgetFileWriter out("test.cbc", d.reals);
            const BudgetListValue entries[] = {{1, 1.0}};
            UBDSV2(out.files, out.channel, 1, 1, d.first, d.ncol, d.nrow, 1, TIMES, entries);
            UBDSV2(out.files, out.channel, 1, 1, d.second, d.ncol, d.nrow, 1, TIMES, entries);
            out.close();
        } else {
            write_detection_file(d);
        }
        BudgetReader reader;
        ASSERT_TRUE(open_budget_file(reader, "test.cbc", 50));
        EXPECT_EQ(detect_budget_precision(reader), d.expected);
        // The result is also kept in the reader, where later reads take it from; some tests set
        // this field by hand instead of detecting.
        EXPECT_EQ(reader.precision, d.expected);
        BudgetRecord r; // left rewound
        if (d.expected != INVALID) {
            EXPECT_TRUE(read_budget_header(reader, r));
            EXPECT_EQ(r.TS, 1);
        }
    }
}

TEST(BudgetFile, ACellNumberOutsideTheGridInTheFirstListMakesTheFileInvalid) {
    WorkFolder folder;
    for (BudgetReals reals : {S, D}) {
        BudgetFileWriter out("test.cbc", reals);
        // The same labels and forms pass detection when the cells are 1 and 2, so cell 7 in a grid
        // of 6 is what turns the result to Invalid, in either precision.
        const BudgetListValue entries[] = {{1, 1.0}, {7, 1.0}}; // 3 x 2 x 1 cells
        UBDSV2(out.files, out.channel, 1, 1, "STORAGE", 3, 2, 1, TIMES, entries);
        UBUDSV(out.files, out.channel, 1, 1, "CONSTANT HEAD", ramp(6, 1.0), 3, 2, 1);
        out.close();
        BudgetReader reader;
        ASSERT_TRUE(open_budget_file(reader, "test.cbc", 50));
        EXPECT_EQ(detect_budget_precision(reader), INVALID);
    }
}

TEST(BudgetFile, AnEmptyFileOrAHeaderOnlyIsInvalid) {
    WorkFolder folder;
    // In single precision these leave nothing, part of the first header, the whole 36-byte header
    // without values, and the header with 6 of its 12 values.
    for (std::size_t size : {0, 20, 36, 60}) {
        write_every_form("every.cbc", S);
        std::filesystem::resize_file("every.cbc", size);
        BudgetReader reader;
        ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
        EXPECT_EQ(detect_budget_precision(reader), INVALID) << size;
    }
    // A reader that was never opened gives Invalid instead of stopping, and a path that is a
    // directory makes the open return false.
    BudgetReader none;
    EXPECT_EQ(detect_budget_precision(none), INVALID);
    EXPECT_FALSE(open_budget_file(none, ".", 50));
}

// The every-form file cut at each place of its records.
TEST(BudgetFile, AFileCutInsideAHeaderEndsNormallyAndInsideARecordIsTheReadError) {
    // Where the records of the single-precision file start: STORAGE takes 36 + 48 bytes,
    // CONSTANT HEAD 36 + 16 + 48, the type-3 record 36 + 16 + 24 + 24, the type-4 record
    // 36 + 16 + 24, WELLS 36 + 16 + 4 + 24.
    const std::size_t ch = 84, face = ch + 100, rch = face + 100, wells = rch + 76,
                      drains = wells + 80;
    // The length to which the file is cut, and whether reading it to the end must stop with the
    // read error.
    struct Cut {
        std::size_t size;
        bool read_error;
    };
    // The rule behind the table: missing bytes are an error only once a header is complete. With
    // fewer than 36 bytes left, the header call returns false as at a normal end. For the cut 10
    // bytes into the WELLS entries, the first 8-byte entry is whole and the second has only 2
    // bytes, so the list cannot be finished.
    const Cut cuts[] = {
        {ch, false},                       // at a record's end
        {ch + 20, false},                  // inside a header
        {ch + 36, true},                   // before the compact extension
        {ch + 44, true},                   // inside the compact extension
        {ch + 60, true},                   // inside the values
        {face + 36 + 16 + 10, true},       // inside the indicators of type 3
        {face + 36 + 16 + 24 + 10, true},  // inside the values of type 3
        {rch + 60, true},                  // inside the values of type 4
        {wells + 36 + 16 + 2, true},       // inside the list count
        {wells + 36 + 16 + 4 + 10, true},  // inside an entry
        {drains, false},                   // at the end of the list
        {drains + 30, false},              // inside the last header
        {drains + 36 + 16 + 2, true},      // inside the value count of type 5
        {drains + 36 + 16 + 4 + 20, true}, // inside the auxiliary names
    };
    WorkFolder folder;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.size);
        write_every_form("every.cbc", S);
        std::filesystem::resize_file("every.cbc", cut.size);
        BudgetReader reader;
        ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
        // Set by hand because detection needs two records, and some cuts leave only the first: at
        // size 84 it would return Invalid and nothing further could be tried.
        reader.precision = SINGLE;
        std::vector<double> values(12);
        BudgetEntry entries[4];
        int records = 0;
        const gw::testing::Stop stop = gw::testing::outcome_of([&] {
            BudgetRecord r;
            while (read_budget_header(reader, r)) {
                ++records;
                // Both calls are made for every record without asking for its type: the first does
                // nothing for a list, the second returns 0 at once for an array. This way each
                // byte of the data is really read.
                read_budget_values(reader, r, values);
                while (read_budget_entries(reader, r, entries) > 0) {
                }
            }
        });
        if (cut.read_error) {
            EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
            EXPECT_NE(stop.error_text.find("read error on unit 50, file every.cbc"),
                      std::string::npos)
                << stop.error_text;
        } else {
            // A negative status means that the lambda returned without a stop.
            EXPECT_LT(stop.status, 0) << stop.error_text; // the reading ends normally
        }
    }
}

TEST(BudgetFile, TheUnitIsTheFirstNumberOfTheFirstLineNamingTheBudgetFile) {
    struct Case {
        const char* text;
        int unit;
    };
    // Any line that names the budget file counts, comments included, so the second text gives 7
    // and not 50. In the third, the comment line has no number and the search goes on; 51.6 is
    // rounded to 52, and the spelling Cell-By-Cell matches regardless of case. Zero means that no
    // unit was found.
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
        UnitTable table;
        UnitFile& name_file = open_unit_or_raise(table, 99, "run.nam", FileMode::ReadText);
        EXPECT_EQ(find_budget_unit(name_file), c.unit) << c.text;
    }
}

TEST(BudgetFile, DimensionsAreReportedAndCheckedAgainstTheGrid) {
    WorkFolder folder;
    write_every_form("every.cbc", S);
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
    ASSERT_EQ(detect_budget_precision(reader), SINGLE);
    const BudgetDimensions dims = read_budget_dimensions(reader);
    EXPECT_EQ(budget_dimension_lines(dims), "\n   2 layers         2 rows         3 columns\n");
    EXPECT_EQ(budget_precision_line(SINGLE), "  Single precision budget file\n");
    EXPECT_EQ(budget_precision_line(DOUBLE), "  Double precision budget file\n");

    ModelGrid grid;
    grid.COLUMN_COUNT = 3;
    grid.ROW_COUNT = 2;
    grid.LAYER_COUNT = 2;
    // Equal dimensions must return quietly; a stop here would end the test before the mismatch
    // below is tried.
    check_budget_dimensions(reader, dims, grid);
    grid.ROW_COUNT = 4;
    const gw::testing::Stop stop = stop_of([&] { check_budget_dimensions(reader, dims, grid); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, "budget file every.cbc has 2 layers, 2 rows and 3 columns, the "
                               "discretization 2 layers, 4 rows and 3 columns");
}

TEST(BudgetFile, BadRecordsAreRefused) {
    WorkFolder folder;
    {
        BudgetFileWriter out("bad.cbc", S);
        // The first two records are good, so detection succeeds and the faults are met only while
        // reading: the third record has a 2 x 2 grid in a 3 x 2 file, and the fourth lists cell 7
        // of 6.
        UBUDSV(out.files, out.channel, 1, 1, "STORAGE", ramp(6, 1.0), 3, 2, 1);
        UBUDSV(out.files, out.channel, 1, 1, "CONSTANT HEAD", ramp(6, 1.0), 3, 2, 1);
        UBUDSV(out.files, out.channel, 1, 1, "WELLS", ramp(4, 1.0), 2, 2, 1);
        const BudgetListValue outside[] = {{7, 1.0}};
        UBDSV2(out.files, out.channel, 1, 1, "RIVER LEAKAGE", 3, 2, 1, TIMES, outside);
        out.close();
    }
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "bad.cbc", 50));
    ASSERT_EQ(detect_budget_precision(reader), SINGLE);
    // Called for its effect on the reader: it stores the dimensions against which the following
    // header reads compare each record.
    read_budget_dimensions(reader);
    BudgetRecord r;
    ASSERT_TRUE(read_budget_header(reader, r));
    ASSERT_TRUE(read_budget_header(reader, r));
    gw::testing::Stop stop = stop_of([&] { read_budget_header(reader, r); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("\"           WELLS\" of time step 1, stress period 1: it "
                                   "has 1 layers, 2 rows and 2 columns"),
              std::string::npos)
        << stop.error_text;

    reader.dimensions = {}; // read again without the check to reach the list
    rewind_budget_file(reader);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(read_budget_header(reader, r));
    BudgetEntry entries[2];
    // With the stored dimensions cleared, the limit comes from the record's own header: 3 x 2 x 1
    // gives 6 cells.
    stop = stop_of([&] { read_budget_entries(reader, r, entries); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("cell number 7 is outside the 6 cells"), std::string::npos);

    // Room for 2 values where the record has 6: the reader must stop instead of writing past the
    // end or filling only a part.
    std::vector<double> small(2);
    rewind_budget_file(reader);
    ASSERT_TRUE(read_budget_header(reader, r));
    stop = stop_of([&] { read_budget_values(reader, r, small); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
}

TEST(BudgetFile, AnUnknownCompactTypeIsRefused) {
    WorkFolder folder;
    {
        BudgetFileWriter out("bad.cbc", S);
        UBDSV1(out.files, out.channel, 1, 1, "STORAGE", ramp(1, 1.0), 1, 1, 1, TIMES);
        out.close();
    }
    std::string bytes = folder.read("bad.cbc");
    // The compact type follows the 36-byte header. It was written as 1, and changing its lowest
    // byte makes it 6.
    bytes[36] = 6; // the compact type
    folder.write("bad.cbc", bytes);
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "bad.cbc", 50));
    // The file has a single record, for which detection would return Invalid.
    reader.precision = SINGLE;
    BudgetRecord r;
    const gw::testing::Stop stop = stop_of([&] { read_budget_header(reader, r); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("unknown compact type 6"), std::string::npos);
}

TEST(BudgetFile, AttachesToTheFileOfTheNameFileUnit) {
    WorkFolder folder;
    write_every_form("every.cbc", D);
    FlowFiles files;
    open_unit_or_raise(files.units, 50, "every.cbc", FileMode::ReadBinary);
    BudgetReader reader;
    // Unit 0 is what find_budget_unit returns when it finds nothing, and 51 is not open in the
    // table. Both give false and leave the reader fit for the attach that follows.
    EXPECT_FALSE(attach_budget_file(reader, files, 0));
    EXPECT_FALSE(attach_budget_file(reader, files, 51));
    ASSERT_TRUE(attach_budget_file(reader, files, 50));
    // An attached file is detected and read just like one opened by name, and error messages can
    // still give the name under which the unit was opened.
    EXPECT_EQ(detect_budget_precision(reader), DOUBLE);
    EXPECT_EQ(place_of(reader).file, "every.cbc");
}

} // namespace
} // namespace gw
