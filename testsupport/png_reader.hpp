#pragma once
// Reading a PNG picture into its pixels, for the tests that check what a renderer drew: 8-bit
// grey, grey with alpha, RGB and RGBA pictures without interlacing (what rsvg-convert writes),
// their zlib stream inflated here. A picture this reader does not take, or a damaged one,
// throws std::runtime_error naming the reason.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gw::testing {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Rgba&) const = default;
};

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // row 0 (the top) first, each row from the left
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

PngPicture read_png(std::string_view bytes);

// The bytes of a zlib stream, inflated.
std::vector<std::uint8_t> inflate_zlib(std::string_view stream);

// "#rrggbb/aa" for messages.
std::string rgba_text(const Rgba& colour);

} // namespace gw::testing
