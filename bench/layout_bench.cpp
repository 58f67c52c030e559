// Speed of the (300G15.7) row writer on rows of head values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "textio/layout.hpp"

namespace {

// Heads between about 50 and 450 with seven significant digits, as a model writes them.
std::vector<float> head_values(std::size_t n, bool with_special) {
    // The fixed seed gives the same values in every run, so that timings can be compared.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = 123.4567f + 80.0f * std::sin(0.01f * static_cast<float>(i)) +
                    40.0f * static_cast<float>(i % 7) + jitter(random);
        // Four of every 50 values are replaced, so a row of 300 holds 24 special values among 276
        // ordinary ones.
        if (with_special) {
            // Dry cells, inactive cells, zero and small values: the exponent form and zero.
            switch (i % 50) {
            case 0:
                values[i] = 1.0e30f;
                break;
            case 1:
                values[i] = -999.99f;
                break;
            case 2:
                values[i] = 0.0f;
                break;
            case 3:
                values[i] = 3.2e-4f;
                break;
            default:
                break;
            }
        }
    }
    return values;
}

// The benchmark argument is the number of values in a row. Values, layout and buffer are prepared
// ahead of the timed loop, which formats 100 rows an iteration.
void format_rows(benchmark::State& state, bool with_special) {
    const std::size_t ncol = static_cast<std::size_t>(state.range(0));
    const std::size_t nrow = 100;
    const std::vector<float> values = head_values(ncol * nrow, with_special);
    const gw::Layout layout = gw::compile_layout("(300G15.7)");
    std::string text;
    // A field takes 15 characters; 16 a value and 64 more leave room for line ends, so that growth
    // of the string does not enter the time.
    text.reserve(ncol * 16 + 64);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::size_t row = 0; row < nrow; ++row) {
            // Clearing keeps the capacity, so the same memory serves all rows.
            text.clear();
            gw::format_singles(layout, std::span<const float>(values.data() + row * ncol, ncol),
                               text);
            bytes += text.size();
            benchmark::DoNotOptimize(text.data());
        }
    }
    // The total over all iterations is divided by the elapsed time, which makes this counter
    // values per second. The byte count below is already a total, as it grows through the whole
    // loop.
    state.counters["values"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                      static_cast<double>(ncol * nrow),
                                                  benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_G15_7_Heads(benchmark::State& state) {
    format_rows(state, false);
}
void BM_G15_7_HeadsWithDryCells(benchmark::State& state) {
    format_rows(state, true);
}

// The widths are a part of the layout's 300 fields, exactly all of them, and more than one pass of
// them.
BENCHMARK(BM_G15_7_Heads)->Arg(50)->Arg(300)->Arg(650);
BENCHMARK(BM_G15_7_HeadsWithDryCells)->Arg(300);

} // namespace

BENCHMARK_MAIN();
