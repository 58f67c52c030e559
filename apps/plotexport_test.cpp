// The plotexport checks that a program case cannot state: what it writes, read back through
// GDAL and compared with the grid it was drawn from. Polygon and Arc files are made by running
// confill and conarc on generated matrices; the refusals and their messages are program cases,
// in apps/cases/plotexport/.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include "testsupport/program_folder.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::ProgramFolder;

constexpr double CELL = 10.0; // the cell width of the generated grids

std::string program(const std::string& name) {
    return std::string(TOOLKIT_BIN_DIR) + "/" + name;
}

std::string grid_file(int ncol, int nrow) {
    return "NCOL= " + std::to_string(ncol) + "\nDX= 10.0\nNROW= " + std::to_string(nrow) +
           "\nDY= 10.0\n";
}

// A matrix file of `rows` (north first): each row a text, one digit a cell.
std::string matrix_file(const std::vector<std::string>& rows,
                        const std::map<char, std::string>& values) {
    std::string text = "m\n";
    for (const std::string& row : rows) {
        for (const char cell : row) text += " " + values.at(cell);
        text += "\n";
    }
    return text;
}

// A picture of zones '0', '1' and '2' drawn at random: rings, islands and cells that meet only
// at a corner come in plenty.
std::vector<std::string> random_picture(std::uint32_t seed, int ncol, int nrow) {
    std::vector<std::string> rows(static_cast<std::size_t>(nrow), std::string());
    for (std::string& row : rows) {
        for (int c = 0; c < ncol; ++c) {
            seed = seed * 1664525U + 1013904223U;
            row += static_cast<char>('0' + (seed >> 16) % 3);
        }
    }
    return rows;
}

// A dataset opened for reading, closed when it goes.
struct Opened {
    GDALDatasetH handle = nullptr;
    explicit Opened(const fs::path& path) {
        GDALAllRegister();
        handle = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    }
    ~Opened() {
        if (handle != nullptr) GDALClose(handle);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    OGRLayerH layer(int k) const { return GDALDatasetGetLayer(handle, k); }
};

// Each feature of `layer` in turn.
template <typename Visit>
void each_feature(OGRLayerH layer, Visit visit) {
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        visit(feature);
        OGR_F_Destroy(feature);
    }
}

double field(OGRFeatureH feature, const char* name) {
    return OGR_F_GetFieldAsDouble(feature, OGR_F_GetFieldIndex(feature, name));
}

// confill's Polygon file of `picture` (zones 0 to 10, 10 to 20 and 20 to 30 for the digits 0,
// 1 and 2), exported by plotexport into map.gpkg.
struct ExportedZones {
    ProgramFolder folder{program("confill")};
    std::vector<std::string> picture;
    explicit ExportedZones(std::vector<std::string> rows) : picture(std::move(rows)) {
        const int ncol = static_cast<int>(picture.front().size());
        const int nrow = static_cast<int>(picture.size());
        folder.file("INPUT_WXLM.gr2.txt", grid_file(ncol, nrow));
        folder.file("contour.def", "[]\nCO = 0 10 20 30\n");
        folder.file("WXLM.dat", matrix_file(picture, {{'0', "5"}, {'1', "15"}, {'2', "25"}}));
        folder.run("\nfree\ndat\n\ny\n");
        EXPECT_EQ(folder.result.status, 0) << folder.result.err;
        folder.program = TOOLKIT_PROGRAM;
        folder.result = gw::testing::run_program_in(folder.dir.path, folder.program, "",
                                                    {"-o", "map.gpkg", "m_dat.ci"});
        EXPECT_EQ(folder.result.status, 0) << folder.result.err;
        EXPECT_EQ(folder.result.err, "");
    }
};

