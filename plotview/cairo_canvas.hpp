#pragma once
// Pictures drawn through cairo: PNG, PDF and SVG files, where the build has cairo
// (TOOLKIT_HAVE_CAIRO). The map is drawn onto the Canvas this gives, then finish() writes the
// file.
//
//   if (cairo_available()) {
//       std::unique_ptr<Canvas> canvas = cairo_canvas(CairoOutput::Png, "map.png", 1000, 900,
//                                                     IoPlace{20, "map.png"});
//       ... draw ...;
//       canvas->finish();
//   }

#include <memory>
#include <string>

#include "plotview/canvas.hpp"
#include "system/errors.hpp"

namespace gw {

enum class CairoOutput { Png, Pdf, Svg };

// Whether this build draws through cairo.
bool cairo_available();

// A canvas of width x height pixels whose finish() writes `path` as `kind`: a PNG of those
// pixels on a white ground; a PDF or SVG page of that size at 96 pixels an inch (0.75 point a
// pixel). The file is written beside `path` and moved over it when complete, so that a failure
// leaves an older file as it was; a failure is the run-time error at `place`. Without cairo in
// the build, the run-time open error naming the missing support.
std::unique_ptr<Canvas> cairo_canvas(CairoOutput kind, const std::string& path, int width,
                                     int height, const IoPlace& place);

} // namespace gw
