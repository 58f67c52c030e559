// Writes the inputs of the side-by-side and scaling scripts (bench/side_by_side.sh,
// bench/scaling.sh); not a benchmark itself.
//
//   bench_inputs contour FOLDER NCOL NROW   a smooth surface between 1 and 355 for conarc (grid
//       file, head file, contour.def with the levels 1 to 355, its answers) and the same
//       values for the other contouring tools (surface.bil: rows north first, single
//       precision, little-endian; surface.hdr: its header for GDAL's EHdr driver)
//   bench_inputs heads FOLDER NCOL NROW RECORDS   a head file of RECORDS layer arrays for
//       headsplit (heads.hds, its answers)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/layer_array.hpp"
#include "system/errors.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Hills and hollows spanning 1 to 355 over the grid whatever its size: about fifteen of them
// across, so the lines grow with the grid as a model's do.
std::vector<float> surface(int ncol, int nrow) {
    std::vector<float> z(static_cast<std::size_t>(ncol) * static_cast<std::size_t>(nrow));
    for (int r = 0; r < nrow; ++r) {
        for (int c = 0; c < ncol; ++c) {
            const double x = 15.0 * c / ncol;
            const double y = 15.0 * r / nrow;
            const double v =
                178.0 + 150.0 * std::sin(x) * std::cos(y) + 26.0 * std::sin(0.7 * x + 1.3 * y);
            z[static_cast<std::size_t>(r) * ncol + c] = static_cast<float>(v);
        }
    }
    return z;
}

void contour_inputs(const fs::path& folder, int ncol, int nrow) {
    fs::create_directories(folder);
    const std::vector<float> z = surface(ncol, nrow);
    write_text(folder / "INPUT_HSKT.gr2.txt", "NCOL= " + std::to_string(ncol) +
                                                  "\nDX= 100.0\nNROW= " + std::to_string(nrow) +
                                                  "\nDY= 100.0\n");
    gw::testing::write_head_file(folder / "HSKT.hds", {{ncol, nrow, 1, z, 1, 1, 0.0f, 0.0f}});
    write_text(folder / "contour.def", "[]\nCO = 1 R\n");
    write_text(folder / "answers", "\nBINARY\nhds\n\n");
    std::FILE* raw = std::fopen((folder / "surface.bil").c_str(), "wb");
    if (raw == nullptr || std::fwrite(z.data(), sizeof(float), z.size(), raw) != z.size() ||
        std::fclose(raw) != 0) {
        throw std::runtime_error("cannot write surface.bil");
    }
    // Cell centres as conarc places them: x from 50, y from 50 at the southern row.
    write_text(folder / "surface.hdr",
               "NCOLS " + std::to_string(ncol) + "\nNROWS " + std::to_string(nrow) +
                   "\nNBANDS 1\nNBITS 32\nPIXELTYPE FLOAT\n"
                   "BYTEORDER I\nLAYOUT BIL\nULXMAP 50\nULYMAP " +
                   std::to_string(100 * nrow - 50) + "\nXDIM 100\nYDIM 100\n");
}

void head_inputs(const fs::path& folder, int ncol, int nrow, int records) {
    fs::create_directories(folder);
    const fs::path path = folder / "heads.hds";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot create " + path.string());
    std::vector<float> values(static_cast<std::size_t>(ncol) * static_cast<std::size_t>(nrow));
    const int layers = 10;
    for (int record = 0; record < records; ++record) {
        const int layer = record % layers + 1;
        const int step = record / layers + 1;
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] =
                300.0f - 12.5f * static_cast<float>(layer) +
                40.0f * std::sin(0.001f * static_cast<float>(i)) +
                0.0137f * static_cast<float>((i * 7 + static_cast<std::size_t>(step) * 13) % 1000);
        }
        const float time = static_cast<float>(step);
        gw::write_layer_array(
            out, gw::testing::head_header({ncol, nrow, layer, {}, 1, step, time, time}), values,
            gw::IoPlace{30, path.native()});
    }
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path.string());
    write_text(folder / "answers", "H\n.dat\nheads.hds\n");
}

int number(const char* text) {
    return std::atoi(text);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string what = argc > 1 ? argv[1] : "";
        if (what == "contour" && argc == 5) {
            contour_inputs(argv[2], number(argv[3]), number(argv[4]));
        } else if (what == "heads" && argc == 6) {
            head_inputs(argv[2], number(argv[3]), number(argv[4]), number(argv[5]));
        } else {
            std::fprintf(stderr, "usage: bench_inputs contour FOLDER NCOL NROW\n"
                                 "       bench_inputs heads FOLDER NCOL NROW RECORDS\n");
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_inputs: %s\n", error.what());
        return 2;
    }
    return 0;
}
