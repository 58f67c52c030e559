// Reads the input as a Polygon file and splits its zones into outlines and holes as plotexport
// writes them: every ring it gives must be closed, of at least four points, and inside the
// input's extent.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "formats/plot_file.hpp"
#include "fuzz/fuzz_support.hpp"
#include "plotexport/zone_shapes.hpp"

namespace {

// Traps on the first broken rule, so that the fuzzer keeps the input as a crash. The size test
// comes first because front() and back() need a ring that is not empty; four points are a triangle
// with its first corner repeated. The limits are inclusive and have no tolerance.
void check_ring(const gw::ShapeRing& ring, double x_low, double x_high, double y_low,
                double y_high) {
    if (ring.size() < 4) __builtin_trap();
    if (ring.front().x != ring.back().x || ring.front().y != ring.back().y) __builtin_trap();
    for (const gw::PlotVertex& v : ring)
        if (v.x < x_low || v.x > x_high || v.y < y_low || v.y > y_high) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = gw::fuzz::bytes_of(data, size);
    gw::fuzz::run_reader([&] {
        gw::PlotLayer layer;
        layer.file = "zones.ci";
        long number = 0;
        while (!text.empty() && !layer.ended) {
            // Without a line end, find gives npos and min turns it into the rest of the text. For
            // "a\nb" the first pass takes "a" and drops two characters, the second takes "b" and
            // drops only the one that is left.
            const std::size_t end = std::min(text.find('\n'), text.size());
            gw::read_plot_line(layer, text.substr(0, end), ++number);
            text.remove_prefix(std::min(end + 1, text.size()));
        }
        gw::finish_plot_layer(layer);
        // Leaves only the lambda; front() below needs at least one vertex.
        if (layer.kind != gw::PlotKind::Polygon || layer.vertices.empty()) return;
        double x_low = layer.vertices.front().x, x_high = x_low;
        double y_low = layer.vertices.front().y, y_high = y_low;
        for (const gw::PlotVertex& v : layer.vertices) {
            x_low = std::min(x_low, v.x);
            x_high = std::max(x_high, v.x);
            y_low = std::min(y_low, v.y);
            y_high = std::max(y_high, v.y);
        }
        for (const gw::ZoneShape& zone : gw::zone_shapes(layer)) {
            // A sum equal to the number of paths is still in range: with 3 paths, a zone of 2
            // paths may start at path 1.
            if (zone.first_path + zone.path_count > layer.paths.size()) __builtin_trap();
            for (const gw::ShapePolygon& polygon : zone.polygons) {
                check_ring(polygon.outline, x_low, x_high, y_low, y_high);
                for (const gw::ShapeRing& hole : polygon.holes)
                    check_ring(hole, x_low, x_high, y_low, y_high);
            }
        }
    });
    return 0;
}
