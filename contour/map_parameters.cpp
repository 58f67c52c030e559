#include "contour/map_parameters.hpp"

// contour.def is read line by line, one line held at a time.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ostream>

#include "contour/alternate_labels.hpp"
#include "system/errors.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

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

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '=';
}

// Whether the parser reads `word` (a text without separators) as a number.
bool is_number_word(std::string_view word) {
    float v[1] = {0.0f};
    const NumbersInLine r = find_numbers_in_line(v, word);
    return r.missing == 0 && r.words_passed == 0;
}

// A word of CO made only of its marks: "R" (an interval) and "%" (percentages).
bool is_level_mark(std::string_view word) {
    return word.find_first_not_of("R%") == std::string_view::npos;
}

bool is_percent_mark(std::string_view word) {
    return word == "%";
}

// The first word that the number-list parser passes over in `value` before it has found
// `wanted` numbers, other than a mark that `is_mark` allows; empty when there is none.
std::string first_word_passed(std::string_view value, std::size_t wanted,
                              bool (*is_mark)(std::string_view) = nullptr) {
    const std::string_view text = value.substr(0, NUMBERS_IN_LINE_LENGTH);
    std::size_t numbers = 0;
    std::size_t pos = 0;
    while (numbers < wanted) {
        while (pos < text.size() && is_separator(text[pos])) ++pos;
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && !is_separator(text[end])) ++end;
        const std::string_view word = text.substr(pos, end - pos);
        pos = end;
        if (is_number_word(word)) {
            ++numbers;
        } else if (is_mark == nullptr || !is_mark(word)) {
            return std::string(word);
        }
    }
    return {};
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A word or text of the value shown in a message: without its outer blanks, and its first 40
// characters.
std::string shown_word(std::string_view word) {
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    return "\"" + std::string(word.substr(0, 40)) + (word.size() > 40 ? "...\"" : "\"");
}

struct ValueNotes {
    std::string_view place;
    std::vector<std::string>* warnings;

    void add(const std::string& text) const {
        if (warnings != nullptr) warnings->push_back(std::string(place) + ": " + text);
    }
    // A word the parser passes over among the numbers of `code`.
    void word_passed(std::string_view code, const std::string& word) const {
        if (!word.empty()) {
            add(shown_word(word) + " in the value of " + std::string(code) +
                " is not a number and is passed over");
        }
    }
    void no_number(std::string_view code, std::string_view value) const {
        add(std::string(code) + (is_blank(value) ? " has no value" : " holds no number") +
            "; it keeps its value");
    }
    // Text beyond the columns the parser reads.
    void cut_value(std::string_view code, std::string_view value) const {
        if (value.size() > NUMBERS_IN_LINE_LENGTH &&
            !is_blank(value.substr(NUMBERS_IN_LINE_LENGTH))) {
            add("the value of " + std::string(code) + " is longer than " +
                std::to_string(NUMBERS_IN_LINE_LENGTH) +
                " characters; its text beyond them is not read");
        }
    }
};

// One number of the value, taken only when the value holds one; a word before the number is
// passed over unless `no_word_before` (then the number is not taken).
void take_number(std::string_view code, std::string_view value, const ValueNotes& notes,
                 float& number, bool& taken, bool no_word_before = false) {
    float v[1] = {0.0f};
    const NumbersInLine r = find_numbers_in_line(v, value);
    taken = false;
    if (r.missing > 0) {
        notes.word_passed(code, first_word_passed(value, 1));
        notes.no_number(code, value);
        return;
    }
    if (r.words_passed > 0) {
        const std::string word = first_word_passed(value, 1);
        if (no_word_before) {
            notes.add(shown_word(word) + " stands before the number of " + std::string(code) +
                      ", which is therefore not taken; it keeps its value");
            return;
        }
        notes.word_passed(code, word);
    }
    number = v[0];
    taken = true;
}

// The text before the first "=" of a key line, as shown in a message.
std::string written_key(std::string_view line) {
    return shown_word(line.substr(0, line.find('=')));
}