// Every zone is valid by GDAL's own check, its area is the area of its cells (holes and
// islands left out and in), and it holds the centre of every cell of its own and of no other.
void check_zones(const ExportedZones& exported) {
    const std::vector<std::string>& picture = exported.picture;
    const Opened map(exported.folder.dir / "map.gpkg");
    ASSERT_NE(map.handle, nullptr);
    ASSERT_EQ(GDALDatasetGetLayerCount(map.handle), 1);
    std::map<char, int> cells;
    for (const std::string& row : picture)
        for (const char c : row) ++cells[c];
    int features = 0;
    each_feature(map.layer(0), [&](OGRFeatureH feature) {
        ++features;
        const char zone = static_cast<char>('0' + std::lround(field(feature, "low")) / 10);
        EXPECT_EQ(field(feature, "high") - field(feature, "low"), 10.0);
        OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
        ASSERT_NE(geometry, nullptr);
        char* wkt = nullptr;
        OGR_G_ExportToWkt(geometry, &wkt);
        const std::string text = wkt;
        CPLFree(wkt);
        EXPECT_TRUE(OGR_G_IsValid(geometry)) << "zone " << zone << ": " << text;
        EXPECT_NEAR(OGR_G_Area(geometry), cells[zone] * CELL * CELL, 1e-6)
            << "zone " << zone << ": " << text;
        for (std::size_t r = 0; r < picture.size(); ++r) {
            for (std::size_t c = 0; c < picture[r].size(); ++c) {
                OGRGeometryH centre = OGR_G_CreateGeometry(wkbPoint);
                OGR_G_SetPoint_2D(centre, 0, (static_cast<double>(c) + 0.5) * CELL,
                                  (static_cast<double>(picture.size() - r) - 0.5) * CELL);
                EXPECT_EQ(OGR_G_Contains(geometry, centre) != 0, picture[r][c] == zone)
                    << "cell (" << c + 1 << ", " << r + 1 << ") and zone " << zone << ": " << text;
                OGR_G_DestroyGeometry(centre);
            }
        }
    });
    EXPECT_EQ(features, static_cast<int>(cells.size()));
}

TEST(Plotexport, ZonesWithRingsIslandsAndCornerContactsAreValidAndCoverTheirCells) {
    // Zone 1 is a ring round zone 0 holding an island of zone 2; cells of zones 0 and 2 meet
    // only at corners, inside the ring and against its outline.
    check_zones(ExportedZones({"11111111", "10000001", "10222001", "10202001", "10222001",
                               "10000201", "11111121", "00000012"}));
    // A hole that touches its outline at a corner, and two holes that touch each other so.
    check_zones(ExportedZones(
        {"0000000", "0111100", "0101100", "0110100", "0111110", "0101010", "0111110"}));
    for (const std::uint32_t seed : {1U, 7U, 2024U})
        check_zones(ExportedZones(random_picture(seed, 14, 12)));
}

