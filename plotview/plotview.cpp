/*
 * Turns a command line, or a dialogue on the console, into one picture of layered plot files.
 * plotview_request returns an empty file list just when there are no arguments, and run_plotview
 * takes that as the sign to ask. Either way a file is read, checked and reported before the next
 * one is taken, and the layers gather in one vector in the order given. Only after the last file
 * is the layout worked out, since the canvas needs its size; then the map is drawn, the canvas
 * finished and the picture's name printed.
 */
#include "plotview/plotview.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "plotview/map_drawing.hpp"
#include "plotview/picture_output.hpp"
#include "plotview/plotview_help.hpp"
#include "plotview/svg_canvas.hpp"
#include "system/errors.hpp"
#include "system/platform.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Adds the usage line to the reason. Callers rely on this not returning: plotview_request goes on
// as if the argument were good.
[[noreturn]] void refuse_arguments(std::string_view reason) {
    refuse_input(std::string(reason) + "; " + usage_line(PLOTVIEW_HELP));
}

// An answer's file name, or empty for an answer that takes the default (empty, or beginning
// with a blank).
std::string answered_name(std::string_view answer) {
    if (answer.empty() || answer.front() == ' ' || answer.front() == '\t') return {};
    return std::string(without_trailing_blanks(answer, true));
}

// The word that goes before " file " in report_layer's line, which is why Labels gives "label" and
// reads "label file". The last return serves a value outside the enumeration.
std::string_view kind_name(PlotKind kind) {
    switch (kind) {
    case PlotKind::Polygon:
        return "Polygon";
    case PlotKind::Arc:
        return "Arc";
    case PlotKind::Labels:
        return "label";
    case PlotKind::Points:
        return "Points";
    }
    return "plot";
}

// "  Polygon file a.ci: 3 polygons".
void report_layer(Console& console, const PlotLayer& layer) {
    std::string line = "  " + std::string(kind_name(layer.kind)) + " file " + layer.file + ": ";
    auto count = [](std::size_t n, std::string_view one) {
        return std::to_string(n) + " " + std::string(one) + (n == 1 ? "" : "s");
    };
    // Points layers are counted by their points, the other kinds by their paths; Arc and label
    // files both count "lines". One item drops the s: "1 line", but "0 lines".
    if (layer.kind == PlotKind::Points)
        line += count(layer.points.size(), "point");
    else
        line += count(layer.paths.size(), layer.kind == PlotKind::Polygon ? "polygon" : "line");
    console.out << line << '\n';
}

// postobs' name of a Points file: "l", three digits, "_sp", four digits, a point, and ".txt"
// at the end.
bool points_file_name(std::string_view name) {
    // The length test comes first because the indexes below rely on it. 16 is 1 + 3 + 3 + 4 + 1
    // characters up to the point at index 11, plus ".txt"; so "l001_sp0001.txt", with 15
    // characters and no suffix part, does not match. The letters are compared in lower case, so
    // the caller must pass a lower-cased name.
    if (name.size() < 16 || name[0] != 'l' || name.substr(4, 3) != "_sp" || name[11] != '.' ||
        !name.ends_with(".txt"))
        return false;
    // Indexes 1 to 3 are the digits after "l", and 7 to 10 those after "_sp". The cast is needed
    // because isdigit is undefined for a negative char.
    for (std::size_t i : {1, 2, 3, 7, 8, 9, 10})
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The first half of the refusal in check_plot_layer, which adds ", but it should be " and the
// expected kind. It must stay a clause without a full stop.
std::string_view data_type_said(PlotKind kind) {
    switch (kind) {
    case PlotKind::Polygon:
        return "its first line says DataType:Polygon";
    case PlotKind::Arc:
        return "its first line says DataType:Arc";
    case PlotKind::Points:
        return "its first line says DataType:Points";
    case PlotKind::Labels:
        return "it has no data-type line (a label file)";
    }
    return "";
}

} // namespace

PlotviewRequest plotview_request(std::span<const char* const> arguments) {
    PlotviewRequest request;
    // Turned off by "--", after which a name such as "-map.ci" is taken as a file.
    bool options = true;
    bool picture_named = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "-o") {
            // The next argument is taken as the name whatever it looks like, even "-t". An empty
            // one is refused because an empty picture stands for the default name later on.
            if (i + 1 == arguments.size()) refuse_arguments("-o needs the picture's file name");
            request.picture = arguments[++i];
            if (request.picture.empty()) refuse_arguments("-o needs the picture's file name");
            picture_named = true;
        } else if (options && argument == "-t") {
            if (i + 1 == arguments.size()) refuse_arguments("-t needs the picture's title");
            // Unlike the picture's name, an empty title is accepted. The optional then holds an
            // empty string, which run_plotview passes on instead of the default title.
            request.title = arguments[++i];
            // A lone "-" has size 1, so it passes this test and is taken as a file name.
            picture_named = true;
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            refuse_arguments("unknown option \"" + std::string(argument) + "\"");
        } else {
            if (argument.empty()) refuse_arguments("an empty file name");
            // Tested before adding, so 64 files are accepted and the 65th is refused.
            if (request.files.size() == PLOTVIEW_FILE_CAPACITY)
                refuse_arguments("more than " + std::to_string(PLOTVIEW_FILE_CAPACITY) +
                                 " files, the most a picture layers");
            request.files.emplace_back(argument);
        }
    }
    // Arguments without a file, a bare "--" among them, must stop here: an empty file list would
    // make run_plotview start asking questions.
    if (request.files.empty() && (picture_named || !arguments.empty()))
        refuse_arguments("no plot-attribute file named");
    return request;
}

