// headsplit's whole work (read a head file, write the per-layer text arrays) on a generated
// head file of about 100 MB: values per second, and the process's peak memory, which stays
// at a few megabytes whatever the size of the file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "arraytools/headsplit.hpp"
#include "common/layer_array.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t NCOL = 345;
constexpr std::int32_t NROW = 500; // 172,500 values, the largest record headsplit takes
constexpr std::int32_t LAYERS = 10;
constexpr std::int32_t STEPS = 15; // 150 records, 103.5 MB

struct Fixture {
    fs::path folder;
    fs::path heads;
    std::uintmax_t bytes = 0;

    Fixture() {
        // A folder in memory where there is one, so that the disk does not enter the figure.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        folder = base / ("headsplit_bench_" + std::to_string(getpid()));
        fs::create_directories(folder);
        heads = folder / "heads.bin";
        const std::uintmax_t expected =
            std::uintmax_t{LAYERS} * STEPS * (44 + 4 * std::uintmax_t{NCOL} * NROW);
        if (fs::file_size(heads, ec) != expected) generate();
        bytes = fs::file_size(heads);
    }
    ~Fixture() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void generate() const {
        std::FILE* out = std::fopen(heads.c_str(), "wb");
        if (out == nullptr) throw std::runtime_error("cannot create " + heads.string());
        std::vector<float> values(static_cast<std::size_t>(NCOL) * NROW);
        for (std::int32_t step = 1; step <= STEPS; ++step) {
            for (std::int32_t layer = 1; layer <= LAYERS; ++layer) {
                for (std::size_t i = 0; i < values.size(); ++i) {
                    values[i] = 300.0f - 12.5f * static_cast<float>(layer) +
                                40.0f * std::sin(0.001f * static_cast<float>(i)) +
                                0.0137f * static_cast<float>((i * 7 + step * 13) % 1000);
                }
                const float time = static_cast<float>(step);
                const gw::LayerArrayRecord record =
                    gw::testing::head_header({NCOL, NROW, layer, {}, 1, step, time, time});
                gw::write_layer_array(out, record, values, gw::IoPlace{30, heads.native()});
            }
        }
        if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + heads.string());
    }
};

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_HeadsplitFile(benchmark::State& state) {
    static Fixture fixture;
    const double values_per_run = double{LAYERS} * STEPS * NCOL * NROW;
    for (auto _ : state) {
        gw::HeadsplitState split;
        split.prefix = (fixture.folder / "H").string();
        split.suffix = ".dat";
        if (!gw::open_layer_array(split.heads, fixture.heads.native(), gw::HEADSPLIT_HEAD_UNIT,
                                  gw::HEADSPLIT_CAPACITY)) {
            state.SkipWithError("the head file does not open");
            return;
        }
        gw::split_head_file(split);
    }
    state.counters["values"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * values_per_run, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(fixture.bytes) / 1.0e6;
    state.counters["peak_RSS_MB"] = peak_memory_mb();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fixture.bytes));
}

BENCHMARK(BM_HeadsplitFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
