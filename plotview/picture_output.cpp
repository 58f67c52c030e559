/*
 * Picks the canvas for a picture from the ending of its file name and, apart from that, draws a
 * whole map into a string. open_picture_canvas and picture_needs_cairo both go through
 * lower_extension, so the two cannot disagree about a name. svg_map passes by that choice and
 * draws on an SvgCanvas without a path, so no file is written.
 */
#include "plotview/picture_output.hpp"

#include "plotview/cairo_canvas.hpp"
#include "plotview/map_drawing.hpp"
#include "plotview/svg_canvas.hpp"
#include "system/platform.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The folder is cut off first, so the dot in "run.png/map" is not taken for an ending. The result
// keeps its dot: "MAP.PNG" gives ".png", and a name without a dot gives an empty string.
std::string lower_extension(const std::string& path) {
    const std::string_view name = file_name_part(path);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    return lower_case_copy(name.substr(dot));
}

} // namespace

bool picture_needs_cairo(const std::string& path) {
    const std::string extension = lower_extension(path);
    return extension == ".png" || extension == ".pdf";
}

std::unique_ptr<Canvas> open_picture_canvas(const std::string& path, int width, int height,
                                            const IoPlace& place) {
    // SVG keeps the toolkit's own writer, whose text stays text and whose bytes are the same
    // on every machine; PNG and PDF are drawn through cairo.
    if (picture_needs_cairo(path)) {
        if (!cairo_available())
            refuse_file(path, "PNG and PDF pictures are drawn through cairo, which this build "
                              "lacks; it writes SVG (a name ending .svg)");
        // Just two endings reach this point, so whatever is not ".png" is ".pdf".
        const CairoOutput kind =
            lower_extension(path) == ".png" ? CairoOutput::Png : CairoOutput::Pdf;
        return cairo_canvas(kind, path, width, height, place);
    }
    return svg_canvas(path, width, height, place);
}

std::string svg_map(std::span<const PlotLayer> layers, const std::string& title) {
    // The layout is measured with the function SvgCanvas::text_width also uses, so the room set
    // aside for a text is the width the canvas reports while drawing.
    const MapLayout layout = map_layout(layers, title, estimated_text_width);
    SvgCanvas canvas(layout.width, layout.height);
    draw_map(canvas, layers, layout);
    // finish() adds the closing tag, so it has to come before svg() is read.
    canvas.finish();
    return canvas.svg();
}

} // namespace gw
