// confill's zone contouring on a grid at its full capacity (550 x 550) with 25 levels.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/console.hpp"
#include "contour/colour_table.hpp"
#include "contour/zone_polygons.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace {

constexpr int SIZE = 550;

struct Field {
    std::vector<float> xedge;
    std::vector<float> yedge;
    std::vector<float> values;
    std::vector<float> levels;
};

// A head surface with a mound, a pit and a regional slope: closed and open zones, holes and
// islands, as a real head matrix gives them.
Field make_field() {
    Field f;
    for (int i = 0; i <= SIZE; ++i) f.xedge.push_back(100.0f * static_cast<float>(i));
    for (int r = 0; r <= SIZE; ++r) f.yedge.push_back(100.0f * static_cast<float>(SIZE - r));
    f.values.resize(static_cast<std::size_t>(SIZE) * SIZE);
    float lo = 1.0e30f, hi = -1.0e30f;
    for (int r = 0; r < SIZE; ++r) {
        for (int c = 0; c < SIZE; ++c) {
            const double x = c / static_cast<double>(SIZE);
            const double y = r / static_cast<double>(SIZE);
            const double mound =
                40.0 * std::exp(-((x - 0.3) * (x - 0.3) + (y - 0.4) * (y - 0.4)) / 0.02);
            const double pit =
                -25.0 * std::exp(-((x - 0.7) * (x - 0.7) + (y - 0.6) * (y - 0.6)) / 0.01);
            const double waves = 3.0 * std::sin(17.0 * x) * std::cos(13.0 * y);
            const float z = static_cast<float>(100.0 + 30.0 * x + mound + pit + waves);
            f.values[static_cast<std::size_t>(r) * SIZE + c] = z;
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    }
    for (int k = 0; k < 25; ++k) f.levels.push_back(lo + (hi - lo) * static_cast<float>(k) / 24.0f);
    return f;
}

// Contours the zones of the whole of `field` once per iteration, counting the polygon bytes.
void contour_whole_field(benchmark::State& state, const Field& field,
                         const gw::ZoneSettings& settings) {
    std::istringstream in;
    std::vector<float> matrix;
    std::size_t bytes = 0;
    for (auto _ : state) {
        matrix = field.values;
        std::ostringstream out;
        gw::Console console{in, out};
        bytes = 0;
        gw::contour_zones(gw::shown_on(console), matrix, field.xedge, field.yedge,
                          gw::ZoneWindow{1, SIZE, 1, SIZE}, settings,
                          [&](std::string_view text) { bytes += text.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["polygon_bytes"] = static_cast<double>(bytes);
}

void BM_ContourZonesFullGrid(benchmark::State& state) {
    const Field field = make_field();
    const gw::ColorTable colors = gw::built_in_color_table();
    gw::ZoneSettings settings;
    settings.levels = field.levels;
    settings.nlevs = static_cast<int>(field.levels.size());
    settings.zone_mode = 1;
    settings.colors = &colors;
    contour_whole_field(state, field, settings);
}
BENCHMARK(BM_ContourZonesFullGrid)->Unit(benchmark::kMillisecond);

// One zone holding tens of thousands of holes: a 550 x 550 matrix in one range with every
// third cell of every third row in another, so that each of those cells is a hole to join.
void BM_ContourZonesManyHoles(benchmark::State& state) {
    Field field = make_field();
    for (int r = 0; r < SIZE; ++r) {
        for (int c = 0; c < SIZE; ++c) {
            field.values[static_cast<std::size_t>(r) * SIZE + c] =
                r % 3 == 1 && c % 3 == 1 ? 2.0f : 1.0f;
        }
    }
    const std::vector<float> levels{0.5f, 1.5f, 2.5f};
    gw::ZoneSettings settings;
    settings.levels = levels;
    settings.nlevs = 3;
    settings.zone_mode = 1;
    contour_whole_field(state, field, settings);
}
BENCHMARK(BM_ContourZonesManyHoles)->Unit(benchmark::kMillisecond);

// The whole program: a binary head file of one 550 x 550 record, a grid file and a contour.def
// listing 25 levels, run with the built-in colour table.
void BM_ConfillProgramFullGrid(benchmark::State& state) {
    const Field field = make_field();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "confill_bench_full_grid";
    std::filesystem::create_directories(dir);
    {
        std::ofstream grid(dir / "INPUT_WXLM.gr2.txt");
        grid << "NCOL= 550\nDX= 100.0\nNROW= 550\nDY= 100.0\n";
        std::ofstream def(dir / "contour.def");
        def << "[]\nCO =";
        for (float level : field.levels) def << ' ' << level;
        def << "\n";
        std::ofstream(dir / "WXLM.hds", std::ios::binary)
            << gw::testing::head_file_bytes({{SIZE, SIZE, 1, field.values, 1, 1, 0.0f, 0.0f}});
    }
    const std::string command = "cd '" + dir.string() + "' && printf '\\nb\\nhds\\n\\n\\n' | '" +
                                std::string(TOOLKIT_BIN_DIR) + "/confill' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("confill failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConfillProgramFullGrid)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
