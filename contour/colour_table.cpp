#include "contour/colour_table.hpp"

#include "common/field_format.hpp"
#include "common/line_reader.hpp"
#include "common/number_list.hpp"
#include "common/text_helpers.hpp"

namespace gw {

namespace {

// The colour text of three components: 3F5.2,' rgb',13X, blank-padded to 64 characters.
std::string color_text(float red, float green, float blue) {
    std::string text;
    append_fixed_field(text, red, 5, 2);
    append_fixed_field(text, green, 5, 2);
    append_fixed_field(text, blue, 5, 2);
    text += " rgb";
    text.resize(COLOR_TEXT_LENGTH, ' ');
    return text;
}

ColorEntry built_in(std::string_view name, std::string_view text) {
    std::string padded(text);
    padded.resize(COLOR_TEXT_LENGTH, ' ');
    return ColorEntry{std::string(name), padded};
}

} // namespace

ColorTable built_in_color_table() {
    ColorTable table;
    table.entries = {
        built_in("RED", " 1.00 0.00 0.00 rgb"),    built_in("DARKRED", " 0.60 0.00 0.00 rgb"),
        built_in("GREEN", " 0.00 1.00 0.00 rgb"),  built_in("DARKGREEN", " 0.00 0.50 0.00 rgb"),
        built_in("CYAN", " 0.00 1.00 1.00 rgb"),   built_in("MAGENTA", " 1.00 0.00 1.00 rgb"),
        built_in("BLUE", " 0.00 0.00 1.00 rgb"),   built_in("DARKBLUE", " 0.00 0.00 0.50 rgb"),
        built_in("YELLOW", " 1.00 1.00 0.00 rgb"), built_in("ORANGE", " 1.00 0.50 0.00 rgb"),
        built_in("BROWN", " 0.70 0.25 0.00 rgb"),  built_in("PINK", " 1.00 0.25 0.80 rgb"),
        built_in("WHITE", " 1.00 1.00 1.00 rgb"),  built_in("GRAY", " 0.50 0.50 0.50 rgb"),
        built_in("BLACK", " 0.00 0.00 0.00 rgb"),
    };
    return table;
}

std::optional<ColorEntry> parse_color_line(std::string_view line) {
    std::string text(line);
    to_upper_case(text);
    // An equals sign outside quotes stands for the colon. A quote of one kind inside a stretch
    // quoted by the other kind is a plain character.
    bool in_apostrophes = false;
    bool in_double_quotes = false;
    for (char& ch : text) {
        if (ch == '\'' && !in_double_quotes) {
            in_apostrophes = !in_apostrophes;
        } else if (ch == '"' && !in_apostrophes) {
            in_double_quotes = !in_double_quotes;
        } else if (ch == '=' && !in_apostrophes && !in_double_quotes) {
            ch = ':';
        }
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::size_t blank = text.find_last_of(' ', colon);
    const std::size_t name_start = blank == std::string::npos ? 0 : blank + 1;
    if (colon < name_start + 2) return std::nullopt;

    const std::string_view rest = std::string_view(text).substr(colon + 1);
    float values[3] = {0.0F, 0.0F, 0.0F};
    const NumberListResult parsed = parse_number_list(values, rest);
    if (rest.find("256RGB") != std::string_view::npos) {
        for (float& v : values) v /= 255.0F;
    }
    if (parsed.missing != 0 || parsed.words_passed != 0) return std::nullopt;
    for (float v : values) {
        if (!(v >= 0.0F && v <= 1.0F)) return std::nullopt;
    }
    return ColorEntry{text.substr(name_start, colon - name_start),
                      color_text(values[0], values[1], values[2])};
}

int read_color_table(Console& console, UnitTable& units, const LineReaderOptions& reader,
                     ColorTable& table) {
    std::string answer = ask(console, " Enter file w/ color table ");
    if (answer.size() < 2) answer.resize(2, ' ');
    if (answer[0] == ' ' && answer[1] == ' ') {
        table = built_in_color_table();
        return table.count();
    }
    // The answer stands blank-padded: a name followed by one blank ends at the line's end.
    answer += "  ";
    const std::string name = answer.substr(0, answer.find("  "));
    UnitFile* file = open_unit(units, COLOR_FILE_UNIT, name, FileMode::ReadText);
    if (file == nullptr) {
        table = built_in_color_table();
        return table.count();
    }
    table.entries.clear();
    {
        LineReader lines(console, *file, reader);
        std::string line;
        while (table.count() < COLOR_TABLE_CAPACITY) {
            if (read_input_line(lines, line) != LINE_OK) break;
            if (std::optional<ColorEntry> entry = parse_color_line(line)) {
                table.entries.push_back(std::move(*entry));
            }
        }
    }
    close_unit(units, COLOR_FILE_UNIT);
    return table.count();
}

} // namespace gw
