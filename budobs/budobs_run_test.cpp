// The whole run on a model whose records take several chunks of blocks, read and summed with
// one thread and with several: the output file, the listing file and the console are the same
// byte for byte.
#include "budobs/budobs_run.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/budobs_run_fixture.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::ba6_text;
using testing::dis_text;
using testing::GridBudgetFile;
using testing::name_file_text;

constexpr int C = 90, R = 70, L = 6; // 37,800 cells: two chunks a record

// What one run leaves behind, kept as text so that runs can be compared byte for byte.
struct Outcome {
    std::string console;
    std::string output;
    std::string listing;
};

// The answers are fed in the order in which the run asks: name file, reference time, zones,
// definitions, series, output file. The result files are read back at once because the next run
// writes to the same names.
Outcome run_with(unsigned threads) {
    std::istringstream in(
        "run.nam\n01/01/2000 00:00:00\nzones.txt\ndefs.txt\nseries.txt\nout.txt\n");
    std::ostringstream out;
    std::ostringstream notes;
    Console console{in, out};
    console.notes = &notes;
    run_budobs(console, std::nullopt, threads);
    return {out.str() + notes.str(), gw::testing::read_file("out.txt"),
            gw::testing::read_file("ZZZ_run.lst")};
}

TEST(BudobsRun, TheOutputIsTheSameForAnyNumberOfThreads) {
    const testing::WorkFolder folder;
    std::uint32_t seed = 2024;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same input on every
    // execution. The result lies in 0 to 65535, so a remainder by the 37,800 cells can reach each
    // of them.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
    // Zones 1 to 9 in irregular patches, their numbers on from layer to layer, and a few
    // constant heads.
    std::vector<std::vector<std::string>> ibound(L);
    // Declared outside the loops, so a patch runs on across the ends of rows and layers until a
    // new number is drawn.
    int zone = 1;
    for (int k = 0; k < L; ++k) {
        for (int i = 0; i < R; ++i) {
            std::string row;
            for (int j = 0; j < C; ++j) {
                if (next() % 100 < 8) zone = static_cast<int>(next() % 9) + 1;
                const int z = next() % 40 == 0 ? -zone : zone;
                // Layers with odd k are shifted by 9: zone 4 is written as 13 there, which makes
                // 18 the highest zone number of the grid.
                row += std::to_string(z + 9 * (k % 2)) + " ";
            }
            ibound[static_cast<std::size_t>(k)].push_back(row);
        }
    }
    folder.write("run.nam", name_file_text("run.cbc", "WEL 12 run.wel\nRCH 13 run.rch\n"
                                                      "EVT 14 run.evt\nCHD 15 run.chd\n"));
    for (const char* f : {"run.wel", "run.rch", "run.evt", "run.chd", "zones.txt"})
        folder.write(f, "");
    folder.write("run.dis", dis_text(L, R, C, {{"3.", 3, "1.0", false}}));
    folder.write("run.ba6", ba6_text(ibound));
    // Values over many magnitudes, so that the order of their sums shows in the last digits.
    const std::size_t n = static_cast<std::size_t>(C) * R * L, n2 = static_cast<std::size_t>(C) * R;
    // Each value is a fraction between -1 and 1 times a power of two from -10 to 19, rounded to
    // float because the budget file is written in single precision.
    const auto field = [&](std::size_t size) {
        std::vector<double> v(size);
        for (double& x : v)
            x = static_cast<float>(std::ldexp((static_cast<int>(next() % 20001) - 10000) * 1e-4,
                                              static_cast<int>(next() % 30) - 10));
        return v;
    };
    GridBudgetFile cbc("run.cbc", BudgetReals::Single, C, R, L);
    for (int s = 1; s <= 3; ++s) {
        cbc.compact(s, 1, "STORAGE", field(n));
        std::vector<double> ch(n, 0.0);
        // About one cell in 40 has a flow in this term, the others hold zero.
        for (std::size_t c = 0; c < n; ++c) ch[c] = next() % 40 == 0 ? 1.0 : 0.0;
        cbc.compact(s, 1, "CONSTANT HEAD", ch);
        cbc.compact(s, 1, "FLOW RIGHT FACE ", field(n));
        cbc.compact(s, 1, "FLOW FRONT FACE ", field(n));
        cbc.compact(s, 1, "FLOW LOWER FACE ", field(n));
        std::vector<BudgetListValue> wells;
        // Fifty wells with rates from -3 to -52 at cell numbers counted from 1; a cell may be
        // drawn more than once.
        for (int w = 0; w < 50; ++w)
            wells.push_back({static_cast<std::int32_t>(next() % n + 1), -3.0 - w});
        cbc.list(s, 1, "WELLS", wells);
        cbc.layer_values(s, 1, "RECHARGE", field(n2), {});
        // Each column gets its own layer from 1 to 6, whereas the recharge above passes an empty
        // layer list.
        std::vector<std::int32_t> layer(n2);
        for (std::int32_t& l : layer) l = static_cast<std::int32_t>(next() % L + 1);
        cbc.layer_values(s, 1, "ET", field(n2), layer);
    }
    // Closed before the first run, which reads the file back.
    cbc.close();
    std::string defs, series;
    for (int d = 1; d <= 40; ++d) {
        // z runs from 1 to 17. From z = 10 on, z + 9 is 19 or more, a zone that no cell has, so
        // the warnings about unknown zones are compared as well.
        const int z = d % 17 + 1;
        defs += "NAME: OBS" + std::to_string(d) + "\n" + std::to_string(z) + " " +
                std::to_string(z + 1) + " IN\n" + std::to_string(z + 9) + " " + std::to_string(z) +
                "\nWEL " + std::to_string(z) + "\nRCH " + std::to_string(z) + " IN\nEVT " +
                std::to_string(z) + " OUT\nCHD " + std::to_string(z) + "\n";
        // The dates cycle through three days and twelve hours, so the series is not in time order
        // and the run has to sort it and put it back.
        series += "OBS" + std::to_string(d) + " 01/0" + std::to_string(1 + d % 3) + "/2000 " +
                  std::to_string(10 + d % 12) + ":00:00\n";
    }
    folder.write("defs.txt", defs);
    folder.write("series.txt", series);
    const Outcome one = run_with(1);
    // Guards the comparisons below: two empty outputs would also be equal.
    ASSERT_EQ(std::count(one.output.begin(), one.output.end(), '\n'), 40);
    // One thread is the reference; the larger counts include more threads than the two chunks of a
    // record.
    for (const unsigned threads : {2u, 3u, 8u}) {
        const Outcome many = run_with(threads);
        EXPECT_EQ(many.output, one.output) << threads << " threads";
        EXPECT_EQ(many.listing, one.listing) << threads << " threads";
        EXPECT_EQ(many.console, one.console) << threads << " threads";
    }
}

} // namespace
} // namespace gw
