#pragma once
// What a picture is drawn on. The map's layout (the frame and its ticks, the layers, the
// legend, the scale bar, the north arrow, the titles) is drawn once, onto a Canvas; each kind
// of output (the SVG writer of svg_canvas, and cairo's PNG, PDF and SVG where the build has
// cairo) is one Canvas. Coordinates are pixels of the picture, x to the right and y downwards,
// at 96 pixels an inch.
//
//   Canvas& canvas = ...;                       // of the output's kind, width x height pixels
//   canvas.fill_rings(rings, CanvasFill{colour}, CanvasStroke{colour, 0.5});
//   canvas.stroke_path(line, CanvasStroke{colour, 1.5});
//   canvas.text({x, y}, "99.6", CanvasText{10.0, black, TextAnchor::Middle});
//   canvas.finish();                            // the picture is complete

#include <span>
#include <string_view>

#include "formats/plot_file.hpp"

namespace gw {

struct CanvasPoint {
    double x = 0.0;
    double y = 0.0;
};

// Where a text's reference point is: at its start, middle or end, on its baseline.
enum class TextAnchor { Start, Middle, End };

struct CanvasFill {
    RgbColour colour;
    double opacity = 1.0; // 0 to 1
};

struct CanvasStroke {
    RgbColour colour;
    double width = 1.0; // pixels
    double opacity = 1.0;
};

struct CanvasText {
    double size = 10.0; // pixels, the font's em size
    RgbColour colour;
    TextAnchor anchor = TextAnchor::Start;
    bool bold = false;
    double rotation = 0.0; // degrees, counter-clockwise about the reference point
};

// The rings of one filled area: each ring a closed run of points, filled with the non-zero
// rule together, so that holes are left open.
using CanvasRings = std::span<const std::span<const CanvasPoint>>;

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Fills the rings with `fill`, then outlines them with `outline` when its width is above 0.
    virtual void fill_rings(CanvasRings rings, const CanvasFill& fill,
                            const CanvasStroke& outline) = 0;
    // An open line through the points.
    virtual void stroke_path(std::span<const CanvasPoint> points, const CanvasStroke& stroke) = 0;
    // A circle; filled when `fill` is given, outlined when `outline` has a width above 0.
    virtual void circle(CanvasPoint centre, double radius, const CanvasFill* fill,
                        const CanvasStroke& outline) = 0;
    virtual void text(CanvasPoint at, std::string_view text, const CanvasText& style) = 0;
    // The width in pixels that `text` takes in `style` (an estimate where the canvas has no
    // font metrics), for placing legends and labels apart.
    virtual double text_width(std::string_view text, const CanvasText& style) const = 0;
    // Ends the picture; nothing is drawn after it. A failure to write is the caller's to report
    // (the canvas throws IoError with the place it was given).
    virtual void finish() = 0;
};

} // namespace gw
