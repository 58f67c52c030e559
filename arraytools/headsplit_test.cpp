#include "arraytools/headsplit.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "cli/program_stop.hpp"
#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"
#include "textio/layout.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;
using testing::HeadRecord;

// Values of every form the row layout writes (fixed and exponent forms, zeros of both signs,
// rounding ties, the extremes, infinities and NaN), then random bit patterns.
std::vector<float> all_forms(std::size_t count, std::uint32_t seed) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -273.15f,
                                 1.0e30f,
                                 -999.99f,
                                 3.2e-4f,
                                 9999999.5f,
                                 0.1f,
                                 12345675.0f,
                                 1.0e-45f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    values.resize(std::min(values.size(), count));
    std::uint32_t state = seed;
    while (values.size() < count) {
        state = state * 1664525u + 1013904223u;
        float x = 0.0f;
        std::memcpy(&x, &state, sizeof x);
        // Every fourth value a head as a model writes one.
        if (state % 4 == 0) x = 250.0f + static_cast<float>(state % 100000) / 512.0f;
        values.push_back(x);
    }
    return values;
}

HeadRecord record_of(std::int32_t ncol, std::int32_t nrow, std::int32_t layer, std::uint32_t seed) {
    const auto count = static_cast<std::size_t>(ncol) * static_cast<std::size_t>(nrow);
    return HeadRecord{ncol, nrow, layer, all_forms(count, seed)};
}

// The row writer places its fields itself; it must give what the layout gives, line breaks
// included, for every kind of value.
TEST(HeadRow, WritesWhatTheRowLayoutWrites) {
    const std::vector<float> values = all_forms(650, 99);
    const Layout layout = compile_layout(HEADSPLIT_ROW_LAYOUT);
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{299}, std::size_t{300},
                               std::size_t{301}, std::size_t{650}}) {
        const std::span<const float> row(values.data(), length);
        std::string expected = "kept";
        format_singles(layout, row, expected);
        std::string written = "kept";
        append_head_row(written, row);
        EXPECT_EQ(written, expected) << length << " values";
    }
}

// What the split should leave, found the plain way: each record's rows through the layout, a
// file replaced by the first rows of each unbroken run of records naming it, and a file that
// receives no rows created empty when it did not exist.
std::map<std::string, std::string> expected_files(const std::vector<HeadRecord>& records,
                                                  std::map<std::string, std::string> files) {
    const Layout layout = compile_layout(HEADSPLIT_ROW_LAYOUT);
    std::string current;
    bool replaced = false;
    for (const HeadRecord& record : records) {
        const std::string name = headsplit_output_name("H", record.layer, ".dat");
        if (name != current) {
            current = name;
            replaced = false;
        }
        files.try_emplace(name);
        for (std::int32_t row = 0; row < record.nrow; ++row) {
            if (!replaced) files[name].clear();
            replaced = true;
            const auto ncol = static_cast<std::size_t>(record.ncol);
            std::span<const float> values(
                record.values.data() + static_cast<std::size_t>(row) * ncol, ncol);
            format_singles(layout, values, files[name]);
        }
    }
    return files;
}

struct SplitOutcome {
    int status = EXIT_NORMAL;
    std::string error; // with the folder's name as DIR
    std::string end_note;
    std::map<std::string, std::string> files; // every file of the folder, the binary one too
};

bool operator==(const SplitOutcome& a, const SplitOutcome& b) {
    return a.status == b.status && a.error == b.error && a.end_note == b.end_note &&
           a.files == b.files;
}

// The folder's name, and the separator that follows it ('\\' on Windows), become "DIR/".
std::string without_folder(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;) {
        const bool separated =
            at + folder.size() < text.size() &&
            (text[at + folder.size()] == '/' || text[at + folder.size()] == '\\');
        text.replace(at, folder.size() + (separated ? 1 : 0), separated ? "DIR/" : "DIR");
    }
    return text;
}

// Splits `heads` (written as `binary` in a fresh folder holding `before` too) with `threads`
// threads, into files H<layer>.dat.
SplitOutcome split_with(unsigned threads, const std::string& heads,
                        const std::map<std::string, std::string>& before = {},
                        const std::string& binary = "heads.bin") {
    testing::TempDir dir;
    for (const auto& [name, text] : before) dir.write(name, text);
    dir.write(binary, heads);
    SplitOutcome outcome;
    {
        HeadsplitState state;
        state.threads = threads;
        state.prefix = (dir / "H").string();
        state.suffix = ".dat";
        EXPECT_TRUE(open_layer_array(state.heads, (dir / binary).string(), HEADSPLIT_HEAD_UNIT,
                                     HEADSPLIT_CAPACITY));
        try {
            gw::testing::rethrow_as_stop([&] {
                split_head_file(state);
                outcome.end_note = without_folder(state.end_note, dir.path.string());
            });
        } catch (const gw::testing::Stop& stop) {
            outcome.status = stop.status;
            outcome.error = without_folder(stop.error_text, dir.path.string());
        }
    }
    for (const auto& entry : fs::directory_iterator(dir.path))
        outcome.files[entry.path().filename().string()] = testing::read_file(entry.path());
    return outcome;
}

const unsigned THREAD_COUNTS[] = {2, 3, 8, 33};

