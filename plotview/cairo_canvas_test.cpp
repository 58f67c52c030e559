// The cairo canvas: known shapes drawn onto a PNG and read back by their pixels, the PDF and
// SVG of the same picture, and the files left behind when writing fails.
#include "plotview/cairo_canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "testsupport/png_reader.hpp"
#include "testsupport/program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using gw::CairoOutput;
using gw::CanvasPoint;
using gw::IoPlace;
using gw::RgbColour;
using gw::testing::PngPicture;
using gw::testing::read_file;
using gw::testing::Rgba;
using gw::testing::rgba_text;
using gw::testing::TempDir;

bool in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// Skips a test where the build has no cairo, except in continuous integration on Linux (the
// Windows build has none).
#ifdef _WIN32
constexpr bool CAIRO_REQUIRED_IN_CI = false;
#else
constexpr bool CAIRO_REQUIRED_IN_CI = true;
#endif
#define REQUIRE_CAIRO()                                                                            \
    if (!gw::cairo_available()) {                                                                  \
        if (in_ci() && CAIRO_REQUIRED_IN_CI)                                                       \
            FAIL() << "this build lacks cairo (Debian package libcairo2-dev)";                     \
        GTEST_SKIP() << "this build lacks cairo (Debian package libcairo2-dev)";                   \
    }

#ifndef _WIN32
// rsvg-convert on the search path, or empty.
std::string renderer() {
    return gw::testing::find_on_path("rsvg-convert");
}
#endif

constexpr int WIDTH = 120;
constexpr int HEIGHT = 100;
const RgbColour RED{1.0, 0.0, 0.0};
const RgbColour GREEN{0.0, 1.0, 0.0};
const RgbColour BLUE{0.0, 0.0, 1.0};
const RgbColour BLACK{0.0, 0.0, 0.0};
const gw::CanvasStroke NO_OUTLINE{BLACK, 0.0};

const Rgba WHITE_PIXEL{255, 255, 255, 255};
const Rgba RED_PIXEL{255, 0, 0, 255};
const Rgba GREEN_PIXEL{0, 255, 0, 255};
const Rgba BLUE_PIXEL{0, 0, 255, 255};

// The known picture: a red square from 10 to 50 with a square hole from 20 to 40 (its ring
// turned the other way), two green squares turned the same way that overlap from (102, 62) to
// (112, 72), a blue line 8 wide from (60, 10) to (100, 10) turning down to
// (100, 40), a green disc of radius 8 at (30, 75), a black ring of radius 8 at (80, 75), and
// "HH" at (60, 60).
void draw_known_picture(gw::Canvas& canvas) {
    const std::vector<CanvasPoint> outer = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    const std::vector<CanvasPoint> hole = {{20, 20}, {20, 40}, {40, 40}, {40, 20}};
    const std::vector<std::span<const CanvasPoint>> rings = {outer, hole};
    canvas.fill_rings(rings, gw::CanvasFill{RED}, NO_OUTLINE);
    const std::vector<CanvasPoint> first = {{96, 56}, {112, 56}, {112, 72}, {96, 72}};
    const std::vector<CanvasPoint> second = {{102, 62}, {118, 62}, {118, 78}, {102, 78}};
    const std::vector<std::span<const CanvasPoint>> overlapping = {first, second};
    canvas.fill_rings(overlapping, gw::CanvasFill{GREEN}, NO_OUTLINE);
    const std::vector<CanvasPoint> line = {{60, 10}, {100, 10}, {100, 40}};
    canvas.stroke_path(line, gw::CanvasStroke{BLUE, 8.0});
    const gw::CanvasFill green{GREEN};
    canvas.circle({30, 75}, 8.0, &green, NO_OUTLINE);
    canvas.circle({80, 75}, 8.0, nullptr, gw::CanvasStroke{BLACK, 2.0});
    canvas.text({60, 60}, "HH", gw::CanvasText{14.0, BLACK});
}

std::unique_ptr<gw::Canvas> open_canvas(CairoOutput kind, const std::string& path,
                                        int width = WIDTH, int height = HEIGHT) {
    return gw::cairo_canvas(kind, path, width, height, IoPlace{20, path});
}

std::string draw_file(CairoOutput kind, const TempDir& dir, const std::string& name) {
    const std::string path = (dir / name).string();
    auto canvas = open_canvas(kind, path);
    draw_known_picture(*canvas);
    canvas->finish();
    return read_file(path);
}

bool dark(const Rgba& c) {
    return c.red < 100 && c.green < 100 && c.blue < 100;
}

// A box of pixels, its edges included.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
const Box EVERYWHERE{0, 0, 1 << 30, 1 << 30};

