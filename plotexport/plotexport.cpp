/*
 * Runs the export from command line to finished file. plotexport_request turns the arguments into
 * a request; run_plotexport then settles the output name, format and reference system before it
 * reads any plot file, so a bad request is refused early. The plot files are read one after
 * another, each given a unique layer name and reported, and only then is the GIS file written in
 * one call. The layers point into the plots read here, so both vectors must last until that call
 * returns.
 */
#include "plotexport/plotexport.hpp"

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include "formats/plot_file.hpp"
#include "plotexport/gis_file.hpp"
#include "plotexport/plotexport_help.hpp"
#include "plotexport/zone_shapes.hpp"
#include "system/errors.hpp"
#include "system/platform.hpp"
#include "textio/unit_table.hpp"

namespace gw {

namespace {

// Adds the usage line to the reason and does not return, so the parser needs no error path of its
// own.
[[noreturn]] void refuse_arguments(std::string_view reason) {
    refuse_input(std::string(reason) + "; " + usage_line(PLOTEXPORT_HELP));
}

// The model layer that a Points file's name gives: "l001_sp0001.res.txt" is layer 1.
std::optional<int> model_layer_of(const std::string& file) {
    const std::string name(file_name_part(file));
    // A layer number needs an l in either case, digits, and then '_', '.' or the end: "l012.dat"
    // gives 12, while "lake.txt" and "l1a.txt" give none.
    if (name.size() < 3 || (name[0] != 'l' && name[0] != 'L')) return std::nullopt;
    std::size_t end = 1;
    int layer = 0;
    // At most six digits are read, so layer stays within 999999 and cannot overflow. A seventh
    // digit is left at name[7], where the test below rejects the name.
    while (end < name.size() && end < 7 && name[end] >= '0' && name[end] <= '9')
        layer = layer * 10 + (name[end++] - '0');
    if (end == 1 || (end < name.size() && name[end] != '_' && name[end] != '.'))
        return std::nullopt;
    return layer;
}

// Reads the file `name` into `layer`.
void read_export_file(UnitTable& units, const std::string& name, PlotLayer& layer) {
    // One unit number serves each input file in turn, so it has to be closed again before the next
    // file is opened.
    UnitFile* file = open_unit(units, PLOTEXPORT_INPUT_UNIT, name, FileMode::ReadText);
    if (file == nullptr) {
        // Saved before the message is built, which could change errno.
        const int error = errno;
        refuse_file(name, std::strerror(error));
    }
    layer.file = name;
    read_plot_file(*file, layer);
    close_unit(units, PLOTEXPORT_INPUT_UNIT);
}

std::string count(std::size_t n, std::string_view one) {
    return std::to_string(n) + " " + std::string(one) + (n == 1 ? "" : "s");
}

// "  Polygon file a.ci: layer a, 3 zones".
void report_layer(Console& console, const GisLayer& layer) {
    const PlotLayer& plot = *layer.plot;
    std::string line = "  ";
    switch (plot.kind) {
    case PlotKind::Polygon:
        // Counted with zone_shapes, from which the features are made too, and not by the number of
        // paths.
        line += "Polygon file " + plot.file + ": layer " + layer.name + ", " +
                count(zone_shapes(plot).size(), "zone");
        break;
    case PlotKind::Arc:
    case PlotKind::Labels:
        line += std::string(plot.kind == PlotKind::Arc ? "Arc" : "label") + " file " + plot.file +
                ": layer " + layer.name + ", " + count(plot.paths.size(), "line");
        break;
    case PlotKind::Points:
        line += "Points file " + plot.file + ": layer " + layer.name + ", " +
                count(plot.points.size(), "point");
        break;
    }
    console.out << line << '\n';
}

} // namespace

PlotexportRequest plotexport_request(std::span<const char* const> arguments) {
    PlotexportRequest request;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (options && argument == "--") {
            // After "--" each argument is a file name, so a file called "-a.ci" can be given.
            options = false;
        } else if (options && (argument == "-o" || argument == "--crs")) {
            const bool out = argument == "-o";
            const std::string_view needs =
                out ? "-o needs the output file's name" : "--crs needs a reference system";
            if (i + 1 == arguments.size()) refuse_arguments(needs);
            // A repeated option replaces the earlier value.
            std::string& value = out ? request.out : request.crs;
            value = arguments[++i];
            // An empty value would later read as "not given" and quietly bring in the default
            // output or no reference system, so it is refused here.
            if (value.empty()) refuse_arguments(needs);
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            refuse_arguments("unknown option \"" + std::string(argument) + "\"");
        } else {
            // A lone "-" also lands here and is taken as a file name.
            if (argument.empty()) refuse_arguments("an empty file name");
            request.files.emplace_back(argument);
        }
    }
    // plotexport_output relies on this when it takes the first file.
    if (request.files.empty()) refuse_arguments("no plot-attribute file named");
    return request;
}

