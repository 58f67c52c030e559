// Reads the input as the package files of a flow-model run and sets the run up from a fixed
// name file: the input is cut at lines "@@" into the discretization, basic, output-control,
// zone, multiplier and parameter-value files (missing parts are empty files). The model is
// held to a small size.

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "flowinput/model_grid.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

constexpr std::string_view NAME_FILE = "LIST 6 run.lst\nBAS6 1 run.ba6\nDIS 11 run.dis\n"
                                       "OC 12 run.oc\nZONE 31 run.zon\nMULT 32 run.mlt\n"
                                       "PVAL 26 run.pvl\nDATA(BINARY) 50 run.dis\n";
constexpr std::array<std::string_view, 6> PARTS = {"run.dis", "run.ba6", "run.oc",
                                                   "run.zon", "run.mlt", "run.pvl"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        // No reader may wait on the terminal: standard input is empty.
        const int none = open("/dev/null", O_RDONLY);
        if (none >= 0) dup2(none, 0);
        gw::fuzz::folder().write("run.nam", NAME_FILE.data(), NAME_FILE.size());
        return true;
    }();
    (void)prepared;
    const std::string_view input = gw::fuzz::bytes_of(data, size);
    std::size_t start = 0;
    for (std::string_view part : PARTS) {
        std::size_t end = input.size();
        std::size_t next = input.size();
        if (start < input.size()) {
            const std::size_t cut = input.find("\n@@\n", start);
            if (cut != std::string_view::npos) {
                end = cut + 1;
                next = cut + 4;
            }
        }
        const std::string_view text =
            start < input.size() ? input.substr(start, end - start) : std::string_view{};
        gw::fuzz::folder().write(std::string(part), text.data(), text.size());
        start = next;
    }
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::FlowModel model;
        model.limits.max_cells = 20000;
        gw::UnitFile& in = gw::open_name_file(model.files, "run.nam");
        gw::setup_model_grid(model, in, gw::FILE_TYPE_NAMES, "1.0", "");
        const gw::ModelGrid& g = model.grid;
        if (g.IBOUND.size() != static_cast<std::size_t>(g.CELL_COUNT) ||
            g.HEAD.size() != g.IBOUND.size() ||
            g.ELEVATIONS.size() != static_cast<std::size_t>(g.ROW_COUNT) * g.COLUMN_COUNT *
                                       (g.LAYER_COUNT + g.BED_COUNT + 1))
            __builtin_trap();
    });
    return 0;
}
