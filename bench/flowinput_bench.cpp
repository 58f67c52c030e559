// Speed of the flow-model array readers on a model of 1000 x 1000 cells in 10 layers: the
// package file holds 10 layer arrays, free-form or in a fixed layout, or one binary file holds
// 10 layer-array records; the listing echo is off (print code -1) or on (print code 12,
// written to /dev/null). Reports the array bytes read per second and the peak memory.
// BM_BoundaryArray reads the boundary array of budobs' benchmark model (8 layers of 400 x 500
// zone numbers in blocks of 50 x 50, free-form) with its echo (print code 0, 19 MB of
// listing).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "flowinput/array_read.hpp"
#include "testsupport/program_runner.hpp"
#include "textio/layout.hpp"

namespace {

constexpr int COLS = 1000;
constexpr int ROWS = 1000;
constexpr int LAYERS = 10;

// A fixed formula, so a reader's result can be checked without a stored copy. The remainder keeps
// the values from 100.00 to about 599.99, which fit the nine characters of F9.2. Layer 0, row 12,
// column 345 gives 1256748 + 10695 = 1267443, remainder 17443, so 274.43. The largest sum, about
// 104.7 million, stays within an int.
float value_at(int layer, int row, int col) {
    return 100.0f + 0.01f * static_cast<float>((layer * 7919 + row * 104729 + col * 31) % 50000);
}

// The package files, written once for all benchmarks.
struct BenchFiles {
    gw::testing::TempDir dir;
    std::string free_form;
    std::string fixed;
    std::string binary;
    // The two text counts cover the rows of numbers without the control records; the binary count
    // includes the 44-byte headers.
    std::size_t free_bytes = 0;
    std::size_t fixed_bytes = 0;
    std::size_t binary_bytes = 0;

    // Writes the control record and then the rows of each layer, in the order in which the readers
    // ask for them. The returned count leaves out the control records.
    static std::size_t write(const std::filesystem::path& path, const std::string& control,
                             bool fixed_layout) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::size_t bytes = 0;
        const gw::Layout layout = gw::compile_layout("(1000F9.2)");
        std::vector<float> row(COLS);
        std::string text;
        for (int k = 0; k < LAYERS; ++k) {
            std::fputs(control.c_str(), f);
            for (int i = 0; i < ROWS; ++i) {
                for (int j = 0; j < COLS; ++j) row[static_cast<std::size_t>(j)] = value_at(k, i, j);
                text.clear();
                if (fixed_layout) {
                    gw::format_singles(layout, row, text);
                } else {
                    char number[32];
                    for (int j = 0; j < COLS; ++j) {
                        std::snprintf(number, sizeof number, "%.2f ",
                                      row[static_cast<std::size_t>(j)]);
                        text += number;
                    }
                    // Each number was written with a blank behind it. Turning the last blank into
                    // the line end closes the row without changing its length.
                    text.back() = '\n';
                }
                bytes += text.size();
                std::fwrite(text.data(), 1, text.size(), f);
            }
        }
        std::fclose(f);
        return bytes;
    }

    // The directory is declared before the paths and so exists when they are built from it here.
    // The control records hold the word PRINT, which with_print_code must replace before a reader
    // sees the file.
    BenchFiles() {
        free_form = (dir / "free.txt").string();
        fixed = (dir / "fixed.txt").string();
        binary = (dir / "heads.bin").string();
        free_bytes = write(free_form, "INTERNAL 1.0 (FREE) PRINT\n", false);
        fixed_bytes = write(fixed, "INTERNAL 1.0 (1000F9.2) PRINT\n", true);
        std::FILE* f = std::fopen(binary.c_str(), "wb");
        std::vector<float> layer(static_cast<std::size_t>(ROWS) * COLS);
        for (int k = 0; k < LAYERS; ++k) {
            // A zero-filled header stands before the values of each layer, so one layer takes 44 +
            // 4,000,000 bytes and the file of ten 40,000,440.
            char header[44] = {};
            std::fwrite(header, 1, sizeof header, f);
            for (int i = 0; i < ROWS; ++i)
                for (int j = 0; j < COLS; ++j)
                    layer[static_cast<std::size_t>(i) * COLS + j] = value_at(k, i, j);
            std::fwrite(layer.data(), 4, layer.size(), f);
        }
        std::fclose(f);
        binary_bytes = static_cast<std::size_t>(LAYERS) * (44 + 4 * layer.size());
    }
};

