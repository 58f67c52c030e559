#pragma once
// Writing plot-attribute layers into a GIS file through GDAL's vector library: one GIS layer
// for each plot file, its kind of file chosen by the output name's extension.
//
//   const GisFormat format = gis_format_of("maps.gpkg");          // refuses an unknown one
//   const std::string wkt = reference_system_wkt("EPSG:26914");   // empty text: none
//   write_gis_file("maps.gpkg", format, layers, wkt);
//
// The features:
// - a Polygon file: one feature for each zone, its outlines and holes (zone_shapes.hpp) as a
//   polygon, or as a multipolygon in a layer where any zone has more than one outline; fields
//   "low" and "high" (a range caption) or "zone" (a zone caption), and "fill", the fill colour
//   as "#rrggbb";
// - an Arc or a label file: one line string for each line, with "level" (the label read as a
//   number; null where it is not one) and "label";
// - a Points file: one point for each posted point, with "value" (the posted text read as a
//   number, or null), "label" (the posted text), "name" (the point's name) and "layer" (the
//   model layer the file's name gives, "l001_..." being layer 1, or null).
// The file is written under a temporary name beside the output and moved into place only when
// every layer is complete: a failure leaves nothing of it behind.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/plot_file.hpp"

namespace gw {

inline constexpr int GIS_FILE_UNIT = 20; // the unit named in the messages of a write error

// A kind of GIS file: its extension, the name of GDAL's driver, and whether it holds only one
// layer.
struct GisFormat {
    std::string_view extension;
    std::string_view driver;
    bool one_layer = false;
};

// The kinds plotexport writes, by extension (letters in any case): .gpkg, .shp, .geojson,
// .json, .kml and .gml.
std::optional<GisFormat> gis_format_for_extension(std::string_view extension);

// The kind of the output `name`; refuses an extension not in the table, and one whose driver
// this build of GDAL lacks.
GisFormat gis_format_of(std::string_view name);

// The reference system `text` names, as anything GDAL's user-input lookup takes (such as
// "EPSG:26914", or the name of a file holding WKT), written as WKT; refuses a text it cannot
// read. An empty text gives an empty text (no reference system).
std::string reference_system_wkt(std::string_view text);

// One plot file to write as a layer.
struct GisLayer {
    std::string name;                // the layer's name
    const PlotLayer* plot = nullptr; // its features
    std::optional<int> model_layer;  // a Points file's model layer
};

// Writes the layers into the file `out` of kind `format`, each tagged with the reference
// system of `wkt` (none when empty). A file that cannot be made or written is the run-time
// write error on GIS_FILE_UNIT, with GDAL's message.
void write_gis_file(const std::string& out, const GisFormat& format,
                    std::span<const GisLayer> layers, const std::string& wkt);

} // namespace gw
