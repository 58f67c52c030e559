/*
 * Builds the table of named colours, either from the built-in list or from a file the user names.
 * read_color_table asks for the file and passes its lines one at a time to parse_color_line, which
 * returns an entry or the reason for refusing the line. Both sources store a colour as text of the
 * same layout and length, so code using the table need not know where an entry came from.
 */
#include "contour/colour_table.hpp"

#include <cerrno>

#include "formats/line_reader.hpp"
#include "textio/field_format.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The colour text of three components: 3F5.2,' rgb',13X, blank-padded to 64 characters.
std::string color_text(float red, float green, float blue) {
    // Three fields of five characters and " rgb" make 19 characters, the layout of the built-in
    // texts; the rest is blanks.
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

// Takes the name directly before the first colon and three numbers after it. `why` may be null. It
// is written only when the line is refused, so after a success it still holds its earlier value;
// an empty reason marks a blank line.
std::optional<ColorEntry> parse_color_line(std::string_view line, std::string* why) {
    const auto not_taken = [why](std::string_view reason) -> std::optional<ColorEntry> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    std::string text(line);
    // Upper case for the whole line stores names in the form of the built-in ones and lets
    // "256rgb" match in either case.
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
    if (colon == std::string::npos) {
        if (text.find_first_not_of(' ') == std::string::npos) return not_taken("");
        return not_taken("it holds no colon (or equals sign) after a name");
    }
    // The name is the last word before the colon: in "dark red: 1 0 0" the colon is at 8 and the
    // blank at 4, so the name starts at 5 and is "RED".
    const std::size_t blank = text.find_last_of(' ', colon);
    const std::size_t name_start = blank == std::string::npos ? 0 : blank + 1;
    // Also refuses a blank between name and colon: "RED : 1 0 0" has its colon at 4 and name_start
    // at 4, which leaves an empty name.
    if (colon < name_start + 2) {
        return not_taken("no name of two characters or more stands directly before its colon");
    }

    const std::string_view rest = std::string_view(text).substr(colon + 1);
    float values[3] = {0.0F, 0.0F, 0.0F};
    const NumbersInLine parsed = find_numbers_in_line(values, rest);
    if (rest.find("256RGB") != std::string_view::npos) {
        // Scaling comes before the range check, so 255 becomes 1.0 and passes, and 128 becomes
        // about 0.502, stored as 0.50. Without the 256RGB mark a component of 128 is refused.
        for (float& v : values) v /= 255.0F;
    }
    if (parsed.missing != 0) return not_taken("it holds fewer than three numbers");
    if (parsed.words_passed != 0) return not_taken("a word stands before its third number");
    for (float v : values) {
        // Written as a negated range so that a NaN, for which each comparison is false, is refused
        // too.
        if (!(v >= 0.0F && v <= 1.0F)) {
            return not_taken("a component lies outside 0 to 1 (0 to 255 with 256RGB)");
        }
    }
    return ColorEntry{text.substr(name_start, colon - name_start),
                      color_text(values[0], values[1], values[2])};
}

int read_color_table(Console& console, UnitTable& units, const LineReaderOptions& reader,
                     ColorTable& table) {
    std::string answer = ask(console, " Enter file w/ color table ");
    // Makes the two characters tested next exist even for an empty answer. Two leading blanks
    // choose the built-in table, whatever follows them.
    if (answer.size() < 2) answer.resize(2, ' ');
    if (answer[0] == ' ' && answer[1] == ' ') {
        table = built_in_color_table();
        return table.count();
    }
    // The answer stands blank-padded: a name followed by one blank ends at the line's end.
    answer += "  ";
    // Single blanks stay part of the name: "my table.txt" is kept whole, while "a.def  note" gives
    // "a.def". The two blanks just added make sure the search finds an end.
    const std::string name = answer.substr(0, answer.find("  "));
    UnitFile* file = open_unit(units, COLOR_FILE_UNIT, name, FileMode::ReadText);
    if (file == nullptr) {
        // Saved at once, since later library calls may change errno before the message is built.
        const int error = errno;
        warn(console, name + ": " + cannot_open_reason(error) +
                          "; the built-in table of 15 colours is used");
        table = built_in_color_table();
        return table.count();
    }
    table.entries.clear();
    {
        // The inner block ends the reader's life before close_unit closes the file it was given.
        LineReader lines(shown_on(console), *file, reader);
        std::string line;
        std::string why;
        // Reading stops once the table is full, and further lines are neither read nor reported.
        // Entries keep the order of the file, and a repeated name is added again.
        while (table.count() < COLOR_TABLE_CAPACITY) {
            if (read_input_line(lines, line) != LineStatus::Ok) break;
            if (std::optional<ColorEntry> entry = parse_color_line(line, &why)) {
                // A refused line is skipped and reading goes on; a blank one gives an empty reason
                // and so no warning.
                table.entries.push_back(std::move(*entry));
            } else if (!why.empty()) {
                // The line came from the file now current (an auxiliary file while a
                // redirection is in force).
                const UnitFile& from = current_input(lines);
                warn(console, from.name + ", line " + std::to_string(from.lines_read) +
                                  ": defines no colour: " + why);
            }
        }
    }
    close_unit(units, COLOR_FILE_UNIT);
    // A file that opened but defined no colour leaves the table empty and returns 0; the built-in
    // table replaces only a file that cannot be opened.
    if (table.count() == 0) {
        warn(console, name + ": no line defines a colour; the zones are shaded in blue");
    }
    return table.count();
}

} // namespace gw
