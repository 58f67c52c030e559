/*
 * Turns plot layers held in memory into one GIS file through GDAL. The output's extension picks a
 * driver from a table, an optional reference system is normalised to WKT, and write_gis_file then
 * builds the dataset in a temporary folder, with one LayerWriter for each layer. Within a layer
 * the order is fixed: create the layer, make its fields, then add features. Small owning types
 * hold the message handler, reference system, folder and dataset, and release them in reverse
 * order of their making. Only a dataset that closed without a reported failure is moved to its
 * final place.
 */
#include "plotexport/gis_file.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/stat.h>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include "plotexport/zone_shapes.hpp"
#include "system/errors.hpp"
#include "system/temporary_files.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view UNDEFINED_CARTESIAN =
    R"(LOCAL_CS["Undefined Cartesian SRS",LOCAL_DATUM["unknown",32767],UNIT["unknown",0],)"
    R"(AXIS["Easting",EAST],AXIS["Northing",NORTH]])";

// Extensions are in lower case with their dot, because gis_format_for_extension lowers the wanted
// text and then compares exactly. The last column is one_layer.
constexpr std::array<GisFormat, 6> FORMATS{{
    {".gpkg", "GPKG", false},
    {".shp", "ESRI Shapefile", true},
    {".geojson", "GeoJSON", true},
    {".json", "GeoJSON", true},
    {".kml", "KML", false},
    {".gml", "GML", false},
}};

// GDAL's messages of one piece of work, kept instead of written to standard error: the last
// failure is what a refusal or a write error reports. Warnings are passed over.
struct GdalMessages {
    // Each failure overwrites the one before; empty means that none was reported since the start
    // or the last clear.
    std::string failure;
};

// GDAL calls this with no argument for the caller's own data, so the target is fetched from the
// pointer given to CPLPushErrorHandlerEx.
void CPL_STDCALL keep_message(CPLErr kind, CPLErrorNum, const char* message) {
    if (kind < CE_Failure) return;
    auto* messages = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
    if (messages != nullptr) messages->failure = message != nullptr ? message : "";
}

// GDAL's messages go to `messages` while this lives.
struct MessagesKept {
    // GDAL keeps its handlers on a stack, so pushes and pops must pair up. The messages object has
    // to outlive this one, which is why it is declared first wherever the two are used.
    explicit MessagesKept(GdalMessages& messages) {
        CPLPushErrorHandlerEx(keep_message, &messages);
    }
    ~MessagesKept() { CPLPopErrorHandler(); }
    // A copy would pop the stack a second time and remove a handler that belongs to someone else.
    MessagesKept(const MessagesKept&) = delete;
    MessagesKept& operator=(const MessagesKept&) = delete;
};

struct ReferenceSystem {
    // One reference is held from construction and given back by OSRRelease; a copy would give it
    // back twice.
    OGRSpatialReferenceH handle = OSRNewSpatialReference(nullptr);
    ReferenceSystem() = default;
    ~ReferenceSystem() { OSRRelease(handle); }
    ReferenceSystem(const ReferenceSystem&) = delete;
    ReferenceSystem& operator=(const ReferenceSystem&) = delete;
};

// Owns an open dataset. If writing stops early, the destructor closes it; after close() the handle
// is null, so it is not closed twice.
struct Dataset {
    GDALDatasetH handle = nullptr;
    Dataset() = default;
    ~Dataset() {
        if (handle != nullptr) GDALClose(handle);
    }
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;
    // Closing is when GDAL writes out what it still buffers, so it is a step of its own whose
    // failure can be checked, rather than being left to the destructor.
    void close() {
        GDALClose(handle);
        handle = nullptr;
    }
};