std::string plotexport_output(const PlotexportRequest& request) {
    if (!request.out.empty()) return request.out;
    const std::string& file = request.files.front();
    const std::string_view name = file_name_part(file);
    // Cutting the name's length off the end leaves the folder with its separator: "maps/a.ci" has
    // 9 characters, its name 4, so "maps/" is kept and the result is "maps/a.gpkg".
    return file.substr(0, file.size() - name.size()) + layer_name_of(file) + ".gpkg";
}

std::string layer_name_of(const std::string& file) {
    // The file's name without its last extension; a name that is all dots, or starts with its
    // only dot, has none.
    const std::string_view name = file_name_part(file);
    const std::size_t dot = name.rfind('.');
    // For ".." the last dot is at 1, and cutting there would leave "."; the name is kept whole
    // instead.
    if (dot == std::string_view::npos || dot == 0 || name == "..") return std::string(name);
    return std::string(name.substr(0, dot));
}

void run_plotexport(Console& console, const PlotexportRequest& request) {
    const std::string out = plotexport_output(request);
    const GisFormat format = gis_format_of(out);
    if (format.one_layer && request.files.size() > 1)
        refuse_file(out, "a " + std::string(format.driver) +
                             " file holds one layer: name one plot file, or write a .gpkg");
    const std::string wkt = reference_system_wkt(request.crs);

    UnitTable units;
    // Sized once and not grown afterwards, so the addresses stored in layer.plot stay valid.
    std::vector<PlotLayer> plots(request.files.size());
    std::vector<GisLayer> layers(request.files.size());
    std::set<std::string> names;
    std::size_t vertices = 0;
    std::size_t points = 0;
    for (std::size_t k = 0; k < request.files.size(); ++k) {
        const std::string& file = request.files[k];
        PlotLayer& plot = plots[k];
        // The capacity is shared by the whole run: after files with 30 and 20 vertices, the third
        // may hold the total less 50. The difference cannot wrap below zero as long as the reader
        // keeps to the capacity it is given.
        plot.vertex_capacity = PLOT_VERTEX_CAPACITY - vertices;
        plot.point_capacity = PLOT_POINT_CAPACITY - points;
        GisLayer& layer = layers[k];
        read_export_file(units, file, plot);
        vertices += plot.vertices.size();
        points += plot.points.size();
        // Two files of one name in different folders: the later layer gets "_2", "_3", ...
        const std::string base = layer_name_of(file);
        layer.name = base;
        // Three files called a.ci become a, a_2 and a_3. Each candidate is checked against the
        // names in use, so a number already taken by a file called a_2.ci is passed over.
        for (int n = 2; names.contains(layer.name); ++n)
            layer.name = base + "_" + std::to_string(n);
        names.insert(layer.name);
        layer.plot = &plot;
        // The other kinds leave it empty, as only write_points uses it.
        if (plot.kind == PlotKind::Points) layer.model_layer = model_layer_of(file);
        report_layer(console, layer);
    }
    write_gis_file(out, format, layers, wkt);
    // Reached only when writing succeeded; the lines for the single layers were printed while
    // reading.
    console.out << "  Layers are in file " << out << '\n';
}

} // namespace gw
