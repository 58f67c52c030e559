/*
 * Round-trip and refusal tests for the budget file reader and writer. Most cases write a small
 * file through a unit table of their own, close it, and read it back through a fresh reader; some
 * first cut or patch the file on disk. The reading cases depend on an order: open, settle the
 * precision (by detection, or set by hand where detection would reject the file), then a header,
 * then that record's body. The writing cases compare whole files with bytes assembled
 * independently, so that a mistake shared by reader and writer cannot hide. Errors are caught as
 * stop outcomes, checked by exit status and usually by message text.
 */
#include "formats/budget_file.hpp"

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::stop_of;
using testing::WorkFolder;

// Three different values, so that DELT, SPTIME and SIMTIME stored in the wrong order would show up
// on reading.
constexpr BudgetTimes TIMES{1.0, 2.0, 3.0};

// Steps of 0.5 from the small starts used here are exact in 4-byte reals, so the tests can compare
// with == after a single-precision round trip. For example, ramp(3, 1.0) gives 1.0, 1.5, 2.0.
std::vector<double> ramp(std::size_t n, double start) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = start + static_cast<double>(i) * 0.5;
    return v;
}

// A budget file written record by record on unit 50 of its own unit table.
struct BudgetFileOut {
    // Must stay declared before `file`: members are initialized in declaration order, and `file`
    // refers to a unit opened in this table.
    UnitTable units;
    UnitFile& file;
    BudgetReals reals;
    // Staging bytes shared by the records written through this object; `out()` passes them by
    // reference.
    std::string bytes;

    BudgetFileOut(std::string_view path, BudgetReals r)
        : file(open_unit_or_raise(units, 50, path, FileMode::WriteBinary)), reals(r) {}
    // The result holds references to this object's members, so it must not outlive the object. It
    // is cheap enough to build anew for each record.
    BudgetOutput out() { return BudgetOutput{file, reals, bytes}; }
    void full(std::string_view label, std::span<const double> values, int c, int r, int l) {
        write_budget_array(out(), full_budget_record(1, 1, label, c, r, l), values);
    }
    // A compact record of type 1 or 4.
    void compact(std::string_view label, int type, std::span<const double> values, int c, int r,
                 int l) {
        write_budget_array(out(), compact_budget_record(1, 1, label, c, r, l, type, TIMES), values);
    }
    void list(std::string_view label, std::span<const BudgetEntry> entries, int c, int r, int l) {
        write_budget_list(out(), compact_budget_record(1, 1, label, c, r, l, 2, TIMES), entries);
    }
    void aux_list(std::string_view label, std::span<const std::string> names,
                  std::span<const std::int32_t> cells, std::span<const double> values, int c, int r,
                  int l) {
        write_budget_aux_list(out(), compact_budget_record(1, 1, label, c, r, l, 5, TIMES), names,
                              cells, values);
    }
    // The tests call this before they open, cut or read the file by its name, so that the file is
    // complete by then.
    void close() { close_unit(units, 50); }
};

// One time step of a 3 x 2 x 2 grid in every record form.
void write_every_form(std::string_view path, BudgetReals reals) {
    BudgetFileOut f(path, reals);
    // STORAGE followed by CONSTANT HEAD is one of the two label pairs that precision detection
    // accepts, so these two records must stay first and in this order.
    f.full("STORAGE", ramp(12, 1.0), 3, 2, 2);
    f.compact("CONSTANT HEAD", 1, ramp(12, -3.0), 3, 2, 2);
    // One indicator per cell of a 3 x 2 layer. The last two, 3 and 0, lie just above and just
    // below the valid range of 1 to 2.
    const std::int32_t indicators[] = {1, 2, 2, 1, 3, 0};
    write_budget_layer_array(f.out(),
                             compact_budget_record(1, 1, "FLOW RIGHT FACE ", 3, 2, 2, 3, TIMES),
                             indicators, ramp(6, 10.0));
    f.compact("RECHARGE", 4, ramp(6, 20.0), 3, 2, 2);
    // Cell 1 is the first of the grid, 12 the last (3 x 2 x 2), and 7 the first of layer 2. The
    // cells are out of order on purpose of the check: entries must come back as written, not
    // sorted.
    const BudgetEntry wells[] = {{1, -100.0}, {12, 2.5}, {7, 0.25}};
    f.list("WELLS", wells, 3, 2, 2);
    const std::string aux[] = {"IFACE", "CONDFACT"};
    // Two auxiliary names make three values per entry with the flow first: cell 5 has -1.5, 0.0,
    // 9.0 and cell 9 has -2.5, 1.0, 9.0.
    f.aux_list("DRAINS", aux, std::vector<std::int32_t>{5, 9},
               std::vector<double>{-1.5, 0.0, 9.0, -2.5, 1.0, 9.0}, 3, 2, 2);
    f.close();
}