TEST(Plotexport, EveryLineVertexLiesOnItsLevel) {
    // A field of values drawn at random; conarc's vertices lie on the segments between cell
    // centres, where linear interpolation gives the line's level.
    const int ncol = 12;
    const int nrow = 10;
    std::vector<std::vector<double>> z(nrow, std::vector<double>(ncol));
    std::uint32_t seed = 99;
    std::string data = "m\n";
    for (auto& row : z) {
        for (double& value : row) {
            seed = seed * 1664525U + 1013904223U;
            value = static_cast<double>((seed >> 12) % 1000) / 10.0;
            data += " " + std::to_string(value);
        }
        data += "\n";
    }
    ProgramFolder folder(program("conarc"));
    folder.file("INPUT_HSKT.gr2.txt", grid_file(ncol, nrow));
    folder.file("contour.def", "[]\nCO = 12.5 25 37.5 50 62.5 75 87.5\n");
    folder.file("HSKT.dat", data);
    folder.run("\nfree\ndat\ny\n");
    ASSERT_EQ(folder.result.status, 0) << folder.result.err;
    const auto run = gw::testing::run_program_in(folder.dir.path, TOOLKIT_PROGRAM, "",
                                                 {"m_dat.ci", "m_dat.ARC.ci"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Opened map(folder.dir / "m_dat.gpkg");
    ASSERT_NE(map.handle, nullptr);
    ASSERT_EQ(GDALDatasetGetLayerCount(map.handle), 2); // the Arc file and its label file
    // The value at (x, y) on the segment between two neighbouring cell centres.
    const auto value_at = [&](double x, double y, double& value) {
        const double col = x / CELL - 0.5;
        const double row = static_cast<double>(nrow) - 0.5 - y / CELL; // from the north
        const double c0 = std::floor(col + 1e-6);
        const double r0 = std::floor(row + 1e-6);
        if (std::fabs(row - std::round(row)) < 1e-5) {
            const int r = static_cast<int>(std::round(row));
            const int c = static_cast<int>(c0);
            const double t = col - c0;
            value = z[r][c] + t * (t > 1e-9 ? z[r][c + 1] - z[r][c] : 0.0);
            return true;
        }
        if (std::fabs(col - std::round(col)) < 1e-5) {
            const int c = static_cast<int>(std::round(col));
            const int r = static_cast<int>(r0);
            const double t = row - r0;
            value = z[r][c] + t * (t > 1e-9 ? z[r + 1][c] - z[r][c] : 0.0);
            return true;
        }
        return false;
    };
    for (int k = 0; k < 2; ++k) {
        int lines = 0;
        each_feature(map.layer(k), [&](OGRFeatureH feature) {
            ++lines;
            const double level = field(feature, "level");
            const std::string label =
                OGR_F_GetFieldAsString(feature, OGR_F_GetFieldIndex(feature, "label"));
            EXPECT_EQ(level, std::stod(label));
            // The Arc file's lines, and the label file's labels as points where they are drawn.
            OGRGeometryH line = OGR_F_GetGeometryRef(feature);
            ASSERT_EQ(OGR_G_GetGeometryType(line), k == 0 ? wkbLineString : wkbPoint);
            EXPECT_TRUE(OGR_G_IsValid(line));
            for (int p = 0; p < OGR_G_GetPointCount(line); ++p) {
                const double x = OGR_G_GetX(line, p);
                const double y = OGR_G_GetY(line, p);
                double value = 0.0;
                ASSERT_TRUE(value_at(x, y, value)) << x << " " << y << " is on no segment";
                EXPECT_NEAR(value, level, 1e-3) << "vertex " << x << " " << y;
            }
        });
        EXPECT_GT(lines, 10);
    }
}

// What each kind of file GDAL's build offers reads back as: the layers, their features and
// fields.
TEST(Plotexport, EveryKindOfFileReadsBack) {
    ProgramFolder folder(TOOLKIT_PROGRAM);
    folder.file("zones.ci", "     DataType:Polygon     \n"
                            "\" FillColor: 0.50 0.80 0.73 rgb \"\n"
                            "\" Range is   96.000     -    97.000    \"\n"
                            "  0.0 0.0\n 30.0 0.0\n 30.0 30.0\n 0.0 30.0\n 0.0 0.0\n"
                            "\" FillColor: 1.0 0.0 0.0 \"\n"
                            "\" Range is   97.000     -    98.000    \"\n"
                            " 40.0 0.0\n 50.0 0.0\n 50.0 10.0\n 40.0 0.0\n"
                            "\" Range is   97.000     -    98.000    \"\n"
                            " 60.0 0.0\n 70.0 0.0\n 70.0 10.0\n 60.0 0.0\n"
                            "\" END OF FILE        \"\n");
    folder.file("lines.ci", "     DataType:Arc   \n"
                            "\"BREAK   LineLabel:97             LineHatch:  0 pts   \"\n"
                            "  1.0 1.0\n  2.0 2.0\n"
                            "\"BREAK   LineLabel:low            LineHatch:  0 pts   \"\n"
                            "  1.0 5.0\n  2.0 6.0\n  3.0 6.0\n"
                            "\" END OF FILE        \"\n");
    folder.file("l002_sp0001.res.txt", "      DataType:Points     \n"
                                       "   MarkerStyle:CIRCLE      \n"
                                       "      1250.0      1750.0      :-0.24    !!   h01_l1\n"
                                       "      2800.5      1100.0      :<0.01    !!   h02_l1\n"
                                       " End Of File  \n");
    struct Expected {
        const char* name;
        int features;
        std::vector<const char*> fields;
    };
    const std::vector<Expected> layers = {
        {"zones", 2, {"low", "high", "fill"}},
        {"lines", 2, {"level", "label"}},
        {"l002_sp0001.res", 2, {"value", "label", "name", "layer"}}};
    struct Kind {
        const char* extension;
        const char* driver;
        bool one_layer;
    };
    GDALAllRegister();
    for (const Kind& kind :
         {Kind{"gpkg", "GPKG", false}, Kind{"shp", "ESRI Shapefile", true},
          Kind{"geojson", "GeoJSON", true}, Kind{"kml", "KML", false}, Kind{"gml", "GML", false}}) {
        if (GDALGetDriverByName(kind.driver) == nullptr) {
            if (std::getenv("CI") != nullptr) ADD_FAILURE() << "GDAL has no " << kind.driver;
            continue;
        }
        for (std::size_t first = 0; first < layers.size(); ++first) {
            const std::size_t count = kind.one_layer ? 1 : layers.size() - first;
            if (!kind.one_layer && first > 0) break;
            const std::string out = std::string("out_") + layers[first].name + "." + kind.extension;
            std::vector<std::string> args = {"-o", out};
            for (std::size_t k = first; k < first + count; ++k)
                args.push_back(std::string(layers[k].name) + (k == 2 ? ".txt" : ".ci"));
            const auto run = gw::testing::run_program_in(folder.dir.path, folder.program, "", args);
            ASSERT_EQ(run.status, 0) << kind.driver << ": " << run.err;
            EXPECT_EQ(run.err, "");
            const Opened map(folder.dir / out);
            ASSERT_NE(map.handle, nullptr) << out;
            ASSERT_EQ(GDALDatasetGetLayerCount(map.handle), static_cast<int>(count)) << out;
            for (std::size_t k = 0; k < count; ++k) {
                const Expected& expected = layers[first + k];
                OGRLayerH layer = map.layer(static_cast<int>(k));
                // A shapefile's layer is named after its file.
                if (kind.extension != std::string("shp")) {
                    EXPECT_STREQ(OGR_L_GetName(layer), expected.name) << out;
                }
                EXPECT_EQ(OGR_L_GetFeatureCount(layer, TRUE), expected.features) << out;
                // Every field written (a KML or GML reader adds fields of its own).
                for (const char* name : expected.fields)
                    EXPECT_GE(OGR_FD_GetFieldIndex(OGR_L_GetLayerDefn(layer), name), 0)
                        << out << ": " << name;
            }
        }
    }
    // Nothing is left beside the outputs but their own files.
    for (const auto& entry : fs::directory_iterator(folder.dir.path))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST(Plotexport, TheReferenceSystemTagsEveryLayer) {
    ProgramFolder folder(TOOLKIT_PROGRAM);
    folder.file("a.ci", "     DataType:Arc   \n\"BREAK   LineLabel:97  \"\n 1 1\n 2 2\n");
    folder.file("b.ci", "     DataType:Arc   \n\"BREAK   LineLabel:98  \"\n 1 1\n 2 2\n");
    // By its code, and from a file holding its WKT.
    GDALAllRegister();
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    ASSERT_EQ(OSRImportFromEPSG(srs, 26914), OGRERR_NONE);
    char* wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    folder.file("utm14.wkt", wkt);
    CPLFree(wkt);
    OSRRelease(srs);
    for (const std::string crs : {"EPSG:26914", "utm14.wkt"}) {
        const auto run = gw::testing::run_program_in(folder.dir.path, folder.program, "",
                                                     {"--crs", crs, "a.ci", "b.ci"});
        ASSERT_EQ(run.status, 0) << run.err;
        const Opened map(folder.dir / "a.gpkg");
        ASSERT_NE(map.handle, nullptr);
        for (int k = 0; k < 2; ++k) {
            OGRSpatialReferenceH layer_srs = OGR_L_GetSpatialRef(map.layer(k));
            ASSERT_NE(layer_srs, nullptr) << crs;
            EXPECT_STREQ(OSRGetAuthorityCode(layer_srs, nullptr), "26914") << crs;
        }
    }
    // Without it, a shapefile has no .prj, and an old one beside it goes.
    folder.file("a.prj", "old");
    const auto run =
        gw::testing::run_program_in(folder.dir.path, folder.program, "", {"-o", "a.shp", "a.ci"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(folder.exists("a.prj"));
    const Opened map(folder.dir / "a.shp");
    ASSERT_NE(map.handle, nullptr);
    EXPECT_EQ(OGR_L_GetSpatialRef(map.layer(0)), nullptr);
}

} // namespace