// A folder for the output beside it, removed with what is in it unless kept.
struct TemporaryFolder {
    fs::path path;
    explicit TemporaryFolder(const std::string& out) {
        std::random_device seed;
        std::mt19937 numbers(seed());
        // mkdir itself tests whether the name is free, so nothing can take it between a check and
        // the making. A name already taken (EEXIST) leads to another random number, up to 100
        // tries; a different error would not go away with a new name and ends the loop.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporary_name_beside(out, numbers() % 1'000'000U);
            if (::mkdir(name.c_str(), 0777) == 0) {
                path = name;
                return;
            }
            if (errno != EEXIST) break;
        }
        // Saved at once, before building the message can change errno. After 100 taken names it
        // still holds EEXIST.
        const int error = errno;
        raise_io_error(IoErrorKind::Write, IoPlace{GIS_FILE_UNIT, out}, std::strerror(error));
    }
    ~TemporaryFolder() {
        // The overload with an error code does not throw for a file-system error, as a destructor
        // must not.
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

// Reports GDAL's last failure, or the text in otherwise when GDAL gave none.
[[noreturn]] void write_failed(const std::string& out, const GdalMessages& messages,
                               std::string_view otherwise) {
    raise_io_error(IoErrorKind::Write, IoPlace{GIS_FILE_UNIT, out},
                   messages.failure.empty() ? otherwise : std::string_view(messages.failure));
}

// Expects parts from 0 to 1: red 1, green 0.5, blue 0 give 255, 127.5 rounded to 128, and 0, so
// "#ff8000". The buffer holds exactly the '#', six digits and the closing null.
std::string hex_colour(const RgbColour& colour) {
    auto byte = [](double c) { return static_cast<unsigned>(std::lround(c * 255.0)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(colour.red), byte(colour.green),
                  byte(colour.blue));
    return text;
}

// The caller owns the result. Vertices are added as they come; no closing vertex is appended here.
OGRGeometryH ring_geometry(const ShapeRing& ring) {
    OGRGeometryH geometry = OGR_G_CreateGeometry(wkbLinearRing);
    for (const PlotVertex& p : ring) OGR_G_AddPoint_2D(geometry, p.x, p.y);
    return geometry;
}

// The outline must go in first, since OGR takes a polygon's first ring as its exterior and the
// later ones as holes. AddGeometryDirectly hands each ring over to the polygon, so rings are not
// destroyed here.
OGRGeometryH polygon_geometry(const ShapePolygon& polygon) {
    OGRGeometryH geometry = OGR_G_CreateGeometry(wkbPolygon);
    OGR_G_AddGeometryDirectly(geometry, ring_geometry(polygon.outline));
    for (const ShapeRing& hole : polygon.holes)
        OGR_G_AddGeometryDirectly(geometry, ring_geometry(hole));
    return geometry;
}

// Writes the features of one layer.
class LayerWriter {
  public:
    // The name, messages and layer are kept as references, so they must outlive the writer.
    LayerWriter(const std::string& out, GdalMessages& messages, GDALDatasetH dataset,
                const GisLayer& layer, OGRSpatialReferenceH srs)
        : out_(out), messages_(messages), dataset_(dataset), layer_(layer), srs_(srs) {}

    void write() {
        const PlotLayer& plot = *layer_.plot;
        if (plot.kind == PlotKind::Polygon)
            write_zones(plot);
        else if (plot.kind == PlotKind::Points)
            write_points(plot);
        else if (plot.kind == PlotKind::Labels)
            write_labels(plot);
        else
            write_lines(plot);
    }

  private:
    // Has to come before field() and before a Feature is made, as both work on the handle set
    // here.
    void create(OGRwkbGeometryType type) {
        handle_ = GDALDatasetCreateLayer(dataset_, layer_.name.c_str(), srs_, type, nullptr);
        if (handle_ == nullptr) write_failed(out_, messages_, "the layer cannot be made");
    }

    // OGR copies the definition, so it is destroyed here, and before the error test because
    // write_failed does not return. TRUE lets the driver adjust a field it cannot store exactly as
    // asked.
    void field(const char* name, OGRFieldType type) {
        OGRFieldDefnH definition = OGR_Fld_Create(name, type);
        const OGRErr error = OGR_L_CreateField(handle_, definition, TRUE);
        OGR_Fld_Destroy(definition);
        if (error != OGRERR_NONE) write_failed(out_, messages_, "a field cannot be made");
    }

    // A new feature with `geometry` (taken over); its fields are set by name.
    struct Feature {
        // Built from the layer's definition as it stands at that moment, so the fields must
        // already exist. OGR_L_CreateFeature does not take the feature over, hence the destructor.
        OGRFeatureH handle;
        explicit Feature(OGRLayerH layer) : handle(OGR_F_Create(OGR_L_GetLayerDefn(layer))) {}
        ~Feature() { OGR_F_Destroy(handle); }
        Feature(const Feature&) = delete;
        Feature& operator=(const Feature&) = delete;
        int index(const char* name) const { return OGR_F_GetFieldIndex(handle, name); }
        // A missing value is stored as null, not as 0, which could be mistaken for a real level or
        // layer.
        void set(const char* name, std::optional<double> value) const {
            if (value)
                OGR_F_SetFieldDouble(handle, index(name), *value);
            else
                OGR_F_SetFieldNull(handle, index(name));
        }
        void set(const char* name, std::optional<int> value) const {
            if (value)
                OGR_F_SetFieldInteger(handle, index(name), *value);
            else
                OGR_F_SetFieldNull(handle, index(name));
        }
        // The text is copied by OGR, so a temporary such as the result of hex_colour may be
        // passed.
        void set(const char* name, const std::string& value) const {
            OGR_F_SetFieldString(handle, index(name), value.c_str());
        }
    };

    // Takes the geometry over: the feature destroys it together with itself, even when writing
    // fails, so callers must not free or reuse it.
    void add(const Feature& feature, OGRGeometryH geometry) {
        OGR_F_SetGeometryDirectly(feature.handle, geometry);
        if (OGR_L_CreateFeature(handle_, feature.handle) != OGRERR_NONE)
            write_failed(out_, messages_, "a feature cannot be written");
    }

    void write_zones(const PlotLayer& plot) {
        // A first pass over the zones settles the geometry type and the fields, because both are
        // fixed for the whole layer before its first feature is written.
        const std::vector<ZoneShape> zones = zone_shapes(plot);
        bool multi = false;
        bool zone_numbers = false;
        bool ranges = false;
        for (const ZoneShape& zone : zones) {
            multi = multi || zone.polygons.size() > 1;
            const PlotPath& caption = plot.paths[zone.first_path];
            zone_numbers = zone_numbers || (caption.has_range && caption.is_zone);
            ranges = ranges || (caption.has_range && !caption.is_zone);
        }
        // Without a zone caption the layer still gets "low" and "high", even if it is empty or has
        // no captions. A layer mixing both kinds of caption gets all three fields, with nulls
        // where a zone lacks the value.
        if (!zone_numbers) ranges = true;
        create(multi ? wkbMultiPolygon : wkbPolygon);
        if (ranges) {
            field("low", OFTReal);
            field("high", OFTReal);
        }
        if (zone_numbers) field("zone", OFTInteger);
        field("fill", OFTString);
        for (const ZoneShape& zone : zones) {
            // Nothing to draw; the front() further down also relies on there being at least one
            // polygon.
            if (zone.polygons.empty()) continue;
            const PlotPath& caption = plot.paths[zone.first_path];
            const Feature feature(handle_);
            const bool range = caption.has_range && !caption.is_zone;
            if (ranges) {
                // Naming the optional's type gives both branches one type and picks the double
                // overload of set; the zone number below picks the int one in the same way.
                feature.set("low", range ? std::optional<double>(caption.low) : std::nullopt);
                feature.set("high", range ? std::optional<double>(caption.high) : std::nullopt);
            }
            if (zone_numbers) {
                const bool number = caption.has_range && caption.is_zone;
                // A zone caption carries its number in low, as a real: 3.0 is written as 3.
                feature.set("zone", number ? std::optional<int>(static_cast<int>(caption.low))
                                           : std::nullopt);
            }
            feature.set("fill", hex_colour(caption.fill));
            OGRGeometryH geometry = nullptr;
            // Once a single zone needs several outlines, the others are wrapped as well, so that
            // each feature matches the type declared for the layer.
            if (multi) {
                geometry = OGR_G_CreateGeometry(wkbMultiPolygon);
                for (const ShapePolygon& polygon : zone.polygons)
                    OGR_G_AddGeometryDirectly(geometry, polygon_geometry(polygon));
            } else {
                geometry = polygon_geometry(zone.polygons.front());
            }
            add(feature, geometry);
        }
    }

    void write_lines(const PlotLayer& plot) {
        create(wkbLineString);
        field("level", OFTReal);
        field("label", OFTString);
        for (const PlotPath& path : plot.paths) {
            // A line string needs at least two vertices.
            if (path.count < 2) continue;
            const Feature feature(handle_);
            feature.set("level", label_number(path.label));
            feature.set("label", path.label);
            OGRGeometryH geometry = OGR_G_CreateGeometry(wkbLineString);
            // Paths share one vertex array: first 10 and count 3 take vertices 10, 11 and 12.
            for (std::size_t k = path.first; k < path.first + path.count; ++k)
                OGR_G_AddPoint_2D(geometry, plot.vertices[k].x, plot.vertices[k].y);
            add(feature, geometry);
        }
    }

    // A label file's labels as points with their text, where plotview draws them: at the
    // middle vertex of their line.
    void write_labels(const PlotLayer& plot) {
        create(wkbPoint);
        field("level", OFTReal);
        field("label", OFTString);
        for (const PlotPath& path : plot.paths) {
            // An empty path has no vertex of its own; the index below would reach another path's
            // vertex or run past the end.
            if (path.count == 0) continue;
            // Integer division: 5 vertices give offset 2, the exact middle; 4 also give 2, the
            // later of the two middle ones; 1 gives 0.
            const PlotVertex& at = plot.vertices[path.first + path.count / 2];
            const Feature feature(handle_);
            feature.set("level", label_number(path.label));
            feature.set("label", path.label);
            OGRGeometryH geometry = OGR_G_CreateGeometry(wkbPoint);
            OGR_G_SetPoint_2D(geometry, 0, at.x, at.y);
            add(feature, geometry);
        }
    }

    void write_points(const PlotLayer& plot) {
        create(wkbPoint);
        field("value", OFTReal);
        field("label", OFTString);
        field("name", OFTString);
        field("layer", OFTInteger);
        for (const PostedPoint& point : plot.points) {
            const Feature feature(handle_);
            feature.set("value", label_number(point.label));
            feature.set("label", point.label);
            feature.set("name", point.name);
            // The same for each point of the file, as it comes from the file's name; null when the
            // name gives no layer.
            feature.set("layer", layer_.model_layer);
            OGRGeometryH geometry = OGR_G_CreateGeometry(wkbPoint);
            OGR_G_SetPoint_2D(geometry, 0, point.x, point.y);
            add(feature, geometry);
        }
    }

    const std::string& out_;
    GdalMessages& messages_;
    GDALDatasetH dataset_;
    const GisLayer& layer_;
    OGRSpatialReferenceH srs_;
    OGRLayerH handle_ = nullptr;
};

// The files a shapefile or a GML file may have beside it, which a new one must not find there
// from an older one.
void remove_old_companions(const fs::path& target, const GisFormat& format,
                           const fs::path& written) {
    // Stays empty for the other drivers, so nothing is removed for them.
    std::vector<std::string_view> companions;
    if (format.driver == "ESRI Shapefile")
        companions = {".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx"};
    else if (format.driver == "GML")
        companions = {".xsd", ".gfs"};
    for (const std::string_view extension : companions) {
        fs::path old = target;
        old.replace_extension(extension);
        std::error_code ignored;
        // A companion that the new dataset also wrote is left alone, since the later rename
        // replaces it. One it did not write must go: writing maps.shp without a reference system
        // beside an old maps.prj would give the new shapes the old system. A companion that is not
        // there is no error.
        if (!fs::exists(written / old.filename(), ignored)) fs::remove(old, ignored);
    }
}

} // namespace

std::optional<GisFormat> gis_format_for_extension(std::string_view extension) {
    const std::string wanted = lower_case_copy(extension);
    for (const GisFormat& format : FORMATS)
        if (format.extension == wanted) return format;
    return std::nullopt;
}

GisFormat gis_format_of(std::string_view name) {
    // Only the last extension counts: "maps.v2.gpkg" gives ".gpkg". A bare ".gpkg" counts as a
    // name without an extension and is refused.
    const std::string extension = fs::path(name).extension().string();
    const std::optional<GisFormat> format = gis_format_for_extension(extension);
    if (!format)
        refuse_file(name, extension.empty()
                              ? "no extension to tell the kind of file (.gpkg, .shp, .geojson, "
                                ".json, .kml or .gml)"
                              : "an extension \"" + extension +
                                    "\" that is not .gpkg, .shp, .geojson, .json, .kml or .gml");
    // Drivers can be looked up only after registration; registering again in the later calls does
    // no harm. The driver name is copied into a string because GDAL needs a closing null, which a
    // string_view does not promise.
    GDALAllRegister();
    if (GDALGetDriverByName(std::string(format->driver).c_str()) == nullptr)
        refuse_file(name, "this build of GDAL has no " + std::string(format->driver) + " driver");
    return *format;
}

std::string reference_system_wkt(std::string_view text) {
    if (text.empty()) return {};
    GDALAllRegister();
    GdalMessages messages;
    // Here this only keeps GDAL's words off standard error; the refusal quotes the user's text
    // instead.
    const MessagesKept kept(messages);
    const ReferenceSystem srs;
    const std::string input(text);
    char* wkt = nullptr;
    if (OSRSetFromUserInput(srs.handle, input.c_str()) != OGRERR_NONE ||
        OSRExportToWkt(srs.handle, &wkt) != OGRERR_NONE) {
        // Freed before refuse_input, which does not return. CPLFree accepts null, the case when
        // the text was not understood at all.
        CPLFree(wkt);
        refuse_input("--crs \"" + input + "\": not a reference system GDAL can read");
    }
    std::string result = wkt != nullptr ? wkt : "";
    CPLFree(wkt);
    return result;
}

void write_gis_file(const std::string& out, const GisFormat& format,
                    std::span<const GisLayer> layers, const std::string& wkt) {
    GDALAllRegister();
    GdalMessages messages;
    const MessagesKept kept(messages);
    const ReferenceSystem srs;
    OGRSpatialReferenceH reference = nullptr;
    // A GeoPackage without a reference system would call its layers geographic; its own
    // undefined Cartesian system says what model coordinates are.
    const bool undefined = wkt.empty() && format.driver == "GPKG";
    if (!wkt.empty() || undefined) {
        const std::string text = undefined ? std::string(UNDEFINED_CARTESIAN) : wkt;
        if (OSRSetFromUserInput(srs.handle, text.c_str()) != OGRERR_NONE)
            write_failed(out, messages, "the reference system cannot be set");
        // Coordinates are handed over as x, then y. Without this, GDAL 3 follows the authority's
        // axis order, and for a system such as EPSG:4326 would take them as latitude first.
        OSRSetAxisMappingStrategy(srs.handle, OAMS_TRADITIONAL_GIS_ORDER);
        // When this is not reached, reference stays null and the layers carry no reference system.
        reference = srs.handle;
    }
    GDALDriverH driver = GDALGetDriverByName(std::string(format.driver).c_str());
    if (driver == nullptr) write_failed(out, messages, "no driver for the kind of file");

    const fs::path target(out);
    // Made beside the output so that the final renames stay within one file system, where a rename
    // need not copy.
    const TemporaryFolder folder(out);
    // Has the output's own file name, so that companions GDAL names after it are already right
    // when they are moved.
    const fs::path written = folder.path / target.filename();
    {
        // The block ends the dataset's life before its files are moved. It is declared after the
        // folder, so on an early exit it is closed before the folder is deleted.
        Dataset dataset;
        // Zero sizes, no bands and an unknown pixel type ask for a dataset of vector layers only.
        dataset.handle = GDALCreate(driver, written.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        if (dataset.handle == nullptr) write_failed(out, messages, "the file cannot be made");
        for (const GisLayer& layer : layers) {
            LayerWriter writer(out, messages, dataset.handle, layer, reference);
            writer.write();
        }
        // Cleared so that a failure from an earlier call that was got over is not blamed on
        // closing. The wrapper's close() returns nothing, so the message is the only sign of
        // trouble.
        messages.failure.clear();
        dataset.close();
        if (!messages.failure.empty()) write_failed(out, messages, {});
    }

    // Every file into place beside the output, the main one last.
    remove_old_companions(target, format, folder.path);
    // The names are gathered before the first rename, because moving entries out of a folder while
    // iterating over it gives unspecified results.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.path))
        if (entry.path().filename() != target.filename()) files.push_back(entry.path());
    // Last, so that a .shp does not appear under its final name before its new .shx and .dbf are
    // there.
    files.push_back(written);
    for (const fs::path& file : files) {
        std::error_code error;
        // For an output without a folder the parent path is empty, and the result is the plain
        // file name in the current folder.
        fs::rename(file, target.parent_path() / file.filename(), error);
        if (error) raise_io_error(IoErrorKind::Write, IoPlace{GIS_FILE_UNIT, out}, error.message());
    }
}

} // namespace gw