// Collects what is left of the current list record, so a second call for the same record would
// return nothing. The chunk of two is smaller than the WELLS list, which makes the reader resume
// inside a record: its three entries arrive as 2, then 1, then 0 ends the loop.
std::vector<BudgetEntry> all_entries(BudgetReader& reader, const BudgetRecord& record) {
    std::vector<BudgetEntry> entries;
    BudgetEntry chunk[2];
    while (const std::size_t n = read_budget_entries(reader, record, chunk))
        entries.insert(entries.end(), chunk, chunk + n);
    return entries;
}

// The parameter is the width of the reals written; the reader is not told it and has to detect it.
class EveryForm : public ::testing::TestWithParam<BudgetReals> {};

TEST_P(EveryForm, IsReadBackRecordByRecord) {
    WorkFolder folder;
    write_every_form("every.cbc", GetParam());
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
    const BudgetPrecision expected =
        GetParam() == BudgetReals::Single ? BudgetPrecision::Single : BudgetPrecision::Double;
    ASSERT_EQ(detect_budget_precision(reader), expected);
    const BudgetDimensions dims = read_budget_dimensions(reader);
    EXPECT_EQ(dims.columns, 3);
    EXPECT_EQ(dims.rows, 2);
    EXPECT_EQ(dims.layers, 2);

    BudgetRecord r;
    // No record holds -7.0, so a cell the first read failed to fill would stand out. The same
    // vector is reused below, so each later array read must overwrite the values of the record
    // before it.
    std::vector<double> values(12, -7.0);
    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(budget_label(r), "         STORAGE");
    EXPECT_EQ(r.NLAY, 2);
    EXPECT_EQ(r.COMPACT_TYPE, 0);
    read_budget_values(reader, r, values);
    EXPECT_EQ(values, ramp(12, 1.0));

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(budget_label(r), "   CONSTANT HEAD");
    // The sign is kept as it stands in the file, marking the record as compact; budget_layer_count
    // gives the positive count.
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
    // The values 10.0 to 12.5 belong to cells 0 to 5 of a layer. Cell 1 has indicator 2, so 10.5
    // lands at index 6 + 1 = 7; cell 3 has indicator 1, so 11.5 stays at index 3. The values 12.0
    // and 12.5 are dropped, and the zeros prove that the previous record was cleared away.
    EXPECT_EQ(values, (std::vector<double>{10.0, 0, 0, 11.5, 0, 0, 0, 10.5, 11.0, 0, 0, 0}));

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(r.COMPACT_TYPE, 4);
    read_budget_values(reader, r, values);
    std::vector<double> layer1 = ramp(6, 20.0);
    // The six cells of layer 2 must be set to 0, not left with what the type-3 record put there.
    layer1.resize(12, 0.0);
    EXPECT_EQ(values, layer1);

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(budget_label(r), "           WELLS");
    EXPECT_EQ(r.COMPACT_TYPE, 2);
    EXPECT_EQ(r.LIST_COUNT, 3);
    read_budget_values(reader, r, values); // nothing for a list
    // All three entries are still there, which shows that the array read above consumed none of
    // them.
    std::vector<BudgetEntry> wells = all_entries(reader, r);
    ASSERT_EQ(wells.size(), 3u);
    EXPECT_EQ(wells[0].cell, 1);
    EXPECT_EQ(wells[0].value, -100.0);
    EXPECT_EQ(wells[1].cell, 12);
    EXPECT_EQ(wells[2].value, 0.25);

    ASSERT_TRUE(read_budget_header(reader, r));
    EXPECT_EQ(budget_label(r), "          DRAINS");
    EXPECT_EQ(r.COMPACT_TYPE, 5);
    // The flow plus the two auxiliary values.
    EXPECT_EQ(r.VALUE_COUNT, 3);
    EXPECT_EQ(r.LIST_COUNT, 2);
    std::vector<BudgetEntry> drains = all_entries(reader, r);
    ASSERT_EQ(drains.size(), 2u);
    EXPECT_EQ(drains[0].cell, 5);
    // Only the flow of an entry is returned. The second entry's cell and flow come out right only
    // if the two auxiliary values in between are skipped.
    EXPECT_EQ(drains[0].value, -1.5);
    EXPECT_EQ(drains[1].cell, 9);
    EXPECT_EQ(drains[1].value, -2.5);

    EXPECT_FALSE(read_budget_header(reader, r));
    EXPECT_EQ(r.COMPACT_TYPE, -1);
    EXPECT_EQ(r.TS, -1);
    EXPECT_EQ(r.SP, -1);
}

