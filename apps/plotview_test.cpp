// Program tests of plotview that a case folder cannot hold: the pictures of what confill, conarc
// and postobs write, rendered with rsvg-convert and checked by their pixels, the dialogue at a
// terminal, and an open error that names a temporary file. The runs on files are the cases in
// apps/cases/plotview.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/plot_attributes.hpp"
#include "plotview/map_drawing.hpp"
#include "plotview/plotview.hpp"
#include "plotview/svg_canvas.hpp"
#include "testsupport/png_reader.hpp"
#include "testsupport/program_folder.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::ProgramFolder;
using gw::testing::Rgba;
using gw::testing::rgba_text;

std::string program(const std::string& name) {
    return std::string(TOOLKIT_BIN_DIR) + "/" + name;
}

// rsvg-convert on the search path, or empty.
std::string renderer() {
    return gw::testing::find_on_path("rsvg-convert");
}

// Skips the pixel tests where no renderer is installed, except in continuous integration.
#define REQUIRE_RENDERER(path)                                                                     \
    const std::string path = renderer();                                                           \
    if (path.empty()) {                                                                            \
        const char* ci = std::getenv("CI");                                                        \
        if (ci != nullptr && std::string(ci) == "true")                                            \
            FAIL() << "rsvg-convert is missing (Debian package librsvg2-bin)";                     \
        GTEST_SKIP() << "rsvg-convert is missing (Debian package librsvg2-bin)";                   \
    }

// The picture of `files` (in the folder), rendered, with the frame that placed them.
struct Rendered {
    gw::testing::PngPicture png;
    gw::PictureFrame frame;
    gw::MapLayout layout;
    Rgba at_map(double x, double y) const {
        return png.at(static_cast<int>(std::floor(gw::picture_x(frame, x))),
                      static_cast<int>(std::floor(gw::picture_y(frame, y))));
    }
};

Rendered render(ProgramFolder& folder, const std::string& rsvg,
                const std::vector<std::string>& files,
                const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {"-o", "picture.svg"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), files.begin(), files.end());
    const auto view =
        gw::testing::run_program_in(folder.dir.path, program("plotview"), "", arguments);
    EXPECT_EQ(view.status, 0) << view.err;
    const auto png = gw::testing::run_program_in(folder.dir.path, rsvg, "",
                                                 {"-o", "picture.png", "picture.svg"});
    EXPECT_EQ(png.status, 0) << png.err;
    Rendered r;
    r.png = gw::testing::read_png(folder.read("picture.png"));
    gw::UnitTable units;
    std::vector<gw::PlotLayer> layers;
    for (const std::string& file : files)
        EXPECT_TRUE(gw::read_plot_layer(units, (folder.dir.path / file).string(), layers));
    r.layout = gw::map_layout(layers, gw::default_title(files.front()), gw::estimated_text_width);
    r.frame = r.layout.frame;
    EXPECT_EQ(r.png.width, r.layout.width);
    EXPECT_EQ(r.png.height, r.layout.height);
    return r;
}

bool dark(const Rgba& c) {
    return c.red < 160 && c.green < 160 && c.blue < 160;
}

const Rgba WHITE{255, 255, 255, 255};

// A field of integer zones 1 to 4 on 12 x 10 cells of 10 x 10: nested rings (2 around 3 around
// 4), a ring of 3 closed only at a corner around a cell of 1, a ring of 4 around a cell of 2,
// cells touching only at their corners, and a zone at the grid's corner.
const int FIELD[10][12] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 2, 2, 2, 2, 1, 1, 4, 1, 4, 1},
    {1, 2, 3, 3, 3, 2, 1, 1, 1, 4, 1, 1}, {1, 2, 3, 4, 3, 2, 1, 1, 4, 1, 2, 1},
    {1, 2, 3, 3, 3, 2, 1, 1, 1, 2, 1, 2}, {1, 2, 2, 2, 2, 2, 1, 3, 3, 3, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1}, {1, 4, 1, 1, 2, 2, 1, 3, 3, 4, 4, 4},
    {1, 1, 4, 1, 2, 1, 2, 1, 1, 4, 2, 4}, {4, 1, 1, 4, 1, 2, 2, 1, 1, 4, 4, 4},
};
const Rgba ZONE_COLOURS[4] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}};