// The files are written at the first call, so a run that selects just the boundary benchmark does
// not spend time on them. Later calls share the same instance.
BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

// The control records carry the word PRINT in place of the print code: a copy of the file
// with the code filled in is made per benchmark.
std::string with_print_code(const std::string& path, int code) {
    // The code becomes part of the name, such as free.txt.-1 and free.txt.12, so the copies for
    // different codes stand side by side and a repeated call finds its own again.
    const std::string copy = path + "." + std::to_string(code);
    if (std::filesystem::exists(copy)) return copy;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen(copy.c_str(), "wb");
    // The buffer must hold a whole line: the rows have about 7,000 characters in free form and
    // 9,000 in the fixed layout, far below this size.
    std::vector<char> line(1 << 20);
    const std::string code_text = std::to_string(code);
    while (std::fgets(line.data(), static_cast<int>(line.size()), in) != nullptr) {
        std::string text(line.data());
        // The match starts at the blank before the word, so the replacement begins one character
        // later and covers the five letters. The blank and the line end stay: "INTERNAL 1.0 (FREE)
        // PRINT" becomes "INTERNAL 1.0 (FREE) -1".
        const std::size_t at = text.find(" PRINT\n");
        if (text.starts_with("INTERNAL") && at != std::string::npos)
            text.replace(at + 1, 5, code_text);
        std::fputs(text.c_str(), out);
    }
    std::fclose(in);
    std::fclose(out);
    return copy;
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory is
// released.
long peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Shared body of the three layer benchmarks; the benchmark argument is the print code. A text
// package carries the code in its own control records and is therefore copied, while a binary
// package stays as it is and gets its code from a separate control file. Preparing either happens
// before the timed loop.
void read_layers(benchmark::State& state, const std::string& path, std::size_t bytes, bool binary) {
    const int code = static_cast<int>(state.range(0));
    const std::string package = binary ? path : with_print_code(path, code);
    std::vector<float> values(static_cast<std::size_t>(ROWS) * COLS * LAYERS);
    gw::testing::TempDir control_dir;
    std::string records;
    // One control record for each layer, all naming unit 50, so the ten reads take the ten records
    // of the one binary file in turn.
    for (int k = 0; k < LAYERS; ++k)
        records += "EXTERNAL 50 1.0 (BINARY) " + std::to_string(code) + "\n";
    const std::string control = control_dir.write("control.txt", records);
    for (auto _ : state) {
        // Units are opened anew in each iteration, so every pass starts at the first layer. Unit
        // 11 supplies the control records, unit 50 the binary values and unit 6 takes the listing.
        gw::FlowFiles flow;
        gw::open_unit_or_raise(flow.units, 6, "/dev/null", gw::FileMode::WriteText);
        flow.LIST_UNIT = 6;
        if (binary) {
            gw::open_unit_or_raise(flow.units, 11, control, gw::FileMode::ReadText);
            gw::open_unit_or_raise(flow.units, 50, package, gw::FileMode::ReadBinary);
        } else {
            gw::open_unit_or_raise(flow.units, 11, package, gw::FileMode::ReadText);
        }
        // Layers lie one behind the other in the array, layer k from element k x 1,000,000, while
        // the reader is given the layer number counted from 1.
        for (int k = 0; k < LAYERS; ++k) {
            const std::size_t layer = static_cast<std::size_t>(k) * ROWS * COLS;
            gw::read_real_array(
                flow,
                std::span<float>(values).subspan(layer, static_cast<std::size_t>(ROWS) * COLS),
                "            INITIAL HEAD", ROWS, COLS, k + 1, 11, 6);
        }
        benchmark::DoNotOptimize(values.data());
    }
    // Element 12345 is row 12, column 345 of the first layer (12 x 1000 + 345). The test is
    // outside the loop, so it adds nothing to the time.
    if (values[12345] != value_at(0, 12, 345)) state.SkipWithError("wrong value read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["peak_MB"] = static_cast<double>(peak_megabytes());
}

void BM_FreeForm(benchmark::State& state) {
    read_layers(state, files().free_form, files().free_bytes, false);
}
void BM_FixedLayout(benchmark::State& state) {
    read_layers(state, files().fixed, files().fixed_bytes, false);
}
void BM_Binary(benchmark::State& state) {
    read_layers(state, files().binary, files().binary_bytes, true);
}

// The boundary array of bench/budobs_vs_cat.sh (layered zones), written once.
struct BoundaryFile {
    static constexpr int C = 500, R = 400, L = 8;
    gw::testing::TempDir dir;
    // This initializer uses the directory, which must therefore stay declared above it. The
    // constructor body then writes the file at this path.
    std::string path = (dir / "boundary.txt").string();
    std::size_t bytes = 0;
    BoundaryFile() {
        std::string text;
        for (int k = 0; k < L; ++k) {
            text += "INTERNAL 1 (FREE) 0\n";
            for (int i = 0; i < R; ++i) {
                for (int j = 0; j < C; ++j) {
                    // Zones count from 1 through the blocks of a layer, 10 across and 8 down, and
                    // go on in the next layer, which starts 80 higher. The last cell (k 7, i 399,
                    // j 499) gets 560 + 70 + 9 + 1 = 640.
                    int z = k * 80 + (i / 50) * 10 + j / 50 + 1;
                    // The first column of the first layer gets negative numbers, so the reader
                    // also meets signs.
                    if (k == 0 && j == 0) z = -z;
                    text += std::to_string(z);
                    text += ' ';
                }
                text += '\n';
            }
        }
        // Here the control records are part of the count, since they stand in the same text.
        bytes = text.size();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

void BM_BoundaryArray(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the number
    // of iterations; the file is written at the first call.
    static const BoundaryFile file;
    constexpr std::size_t per_layer = std::size_t{BoundaryFile::R} * BoundaryFile::C;
    std::vector<std::int32_t> ibound(per_layer * BoundaryFile::L);
    for (auto _ : state) {
        gw::FlowFiles flow;
        gw::open_unit_or_raise(flow.units, 6, "/dev/null", gw::FileMode::WriteText);
        gw::open_unit_or_raise(flow.units, 11, file.path, gw::FileMode::ReadText);
        flow.LIST_UNIT = 6;
        for (int k = 0; k < BoundaryFile::L; ++k)
            gw::read_integer_array(
                flow, std::span<std::int32_t>(ibound).subspan(k * per_layer, per_layer),
                "          BOUNDARY ARRAY", BoundaryFile::R, BoundaryFile::C, k + 1, 11, 6);
        benchmark::DoNotOptimize(ibound.data());
    }
    // This is the second cell of the second layer: 1 x 80 + 0 + 0 + 1 = 81. It is read correctly
    // only if the layer before it was consumed to its exact end.
    if (ibound[per_layer + 1] != 81) state.SkipWithError("wrong value read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
    state.counters["peak_MB"] = static_cast<double>(peak_megabytes());
}

} // namespace

// Argument -1 runs without the listing echo and 12 with it. The iteration count is fixed because
// one pass reads ten million values.
BENCHMARK(BM_FreeForm)->Arg(-1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FixedLayout)->Arg(-1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Binary)->Arg(-1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(2);
// Last: the peak memory of a benchmark is the process's peak so far.
BENCHMARK(BM_BoundaryArray)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