INSTANTIATE_TEST_SUITE_P(BudgetFile, EveryForm,
                         ::testing::Values(BudgetReals::Single, BudgetReals::Double));

TEST(BudgetFile, RecordsLeftUnreadArePassedOver) {
    WorkFolder folder;
    write_every_form("every.cbc", BudgetReals::Single);
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
    ASSERT_EQ(detect_budget_precision(reader), BudgetPrecision::Single);
    BudgetRecord r;
    std::vector<std::string> labels;
    // Room for a single entry, so that the DRAINS list is left half read.
    BudgetEntry one[1];
    // Array values, layer indicators and list entries are left unread here, and each header call
    // must first skip them. A wrong skip would take body bytes for a header and spoil the labels
    // or their count.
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
    // Taken before detection, so the size is known without reading any record.
    const std::int64_t size = budget_file_size(reader);
    EXPECT_EQ(size, static_cast<std::int64_t>(std::filesystem::file_size("every.cbc")));
    ASSERT_EQ(detect_budget_precision(reader), BudgetPrecision::Double);
    // Detection reads into the first two records, but it rewinds the file and the count goes back
    // with it.
    EXPECT_EQ(budget_bytes_read(reader), 0);
    BudgetRecord r;
    std::int64_t before = 0;
    while (read_budget_header(reader, r)) {
        const std::int64_t now = budget_bytes_read(reader);
        EXPECT_GT(now, before); // at least the header
        before = now;
    }
    // The last call, which returned false, has also passed over the unread DRAINS entries, so the
    // count covers the bodies as well as the headers.
    EXPECT_EQ(budget_bytes_read(reader), size);
}

// A file of the first records given, in the precision given.
struct Detection {
    const char* name;
    BudgetReals reals;
    std::string_view first;
    // Empty when the file is to have one record only.
    std::string_view second;
    int first_form; // 0 full, 1 type 1, 2 type 2, 5 type 5
    int ncol;
    int nrow;
    BudgetPrecision expected;
};

// Writes a file of one or two records in a single layer. The second record is a full one whatever
// the form of the first, since detection needs only its label.
void write_detection_file(const Detection& d) {
    BudgetFileOut f("test.cbc", d.reals);
    const std::size_t cells = static_cast<std::size_t>(d.ncol) * static_cast<std::size_t>(d.nrow);
    const BudgetEntry entries[] = {{1, 1.0}, {2, -1.0}};
    switch (d.first_form) {
    case 0:
        f.full(d.first, ramp(cells, 1.0), d.ncol, d.nrow, 1);
        break;
    case 1:
        f.compact(d.first, 1, ramp(cells, 1.0), d.ncol, d.nrow, 1);
        break;
    case 2:
        f.list(d.first, entries, d.ncol, d.nrow, 1);
        break;
    // With no auxiliary names VALUE_COUNT is 1, so each entry has the same layout as in a type-2
    // list; the file must still be rejected for its type.
    default:
        f.aux_list(d.first, {}, std::vector<std::int32_t>{1}, std::vector<double>{1.0}, d.ncol,
                   d.nrow, 1);
        break;
    }
    if (!d.second.empty()) f.full(d.second, ramp(cells, 1.0), d.ncol, d.nrow, 1);
    f.close();
}

