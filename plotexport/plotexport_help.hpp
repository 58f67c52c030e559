/*
 * Holds plotexport's help as one compile-time constant: the program's name, its argument summary,
 * and the description with the exit statuses. It is plain text that no code here checks against
 * the option handling, so a changed option, extension or exit status has to be changed here as
 * well.
 */
#pragma once
// What plotexport --help says, and its usage line.
#include "cli/program_arguments.hpp"

namespace gw {

// The description is a raw string: line breaks, quotes and the table's indentation come out as
// typed, and a closing parenthesis directly followed by a double quote would end it early. The
// "#rrggbb" in parentheses is harmless because there the quote comes first.
inline constexpr ProgramHelp PLOTEXPORT_HELP{
    "plotexport", "[-o OUT] [--crs CRS] FILE... | -h | --help | --version",
    R"(Writes plot-attribute files (the Polygon files of confill, the Arc and label files of conarc,
the Points files of postobs) as the layers of one GIS file, one layer for each file, named
after it without its folder and extension:
  Polygon file   a polygon for each zone, with its holes (a multipolygon where a zone is
                 several outlines); fields low and high (or zone) and fill ("#rrggbb")
  Arc file       a line string for each line; fields level (the label as a number) and label
  label file     a point for each label, at the middle vertex of its line (where plotview
                 draws it); fields level and label
  Points file    a point for each posted point; fields value (the posted text as a number),
                 label, name and layer (the model layer of the file's name, l001_... for 1)

OUT is by default the first file's name with ".gpkg" in place of its extension; its extension
chooses the kind of file: .gpkg (GeoPackage), .shp (shapefile), .geojson or .json (GeoJSON),
.kml (KML), .gml (GML). A shapefile and a GeoJSON file hold one layer: give them one file.
--crs tags every layer with a coordinate reference system, given as GDAL takes it (EPSG:26914,
the name of a file holding its WKT, ...); without it the layers carry none. "--" ends the
options. The file is written under a temporary name beside OUT and moved into place when it is
complete.

Exit status: 0 when the file is written; 1 for a file that cannot be opened, a line that is not a
plot-attribute line, an OUT whose extension is not one of those above, a reference system that
does not read, or an unknown option (the message on standard error); 2 for a file that cannot
be written (nothing of it is left).
)"};

} // namespace gw
