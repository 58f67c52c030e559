#pragma once
// Which canvas writes a picture, chosen by the picture's name.
//
//   std::unique_ptr<Canvas> canvas = open_picture_canvas("map.svg", 900, 700, IoPlace{20,
//   "map.svg"}); draw_map(*canvas, layers, layout); canvas->finish();
//
// A name ending ".png" or ".pdf" (letters in any case) asks for a picture drawn through cairo;
// a build without cairo refuses it (InputRefused, naming the file and what the build writes).
// Every other name, ".svg" among them, gets the SVG writer (svg_canvas.hpp).

#include <memory>
#include <span>
#include <string>

#include "formats/plot_file.hpp"
#include "plotview/canvas.hpp"
#include "system/errors.hpp"

namespace gw {

std::unique_ptr<Canvas> open_picture_canvas(const std::string& path, int width, int height,
                                            const IoPlace& place);

// Whether the picture's name asks for a kind that only cairo draws (PNG, PDF).
bool picture_needs_cairo(const std::string& path);

// The whole map of `layers` under `title` as SVG text, drawn in memory.
std::string svg_map(std::span<const PlotLayer> layers, const std::string& title = {});

} // namespace gw