constexpr auto S = BudgetReals::Single;
constexpr auto D = BudgetReals::Double;
constexpr auto SINGLE = BudgetPrecision::Single;
constexpr auto DOUBLE = BudgetPrecision::Double;
constexpr auto INVALID = BudgetPrecision::Invalid;

// Labels are given unpadded where the writer justifies them. "FLOW RIGHT FACE " already has 16
// characters including its trailing blank, which must stay for the label to match. The last two
// rows stand on both sides of the cell limit: 20000 x 10000 = 2e8 is rejected, while 10000 x 10000
// = 1e8 is exactly the limit and accepted.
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
        if (d.ncol * static_cast<long>(d.nrow) > 1000) {
            // The second record of the large grids is not written out: its header suffices.
            BudgetFileOut f("test.cbc", d.reals);
            // One entry per list keeps the file tiny although the header claims a huge grid: in
            // double precision each record takes 36 + 28 + 4 + 12 = 80 bytes, where an array of
            // 1e8 values would take 800 MB.
            const BudgetEntry entries[] = {{1, 1.0}};
            f.list(d.first, entries, d.ncol, d.nrow, 1);
            f.list(d.second, entries, d.ncol, d.nrow, 1);
            f.close();
        } else {
            write_detection_file(d);
        }
        BudgetReader reader;
        ASSERT_TRUE(open_budget_file(reader, "test.cbc", 50));
        EXPECT_EQ(detect_budget_precision(reader), d.expected);
        // The result is also kept in the reader, where later reads take the width of the reals
        // from.
        EXPECT_EQ(reader.precision, d.expected);
        BudgetRecord r; // left rewound
        // A rejected file leaves no width for the reals, so reading on makes sense only for an
        // accepted one.
        if (d.expected != INVALID) {
            EXPECT_TRUE(read_budget_header(reader, r));
            EXPECT_EQ(r.TS, 1);
        }
    }
}

TEST(BudgetFile, ACellNumberOutsideTheGridInTheFirstListMakesTheFileInvalid) {
    WorkFolder folder;
    // Both widths are tried because detection tests 4-byte reals first: the file must fail in its
    // own precision and must not pass by chance in the other.
    for (BudgetReals reals : {S, D}) {
        BudgetFileOut f("test.cbc", reals);
        // Cell 7 is the first number past the grid. The labels would be accepted, so this entry
        // alone decides the result.
        const BudgetEntry entries[] = {{1, 1.0}, {7, 1.0}}; // 3 x 2 x 1 cells
        f.list("STORAGE", entries, 3, 2, 1);
        f.full("CONSTANT HEAD", ramp(6, 1.0), 3, 2, 1);
        f.close();
        BudgetReader reader;
        ASSERT_TRUE(open_budget_file(reader, "test.cbc", 50));
        // Detection reports the bad cell as Invalid and does not raise, unlike
        // read_budget_entries, which refuses such a cell in an ordinary read.
        EXPECT_EQ(detect_budget_precision(reader), INVALID);
    }
}

TEST(BudgetFile, AnEmptyFileOrAHeaderOnlyIsInvalid) {
    WorkFolder folder;
    // Nothing at all, part of a header, a whole header without values, and a header with 24 of its
    // 48 bytes of values.
    for (std::size_t size : {0, 20, 36, 60}) {
        // Written afresh in each round, since the cut below shortens the file on disk. The reader
        // of the previous round is gone by then and has closed its handle.
        write_every_form("every.cbc", S);
        std::filesystem::resize_file("every.cbc", size);
        BudgetReader reader;
        ASSERT_TRUE(open_budget_file(reader, "every.cbc", 50));
        EXPECT_EQ(detect_budget_precision(reader), INVALID) << size;
    }
    BudgetReader none;
    // Detection on a reader that has no file must also answer Invalid without raising.
    EXPECT_EQ(detect_budget_precision(none), INVALID);
    // The current folder exists but is not a file, so opening it must fail.
    EXPECT_FALSE(open_budget_file(none, ".", 50));
}

