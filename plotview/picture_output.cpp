#include "plotview/picture_output.hpp"

#include <algorithm>
#include <cctype>

#include "plotview/map_drawing.hpp"
#include "plotview/svg_canvas.hpp"

namespace gw {

namespace {

std::string lower_extension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// THE ONE PLACE THAT ASKS FOR CAIRO. This branch builds without the cairo canvas
// (plotview/cairo_canvas.cpp), so it answers that no picture is drawn through cairo. When the
// cairo canvas joins the build, this returns cairo_available() (plotview/cairo_canvas.hpp), and
// open_picture_canvas below gives cairo_canvas(...) for PNG and PDF (and for SVG where cairo
// is available, if wanted).
bool cairo_in_this_build() {
    return false;
}

} // namespace

bool picture_needs_cairo(const std::string& path) {
    const std::string extension = lower_extension(path);
    return extension == ".png" || extension == ".pdf";
}

std::unique_ptr<Canvas> open_picture_canvas(const std::string& path, int width, int height,
                                            const IoPlace& place) {
    if (picture_needs_cairo(path)) {
        if (!cairo_in_this_build())
            refuse_file(path, "PNG and PDF pictures are drawn through cairo, which this build "
                              "lacks; it writes SVG (a name ending .svg)");
        // Joined with the cairo canvas: return cairo_canvas(kind, path, width, height, place);
    }
    return svg_canvas(path, width, height, place);
}

std::string svg_map(std::span<const PlotLayer> layers, const std::string& title) {
    const MapLayout layout = map_layout(layers, title, estimated_text_width);
    SvgCanvas canvas(layout.width, layout.height);
    draw_map(canvas, layers, layout);
    canvas.finish();
    return canvas.svg();
}

} // namespace gw
