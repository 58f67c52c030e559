// The budget-file layer of budobs on a generated budget file of 1.14 GB (500 x 400 cells in 8
// layers, 28 saved time steps of eleven records each, compact single-precision records as the
// model writes them: storage, constant heads, the three faces, three lists, head-dependent
// boundaries, recharge of layer 1 and evapotranspiration with layer indicators): reading every
// record and summing it into the zone tables, with one thread and with every processor the
// benchmark may run on, on two zone layouts (blocks of 50 x 50 cells numbered in each layer, so
// that every lower face lies between two zones, or spanning the layers), timed beside
// `cat FILE > /dev/null` of the same file in the same run (warm cache), with the ratio of the
// two and the process's peak memory.
//
// The file is kept under /tmp (BUDOBS_BENCH_FILE names another place) and made again only when
// its size is not the expected one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "budobs/zone_flows.hpp"
#include "flowinput/budget_file_writer.hpp"
#include "formats/budget_file.hpp"
#include "system/platform.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw;

constexpr int NCOL = 500;
constexpr int NROW = 400;
constexpr int NLAY = 8;
constexpr int STEPS = 28;
constexpr int BLOCK = 50; // zones of 50 x 50 cells: 10 x 8 a layer
constexpr std::size_t CELLS = std::size_t{NCOL} * NROW * NLAY;
constexpr std::size_t LAYER_CELLS = std::size_t{NCOL} * NROW;
constexpr std::size_t WELL_COUNT = 2000;
constexpr int LAYER_ZONES = (NCOL / BLOCK) * (NROW / BLOCK);

std::string bench_file() {
    const char* name = std::getenv("BUDOBS_BENCH_FILE");
    return name != nullptr && *name != '\0' ? name : "/tmp/budobs_budget_bench.cbc";
}

// The two zone layouts: blocks with their own numbers in each layer (640 zones, every lower
// face lies between two zones), or blocks that span the layers (80 zones, the lower faces lie
// inside them).
enum class Zones { Layered, Spanning };

int zone_count(Zones layout) {
    return layout == Zones::Layered ? NLAY * LAYER_ZONES : LAYER_ZONES;
}

std::vector<std::int32_t> zone_array(Zones layout) {
    std::vector<std::int32_t> zones(CELLS);
    for (int k = 0; k < NLAY; ++k)
        for (int i = 0; i < NROW; ++i)
            for (int j = 0; j < NCOL; ++j)
                zones[(std::size_t{static_cast<std::size_t>(k)} * NROW + i) * NCOL + j] =
                    (layout == Zones::Layered ? k * LAYER_ZONES : 0) +
                    (i / BLOCK) * (NCOL / BLOCK) + j / BLOCK + 1;
    return zones;
}

// A value between -1 and 1 that looks random, the same on every machine.
double noise(std::size_t cell, int step) {
    std::uint64_t x = (static_cast<std::uint64_t>(cell) << 8) ^ static_cast<std::uint64_t>(step);
    x *= 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return static_cast<double>(x >> 11) / static_cast<double>(std::uint64_t{1} << 52) - 1.0;
}

void generate(const std::string& path) {
    BudgetFileWriter out(path, BudgetReals::Single);
    std::vector<double> values(CELLS);
    std::vector<double> ch(CELLS, 0.0);
    for (int i = 0; i < NROW; ++i) ch[static_cast<std::size_t>(i) * NCOL] = 1.0; // column 1
    std::vector<std::int32_t> layer_of(LAYER_CELLS);
    for (std::size_t c = 0; c < LAYER_CELLS; ++c)
        layer_of[c] = static_cast<std::int32_t>(c % 3 + 1);
    std::vector<BudgetListValue> wells(WELL_COUNT);
    for (int step = 1; step <= STEPS; ++step) {
        const BudgetTimes times{1.0, static_cast<double>(step), static_cast<double>(step)};
        // A smooth field with noise on it: the flows change sign here and there, as between
        // the divides of a model.
        const auto fill = [&](double scale) {
            for (std::size_t c = 0; c < CELLS; ++c)
                values[c] = scale * (std::sin(0.0007 * static_cast<double>(c) + step) +
                                     0.6 * noise(c, step));
        };
        fill(0.5);
        UBDSV1(out.files, out.channel, step, 1, "STORAGE", values, NCOL, NROW, NLAY, times);
        UBDSV1(out.files, out.channel, step, 1, "CONSTANT HEAD", ch, NCOL, NROW, NLAY, times);
        const char* faces[] = {"FLOW RIGHT FACE ", "FLOW FRONT FACE ", "FLOW LOWER FACE "};
        for (const char* face : faces) {
            fill(3.0);
            UBDSV1(out.files, out.channel, step, 1, face, values, NCOL, NROW, NLAY, times);
        }
        const char* lists[] = {"WELLS", "DRAINS", "RIVER LEAKAGE"};
        for (const char* list : lists) {
            for (std::size_t w = 0; w < WELL_COUNT; ++w)
                wells[w] = {static_cast<std::int32_t>((w * 797 + 13) % CELLS + 1),
                            -10.0 - static_cast<double>(w % 7)};
            UBDSV2(out.files, out.channel, step, 1, list, NCOL, NROW, NLAY, times, wells);
        }
        fill(0.2);
        UBDSV1(out.files, out.channel, step, 1, "HEAD DEP BOUNDS", values, NCOL, NROW, NLAY, times);
        fill(0.01);
        UBDSV3(out.files, out.channel, step, 1, "RECHARGE", values, {}, 1, NCOL, NROW, NLAY, times);
        fill(-0.002);
        UBDSV3(out.files, out.channel, step, 1, "ET", std::span(values).first(LAYER_CELLS),
               layer_of, 2, NCOL, NROW, NLAY, times);
    }
    out.close();
}