// The every-form file cut at each place of its records.
TEST(BudgetFile, AFileCutInsideAHeaderEndsNormallyAndInsideARecordIsTheReadError) {
    // Where the records of the single-precision file start: STORAGE takes 36 + 48 bytes,
    // CONSTANT HEAD 36 + 16 + 48, the type-3 record 36 + 16 + 24 + 24, the type-4 record
    // 36 + 16 + 24, WELLS 36 + 16 + 4 + 24.
    const std::size_t ch = 84, face = ch + 100, rch = face + 100, wells = rch + 76,
                      drains = wells + 80;
    struct Cut {
        std::size_t size;
        // Whether the cut must raise the run-time read error; otherwise the reading loop has to
        // end by itself.
        bool read_error;
    };
    // The records start at ch = 84, face = 184, rch = 284, wells = 360 and drains = 440. A cut at
    // ch + 20 = 104 leaves 20 of 36 header bytes, which is a normal end; at ch + 36 = 120 the
    // header is whole, its negative NLAY promises a compact extension, and the missing bytes are
    // an error.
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
        // Set by hand, because detection would reject the shortest of these files before the loop
        // could be tested. The dimensions stay unknown, so no record is checked against them.
        reader.precision = SINGLE;
        std::vector<double> values(12);
        BudgetEntry entries[4];
        int records = 0;
        const gw::testing::Stop stop = gw::testing::outcome_of([&] {
            BudgetRecord r;
            while (read_budget_header(reader, r)) {
                ++records;
                // Both body reads are called for every record without asking its kind: the first
                // does nothing for a list, and the second returns 0 at once for an array.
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
            // A negative status is how the outcome shows that the loop ran to its end without a
            // stop.
            EXPECT_LT(stop.status, 0) << stop.error_text; // the reading ends normally
        }
    }
}

TEST(BudgetFile, BadRecordsAreRefused) {
    WorkFolder folder;
    {
        BudgetFileOut f("bad.cbc", S);
        f.full("STORAGE", ramp(6, 1.0), 3, 2, 1);
        f.full("CONSTANT HEAD", ramp(6, 1.0), 3, 2, 1);
        // Its length agrees with its own header (2 x 2 values), so only the comparison with the
        // first record's 3 x 2 grid can refuse it.
        f.full("WELLS", ramp(4, 1.0), 2, 2, 1);
        const BudgetEntry outside[] = {{7, 1.0}};
        f.list("RIVER LEAKAGE", outside, 3, 2, 1);
        f.close();
    }
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "bad.cbc", 50));
    ASSERT_EQ(detect_budget_precision(reader), SINGLE);
    // Stores the 3 x 2 x 1 grid in the reader, which turns on the dimension check, and rewinds to
    // the first record.
    read_budget_dimensions(reader);
    BudgetRecord r;
    ASSERT_TRUE(read_budget_header(reader, r));
    ASSERT_TRUE(read_budget_header(reader, r));
    // The third header is the WELLS record. It is refused while its header is read, before any of
    // its values.
    gw::testing::Stop stop = stop_of([&] { read_budget_header(reader, r); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("\"           WELLS\" of time step 1, stress period 1: it "
                                   "has 1 layers, 2 rows and 2 columns"),
              std::string::npos)
        << stop.error_text;

    reader.dimensions = {}; // read again without the check to reach the list
    rewind_budget_file(reader);
    // Stops at the header of RIVER LEAKAGE, which reads without complaint: cell numbers are
    // checked only when the entries are read.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(read_budget_header(reader, r));
    BudgetEntry entries[2];
    stop = stop_of([&] { read_budget_entries(reader, r, entries); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("cell number 7 is outside the 6 cells"), std::string::npos);

    // Two places for a record of six values. The buffer is refused as an input stop, and not
    // reported as a read error of the file.
    std::vector<double> small(2);
    rewind_budget_file(reader);
    ASSERT_TRUE(read_budget_header(reader, r));
    stop = stop_of([&] { read_budget_values(reader, r, small); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
}

TEST(BudgetFile, AnUnknownCompactTypeIsRefused) {
    WorkFolder folder;
    {
        BudgetFileOut f("bad.cbc", S);
        f.compact("STORAGE", 1, ramp(1, 1.0), 1, 1, 1);
        f.close();
    }
    std::string bytes = folder.read("bad.cbc");
    // The compact type follows the 36-byte header. It is little-endian, so changing its lowest
    // byte turns the stored 1 into 6, the first number past the known types 0 to 5.
    bytes[36] = 6; // the compact type
    folder.write("bad.cbc", bytes);
    BudgetReader reader;
    ASSERT_TRUE(open_budget_file(reader, "bad.cbc", 50));
    // Set directly so that the header read itself meets the bad type; detection accepts only types
    // 0, 1 and 2 in the first record.
    reader.precision = SINGLE;
    BudgetRecord r;
    const gw::testing::Stop stop = stop_of([&] { read_budget_header(reader, r); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("unknown compact type 6"), std::string::npos);
}

// The bytes of the documented record forms, assembled field by field.
struct Bytes {
    std::string text;
    // Copies the integer in the byte order of the machine, which equals the file's order on a
    // little-endian one. Returning the object lets the fields of a record be chained in file
    // order.
    Bytes& i(std::int32_t v) {
        text.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& f(float v) {
        text.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& d(double v) {
        text.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
    // Adds the text without padding, so labels and names must be given with all their 16
    // characters.
    Bytes& s(std::string_view v) {
        text += v;
        return *this;
    }
};

TEST(BudgetFileWriting, RecordsAreWrittenInTheFormsOfTheBudgetFile) {
    WorkFolder folder;
    BudgetFileOut f("single.cbc", BudgetReals::Single);
    // Each value is exact in 4 bytes, so the narrowing to float loses nothing.
    const std::vector<double> values = {1.5, -2.0, 0.0, 4.0, 5.0, -6.25};
    const BudgetTimes times{1.0, 2.0, 3.0};
    // Time step 1 and stress period 2 differ, so that swapping the two header fields would be
    // noticed.
    write_budget_array(f.out(), full_budget_record(1, 2, "STORAGE", 3, 2, 1), values);
    write_budget_array(f.out(), compact_budget_record(1, 2, "   CONSTANT HEAD", 3, 1, 2, 1, times),
                       values);
    const BudgetEntry wells[] = {{2, -100.0}, {6, 7.5}};
    write_budget_list(f.out(), compact_budget_record(1, 2, "WELLS", 3, 2, 1, 2, times), wells);
    const std::int32_t layers[] = {1, 2, 1};
    write_budget_layer_array(f.out(),
                             compact_budget_record(1, 2, "FLOW RIGHT FACE ", 3, 1, 2, 3, times),
                             layers, std::span(values).first(3));
    // Type 4 holds one layer only: three values are enough for a 3 x 1 grid, although the record
    // names two layers.
    write_budget_array(f.out(), compact_budget_record(1, 2, "RECHARGE", 3, 1, 2, 4, times),
                       std::span(values).first(3));
    // The second name is longer than its 16-character field and must be cut, while the short one
    // is filled with blanks on the right, unlike a record label, which is filled on the left.
    const std::string aux[] = {"IFACE", "A-VERY-LONG-AUXILIARY-NAME"};
    const std::int32_t cells[] = {4};
    const double entry[] = {-1.0, 6.0, 0.5};
    write_budget_aux_list(f.out(), compact_budget_record(1, 2, "DRAINS", 3, 2, 1, 5, times), aux,
                          cells, entry);
    f.close();

    Bytes b;
    // The compact records above have either 2 layers of 1 row or 1 layer of 2 rows, so the row
    // count follows from `nlay`. The layer count is written negated, followed by the type and the
    // three times.
    const auto compact = [&](std::string_view label, int nlay, int type) {
        b.i(1).i(2).s(label).i(3).i(nlay == 2 ? 1 : 2).i(-nlay).i(type).f(1).f(2).f(3);
    };
    b.i(1).i(2).s("         STORAGE").i(3).i(2).i(1);
    for (double v : values) b.f(static_cast<float>(v));
    compact("   CONSTANT HEAD", 2, 1);
    for (double v : values) b.f(static_cast<float>(v));
    compact("           WELLS", 1, 2);
    // The entry count 2, then cell 2 with its flow and cell 6 with its flow.
    b.i(2).i(2).f(-100).i(6).f(7.5f);
    compact("FLOW RIGHT FACE ", 2, 3);
    // All layer indicators come first and then all values; they are not interleaved cell by cell.
    b.i(1).i(2).i(1).f(1.5f).f(-2).f(0);
    compact("        RECHARGE", 2, 4);
    b.f(1.5f).f(-2).f(0);
    compact("          DRAINS", 1, 5);
    // Three values per entry, the two names, an entry count of 1, then cell 4 with its flow and
    // two auxiliary values.
    b.i(3).s("IFACE           ").s("A-VERY-LONG-AUXI").i(1).i(4).f(-1).f(6).f(0.5f);
    EXPECT_EQ(folder.read("single.cbc"), b.text);
}

TEST(BudgetFileWriting, DoublePrecisionWritesEveryRealInEightBytes) {
    WorkFolder folder;
    BudgetFileOut f("double.cbc", BudgetReals::Double);
    // 0.1 has no exact binary form, so a detour through a 4-byte real would change its bytes and
    // fail the comparison.
    const BudgetEntry wells[] = {{1, 0.1}};
    write_budget_list(f.out(),
                      compact_budget_record(3, 4, "           WELLS", 1, 1, 1, 2, {0.5, 1.5, 2.5}),
                      wells);
    f.close();
    Bytes b;
    // The times of the header are 8 bytes wide too, not just the flows: 36 + 4 + 24 + 4 + 12 = 80
    // bytes in all.
    b.i(3).i(4).s("           WELLS").i(1).i(1).i(-1).i(2).d(0.5).d(1.5).d(2.5).i(1).i(1).d(0.1);
    EXPECT_EQ(folder.read("double.cbc"), b.text);
}

TEST(BudgetFileWriting, FewerValuesThanTheRecordHoldsAreTheWriteError) {
    WorkFolder folder;
    BudgetFileOut f("short.cbc", BudgetReals::Single);
    const std::vector<double> five(5, 1.0);
    // Too short on purpose: the 3 x 2 layer needs six indicators, while the values passed with
    // them are complete.
    const std::int32_t layers[] = {1, 1};
    const std::vector<std::function<void()>> writes = {
        [&] { write_budget_array(f.out(), full_budget_record(1, 1, "STORAGE", 3, 2, 1), five); },
        [&] {
            write_budget_layer_array(f.out(), compact_budget_record(1, 1, "ET", 3, 2, 2, 3, TIMES),
                                     layers, std::vector<double>(6, 1.0));
        },
        [&] {
            // Two cells with two values each need four values, and three are given.
            write_budget_aux_list(f.out(), compact_budget_record(1, 1, "DRAINS", 3, 2, 1, 5, TIMES),
                                  std::vector<std::string>{"IFACE"},
                                  std::vector<std::int32_t>{1, 2}, std::vector<double>(3, 1.0));
        },
    };
    // The three writes share one output, so each refusal must also leave the unit usable for the
    // next write.
    for (const auto& write : writes) {
        const gw::testing::Stop stop = stop_of(write);
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("write error on unit 50"), std::string::npos)
            << stop.error_text;
    }
    f.close();
    EXPECT_EQ(folder.read("short.cbc"), ""); // nothing of a refused record is written
}

} // namespace
} // namespace gw