TEST(HeadSplit, FilesAreTheSameForAnyNumberOfThreads) {
    // Several layers at two times, rows of odd lengths (lines of 300, 300 and 50 values; a row
    // longer than a piece of work; many short rows), rows without values, records without
    // rows, a run of records for one layer, a layer above 99, more small records than pieces
    // in flight, and records of the largest size, enough of them to go round the value ring.
    std::vector<HeadRecord> records;
    std::uint32_t seed = 1;
    for (int step = 0; step < 2; ++step) {
        records.push_back(record_of(650, 3, 1, seed++));
        records.push_back(record_of(16385, 2, 2, seed++));
        records.push_back(record_of(7, 2500, 3, seed++));
        records.push_back(HeadRecord{0, 5, 4, {}});
        records.push_back(HeadRecord{3, 0, 5, {}});
        records.push_back(HeadRecord{3, 0, 6, {}}); // H06.dat exists: kept
    }
    records.push_back(record_of(300, 2, 1, seed++));
    records.push_back(record_of(301, 1, 1, seed++));
    records.push_back(record_of(1, 1, 100, seed++));
    for (int i = 0; i < 80; ++i) records.push_back(record_of(5, 1 + i % 3, 7 + i % 2, seed++));
    for (int i = 0; i < 3; ++i) records.push_back(record_of(345, 500, 10 + i % 2, seed++));
    records.push_back(record_of(40000, 1, 12, seed++));
    const std::string heads = testing::head_file_bytes(records);
    const std::map<std::string, std::string> before = {{"H06.dat", "earlier content\n"}};

    std::map<std::string, std::string> expected = expected_files(records, before);
    expected["heads.bin"] = heads;
    const SplitOutcome one = split_with(1, heads, before);
    EXPECT_EQ(one.status, EXIT_NORMAL) << one.error;
    EXPECT_EQ(one.end_note, "");
    EXPECT_TRUE(one.files == expected);
    for (const auto& [name, text] : expected) EXPECT_EQ(one.files.at(name), text) << name;
    for (unsigned threads : THREAD_COUNTS) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        EXPECT_TRUE(split_with(threads, heads, before) == one);
    }
}

TEST(HeadSplit, ARecordThatFailsLeavesTheSameFilesForAnyNumberOfThreads) {
    // Records of several pieces of work before the failing one, so that their rows are still
    // to be formatted or written when it is read; a record after it that must not be written.
    std::vector<HeadRecord> earlier;
    std::uint32_t seed = 7;
    for (int layer = 1; layer <= 3; ++layer) earlier.push_back(record_of(40, 500, layer, seed++));
    earlier.push_back(record_of(16385, 1, 4, seed++));
    earlier.push_back(record_of(3, 2, 4, seed++));
    const HeadRecord later = record_of(20, 20, 5, seed++);
    const std::string earlier_bytes = testing::head_file_bytes(earlier);
    const auto with = [&](const HeadRecord& failing) {
        return earlier_bytes + testing::head_file_bytes({failing, later});
    };
    const HeadRecord good = record_of(40, 30, 9, seed++);
    std::string cut_values = with(good);
    cut_values.resize(earlier_bytes.size() + 44 + 100);
    std::string cut_header = earlier_bytes + std::string(20, '\x01');

    struct Case {
        std::string what;
        std::string heads;
        std::string binary;
        int status;
        std::string error; // a part of it
    };
    const std::vector<Case> cases = {
        {"values cut", cut_values, "heads.bin", EXIT_RUNTIME_ERROR,
         "read error on unit 10, file DIR/heads.bin"},
        {"negative layer", with(record_of(4, 4, -2, 3)), "heads.bin", EXIT_INPUT_STOP,
         "record 6 of DIR/heads.bin is for layer -2"},
        {"over the capacity", with(record_of(172501, 1, 6, 4)), "heads.bin", EXIT_INPUT_STOP,
         "record 6 of DIR/heads.bin (layer 6) has 172501 columns by 1 rows"},
        {"negative size", with(HeadRecord{-1, 3, 6, {}}), "heads.bin", EXIT_INPUT_STOP,
         "record 6 of DIR/heads.bin (layer 6) has -1 columns by 3 rows"},
        {"header cut", cut_header, "heads.bin", EXIT_NORMAL, ""},
        // Record 6 would be written over the binary file, which is still being read.
        {"output is the binary file", with(good), "H09.dat", EXIT_RUNTIME_ERROR,
         "open error on unit 20, file DIR/H09.dat"},
    };
    std::map<std::string, std::string> complete = expected_files(earlier, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SplitOutcome one = split_with(1, c.heads, {}, c.binary);
        EXPECT_EQ(one.status, c.status);
        EXPECT_NE(one.error.find(c.error), std::string::npos) << one.error;
        EXPECT_EQ(one.error.empty(), c.error.empty()) << one.error;
        // The files of the records before the failing one are complete; nothing else is there.
        std::map<std::string, std::string> expected = complete;
        expected[c.binary] = c.heads;
        EXPECT_TRUE(one.files == expected);
        for (unsigned threads : THREAD_COUNTS) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            EXPECT_TRUE(split_with(threads, c.heads, {}, c.binary) == one);
        }
    }
    EXPECT_EQ(split_with(2, cut_header).end_note,
              "DIR/heads.bin ends with 20 bytes after its record 5, too few for the 44-byte "
              "header of a further record; they were not read");
}

} // namespace
} // namespace gw
