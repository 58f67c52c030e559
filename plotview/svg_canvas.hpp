#pragma once
// The SVG writer: a Canvas whose picture is SVG text, for every build (with or without cairo).
// Each drawing call becomes one element; finish() closes the document and, for a canvas made
// with a path, writes the file (replacing an older one only when the whole text is written).
//
//   SvgCanvas canvas(900, 700, "map.svg", PLOTVIEW_PICTURE_UNIT);
//   draw_map(canvas, layers, layout);
//   canvas.finish();                  // map.svg written, or IoError at unit 20
//
// Text is kept to printable ASCII (other bytes become '?'), so the picture is valid UTF-8
// whatever the plot files held. Its font is the renderer's sans-serif; text_width is an
// estimate from the font size (estimated_text_width), a little wider than most sans-serif
// fonts draw, so that what is placed by it does not touch its neighbours.

#include <memory>
#include <string>
#include <string_view>

#include "plotview/canvas.hpp"
#include "system/errors.hpp"

namespace gw {

// The width `text` takes in `style`, estimated from its characters and the font size.
double estimated_text_width(std::string_view text, const CanvasText& style);

class SvgCanvas final : public Canvas {
  public:
    // A picture of width x height pixels on a white ground. With an empty `path` the text is
    // only kept (svg()); otherwise finish() writes it to `path`, failures at unit `unit`.
    SvgCanvas(int width, int height, std::string path = {}, int unit = 0);

    void fill_rings(CanvasRings rings, const CanvasFill& fill,
                    const CanvasStroke& outline) override;
    void stroke_path(std::span<const CanvasPoint> points, const CanvasStroke& stroke) override;
    void circle(CanvasPoint centre, double radius, const CanvasFill* fill,
                const CanvasStroke& outline) override;
    void text(CanvasPoint at, std::string_view text, const CanvasText& style) override;
    double text_width(std::string_view text, const CanvasText& style) const override;
    void finish() override;

    // The SVG text so far (the whole document after finish()).
    const std::string& svg() const { return out_; }

  private:
    std::string out_;
    std::string path_;
    int unit_ = 0;
    bool finished_ = false;
};

// The SVG canvas that writes `path` (the run-time error at `place` when it cannot).
std::unique_ptr<Canvas> svg_canvas(const std::string& path, int width, int height,
                                   const IoPlace& place);

} // namespace gw
