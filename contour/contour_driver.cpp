#include "contour/contour_driver.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "common/field_format.hpp"
#include "common/free_form.hpp"
#include "common/layout.hpp"
#include "common/plot_attributes.hpp"
#include "common/program_stop.hpp"
#include "common/replace_file.hpp"
#include "common/text_helpers.hpp"

namespace gw {

namespace {

// Calls `action` with a reference to every window value of the prepared matrix.
template <typename Action>
void for_window_values(const ContourProgram& program, ContourRun& run, Action action) {
    const MapWindow& w = run.params.window;
    const int nrow = run.surface.nrow;
    const int ncol = run.surface.ncol;
    // conarc's matrix is held south first, so the window rows index it directly; confill's
    // keeps the input order.
    const int first_row = program.rows_from_south ? w.j1 : nrow + 1 - w.j2;
    const int last_row = program.rows_from_south ? w.j2 : nrow + 1 - w.j1;
    for (int r = first_row; r <= last_row; ++r) {
        float* row = run.surface.z.data() + static_cast<std::size_t>(r - 1) * ncol;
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

} // namespace

void check_work_space(Console& console, const ContourProgram& program, const Grid2D& grid) {
    if (program.work_space <= 0) return;
    const std::int64_t ncol = grid.NCOL;
    const std::int64_t nrow = grid.NROW;
    const std::int64_t used = ncol + nrow + 5 * ncol * nrow + 2;
    static const Layout layout =
        compile_layout("(/,I6,' elements in the x array have been used out of',I6,/)");
    std::string text;
    const FieldValue values[] = {int_value(used), int_value(program.work_space)};
    format_values(layout, values, text);
    console.out << text;
    if (used > program.work_space) stop_with_message(" " + std::string(WORK_SPACE_MESSAGE));
}

void prepare_matrix(Console& console, const ContourProgram& program, ContourRun& run) {
    const Grid2D& grid = run.grid;
    ContourSurface& s = run.surface;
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
            std::copy_n(run.matrix.begin() + static_cast<long>((nrow - 1 - j) * ncol), ncol,
                        s.z.begin() + static_cast<long>(j * ncol));
        }
    } else {
        std::copy(run.matrix.begin(), run.matrix.end(), s.z.begin());
    }