std::string key_list(const ContourProgram& program) {
    std::string list;
    for (const ParameterKey& key : program.keys) {
        if (!list.empty()) list += ' ';
        list += key.code;
    }
    return list;
}

std::string line_place(int line_number) {
    return std::string(CONTOUR_DEF_NAME) + ", line " + std::to_string(line_number);
}

void apply_key_line(Console& console, const ContourProgram& program, std::string_view line,
                    int line_number, MapParameters& params) {
    const std::string code = key_code(line);
    const ParameterKey* key = find_key(program, code);
    if (key == nullptr) {
        warn(console, line_place(line_number) + ": the key " + written_key(line) +
                          " is none of this program's keys (" + key_list(program) +
                          "); the line is passed over");
        return;
    }
    std::string value(line.substr(line.find('=') + 1));
    std::string place = line_place(line_number);
    if (holds_after_first(value, "?")) {
        console.out << key->question << '\n';
        value = read_answer(console, 2048);
        place += ", answered on the console";
    }
    std::string echo = " ";
    echo += value.substr(0, 79);
    echo.resize(80, ' ');
    console.out << echo << '\n';
    std::vector<std::string> warnings;
    apply_map_parameter(program, code, value, params, place, &warnings);
    for (const std::string& text : warnings) warn(console, text);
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
                         std::string_view value, MapParameters& params, std::string_view place,
                         std::vector<std::string>* warnings) {
    const ValueNotes notes{place, warnings};
    float number = 0.0f;
    bool taken = false;
    if (code == "PL") {
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const NumbersInLine r = find_numbers_in_line(v, value);
        notes.word_passed(code, first_word_passed(value, 4, is_percent_mark));
        if (r.missing > 0) {
            notes.add("PL holds " + std::to_string(r.found(4)) +
                      " of its four numbers; the corners keep their values");
            return;
        }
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
        take_number(code, value, notes, number, taken);
        if (taken) params.zret = number;
    } else if (code == "CO") {
        // One place more than the list holds shows a list that is cut.
        std::vector<float> v(program.max_listed_levels + 1, 0.0f);
        const NumbersInLine r = find_numbers_in_line(v, value);
        notes.word_passed(code, first_word_passed(value, v.size(), is_level_mark));
        notes.cut_value(code, value);
        const int found = r.found(v.size());
        const int count = std::min(found, static_cast<int>(program.max_listed_levels));
        if (found > count) {
            notes.add("CO lists more than " + std::to_string(count) + " levels; only the first " +
                      std::to_string(count) + " are kept");
        }
        if (count <= 0) {
            params.nlevs = 0;
            return;
        }
        v.resize(static_cast<std::size_t>(count));
        const bool interval = holds_after_first(value, "R");
        if (interval && !(v[0] > 0.0f)) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(v[0]));
            refuse_input(std::string(place) + ": the level interval of CO is " + text +
                         "; it must be above 0");
        }
        params.levels = std::move(v);
        params.nlevs = count;
        if (interval) params.nlevs = count + 100;
        if (holds_after_first(value, "%")) params.nlevs = -params.nlevs;
    } else if (code == "LO") {
        take_number(code, value, notes, number, taken);
        if (taken) params.cilog = number;
    } else if (code == "AL") {
        params.alternate_labels = std::string(value);
        if (program.alternate_label_capacity > 0) {
            const std::size_t count = split_alternate_labels(params.alternate_labels).size();
            if (count > program.alternate_label_capacity) {
                refuse_input(std::string(place) + ": the alternate labels hold " +
                             std::to_string(count) + " items; at most " +
                             std::to_string(program.alternate_label_capacity) + " are allowed");
            }
        }
    } else if (code == "SH") {
        params.fill_pattern = 1;
        if (value.find("DA") != std::string_view::npos) params.fill_pattern = 2;
        if (value.find("DO") != std::string_view::npos) params.fill_pattern = 3;
        if (value.find("CA") != std::string_view::npos) params.fill_pattern = 4;
        if (params.fill_pattern == 1) {
            std::string upper(value);
            to_upper_case(upper);
            if (upper.find("DA") != std::string::npos || upper.find("DO") != std::string::npos ||
                upper.find("CA") != std::string::npos) {
                notes.add("the pattern of SH is compared in capitals as written (DASH, DOT, "
                          "CANDY), so " +
                          shown_word(value) + " gives the SOLID pattern");
            }
        }
    } else if (code == "RE") {
        take_number(code, value, notes, number, taken);
        if (taken) {
            params.zone_mode = nearest_int(number);
            if (params.zone_mode < 0) {
                refuse_input(std::string(place) + ": RE = " + std::to_string(params.zone_mode) +
                             " is negative; use 0 for integer zones or a positive value for "
                             "ranges between levels");
            }
        }
    } else if (code == "LI") {
        take_number(code, value, notes, number, taken, true);
        if (taken) {
            params.line_weight = number;
            if (value.find("IN") != std::string_view::npos) params.line_weight *= 72.0f;
        }
    }
    // ST, LA and HE are echoed only.
}

