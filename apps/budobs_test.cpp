// The budget file of the bundled example. The program's own runs are program cases
// (apps/cases/budobs/).
//
// examples/QT.cbc stands in for the flow model's run of the example (examples/QT.dis: 2 layers
// of 2 rows by 3 columns; period 1 steady, 10 steps; period 2 transient, 12 steps). It holds
// the compact single-precision records of three saved steps: step 10 of period 1 and steps 6
// and 12 of period 2. The cell of layer 1, row 2, column 3 is the constant-head cell; the
// flows grow by half from step to step. BUDOBS_WRITE_EXAMPLE=1 in the environment writes the
// file anew into examples/ with the model's budget writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/budobs_run_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace {

using gw::testing::read_file;

const std::filesystem::path KEPT =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "QT.cbc";

struct ExampleRecord {
    int ts;
    int sp;
    std::string text; // as the file holds it: 16 characters, right-justified
    std::vector<double> values;
};

// The records of the example's budget file, in file order.
std::vector<ExampleRecord> example_records() {
    std::vector<ExampleRecord> records;
    const struct {
        int ts, sp;
        double scale;
    } steps[] = {{10, 1, 1.0}, {6, 2, 1.5}, {12, 2, 2.25}};
    for (const auto& step : steps) {
        auto add = [&](const char* text, std::vector<double> values) {
            for (double& v : values) v *= step.scale;
            records.push_back({step.ts, step.sp, text, std::move(values)});
        };
        if (step.sp == 2)
            add("         STORAGE",
                {-0.1, -0.1, -0.2, -0.1, 0, 0, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05});
        add("   CONSTANT HEAD", {0, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 0, 0});
        add("FLOW RIGHT FACE ", {0.3, 0.8, 0, 0, 0, 0, 0.1, 0.1, 0, 0.1, 0.1, 0});
        add("FLOW FRONT FACE ", {0.2, 0, -0.4, 0, 0, 0, 0.05, 0.05, 0.05, 0, 0, 0});
        add("FLOW LOWER FACE ", {0.5, 0.5, 0.25, 0.5, 0, 0.75, 0, 0, 0, 0, 0, 0});
    }
    return records;
}

// The example's budget file as the model's budget writers write it (compact records).
std::string written_example_budget_file(const std::filesystem::path& path) {
    {
        gw::testing::GridBudgetFile cbc(path.string(), gw::BudgetReals::Single, 3, 2, 2);
        for (const ExampleRecord& record : example_records())
            cbc.compact(record.ts, record.sp, record.text, record.values);
        cbc.close();
    }
    return read_file(path);
}

// A little-endian reader of the kept bytes, apart from the program's budget reader.
struct Bytes {
    const std::string& bytes;
    std::size_t at = 0;
    bool has(std::size_t n) const { return bytes.size() - at >= n; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 3; i >= 0; --i) w = (w << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += 4;
        return w;
    }
    std::int32_t integer() { return static_cast<std::int32_t>(word()); }
    float real() { return std::bit_cast<float>(word()); }
    std::string text() {
        at += 16;
        return bytes.substr(at - 16, 16);
    }
};

// A compact record of type 1 in single precision: the header (step, period, text, columns,
// rows, minus the layers), the type and three times, then a real for each cell.
TEST(BudobsExample, TheKeptBudgetFileHoldsTheStatedRecords) {
    const std::string kept = read_file(KEPT);
    Bytes file{kept};
    for (const ExampleRecord& record : example_records()) {
        SCOPED_TRACE(record.text + " of step " + std::to_string(record.ts) + ", period " +
                     std::to_string(record.sp));
        ASSERT_TRUE(file.has(52 + 4 * record.values.size())) << "the file ends at byte " << file.at;
        EXPECT_EQ(file.integer(), record.ts);
        EXPECT_EQ(file.integer(), record.sp);
        EXPECT_EQ(file.text(), record.text);
        EXPECT_EQ(file.integer(), 3);  // columns
        EXPECT_EQ(file.integer(), 2);  // rows
        EXPECT_EQ(file.integer(), -2); // layers, negative: a compact record
        EXPECT_EQ(file.integer(), 1);  // type: a value for each cell
        for (int t = 0; t < 3; ++t) EXPECT_EQ(file.real(), 1.0f); // step, period and total time
        for (std::size_t cell = 0; cell < record.values.size(); ++cell)
            EXPECT_EQ(file.real(), static_cast<float>(record.values[cell])) << "cell " << cell + 1;
    }
    EXPECT_EQ(file.at, kept.size()) << "bytes after the last record";
}

TEST(BudobsExample, TheBudgetWritersWriteTheKeptFile) {
    gw::testing::TempDir dir;
    const std::string bytes = written_example_budget_file(dir / "QT.cbc");
    const char* write = std::getenv("BUDOBS_WRITE_EXAMPLE");
    if (write != nullptr && std::string(write) == "1") gw::testing::write_file(KEPT, bytes);
    const std::string kept = read_file(KEPT);
    const auto differ = std::mismatch(kept.begin(), kept.end(), bytes.begin(), bytes.end());
    EXPECT_TRUE(kept == bytes) << "examples/QT.cbc (" << kept.size() << " bytes) and the writers' "
                               << bytes.size() << " bytes differ from byte "
                               << differ.first - kept.begin();
}

} // namespace
