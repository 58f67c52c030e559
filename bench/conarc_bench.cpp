// conarc on a grid at its full capacity (419 x 411 cells) with a few hundred levels: the whole
// run, from the grid file and a binary head file to the Arc and label files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/program_stop.hpp"
#include "contour/contour_driver.hpp"
#include "contour/matrix_source.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int NCOL = 419;
constexpr int NROW = 411;

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A smooth surface of hills and hollows between about 0 and 300.
std::string head_file() {
    std::vector<float> values(static_cast<std::size_t>(NCOL) * NROW);
    for (int r = 0; r < NROW; ++r) {
        for (int c = 0; c < NCOL; ++c) {
            const double x = c * 0.05;
            const double y = r * 0.04;
            values[static_cast<std::size_t>(r) * NCOL + c] =
                static_cast<float>(150.0 + 100.0 * std::sin(x) * std::cos(y) + 0.1 * (c + r));
        }
    }
    return gw::testing::head_file_bytes({{NCOL, NROW, 1, std::move(values), 1, 1, 0.0f, 0.0f}});
}

void BM_ConarcFullGrid(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "conarc_bench_files";
    fs::create_directories(folder);
    write(folder / "INPUT_HSKT.gr2.txt", "NCOL= " + std::to_string(NCOL) + "\nDX= 100.0\nNROW= " +
                                             std::to_string(NROW) + "\nDY= 100.0\n");
    write(folder / "HSKT.hds", head_file());
    // Levels every 0.75 from the rounded lower bound: a few hundred levels.
    write(folder / "contour.def", "[]\nCO = 0.75 R\n");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    long lines = 0;
    for (auto _ : state) {
        std::istringstream in("\nBINARY\nhds\n\n");
        std::ostringstream out;
        gw::Console console{in, out};
        // Every record of the file is processed: the run ends at the end of the file.
        const gw::ClosingMessage end = gw::run_conarc(console);
        if (end.console_text != " " + std::string(gw::END_OF_BINARY_MESSAGE) + "\n")
            state.SkipWithError("conarc did not end at the end of its file");
        const std::string text = out.str();
        lines = 0;
        for (std::size_t p = text.find(" label = "); p != std::string::npos;
             p = text.find(" label = ", p + 1)) {
            ++lines;
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
    fs::current_path(previous);
    if (std::getenv("KEEP") == nullptr) fs::remove_all(folder);
}
BENCHMARK(BM_ConarcFullGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
