#include "contour/contour_driver.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/console.hpp"
#include "cli/program_stop.hpp"
#include "cli/progress.hpp"
#include "contour/colour_table.hpp"
#include "contour/contour_levels.hpp"
#include "contour/line_labels.hpp"
#include "contour/line_tracing.hpp"
#include "contour/map_parameters.hpp"
#include "contour/matrix_source.hpp"
#include "contour/zone_polygons.hpp"
#include "contour/grid_question.hpp"
#include "formats/plot_attributes.hpp"
#include "system/platform.hpp"
#include "system/replace_file.hpp"
#include "textio/field_format.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/text_helpers.hpp"
#include "textio/text_sink.hpp"
#include "textio/unit_table.hpp"

namespace gw {

namespace {

// The retained maximum and the extremes of a prepared matrix, in its own units (conarc's log
// option: common logarithms).
struct MatrixExtremes {
    float zret = 0.0f;
    float zmin = 0.0f;
    float zmax = 0.0f;
};

// The files of one matrix: their names, the replacements they are written through, and the
// text not yet handed to them.
struct MatrixFiles {
    std::string first_name;  // I_T.ci
    std::string second_name; // I_T.ARC.ci (conarc)
    FileReplacement first;
    FileReplacement second;
    std::string first_text;
    std::string second_text;
};

// Text is handed to the replacements in pieces of about this size.
constexpr std::size_t MATRIX_TEXT_PIECE = REPLACEMENT_BUFFER_BYTES;

void hand_on(FileReplacement& file, std::string& text, std::size_t at_least) {
    if (text.size() < at_least || text.empty()) return;
    write_replacement(file, text);
    text.clear();
}

// Calls `action` with a reference to every window value of the prepared matrix.
template <typename Action>
void for_window_values(const ContourProgram& program, const MapWindow& w, ContourSurface& surface,
                       Action action) {
    const int nrow = surface.nrow;
    const int ncol = surface.ncol;
    // conarc's matrix is held south first, so the window rows index it directly; confill's
    // keeps the input order.
    const int first_row = program.rows_from_south ? w.j1 : nrow + 1 - w.j2;
    const int last_row = program.rows_from_south ? w.j2 : nrow + 1 - w.j1;
    for (int r = first_row; r <= last_row; ++r) {
        float* row = surface.z.data() + static_cast<std::size_t>(r - 1) * ncol;
        for (int i = w.i1; i <= w.i2; ++i) action(row[i - 1]);
    }
}

std::string_view pattern_word(int pattern) {
    switch (pattern) {
    case 2:
        return "DASH ";
    case 3:
        return "DOT  ";
    case 4:
        return "CANDY";
    default:
        return "SOLID";
    }
}

void check_work_space(const TextSink& show, const ContourProgram& program, const Grid2D& grid) {
    if (program.work_space <= 0) return;
    const std::int64_t ncol = grid.NCOL;
    const std::int64_t nrow = grid.NROW;
    const std::int64_t used = ncol + nrow + 5 * ncol * nrow + 2;
    static const Layout layout =
        compile_layout("(/,I6,' elements in the x array have been used out of',I6,/)");
    std::string text;
    const FieldValue values[] = {int_value(used), int_value(program.work_space)};
    format_values(layout, values, text);
    show(text);
    if (used > program.work_space)
        refuse_with_message(" " + std::string(WORK_SPACE_MESSAGE),
                            "the grid of " + std::to_string(ncol) + " columns and " +
                                std::to_string(nrow) + " rows needs " + std::to_string(used) +
                                " elements of work space, more than the " +
                                std::to_string(program.work_space) + " the program holds");
}

// confill's settings after the map parameters: a negative zone mode RE is refused (stop on
// standard error); then the colour table is read and its size shown.
ColorTable read_zone_settings(Console& console, const ContourProgram& program,
                              const MapParameters& params, UnitTable& units) {
    if (params.zone_mode < 0) {
        refuse_input("contour.def: RE = " + std::to_string(params.zone_mode) +
                     " is negative; use 0 for integer zones or a positive value for ranges "
                     "between levels");
    }
    ColorTable colors;
    const int count = read_color_table(console, units, program.line_reader, colors);
    console.out << free_form_line({int_value(count), text_value(" colors were defined.")});
    return colors;
}

// The matrix as read (row 1 north first) into the surface to contour: scaled (conarc's A and
// B), in logarithms (conarc's log option), its extremes taken, and conarc's blocked links
// marked.
MatrixExtremes prepare_matrix(const TextSink& show, const ContourProgram& program,
                              const Grid2D& grid, const MapParameters& params,
                              const DataSource& source, const std::vector<float>& matrix,
                              ContourSurface& s, LinkFlags& blocked) {
    const std::size_t ncol = static_cast<std::size_t>(grid.NCOL);
    const std::size_t nrow = static_cast<std::size_t>(grid.NROW);
    if (s.ncol != grid.NCOL || s.nrow != grid.NROW || s.xc.empty()) {
        s.ncol = grid.NCOL;
        s.nrow = grid.NROW;
        s.xc = grid.XCEN;
        s.yc.resize(nrow);
        for (std::size_t j = 0; j < nrow; ++j) s.yc[j] = grid.YCEN[nrow - 1 - j];
    }
    s.z.resize(ncol * nrow);
    if (program.rows_from_south) {
        for (std::size_t j = 0; j < nrow; ++j) {
            std::copy_n(matrix.begin() + static_cast<long>((nrow - 1 - j) * ncol), ncol,
                        s.z.begin() + static_cast<long>(j * ncol));
        }
    } else {
        std::copy(matrix.begin(), matrix.end(), s.z.begin());
    }

    const MapWindow& window = params.window;
    if (program.scaled_values) {
        const float a = source.multiplier;
        const float b = source.addend;
        for_window_values(program, window, s, [&](float& v) { v = v * a + b; });
    }
    MatrixExtremes extremes;
    extremes.zret = params.zret;
    if (program.kind == ContourKind::Conarc) {
        show(free_form_line(
            {text_value("  cilog, bogus"), single_value(params.cilog), single_value(params.zret)}));
        if (params.cilog > 0.0f) {
            // The parameter keeps its data value; each matrix is compared in logarithms.
            extremes.zret = std::log10(params.zret);
            const float cilog = params.cilog;
            for_window_values(program, window, s,
                              [&](float& v) { v = std::log10(std::max(v, cilog)); });
        }
    }
    float zmin = program.extreme_start;
    float zmax = -program.extreme_start;
    const float zret = extremes.zret;
    for_window_values(program, window, s, [&](float& v) {
        if (v < zmin) zmin = v;
        if (v < zret && v > zmax) zmax = v;
    });
    extremes.zmin = zmin;
    extremes.zmax = zmax;
    if (program.kind == ContourKind::Conarc) mark_blocked_links(s, window, extremes.zret, blocked);
    show(free_form_line(
        {text_value("  zn, zm"), single_value(extremes.zmin), single_value(extremes.zmax)}));
    return extremes;
}

// The names of the matrix's files, their replacements begun, and their headers.
void open_matrix_files(const TextSink& show, const ContourProgram& program,
                       const MapParameters& params, const DataSource& source,
                       const MatrixExtremes& extremes, MatrixFiles& files) {
    static const Layout zdata_layout = compile_layout("('  zdata|',A40,2G13.6)");
    const std::string title = blank_padded(source.title, 40);
    const FieldValue zdata[] = {text_value(title), single_value(extremes.zmin),
                                single_value(extremes.zmax)};
    std::string text;
    format_values(zdata_layout, zdata, text);
    show(text);

    const std::string type = source.data_type.substr(0, source.data_type.find(' '));
    files.first_name = source.identifier + "_" + type + ".ci";
    files.second_name = source.identifier + "_" + type + ".ARC.ci";
    std::string echo = "  open :";
    echo += blank_padded(files.first_name, static_cast<std::size_t>(program.open_echo_width));
    echo += " on :";
    append_integer_field(echo, CONTOUR_OUTPUT_UNIT, 3);
    echo += '\n';
    show(echo);

    if (program.kind == ContourKind::Conarc) {
        append_arc_data_type(files.first_text);
    } else {
        append_polygon_header(
            files.first_text,
            PolygonHeader{std::string(pattern_word(params.fill_pattern)), params.line_weight});
    }
    begin_replacement(files.first, files.first_name,
                      IoPlace{CONTOUR_OUTPUT_UNIT, files.first_name});
    if (program.label_file) {
        begin_replacement(files.second, files.second_name,
                          IoPlace{CONTOUR_LABEL_UNIT, files.second_name});
    }
}

// confill: the zones of the matrix into the Polygon file.
void contour_matrix_zones(const TextSink& show, const Grid2D& grid, const MapParameters& params,
                          const ContourLevels& levels, const ColorTable& colors, float zret,
                          ContourSurface& surface, MatrixFiles& files) {
    // The window's rows count from the south; the matrix keeps its rows north first.
    const MapWindow& w = params.window;
    const int nrow = grid.NROW;
    const ZoneWindow window{w.i1, w.i2, nrow + 1 - w.j2, nrow + 1 - w.j1};
    ZoneSettings settings;
    settings.levels = levels.level;
    settings.nlevs = levels.nlevs;
    settings.zone_mode = params.zone_mode;
    settings.retained_maximum = zret;
    settings.colors = &colors;
    contour_zones(show, surface.z, grid.XEDGE, grid.YEDGE, window, settings,
                  [&](std::string_view text) {
                      files.first_text += text;
                      hand_on(files.first, files.first_text, MATRIX_TEXT_PIECE);
                  });
}

// conarc: the lines of every level into the Arc and label files.
void contour_matrix_lines(const TextSink& show, const MapParameters& params,
                          const ContourLevels& levels, ContourSurface& surface, LineTracer& tracer,
                          MatrixFiles& files) {
    if (levels.nlevs < 1) return;
    LineFiles lines{std::move(files.first_text), std::move(files.second_text)};
    const LineLabelling labelling =
        make_line_labelling(params.alternate_labels, levels.level, params.cilog);
    CentreFields centres;
    make_centre_fields(surface, centres);
    trace_level_lines(surface, params.window, levels.level, tracer,
                      [&](int k, std::span<const LinePoint> points) {
                          write_contour_line(show, labelling, lines, k, points, tracer.on_centre,
                                             &centres);
                          hand_on(files.first, lines.arc, MATRIX_TEXT_PIECE);
                          hand_on(files.second, lines.labels, MATRIX_TEXT_PIECE);
                      });
    finish_line_files(lines);
    files.first_text = std::move(lines.arc);
    files.second_text = std::move(lines.labels);
}

void close_matrix_files(const ContourProgram& program, MatrixFiles& files) {
    hand_on(files.first, files.first_text, 1);
    hand_on(files.second, files.second_text, 1);
    // A label file that may not be written is refused before the Arc file is replaced.
    if (program.label_file)
        check_output_writable(files.second_name, IoPlace{CONTOUR_LABEL_UNIT, files.second_name});
    finish_replacement(files.first);
    if (program.label_file) finish_replacement(files.second);
}

// The end of the run when the source has no more matrices: the normal end with its message, or
// a stop with the dialogue's message on the console and what was missing on standard error.
ClosingMessage end_run(const MatricesEnd& end) {
    const std::string message = " " + std::string(end.message);
    if (!end.normal) refuse_with_message(message, end.reason);
    return closing_line(message);
}

// The data file's handle and the bytes read ahead of what its reader has used.
std::pair<std::FILE*, std::size_t> data_file_handle(const DataSource& source) {
    if (const BinarySource* binary = std::get_if<BinarySource>(&source.file))
        return {binary->reader.handle, binary->reader.block_end - binary->reader.block_pos};
    const TextSource& text = std::get<TextSource>(source.file);
    return {text.file == nullptr ? nullptr : text.file->handle.get(), 0};
}

} // namespace

ClosingMessage run_contour_program(Console& console, const ContourProgram& program) {
    const TextSink show = shown_on(console);
    UnitTable units;
    const Grid2D grid = ask_for_grid2d(console, units, program.grid);
    check_work_space(show, program, grid);
    DataSource source;
    select_data_source(console, program, source);
    MapParameters params;
    read_map_parameters(console, units, program, grid, source.data_type, params);
    ColorTable colors;
    if (program.kind == ContourKind::Confill)
        colors = read_zone_settings(console, program, params, units);
    choose_processing_mode(console, source);

    std::vector<float> matrix; // as read: row 1 north first
    ContourSurface surface;    // as contoured (conarc: row 1 southernmost)
    LineTracer tracer;
    ContourLevels levels;
    const auto data_file = [&] { return data_file_handle(source); };
    Progress progress =
        terminal_progress(program.kind == ContourKind::Confill ? "confill" : "conarc",
                          ProgressUnit::Bytes, open_file_size(data_file().first));
    const ProgressClearing clearing{progress};
    for (;;) {
        if (const std::optional<MatricesEnd> end =
                read_next_matrix(console, program, grid, source, matrix)) {
            return end_run(*end);
        }
        const MatrixExtremes extremes =
            prepare_matrix(show, program, grid, params, source, matrix, surface, tracer.blocked);
        MatrixFiles files;
        open_matrix_files(show, program, params, source, extremes, files);
        if (!levels.done) {
            float zmin = extremes.zmin;
            float zmax = extremes.zmax;
            set_contour_levels(show, program, params, zmin, zmax, levels,
                               [&](std::string_view text) { warn(console, text); });
        }
        if (program.kind == ContourKind::Confill) {
            contour_matrix_zones(show, grid, params, levels, colors, extremes.zret, surface, files);
        } else {
            contour_matrix_lines(show, params, levels, surface, tracer, files);
        }
        close_matrix_files(program, files);
        const auto [handle, unread] = data_file();
        report_progress(progress, bytes_used(handle, unread));
        if (source.finished || (!source.automatic && !program.repeat_selection)) break;
    }
    return closing_line(" " + std::string(program.done_message));
}

ClosingMessage run_conarc(Console& console) {
    return run_contour_program(console, ContourProgram::Conarc);
}

ClosingMessage run_confill(Console& console) {
    return run_contour_program(console, ContourProgram::Confill);
}

} // namespace gw
