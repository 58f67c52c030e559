// plotview's work on a large Polygon file: reading it, and drawing the picture, for a map of
// 500 x 500 cells each outlined on its own (250,000 polygons, 1.25 million vertices, about
// 40 MB of text): vertices per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/plot_attributes.hpp"
#include "plotview/picture_output.hpp"
#include "plotview/plotview.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int CELLS = 500;

// Holds the map file for as long as the process runs. The whole text is built in memory and
// written in one go, and the process number in the folder name keeps simultaneous runs apart.
struct Fixture {
    fs::path folder;
    fs::path file;
    Fixture() {
        folder = fs::temp_directory_path() / ("plotview_bench_" + std::to_string(getpid()));
        fs::create_directories(folder);
        file = folder / "map.ci";
        std::string text;
        gw::append_polygon_header(text, {"SOLID", 0.05});
        for (int row = 0; row < CELLS; ++row) {
            // Fill and line colour change once a row, in 500 steps of the third component from 0
            // to 0.998; row 250 gets 0.5. The polygons of a row share them.
            gw::append_fill_colour(text, gw::colour_from_components(0.0, 0.0, row / double(CELLS)));
            gw::append_line_colour(text, gw::colour_from_components(0.0, 0.0, row / double(CELLS)));
            for (int col = 0; col < CELLS; ++col) {
                const double x = col * 10.0;
                const double y = row * 10.0;
                // Each cell gets its own caption before its vertices, so neighbours in a row stay
                // separate polygons although their ranges are equal.
                gw::append_range_caption(text, row, row + 1);
                // Five vertices a cell, because the ring is closed by repeating its first corner.
                // The cell at row 0, column 0 runs (10,10), (10,0), (0,0), (0,10), (10,10).
                for (const auto& [dx, dy] : {std::pair{10, 10}, {10, 0}, {0, 0}, {0, 10}, {10, 10}})
                    gw::append_polygon_vertex(text, x + dx, y + dy);
            }
        }
        gw::append_plot_end(text);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        // The result of closing counts too, since buffered bytes may not reach the disk until
        // then. Without this test a full disk could leave a shortened map to be measured.
        if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
            std::fclose(out) != 0)
            throw std::runtime_error("cannot write " + file.string());
    }
    ~Fixture() {
        // The overload with an error code does not throw for a failed removal, which matters
        // inside a destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// A local static: the first caller builds the file, and the folder is removed when the process
// ends normally.
const Fixture& fixture() {
    static const Fixture instance;
    return instance;
}

// Each call uses a new unit table and an empty layer list, so it reads the file from its start and
// returns just that one map.
std::vector<gw::PlotLayer> read_map() {
    gw::UnitTable units;
    std::vector<gw::PlotLayer> layers;
    if (!gw::read_plot_layer(units, fixture().file.string(), layers))
        throw std::runtime_error("cannot open the map");
    return layers;
}

void BM_ReadPolygonFile(benchmark::State& state) {
    std::size_t vertices = 0;
    for (auto _ : state) {
        const auto layers = read_map();
        // The count grows over the iterations, and the rate counter divides the sum by the elapsed
        // time.
        vertices += layers[0].vertices.size();
        benchmark::DoNotOptimize(layers.data());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(vertices), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadPolygonFile)->Unit(benchmark::kMillisecond);

void BM_DrawPicture(benchmark::State& state) {
    // The map is read once before the loop, so the time covers the drawing alone.
    const auto layers = read_map();
    std::size_t vertices = 0;
    for (auto _ : state) {
        const std::string svg = gw::svg_map(layers);
        vertices += layers[0].vertices.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(vertices), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawPicture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
