#include "contour/map_parameters.hpp"

#include <cstddef>
#include <ostream>

#include "common/number_list.hpp"
#include "common/program_stop.hpp"
#include "common/text_helpers.hpp"
#include "contour/alternate_labels.hpp"

namespace gw {

namespace {

constexpr std::string_view CONTOUR_DEF_NAME = "contour.def";
// A line of contour.def is held in this many characters (room for the 355 levels of conarc's
// CO key at 20 characters each); a line with more text is refused.
constexpr std::size_t CONTOUR_DEF_LINE_LENGTH = 8192;

// The key of a section header line, or false when the line is no header. The header test and
// the name look at the line's first 128 characters with every blank removed; the first 8
// characters of that text are converted to capitals.
bool section_header(std::string_view line, std::string& name) {
    std::string squeezed;
    for (char c : line.substr(0, 128)) {
        if (c != ' ') squeezed.push_back(c);
    }
    if (squeezed.empty() || squeezed[0] != '[') return false;
    to_upper_case(squeezed, 8);
    const std::size_t close = squeezed.find(']');
    name = squeezed.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return true;
}

// A key line has an equals sign at its second column or later.
bool is_key_line(std::string_view line) {
    return line.size() > 1 && line.find('=', 1) != std::string_view::npos;
}

// The first two characters of the text before the first "=", blanks removed, in capitals.
std::string key_code(std::string_view line) {
    std::string code;
    for (char c : line.substr(0, line.find('='))) {
        if (c != ' ') code.push_back(c);
    }
    to_upper_case(code);
    return code.substr(0, 2);
}

const ParameterKey* find_key(const ContourProgram& program, std::string_view code) {
    for (const ParameterKey& key : program.keys) {
        if (key.code == code) return &key;
    }
    return nullptr;
}

bool holds_after_first(std::string_view value, std::string_view what) {
    return value.size() > 1 && value.find(what, 1) != std::string_view::npos;
}

// One number of the value, taken only when the value holds one.
bool first_number(std::string_view value, float& number, bool no_word_before = false) {
    float v[1] = {0.0f};
    const NumberListResult r = parse_number_list(v, value);
    if (r.missing > 0) return false;
    if (no_word_before && r.words_passed > 0) return false;
    number = v[0];
    return true;
}

void apply_key_line(Console& console, const ContourProgram& program, std::string_view line,
                    MapParameters& params) {
    const std::string code = key_code(line);
    const ParameterKey* key = find_key(program, code);
    if (key == nullptr) return;
    std::string value(line.substr(line.find('=') + 1));
    if (holds_after_first(value, "?")) {
        console.out << key->question << '\n';
        value = read_answer(console, 2048);
    }
    std::string echo = " ";
    echo += value.substr(0, 79);
    echo.resize(80, ' ');
    console.out << echo << '\n';
    apply_map_parameter(program, code, value, params);
}

} // namespace

MapParameters default_map_parameters(const ContourProgram& program, const Grid2D& grid) {
    MapParameters params;
    params.corners = {grid.XEDGE.front(), grid.YEDGE.back(), grid.XEDGE.back(), grid.YEDGE.front()};
    params.zret = program.default_zret;
    params.window = window_from_corners(grid, params.corners);
    return params;
}

bool section_name_matches(std::string_view name, std::string_view data_type) {
    std::string key(data_type.substr(0, 8));
    to_upper_case(key);
    key.resize(8, ' ');
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char k = i < key.size() ? key[i] : ' ';
        if (name[i] != '?' && name[i] != k) return false;
    }
    return true;
}