void read_map_parameter_lines(Console& console, const ContourProgram& program,
                              const ParameterLineSource& next_line, std::string_view data_type,
                              MapParameters& params) {
    std::string line;
    std::string name;
    int line_number = 0;
    bool any_text = false;    // a line that is not blank
    bool any_applied = false; // a section whose key lines were applied
    bool header_lost = false; // a header that applies was used up as a section's end
    const auto next = [&] {
        if (!next_line(line)) return false;
        ++line_number;
        if (!any_text && !is_blank(line)) any_text = true;
        return true;
    };
    bool have_line = next();
    while (have_line) {
        if (!section_header(line, name)) {
            have_line = next();
            continue;
        }
        const bool applies = name.empty() || section_name_matches(name, data_type);
        any_applied = any_applied || applies;
        for (have_line = next(); have_line; have_line = next()) {
            if (!is_key_line(line)) break; // the line that ends a section is used up
            if (applies) apply_key_line(console, program, line, line_number, params);
        }
        if (applies && !name.empty()) return;
        std::string lost;
        if (have_line && section_header(line, lost) &&
            (lost.empty() || section_name_matches(lost, data_type))) {
            // Reading goes on, but past this section: its key lines are not applied.
            header_lost = true;
            warn(console, line_place(line_number) + ": the section header [" + lost +
                              "] ends the section above it and is used up, so its key lines "
                              "are not read (a blank line before it starts the section)");
        }
        if (have_line) have_line = next();
    }
    if (!any_applied && any_text && !header_lost) {
        warn(console, std::string(CONTOUR_DEF_NAME) + ": no section applies to the data type " +
                          shown_word(data_type) + "; the map parameters keep their defaults");
    }
}

void read_map_parameter_lines(Console& console, const ContourProgram& program,
                              const std::vector<std::string>& lines, std::string_view data_type,
                              MapParameters& params) {
    std::size_t next = 0;
    const ParameterLineSource source = [&](std::string& line) {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
    };
    read_map_parameter_lines(console, program, source, data_type, params);
}

void read_map_parameters(Console& console, UnitTable& units, const ContourProgram& program,
                         const Grid2D& grid, std::string_view data_type, MapParameters& params) {
    params = default_map_parameters(program, grid);
    UnitFile* file = open_unit(units, CONTOUR_DEF_UNIT, CONTOUR_DEF_NAME, FileMode::ReadText);
    if (file != nullptr) {
        // One line is held at a time; the file stays open while its questions are answered.
        const ParameterLineSource source = [file](std::string& line) {
            return read_text_line(*file, line, CONTOUR_DEF_LINE_LENGTH, LongLine::Refuse);
        };
        read_map_parameter_lines(console, program, source, data_type, params);
        close_unit(units, CONTOUR_DEF_UNIT);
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
