// Reads the input as the data file of a contour run, named in the dialogue, taking matrices
// until the run ends: an input with a NUL byte among its first 44 (a record header) as a
// binary layer-array file, in conarc's automatic mode (selective for a size divisible by 4);
// any other input as a
// free-format matrix file, in both modes of conarc and confill.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "contour/matrix_source.hpp"
#include "fuzz/contour_grid.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const gw::Grid2D grid = gw::fuzz::small_grid(4, 3);
    gw::fuzz::folder().write("matrix.dat", data, size);
    gw::fuzz::InFolder in_folder;
    // Kind, data file, processing mode, then the selections.
    const char* text_dialogues[] = {"Free\nmatrix.dat\nY\n", "Free\nmatrix.dat\nN\n2\n1\nB\n"};
    // The record to process (selective mode) is taken from the input's last bytes.
    std::string selective = "BINARY\nmatrix.dat\n";
    selective += std::to_string(size % 3) + " 1 " + std::to_string(size % 2 + 1) + "\n";
    const char* binary_dialogues[] = {size % 4 == 0 ? selective.c_str()
                                                    : "BINARY 2.0 1.5\nmatrix.dat\n\n"};
    const bool binary =
        std::memchr(data, 0, std::min(size, gw::LAYER_ARRAY_HEADER_BYTES)) != nullptr;
    // A binary run makes room for a whole record of the program's capacity, which is slow
    // under the sanitizers: one program reads the binary inputs.
    std::vector<const gw::ContourProgram*> programs{&gw::ContourProgram::Conarc};
    if (!binary) programs.push_back(&gw::ContourProgram::Confill);
    std::vector<float> matrix;
    for (const gw::ContourProgram* program : programs) {
        for (const char* dialogue : binary ? std::span<const char* const>(binary_dialogues)
                                           : std::span<const char* const>(text_dialogues)) {
            gw::fuzz::run_reader([&] {
                gw::fuzz::TextConsole console(dialogue);
                gw::DataSource source;
                gw::select_data_source(console.console, *program, source);
                gw::choose_processing_mode(console.console, source);
                for (int taken = 0; taken < 64 && !source.finished; ++taken) {
                    if (gw::read_next_matrix(console.console, *program, grid, source, matrix))
                        break;
                    if (matrix.size() != static_cast<std::size_t>(grid.NCOL * grid.NROW))
                        __builtin_trap();
                }
            });
        }
    }
    return 0;
}