    const MapParameters& params = run.params;
    if (program.scaled_values) {
        const float a = run.source.multiplier;
        const float b = run.source.addend;
        for_window_values(program, run, [&](float& v) { v = v * a + b; });
    }
    run.zret = params.zret;
    if (program.kind == ContourKind::Conarc) {
        console.out << free_form_line(
            {text_value("  cilog, bogus"), single_value(params.cilog), single_value(params.zret)});
        if (params.cilog > 0.0f) {
            // The parameter keeps its data value; each matrix is compared in logarithms.
            run.zret = std::log10(params.zret);
            const float cilog = params.cilog;
            for_window_values(program, run, [&](float& v) { v = std::log10(std::max(v, cilog)); });
        }
    }
    float zmin = program.extreme_start;
    float zmax = -program.extreme_start;
    const float zret = run.zret;
    for_window_values(program, run, [&](float& v) {
        if (v < zmin) zmin = v;
        if (v < zret && v > zmax) zmax = v;
    });
    run.zmin = zmin;
    run.zmax = zmax;
    if (program.kind == ContourKind::Conarc) {
        mark_blocked_links(s, params.window, run.zret, run.tracer.blocked);
    }
    console.out << free_form_line(
        {text_value("  zn, zm"), single_value(run.zmin), single_value(run.zmax)});
}

void open_matrix_files(Console& console, const ContourProgram& program, ContourRun& run) {
    static const Layout zdata_layout = compile_layout("('  zdata|',A40,2G13.6)");
    const std::string title = blank_padded(run.source.title, 40);
    const FieldValue zdata[] = {text_value(title), single_value(run.zmin), single_value(run.zmax)};
    std::string text;
    format_values(zdata_layout, zdata, text);
    console.out << text;

    const std::string type = run.source.data_type.substr(0, run.source.data_type.find(' '));
    run.first_name = run.source.identifier + "_" + type + ".ci";
    run.second_name = run.source.identifier + "_" + type + ".ARC.ci";
    std::string echo = "  open :";
    echo += blank_padded(run.first_name, static_cast<std::size_t>(program.open_echo_width));
    echo += " on :";
    append_integer_field(echo, CONTOUR_OUTPUT_UNIT, 3);
    echo += '\n';
    console.out << echo;

    run.first_text.clear();
    run.second_text.clear();
    if (program.kind == ContourKind::Conarc) {
        append_arc_data_type(run.first_text);
    } else {
        append_polygon_header(run.first_text,
                              PolygonHeader{std::string(pattern_word(run.params.fill_pattern)),
                                            run.params.line_weight});
    }
}

void contour_matrix(Console& console, const ContourProgram& program, ContourRun& run) {
    if (program.kind == ContourKind::Confill) {
        // The window's rows count from the south; the matrix keeps its rows north first.
        const MapWindow& w = run.params.window;
        const int nrow = run.grid.NROW;
        const ZoneWindow window{w.i1, w.i2, nrow + 1 - w.j2, nrow + 1 - w.j1};
        ZoneSettings settings;
        settings.levels = run.levels.level;
        settings.nlevs = run.levels.nlevs;
        settings.zone_mode = run.params.zone_mode;
        settings.retained_maximum = run.zret;
        settings.colors = &run.colors;
        contour_zones(console, run.surface.z, run.grid.XEDGE, run.grid.YEDGE, window, settings,
                      [&](std::string_view text) { run.first_text += text; });
        return;
    }
    if (run.levels.nlevs < 1) return;
    LineFiles files{std::move(run.first_text), std::move(run.second_text)};
    const LineLabelling labelling =
        make_line_labelling(run.params.alternate_labels, run.levels.level, run.params.cilog);
    trace_level_lines(run.surface, run.params.window, run.levels.level, run.tracer,
                      [&](int k, std::span<const LinePoint> points) {
                          write_contour_line(console, labelling, files, k, points);
                      });
    finish_line_files(files);
    run.first_text = std::move(files.arc);
    run.second_text = std::move(files.labels);
}

void close_matrix_files(const ContourProgram& program, ContourRun& run) {
    // A label file that may not be written is refused before the Arc file is replaced.
    if (program.label_file)
        check_output_writable(run.second_name, IoPlace{CONTOUR_LABEL_UNIT, run.second_name});
    replace_file_contents(run.first_name, run.first_text,
                          IoPlace{CONTOUR_OUTPUT_UNIT, run.first_name});
    if (program.label_file) {
        replace_file_contents(run.second_name, run.second_text,
                              IoPlace{CONTOUR_LABEL_UNIT, run.second_name});
    }
}

void run_contour_program(Console& console, const ContourProgram& program) {
    ContourRun run;
    run.grid = read_grid2d(console, run.units, program.grid);
    check_work_space(console, program, run.grid);
    select_data_source(console, program, run.source);
    read_map_parameters(console, run.units, program, run.grid, run.source.data_type, run.params);
    if (program.kind == ContourKind::Confill) read_zone_settings(console, program, run);
    choose_processing_mode(console, run.source);
    for (;;) {
        read_next_matrix(console, program, run.grid, run.source, run.matrix);
        prepare_matrix(console, program, run);
        open_matrix_files(console, program, run);
        if (!run.levels.done) {
            float zmin = run.zmin;
            float zmax = run.zmax;
            set_contour_levels(console, program, run.params, zmin, zmax, run.levels);
        }
        contour_matrix(console, program, run);
        close_matrix_files(program, run);
        if (run.source.finished || (!run.source.automatic && !program.repeat_selection)) break;
    }
    stop_normally(" " + std::string(program.done_message));
}

void run_conarc(Console& console) {
    run_contour_program(console, ContourProgram::Conarc);
}

void read_zone_settings(Console& console, const ContourProgram& program, ContourRun& run) {
    if (run.params.zone_mode < 0) {
        stop_refused("contour.def: RE = " + std::to_string(run.params.zone_mode) +
                     " is negative; use 0 for integer zones or a positive value for ranges "
                     "between levels");
    }
    const int count = read_color_table(console, run.units, program.line_reader, run.colors);
    console.out << free_form_line({int_value(count), text_value(" colors were defined.")});
}

void run_confill(Console& console) {
    run_contour_program(console, ContourProgram::Confill);
}

} // namespace gw