void apply_map_parameter(const ContourProgram& program, std::string_view code,
                         std::string_view value, MapParameters& params) {
    float number = 0.0f;
    if (code == "PL") {
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (parse_number_list(v, value).missing > 0) return;
        if (value.find('%') == std::string_view::npos) {
            params.corners = {v[0], v[1], v[2], v[3]};
        } else {
            const std::array<float, 4> c = params.corners;
            const float width = c[2] - c[0];
            const float height = c[3] - c[1];
            params.corners = {c[0] + v[0] * 0.01f * width, c[1] + v[1] * 0.01f * height,
                              c[0] + v[2] * 0.01f * width, c[1] + v[3] * 0.01f * height};
        }
    } else if (code == "MA") {
        if (first_number(value, number)) params.zret = number;
    } else if (code == "CO") {
        std::vector<float> v(program.max_listed_levels, 0.0f);
        const NumberListResult r = parse_number_list(v, value);
        const int count = r.found(v.size());
        if (count <= 0) {
            params.nlevs = 0;
            return;
        }
        v.resize(static_cast<std::size_t>(count));
        params.levels = std::move(v);
        params.nlevs = count;
        if (holds_after_first(value, "R")) params.nlevs = count + 100;
        if (holds_after_first(value, "%")) params.nlevs = -params.nlevs;
    } else if (code == "LO") {
        if (first_number(value, number)) params.cilog = number;
    } else if (code == "AL") {
        params.alternate_labels = std::string(value);
        if (program.alternate_label_capacity > 0) {
            const std::size_t count = split_alternate_labels(params.alternate_labels).size();
            if (count > program.alternate_label_capacity) {
                stop_refused("contour.def: the alternate labels hold " + std::to_string(count) +
                             " items; at most " + std::to_string(program.alternate_label_capacity) +
                             " are allowed");
            }
        }
    } else if (code == "SH") {
        params.fill_pattern = 1;
        if (value.find("DA") != std::string_view::npos) params.fill_pattern = 2;
        if (value.find("DO") != std::string_view::npos) params.fill_pattern = 3;
        if (value.find("CA") != std::string_view::npos) params.fill_pattern = 4;
    } else if (code == "RE") {
        if (first_number(value, number)) params.zone_mode = nearest_int(number);
    } else if (code == "LI") {
        if (first_number(value, number, true)) {
            params.line_weight = number;
            if (value.find("IN") != std::string_view::npos) params.line_weight *= 72.0f;
        }
    }
    // ST, LA and HE are echoed only.
}

void read_map_parameter_lines(Console& console, const ContourProgram& program,
                              const std::vector<std::string>& lines, std::string_view data_type,
                              MapParameters& params) {
    std::size_t next = 0;
    std::string name;
    while (next < lines.size()) {
        if (!section_header(lines[next++], name)) continue;
        const bool applies = name.empty() || section_name_matches(name, data_type);
        while (next < lines.size()) {
            const std::string& line = lines[next++];
            if (!is_key_line(line)) break; // the line that ends a section is used up
            if (applies) apply_key_line(console, program, line, params);
        }
        if (applies && !name.empty()) break;
    }
}

void read_map_parameters(Console& console, UnitTable& units, const ContourProgram& program,
                         const Grid2D& grid, std::string_view data_type, MapParameters& params) {
    params = default_map_parameters(program, grid);
    UnitFile* file = open_unit(units, CONTOUR_DEF_UNIT, CONTOUR_DEF_NAME, FileMode::ReadText);
    if (file != nullptr) {
        std::vector<std::string> lines;
        std::string line;
        while (read_text_line(*file, line, CONTOUR_DEF_LINE_LENGTH, LongLine::Refuse))
            lines.push_back(line);
        close_unit(units, CONTOUR_DEF_UNIT);
        read_map_parameter_lines(console, program, lines, data_type, params);
    }
    params.window = window_from_corners(grid, params.corners);
}

MapWindow window_from_corners(const Grid2D& grid, const std::array<float, 4>& corners) {
    const int ncol = grid.NCOL;
    const int nrow = grid.NROW;
    // First column (1-based) whose centre lies east of x, 0 when there is none.
    auto first_column_east = [&](float x) {
        for (int c = 1; c <= ncol; ++c) {
            if (grid.XCEN[static_cast<std::size_t>(c - 1)] > x) return c;
        }
        return 0;
    };
    // First row counted from the south whose centre lies north of y, 0 when there is none.
    auto first_row_north = [&](float y) {
        for (int r = 1; r <= nrow; ++r) {
            if (grid.YCEN[static_cast<std::size_t>(nrow - r)] > y) return r;
        }
        return 0;
    };
    MapWindow w;
    const int c = first_column_east(corners[0]);
    w.i1 = c == 0 ? 1 : (c - 1 < 1 ? 1 : c - 1);
    const int cc = first_column_east(corners[2]);
    if (cc == 0 || ncol == 1) {
        w.i2 = ncol;
    } else if (cc == 1) {
        w.i2 = 2;
    } else {
        w.i2 = cc;
    }
    const int r = first_row_north(corners[1]);
    w.j1 = r == 0 ? 1 : r;
    const int rr = first_row_north(corners[3]);
    if (rr >= 3) {
        w.j2 = rr - 1;
    } else if (rr == 2 && nrow >= 3) {
        w.j2 = 2;
    } else {
        w.j2 = nrow;
    }
    return w;
}

} // namespace gw
