// gridbuild's conversion of a head-array series into a binary head file, on 20 generated text
// files of 300 x 415 x 10 values (about 24.9 million values, 300 MB of free-form text): bytes
// of text per second, values per second, and the process's peak memory, a small multiple of
// one file's values (4.98 MB) whatever the length of the series.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "gridbuild/head_series.hpp"
#include "textio/unit_table.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int NCOL = 300;
constexpr int NROW = 415;
constexpr int NLAY = 10;
constexpr int FILES = 20;
constexpr std::size_t VALUES = std::size_t{NCOL} * NROW * NLAY;

struct Fixture {
    fs::path folder;
    std::string root;
    std::uintmax_t bytes = 0;

    Fixture() {
        folder = fs::temp_directory_path() / ("gridbuild_bench_" + std::to_string(getpid()));
        fs::create_directories(folder);
        root = (folder / "B").string();
        for (int k = 1; k <= FILES; ++k) generate(k);
        for (int k = 1; k <= FILES; ++k) bytes += fs::file_size(root + std::to_string(k));
    }
    ~Fixture() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Ten values a line, written with four decimals (about 12 bytes a value).
    void generate(int k) const {
        const std::string name = root + std::to_string(k);
        std::FILE* out = std::fopen(name.c_str(), "w");
        if (out == nullptr) throw std::runtime_error("cannot create " + name);
        std::fprintf(out, "%d %d %d  heads at time %d UPPER-LEFT\n", NCOL, NROW, NLAY, k);
        for (std::size_t i = 0; i < VALUES; ++i) {
            const double value = 300.0 - 0.5 * static_cast<double>(i / (NCOL * NROW)) +
                                 40.0 * std::sin(0.001 * static_cast<double>(i)) +
                                 0.0137 * static_cast<double>((i * 7 + k * 13) % 1000);
            std::fprintf(out, i % 10 == 9 ? "%10.4f\n" : "%10.4f  ", value);
        }
        std::fclose(out);
    }
};

long peak_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ConvertSeries(benchmark::State& state) {
    static const Fixture fixture;
    const std::string heads = (fixture.folder / "B.BINARY.heads").string();
    for (auto _ : state) {
        gw::UnitTable units;
        gw::HeadSeriesState series;
        const int converted = gw::convert_head_series(units, fixture.root, heads, series);
        if (converted != FILES) state.SkipWithError("not every file was converted");
        benchmark::DoNotOptimize(converted);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fixture.bytes) * state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(VALUES) * FILES * state.iterations());
    state.counters["text_MB"] = static_cast<double>(fixture.bytes) / 1.0e6;
    state.counters["peak_MB"] = static_cast<double>(peak_kilobytes()) / 1024.0;
}
BENCHMARK(BM_ConvertSeries)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