std::uintmax_t expected_size() {
    const std::uintmax_t compact = 36 + 16;
    const std::uintmax_t arrays =
        6 * (compact + 4 * CELLS) + (compact + 4 * LAYER_CELLS) + (compact + 8 * LAYER_CELLS);
    const std::uintmax_t lists = 3 * (compact + 4 + 8 * WELL_COUNT);
    return STEPS * (arrays + lists);
}

const std::string& prepared_file() {
    static const std::string path = [] {
        const std::string name = bench_file();
        std::error_code ec;
        if (fs::file_size(name, ec) != expected_size()) generate(name);
        return name;
    }();
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double time_cat(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "cat '" + path + "' > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    return seconds_since(start);
}

// The extraction's record loop without the observations.
double read_and_sum(const std::string& path, ZoneFlowState& flows, Zones layout,
                    const std::vector<std::int32_t>& zones, unsigned threads) {
    BudgetReader reader;
    if (!open_budget_file(reader, path, 50)) std::abort();
    if (detect_budget_precision(reader) != BudgetPrecision::Single) std::abort();
    read_budget_dimensions(reader);
    const int z = zone_count(layout);
    start_zone_flows(flows, NCOL, NROW, NLAY, zones, z, threads);
    ZoneFlowWorkers workers;
    start_workers(workers, flows, reader, threads);
    BudgetRecord record;
    std::int32_t ts = 0;
    double sum = 0.0;
    for (;;) {
        const bool more = read_budget_header(reader, record);
        if (record.TS != ts) {
            finish_records(workers);
            close_time_step(flows);
            sum += term_flow(flows.current, 3, 4, 3, {}) +
                   term_flow(flows.current, z + 1, 5, 3, "           WELLS");
            start_time_step(flows);
            ts = record.TS;
        }
        if (!more) break;
        accumulate_record(flows, reader, record, workers);
    }
    return sum;
}

void BM_BudgetReadAndZoneSums(benchmark::State& state) {
    const std::string& path = prepared_file();
    const Zones layout = state.range(0) == 0 ? Zones::Layered : Zones::Spanning;
    const unsigned threads = static_cast<unsigned>(state.range(1));
    const std::vector<std::int32_t> zones = zone_array(layout);
    ZoneFlowState flows;
    time_cat(path); // warms the cache
    double cat_total = 0.0;
    double engine_total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        cat_total += time_cat(path);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read_and_sum(path, flows, layout, zones, threads));
        engine_total += seconds_since(start);
    }
    const double n = static_cast<double>(state.iterations());
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.SetLabel(layout == Zones::Layered ? "zones in each layer" : "zones spanning layers");
    state.counters["cat_s"] = cat_total / n;
    state.counters["engine_s"] = engine_total / n;
    state.counters["ratio"] = engine_total / cat_total;
    state.counters["GB"] = static_cast<double>(fs::file_size(path)) / 1e9;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(path)) *
                            static_cast<std::int64_t>(state.iterations()));
}
// Makes the budget file when it is missing (bench/budobs_vs_cat.sh runs only this one).
void BM_PrepareBudgetFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(prepared_file().size());
}
BENCHMARK(BM_PrepareBudgetFile)->Iterations(1);

// Both layouts, with one thread and with every processor the benchmark may run on.
BENCHMARK(BM_BudgetReadAndZoneSums)
    ->ArgNames({"spanning", "threads"})
    ->ArgsProduct({{0, 1}, {1, static_cast<long>(gw::usable_processors())}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