TEST(PlotviewPixels, EveryCellOfAConfillMapShowsItsZoneColour) {
    REQUIRE_RENDERER(rsvg);
    ProgramFolder f(program("confill"));
    f.file("INPUT_WXLM.gr2.txt", "NCOL= 12\nDX= 10.0\nNROW= 10\nDY= 10.0\n");
    f.file("contour.def", "[]\nRE = 0\nCO = 1 2 3 4\n");
    f.file("colors.txt", "RED: 1 0 0\nGREEN: 0 1 0\nBLUE: 0 0 1\nMAGENTA: 1 0 1\n");
    std::string matrix = "field\n";
    for (const auto& row : FIELD) {
        for (int v : row) matrix += std::to_string(v) + " ";
        matrix += "\n";
    }
    f.file("WXLM.dat", matrix);
    f.run("\nfree\ndat\ncolors.txt\ny\n");
    ASSERT_EQ(f.result.status, 0) << f.result.err;
    ASSERT_TRUE(f.exists("field_dat.ci")) << f.result.out;
    const Rendered r = render(f, rsvg, {"field_dat.ci"});
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 12; ++col) {
            const Rgba want = ZONE_COLOURS[FIELD[row][col] - 1];
            const Rgba got = r.at_map(col * 10.0 + 5.0, (9 - row) * 10.0 + 5.0);
            EXPECT_EQ(got, want) << "column " << col + 1 << ", row " << row + 1 << ": "
                                 << rgba_text(got) << " instead of " << rgba_text(want);
        }
    }
}

TEST(PlotviewPixels, ConarcLinesPassThroughTheirVertices) {
    REQUIRE_RENDERER(rsvg);
    ProgramFolder f(program("conarc"));
    f.file("INPUT_HSKT.gr2.txt", "NCOL= 6\nDX= 100.0\nNROW= 5\nDY= 100.0\n");
    f.file("contour.def", "[]\nCO = 15 25 35\n");
    f.file("HSKT.dat", "hill\n0 10 20 20 10 0\n10 20 40 40 20 10\n10 30 50 40 20 10\n"
                       "0 20 30 20 10 0\n0 0 10 10 0 0\n");
    f.run("\nfree\ndat\ny\n");
    ASSERT_EQ(f.result.status, 0) << f.result.err;
    // The Arc file and the label file each draw the same lines.
    for (const std::string file : {"hill_dat.ci", "hill_dat.ARC.ci"}) {
        const Rendered r = render(f, rsvg, {file});
        gw::UnitTable units;
        std::vector<gw::PlotLayer> layers;
        ASSERT_TRUE(gw::read_plot_layer(units, (f.dir.path / file).string(), layers));
        ASSERT_GE(layers[0].paths.size(), 3u) << file;
        for (const gw::PlotPath& path : layers[0].paths) {
            for (std::size_t i = 0; i < path.count; ++i) {
                const gw::PlotVertex& v = layers[0].vertices[path.first + i];
                EXPECT_TRUE(dark(r.at_map(v.x, v.y))) << file << ": " << v.x << " " << v.y;
                if (i + 1 < path.count) {
                    const gw::PlotVertex& w = layers[0].vertices[path.first + i + 1];
                    EXPECT_TRUE(dark(r.at_map((v.x + w.x) / 2, (v.y + w.y) / 2))) << file;
                }
            }
        }
        // Lines, not a filled picture: most of the frame stays white.
        int white = 0;
        int inside = 0;
        for (int y = static_cast<int>(r.frame.top) + 2; y < r.frame.top + r.frame.height - 2; ++y)
            for (int x = static_cast<int>(r.frame.left) + 2; x < r.frame.left + r.frame.width - 2;
                 ++x, ++inside)
                white += r.png.at(x, y) == WHITE;
        EXPECT_GT(white, inside * 8 / 10) << file;
    }
}

// Pixels of `colour` in the square of `half` pixels around the map point.
int pixels_of(const Rendered& r, double x, double y, int half, const Rgba& colour) {
    const int cx = static_cast<int>(std::floor(gw::picture_x(r.frame, x)));
    const int cy = static_cast<int>(std::floor(gw::picture_y(r.frame, y)));
    int count = 0;
    for (int py = cy - half; py <= cy + half; ++py)
        for (int px = cx - half; px <= cx + half; ++px) count += r.png.at(px, py) == colour;
    return count;
}

Rgba byte_colour(const gw::RgbColour& c) {
    auto byte = [](double v) { return static_cast<unsigned char>(std::lround(v * 255.0)); };
    return {byte(c.red), byte(c.green), byte(c.blue), 255};
}