// Adds a layer only after the whole file is read; when the file cannot be opened, `layers` stays
// as it was. The callers read errno right after a false result, so nothing that could change it
// may come between the failed open and the return.
bool read_plot_layer(UnitTable& units, std::string_view name, std::vector<PlotLayer>& layers) {
    UnitFile* file = open_unit(units, PLOTVIEW_INPUT_UNIT, name, FileMode::ReadText);
    if (file == nullptr) return false;
    PlotLayer layer;
    layer.file = std::string(name);
    std::size_t vertices = 0;
    std::size_t points = 0;
    // The capacities hold for the whole picture, not for one file. With the 5,000,000 vertices the
    // help text names and 3,000,000 already read, the new layer may take 2,000,000. The unsigned
    // subtraction relies on the earlier layers having kept to their own limits.
    for (const PlotLayer& earlier : layers) {
        vertices += earlier.vertices.size();
        points += earlier.points.size();
    }
    layer.vertex_capacity = PLOT_VERTEX_CAPACITY - vertices;
    layer.point_capacity = PLOT_POINT_CAPACITY - points;
    read_plot_file(*file, layer);
    // The same unit number serves every input file, so it is released before the next one is
    // opened.
    close_unit(units, PLOTVIEW_INPUT_UNIT);
    layers.push_back(std::move(layer));
    return true;
}

std::string default_title(std::string_view first_file) {
    return std::string(file_name_part(first_file));
}

void check_plot_layer(const PlotLayer& layer) {
    // Comes before the name tests, so an empty file is refused for being empty, whatever its name.
    if (layer.paths.empty() && layer.points.empty())
        refuse_file(layer.file, "holds no line, polygon or point to draw");
    const std::string name = lower_case_copy(default_title(layer.file));
    std::string_view expected;
    // Must be tested before ".ci", because a name ending ".arc.ci" ends in both. "ZONES.ARC.CI"
    // has to be a label file, "ZONES.CI" a Polygon or Arc file. A name that fits none of the three
    // patterns leaves `expected` empty and may hold any kind.
    if (name.ends_with(".arc.ci")) {
        if (layer.kind != PlotKind::Labels) expected = "a label file, as its name ends .ARC.ci";
    } else if (name.ends_with(".ci")) {
        if (layer.kind != PlotKind::Polygon && layer.kind != PlotKind::Arc)
            expected = "a Polygon or Arc file, as its name ends .ci";
    } else if (points_file_name(name)) {
        if (layer.kind != PlotKind::Points) expected = "a Points file, as its name is postobs'";
    }
    if (!expected.empty())
        refuse_file(layer.file, std::string(data_type_said(layer.kind)) + ", but it should be " +
                                    std::string(expected));
}

void run_plotview(Console& console, const PlotviewRequest& request) {
    UnitTable units;
    std::vector<PlotLayer> layers;
    std::string picture = request.picture;
    if (!request.files.empty()) {
        for (const std::string& name : request.files) {
            if (!read_plot_layer(units, name, layers)) {
                // Saved at once, before building the message can overwrite errno.
                const int error = errno;
                refuse_file(name, std::strerror(error));
            }
            check_plot_layer(layers.back());
            report_layer(console, layers.back());
        }
    } else {
        // Asks until a file opens. A file that opens but fails check_plot_layer is refused and not
        // asked for again, since the check stands outside the loop.
        while (true) {
            std::string name =
                answered_name(ask(console, "  Enter plot-attribute file .......", 256));
            if (name.empty()) name = std::string(PLOTVIEW_DEFAULT_FILE);
            if (read_plot_layer(units, name, layers)) break;
            ask_again_or_stop(console, name, errno);
        }
        check_plot_layer(layers.back());
        report_layer(console, layers.back());
        // A blank answer ends the list, and so does reaching the capacity, after which the
        // question is not asked again. A file that cannot be opened adds no layer and so uses up
        // no place.
        while (layers.size() < PLOTVIEW_FILE_CAPACITY) {
            const std::string name = answered_name(
                ask(console, "  Enter file to draw over it, blank after last ...", 256));
            if (name.empty()) break;
            if (read_plot_layer(units, name, layers)) {
                check_plot_layer(layers.back());
                report_layer(console, layers.back());
            } else {
                ask_again_or_stop(console, name, errno);
            }
        }
        picture = answered_name(ask(console, "  Enter SVG picture file .......", 256));
    }
    // Reached from both ways in, with no "-o" or with a blank answer. The folder stays in the name
    // and the old ending is kept: "run/a.ci" gives "run/a.ci.svg".
    if (picture.empty()) picture = layers.front().file + ".svg";
    const MapLayout layout =
        map_layout(layers, request.title ? *request.title : default_title(layers.front().file),
                   estimated_text_width);
    std::unique_ptr<Canvas> canvas = open_picture_canvas(picture, layout.width, layout.height,
                                                         IoPlace{PLOTVIEW_PICTURE_UNIT, picture});
    draw_map(*canvas, layers, layout);
    canvas->finish();
    // Printed after finish(), so an error thrown there keeps the message from appearing.
    console.out << "  Picture is in file " << picture << '\n';
}

} // namespace gw
