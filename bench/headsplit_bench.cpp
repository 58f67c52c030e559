// headsplit's whole work (read a head file, write the per-layer text arrays) on a generated
// head file of about 100 MB, with 1, 2 and 8 threads and with every processor the process may
// run on (argument 0): values per second, and the process's peak memory, which stays at a few
// megabytes whatever the size of the file.
//
//   headsplit_bench [benchmark options]
//   headsplit_bench --make-heads FOLDER LAYERS STEPS
//       writes FOLDER/heads.hds (LAYERS records of 345 x 500 values for each of STEPS time
//       steps, all layers of a step before the next) and FOLDER/answers, the three answers
//       that split it into FOLDER/H01.dat ... (for bench/headsplit_threads.sh)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "arraytools/headsplit.hpp"
#include "formats/layer_array.hpp"
#include "system/platform.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t NCOL = 345;
constexpr std::int32_t NROW = 500; // 172,500 values, the largest record headsplit takes
constexpr std::int32_t LAYERS = 10;
constexpr std::int32_t STEPS = 15; // 150 records, 103.5 MB

std::uintmax_t head_file_size(std::int32_t layers, std::int32_t steps) {
    return std::uintmax_t(layers) * std::uintmax_t(steps) * (44 + 4 * std::uintmax_t{NCOL} * NROW);
}

// Heads of a smooth surface with small steps between cells, lower in each layer below; the
// values take seven significant digits and vary from step to step.
void write_heads(const fs::path& path, std::int32_t layers, std::int32_t steps) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot create " + path.string());
    std::vector<float> surface(static_cast<std::size_t>(NCOL) * NROW);
    for (std::size_t i = 0; i < surface.size(); ++i)
        surface[i] = 300.0f + 40.0f * std::sin(0.001f * static_cast<float>(i));
    std::vector<float> values(surface.size());
    for (std::int32_t step = 1; step <= steps; ++step) {
        for (std::int32_t layer = 1; layer <= layers; ++layer) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                values[i] = surface[i] - 12.5f * static_cast<float>(layer) +
                            0.0137f * static_cast<float>((i * 7 + std::size_t(step) * 13) % 1000);
            }
            const float time = static_cast<float>(step);
            const gw::LayerArrayRecord record =
                gw::testing::head_header({NCOL, NROW, layer, {}, 1, step, time, time});
            gw::write_layer_array(out, record, values, gw::IoPlace{30, path.native()});
        }
    }
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path.string());
}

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
        if (fs::file_size(heads, ec) != head_file_size(LAYERS, STEPS))
            write_heads(heads, LAYERS, STEPS);
        bytes = fs::file_size(heads);
    }
    ~Fixture() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The argument is the number of threads; 0 takes every processor the process may run on.
void BM_HeadsplitFile(benchmark::State& state) {
    static Fixture fixture;
    const auto threads =
        state.range(0) == 0 ? gw::usable_processors() : static_cast<unsigned>(state.range(0));
    const double values_per_run = double{LAYERS} * STEPS * NCOL * NROW;
    for (auto _ : state) {
        gw::HeadsplitState split;
        split.threads = threads;
        split.prefix = (fixture.folder / "H").string();
        split.suffix = ".dat";
        if (!gw::open_layer_array(split.heads, fixture.heads.native(), gw::HEADSPLIT_HEAD_UNIT,
                                  gw::HEADSPLIT_CAPACITY)) {
            state.SkipWithError("the head file does not open");
            return;
        }
        gw::split_head_file(split);
    }
    state.counters["threads"] = threads;
    state.counters["values"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * values_per_run, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(fixture.bytes) / 1.0e6;
    state.counters["peak_RSS_MB"] = peak_memory_mb();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fixture.bytes));
}

BENCHMARK(BM_HeadsplitFile)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

int make_heads(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: headsplit_bench --make-heads FOLDER LAYERS STEPS\n");
        return 1;
    }
    const fs::path folder = argv[2];
    const int layers = std::atoi(argv[3]);
    const int steps = std::atoi(argv[4]);
    if (layers < 1 || layers > 99 || steps < 1) {
        std::fprintf(stderr, "headsplit_bench: LAYERS must be 1 to 99 and STEPS at least 1\n");
        return 1;
    }
    try {
        fs::create_directories(folder);
        write_heads(folder / "heads.hds", layers, steps);
        std::FILE* answers = std::fopen((folder / "answers").c_str(), "w");
        if (answers == nullptr || std::fputs("H\n.dat\nheads.hds\n", answers) < 0 ||
            std::fclose(answers) != 0)
            throw std::runtime_error("cannot write " + (folder / "answers").string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "headsplit_bench: %s\n", error.what());
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--make-heads") == 0) return make_heads(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
