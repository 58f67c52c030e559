// Reads the input as a plot-attribute file named to plotview, and draws it: the picture must
// be well-formed text whatever the file held.

#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "plotview/map_drawing.hpp"
#include "plotview/picture_output.hpp"
#include "plotview/plotview.hpp"

// Passes the input through the file plot.ci into a layer, then through the frame and the SVG
// drawing; a check that fails traps, which the fuzzer sees as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("plot.ci", data, size);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::UnitTable units;
        std::vector<gw::PlotLayer> layers;
        if (!gw::read_plot_layer(units, "plot.ci", layers)) __builtin_trap();
        const gw::PlotLayer& layer = layers.front();
        // A path covers count vertices from index first: with first 3 and count 2 the layer needs
        // at least 5.
        for (const gw::PlotPath& path : layer.paths)
            if (path.count == 0 || path.first + path.count > layer.vertices.size())
                __builtin_trap();
        const gw::PictureFrame frame = gw::picture_frame(layers);
        // The negated comparisons also trap on NaN, which a test for <= 0 would let through.
        if (!std::isfinite(frame.scale) || !(frame.scale > 0.0) || !(frame.width > 0.0))
            __builtin_trap();
        const std::string svg = gw::svg_map(layers, layer.file);
        for (char c : svg) {
            // Unsigned, a byte of 0xE9 is 233 and fails the upper bound even where char is signed.
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\n') || u >= 0x7f) __builtin_trap();
        }
        for (const gw::PlotVertex& v : layer.vertices)
            if (!std::isfinite(gw::picture_x(frame, v.x)) ||
                !std::isfinite(gw::picture_y(frame, v.y)))
                __builtin_trap();
    });
    return 0;
}