TEST(PlotviewPixels, PostedPointsShowTheirSymbolColour) {
    REQUIRE_RENDERER(rsvg);
    ProgramFolder f(program("plotview"));
    const Rgba positive = byte_colour(gw::BUBBLE_POSITIVE);
    const Rgba negative = byte_colour(gw::BUBBLE_NEGATIVE);
    const Rgba grey = byte_colour(gw::NOT_A_NUMBER_GREY);
    // A Points file as postobs writes it (residuals, no colour of its own: a bubble map, the
    // text that is no number in grey), then ones that give their markers a colour.
    struct Case {
        std::string colour_line;
        std::string style;
        std::array<Rgba, 3> want;
    };
    const std::vector<Case> cases = {
        {"", "CIRCLE", {negative, positive, grey}},
        {"  FillColor: 0.00 0.00 1.00 rgb\n",
         "SQUARE",
         {{{0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}}},
        {"  LineColor: 0.0 1.0 0.0\n",
         "TRIANGLE",
         {{{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}}}},
    };
    const std::array<std::pair<double, double>, 3> where = {
        {{1250.0, 8750.0}, {3100.5, 6420.0}, {2000.0, 7000.0}}};
    for (const Case& c : cases) {
        std::string text;
        gw::PointsHeader header;
        header.title_block = true;
        header.title = "l001_sp0001.res.txt";
        header.marker_style = c.style;
        header.marker_weight = 0.5;
        header.x_offset = 8.0;
        header.y_offset = 8.0;
        header.text_height = 9.0;
        header.marker_size = 9.0;
        gw::append_points_header(text, header);
        text += c.colour_line;
        gw::append_point(text, {1250.0, 8750.0, "-0.24", "h01_l1"});
        gw::append_point(text, {3100.5, 6420.0, "0.38", "h02_l1"});
        gw::append_point(text, {2000.0, 7000.0, "<0.01", "h03_l1"});
        gw::append_points_end(text);
        f.file("l001_sp0001.res.txt", text);
        const Rendered r = render(f, rsvg, {"l001_sp0001.res.txt"});
        for (std::size_t i = 0; i < where.size(); ++i) {
            const auto [x, y] = where[i];
            EXPECT_EQ(r.at_map(x, y), c.want[i])
                << c.style << " at " << x << " " << y << ": " << rgba_text(r.at_map(x, y));
        }
        EXPECT_EQ(r.at_map(2600.0, 8000.0), WHITE) << c.style;
        if (!c.colour_line.empty()) continue;
        // Bubble areas in proportion to the magnitudes, the largest of BUBBLE_LARGEST_RADIUS:
        // the radius of each from the pixels of its colour, and the pixel of its outline and
        // smoothed edge.
        const double pi = 3.14159265;
        const double largest = std::sqrt(pixels_of(r, 3100.5, 6420.0, 20, positive) / pi) + 1.0;
        const double smaller = std::sqrt(pixels_of(r, 1250.0, 8750.0, 20, negative) / pi) + 1.0;
        EXPECT_NEAR(largest, gw::BUBBLE_LARGEST_RADIUS, 0.7);
        EXPECT_NEAR(smaller * smaller / (largest * largest), 0.24 / 0.38, 0.04);
        // The legend beside the frame, never over it: the gap between them is white, and its
        // first rows show the two bubble colours.
        const int gap_left = static_cast<int>(r.frame.left + r.frame.width) + 2;
        for (int y = 0; y < r.png.height; ++y)
            for (int x = gap_left; x < static_cast<int>(r.layout.legend_left) - 1; ++x)
                ASSERT_EQ(r.png.at(x, y), WHITE) << x << " " << y;
        ASSERT_GE(r.layout.legend.size(), 3u);
        double top = r.layout.rows_top + r.layout.legend[0].height;
        for (std::size_t k = 1; k < 3; ++k) {
            const gw::LegendEntry& e = r.layout.legend[k];
            const Rgba got = r.png.at(static_cast<int>(r.layout.legend_left + 15.0),
                                      static_cast<int>(top + e.height / 2.0));
            EXPECT_EQ(got, k == 1 ? positive : negative) << e.text << ": " << rgba_text(got);
            top += e.height;
        }
    }
}

TEST(PlotviewPixels, LaterFilesAreDrawnOverEarlierOnes) {
    REQUIRE_RENDERER(rsvg);
    ProgramFolder f(program("plotview"));
    const std::string square = "     DataType:Polygon     \n\" FillColor:  1.000  1.000  0.000 \"\n"
                               "\" Zone is       1     \"\n0 0\n0 100\n100 100\n100 0\n0 0\n";
    f.file("square.ci", square);
    f.file("line.ci", " DataType:Arc\n\" LineColor: 0 0 1 \"\n\" LineWeight: 12 PTS\"\n"
                      "\"BREAK   LineLabel:   LineHatch:  0 pts\"\n0 50\n100 50\n");
    const Rendered over = render(f, rsvg, {"square.ci", "line.ci"});
    EXPECT_EQ(over.at_map(50, 50), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(over.at_map(50, 80), (Rgba{255, 255, 0, 255}));
    const Rendered under = render(f, rsvg, {"line.ci", "square.ci"});
    EXPECT_EQ(under.at_map(50, 50), (Rgba{255, 255, 0, 255}));
}

// ---- The dialogue at a terminal and an open error -----------------------------------------

const std::string SQUARE =
    "     DataType:Polygon     \n     FillPattern:SOLID\n"
    "      LineWeight:  0.050  PTS\n"
    "\" FillColor: 1.00 0.00 0.00 rgb\"\n\" LineColor: 1.00 0.00 0.00 rgb\"\n"
    "\" Range is   1.0000     -    2.0000    \"\n"
    "  10.000000      20.000000    \n  10.000000      0.0000000    \n"
    "  0.0000000      0.0000000    \n  10.000000      20.000000    \n"
    "\" END OF FILE        \"\n";

// Typed at a terminal, a name that does not open is asked for again.
TEST(Plotview, AFileThatDoesNotOpenIsAskedForAgainAtATerminal) {
    ProgramFolder f(program("plotview"));
    f.file("a.ci", SQUARE);
    const gw::testing::TerminalRun run = gw::testing::run_program_at_terminal(
        f.dir.path, program("plotview"), "missing.ci\na.ci\nnone.ci\na.ci\n\nout.svg\n");
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(run.screen, "   Enter plot-attribute file .......\n"
                          "   Enter plot-attribute file .......\n"
                          "  Polygon file a.ci: 1 polygon\n"
                          "   Enter file to draw over it, blank after last ...\n"
                          "   Enter file to draw over it, blank after last ...\n"
                          "  Polygon file a.ci: 1 polygon\n"
                          "   Enter file to draw over it, blank after last ...\n"
                          "   Enter SVG picture file .......\n"
                          "  Picture is in file out.svg\n");
    EXPECT_TRUE(f.exists("out.svg"));
}

// The open error names a temporary file of a random name, which a case cannot hold.
TEST(Plotview, APictureInAFolderThatDoesNotExistIsTheOpenError) {
    ProgramFolder f(program("plotview"));
    f.file("a.ci", SQUARE);
    const auto r = gw::testing::run_program_in(f.dir.path, f.program, "",
                                               {"-o", "no/such/folder.svg", "a.ci"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(
        "plotview: run-time error: open error on unit 20, file no/such/folder.svg ("))
        << r.err;
}

// PNG and PDF are drawn through cairo: a build without it refuses the name, writing nothing;
// a build with it writes the picture.
TEST(Plotview, PngAndPdfPicturesNeedCairo) {
    ProgramFolder f(program("plotview"));
    f.file("a.ci", SQUARE);
    for (const std::string name : {"map.png", "map.PDF"}) {
        const auto r = gw::testing::run_program_in(f.dir.path, f.program, "", {"-o", name, "a.ci"});
        if (r.status == 1) {
            EXPECT_EQ(r.err, "plotview: " + name +
                                 ": PNG and PDF pictures are drawn through cairo, which this "
                                 "build lacks; it writes SVG (a name ending .svg)\n");
            EXPECT_FALSE(f.exists(name));
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            ASSERT_TRUE(f.exists(name));
            const std::string bytes = f.read(name);
            if (name == "map.png") {
                // The red zone is drawn: a good share of the picture is its colour.
                const gw::testing::PngPicture png = gw::testing::read_png(bytes);
                std::size_t red = 0;
                for (const gw::testing::Rgba& p : png.pixels)
                    red += p.red > 240 && p.green < 15 && p.blue < 15 ? 1 : 0;
                EXPECT_GT(red, png.pixels.size() / 20) << "the zone is not drawn in red";
            } else {
                EXPECT_TRUE(bytes.starts_with("%PDF-")) << name;
            }
        }
    }
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") {
        EXPECT_TRUE(f.exists("map.png")) << "CI builds have cairo";
    }
}

} // namespace