// The smallest box holding every dark pixel within `area`; empty (left > right) when there is
// none.
Box dark_box(const PngPicture& png, const Box& area = EVERYWHERE) {
    Box box{1 << 30, 1 << 30, -1, -1};
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            if (area.holds(x, y) && dark(png.at(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TEST(CairoCanvas, ShapesOfAPngReadBackByTheirPixels) {
    REQUIRE_CAIRO();
    TempDir dir;
    const PngPicture png = gw::testing::read_png(draw_file(CairoOutput::Png, dir, "known.png"));
    ASSERT_EQ(png.width, WIDTH);
    ASSERT_EQ(png.height, HEIGHT);
    struct Probe {
        int x, y;
        Rgba colour;
        const char* what;
    };
    const Probe probes[] = {
        {5, 5, WHITE_PIXEL, "the ground outside everything"},
        {14, 14, RED_PIXEL, "inside the square"},
        {45, 30, RED_PIXEL, "inside the square, right of the hole"},
        {30, 30, WHITE_PIXEL, "in the hole"},
        {21, 21, WHITE_PIXEL, "in the hole, at its corner"},
        {55, 30, WHITE_PIXEL, "right of the square"},
        {80, 10, BLUE_PIXEL, "on the line"},
        {80, 20, WHITE_PIXEL, "beside the line"},
        {57, 10, BLUE_PIXEL, "in the line's round cap"},
        {101, 7, BLUE_PIXEL, "in the line's round join"},
        {103, 6, WHITE_PIXEL, "where a mitre would reach, outside the round join"},
        {30, 75, GREEN_PIXEL, "inside the disc"},
        {30, 85, WHITE_PIXEL, "below the disc"},
        {80, 75, WHITE_PIXEL, "inside the ring, which has no fill"},
        {99, 59, GREEN_PIXEL, "in the first green square alone"},
        {107, 67, GREEN_PIXEL, "where the green squares overlap, by the non-zero rule"},
        {115, 75, GREEN_PIXEL, "in the second green square alone"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(png.at(p.x, p.y), p.colour)
            << p.what << " (" << p.x << ", " << p.y << "): " << rgba_text(png.at(p.x, p.y));
    EXPECT_TRUE(dark(png.at(88, 75))) << "on the ring: " << rgba_text(png.at(88, 75));
    EXPECT_TRUE(dark(png.at(80, 83))) << "on the ring: " << rgba_text(png.at(80, 83));
}

// Where a text lies for each anchor and rotation, by the box of its dark pixels.
TEST(CairoCanvas, TextIsPlacedByItsAnchorAndTurnedCounterClockwise) {
    REQUIRE_CAIRO();
    TempDir dir;
    const std::string path = (dir / "text.png").string();
    struct Case {
        gw::TextAnchor anchor;
        double rotation;
    };
    const Case cases[] = {{gw::TextAnchor::Start, 0.0},
                          {gw::TextAnchor::Middle, 0.0},
                          {gw::TextAnchor::End, 0.0},
                          {gw::TextAnchor::Start, 90.0}};
    const CanvasPoint at{60, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "anchor " << static_cast<int>(c.anchor) << ", rotation " << c.rotation);
        auto canvas = open_canvas(CairoOutput::Png, path);
        const gw::CanvasText style{20.0, BLACK, c.anchor, false, c.rotation};
        const double width = canvas->text_width("HHH", style);
        ASSERT_GT(width, 20.0);
        canvas->text(at, "HHH", style);
        canvas->finish();
        const Box box = dark_box(gw::testing::read_png(read_file(path)));
        ASSERT_LE(box.left, box.right) << "nothing drawn";
        if (c.rotation == 0.0) {
            // On the baseline, the capitals' height above it, and as wide as text_width says
            // (less the side bearings).
            EXPECT_NEAR(box.bottom, at.y - 1, 1);
            EXPECT_NEAR(box.top, at.y - 15, 2);
            EXPECT_NEAR(box.right - box.left + 1, width, 5);
            const double middle = (box.left + box.right + 1) / 2.0;
            const double expected = c.anchor == gw::TextAnchor::Start    ? at.x + width / 2
                                    : c.anchor == gw::TextAnchor::Middle ? at.x
                                                                         : at.x - width / 2;
            EXPECT_NEAR(middle, expected, 2);
        } else {
            // Reading upwards from the point, the capitals to the left of it.
            EXPECT_NEAR(box.right, at.x - 1, 1);
            EXPECT_NEAR(box.left, at.x - 15, 2);
            EXPECT_NEAR(box.bottom - box.top + 1, width, 5);
            EXPECT_NEAR((box.top + box.bottom + 1) / 2.0, at.y - width / 2, 2);
        }
    }
}

// Text widths lay a map out: the same in each output, longer for a longer or bolder text.
TEST(CairoCanvas, TextWidthIsTheSameInEveryOutput) {
    REQUIRE_CAIRO();
    TempDir dir;
    const gw::CanvasText plain{10.0, BLACK};
    gw::CanvasText bold = plain;
    bold.bold = true;
    auto png = open_canvas(CairoOutput::Png, (dir / "a.png").string());
    const double width = png->text_width("99.6", plain);
    EXPECT_GT(width, 10.0);
    EXPECT_GT(png->text_width("99.65", plain), width);
    EXPECT_GT(png->text_width("99.6", bold), width);
    EXPECT_EQ(png->text_width("", plain), 0.0);
    for (CairoOutput kind : {CairoOutput::Pdf, CairoOutput::Svg}) {
        auto canvas = open_canvas(kind, (dir / "a.out").string());
        EXPECT_NEAR(canvas->text_width("99.6", plain), width, 1e-6);
        EXPECT_NEAR(canvas->text_width("99.6", bold), png->text_width("99.6", bold), 1e-6);
    }
}

TEST(CairoCanvas, PdfAndSvgAreOfTheirKindAndThePageSize) {
    REQUIRE_CAIRO();
    TempDir dir;
    const std::string pdf = draw_file(CairoOutput::Pdf, dir, "known.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 90 75 ]"), std::string::npos) << "0.75 point a pixel";
    const std::string svg = draw_file(CairoOutput::Svg, dir, "known.svg");
    EXPECT_EQ(svg.substr(0, 5), "<?xml");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"90pt\" height=\"75pt\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_EQ(gw::testing::file_names(dir.path), (std::set<std::string>{"known.pdf", "known.svg"}));
}

// Checked where the test support runs programs (POSIX): rsvg-convert draws the SVG.
#ifndef _WIN32
TEST(CairoCanvas, SvgRendersToThePixelsOfThePng) {
    REQUIRE_CAIRO();
    const std::string rsvg = renderer();
    if (rsvg.empty()) {
        if (in_ci()) FAIL() << "rsvg-convert is missing (Debian package librsvg2-bin)";
        GTEST_SKIP() << "rsvg-convert is missing (Debian package librsvg2-bin)";
    }
    TempDir dir;
    const PngPicture png = gw::testing::read_png(draw_file(CairoOutput::Png, dir, "known.png"));
    draw_file(CairoOutput::Svg, dir, "known.svg");
    const auto run =
        gw::testing::run_program_in(dir.path, rsvg, "", {"-o", "svg.png", "known.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    const PngPicture rendered = gw::testing::read_png(read_file(dir / "svg.png"));
    ASSERT_EQ(rendered.width, png.width);
    ASSERT_EQ(rendered.height, png.height);
    // The shapes alike to a shade; the text, whose glyphs a PNG places on whole pixels, in the
    // same place to a pixel.
    const Box text_area{56, 42, 86, 64};
    int worst = 0;
    int text_dark[2] = {0, 0};
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const Rgba a = png.at(x, y);
            const Rgba b = rendered.at(x, y);
            if (text_area.holds(x, y)) {
                text_dark[0] += dark(a);
                text_dark[1] += dark(b);
                continue;
            }
            worst = std::max({worst, std::abs(a.red - b.red), std::abs(a.green - b.green),
                              std::abs(a.blue - b.blue)});
        }
    EXPECT_LE(worst, 8);
    const Box a = dark_box(png, text_area);
    const Box b = dark_box(rendered, text_area);
    EXPECT_GT(a.left, text_area.left);
    EXPECT_LT(a.bottom, text_area.bottom);
    EXPECT_NEAR(a.left, b.left, 1);
    EXPECT_NEAR(a.right, b.right, 1);
    EXPECT_NEAR(a.top, b.top, 1);
    EXPECT_NEAR(a.bottom, b.bottom, 1);
    EXPECT_GT(text_dark[0], 20);
    EXPECT_NEAR(text_dark[0], text_dark[1], text_dark[0] / 5);
}

#endif

// The same picture gives the same file. cairo numbers the surfaces of an SVG through the
// process, so two SVGs drawn in one process differ in that number alone (a program draws one
// picture a run).
TEST(CairoCanvas, TheSamePictureGivesTheSameBytes) {
    REQUIRE_CAIRO();
    TempDir dir;
    for (CairoOutput kind : {CairoOutput::Png, CairoOutput::Pdf})
        EXPECT_EQ(draw_file(kind, dir, "first"), draw_file(kind, dir, "second"))
            << "kind " << static_cast<int>(kind);
    const std::regex surface_number("id=\"surface[0-9]+\"");
    const auto svg = [&](const char* name) {
        return std::regex_replace(draw_file(CairoOutput::Svg, dir, name), surface_number,
                                  "id=\"surface\"");
    };
    EXPECT_EQ(svg("first"), svg("second"));
}

// Bytes that are not printable ASCII are drawn as '?' and stop nothing drawn after them.
TEST(CairoCanvas, TextOfAnyBytesKeepsThePictureGoing) {
    REQUIRE_CAIRO();
    TempDir dir;
    const std::string path = (dir / "bytes.png").string();
    auto canvas = open_canvas(CairoOutput::Png, path);
    canvas->text({10, 20}, "Z\xff\xc3(\x01", gw::CanvasText{12.0, BLACK});
    EXPECT_GT(canvas->text_width("\xff\xfe", gw::CanvasText{12.0, BLACK}), 0.0);
    const std::vector<CanvasPoint> square = {{60, 60}, {90, 60}, {90, 90}, {60, 90}};
    const std::vector<std::span<const CanvasPoint>> rings = {square};
    canvas->fill_rings(rings, gw::CanvasFill{BLUE}, NO_OUTLINE);
    canvas->finish();
    const PngPicture png = gw::testing::read_png(read_file(path));
    EXPECT_EQ(png.at(75, 75), BLUE_PIXEL);
    const Box text = dark_box(png);
    EXPECT_LE(text.left, text.right) << "no text drawn";
    EXPECT_LT(text.right, 60);
}

// A failure leaves an older file as it was and no temporary file beside it.
TEST(CairoCanvas, AFailureLeavesTheOlderFileAndNoTemporaryFile) {
    REQUIRE_CAIRO();
    TempDir dir;
    const std::string older = dir.write("map.png", "older picture");
    const auto only_older = [&] {
        EXPECT_EQ(read_file(older), "older picture");
        EXPECT_EQ(gw::testing::file_names(dir.path), std::set<std::string>{"map.png"});
    };
    {
        SCOPED_TRACE("a picture cairo cannot make");
        auto canvas = open_canvas(CairoOutput::Png, older, 100'000, 10);
        draw_known_picture(*canvas);
        try {
            canvas->finish();
            ADD_FAILURE() << "no error";
        } catch (const gw::IoError& e) {
            EXPECT_EQ(e.kind, gw::IoErrorKind::Write);
            EXPECT_NE(e.text.find("on unit 20, file " + older), std::string::npos) << e.text;
        }
        only_older(); // at once, not only when the canvas goes
    }
    for (CairoOutput kind : {CairoOutput::Png, CairoOutput::Pdf, CairoOutput::Svg}) {
        SCOPED_TRACE("a device that takes nothing, kind " + std::to_string(static_cast<int>(kind)));
        auto canvas = open_canvas(kind, "/dev/full");
        draw_known_picture(*canvas);
        try {
            canvas->finish();
            ADD_FAILURE() << "no error";
        } catch (const gw::IoError& e) {
            EXPECT_EQ(e.kind, gw::IoErrorKind::Write) << e.text;
            EXPECT_NE(e.text.find("on unit 20, file /dev/full"), std::string::npos) << e.text;
        }
    }
    for (CairoOutput kind : {CairoOutput::Png, CairoOutput::Pdf, CairoOutput::Svg}) {
        SCOPED_TRACE("a picture left unfinished, kind " + std::to_string(static_cast<int>(kind)));
        auto canvas = open_canvas(kind, older);
        draw_known_picture(*canvas);
        canvas.reset();
        only_older();
    }
}

TEST(CairoCanvas, AFolderThatDoesNotExistIsTheOpenError) {
    REQUIRE_CAIRO();
    TempDir dir;
    const std::string path = (dir / "missing" / "map.pdf").string();
    for (CairoOutput kind : {CairoOutput::Png, CairoOutput::Pdf, CairoOutput::Svg}) {
        auto canvas = open_canvas(kind, path);
        draw_known_picture(*canvas);
        try {
            canvas->finish();
            ADD_FAILURE() << "no error for kind " << static_cast<int>(kind);
        } catch (const gw::IoError& e) {
            EXPECT_EQ(e.kind, gw::IoErrorKind::Open) << e.text;
            EXPECT_NE(e.text.find("on unit 20, file " + path), std::string::npos) << e.text;
        }
        EXPECT_TRUE(gw::testing::file_names(dir.path).empty());
    }
}

TEST(CairoCanvas, WithoutCairoEveryCanvasIsTheOpenError) {
    if (gw::cairo_available()) GTEST_SKIP() << "this build draws through cairo";
    try {
        open_canvas(CairoOutput::Png, "map.png");
        ADD_FAILURE() << "no error";
    } catch (const gw::IoError& e) {
        EXPECT_EQ(e.kind, gw::IoErrorKind::Open);
        EXPECT_NE(e.text.find("file map.png"), std::string::npos) << e.text;
        EXPECT_NE(e.text.find("cairo"), std::string::npos) << e.text;
    }
}

} // namespace
