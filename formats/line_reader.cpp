/*
 * Delivers the next meaningful line of a text input, hiding comments and switches between files.
 * One loop in read_input_line does the work: it reads from the auxiliary file if one is open, else
 * from the primary input, drops or blanks comments, then looks for keywords in an upper-case copy.
 * A redirection or the end of an auxiliary file changes reader.auxiliary and goes round the loop
 * again, so the caller sees neither. That pointer alone decides which file is read next.
 */
#include "formats/line_reader.hpp"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Strips blanks only, not tabs. The result is a view into the argument, which must outlive it.
std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Where the in-line comment marker starts, or npos.
std::size_t find_inline_marker(const std::string& line, const LineReaderOptions& o) {
    const std::string_view marker = trim_blanks(o.inline_marker);
    // An empty marker would be found at the start of any line and blank it, so it is treated as
    // absent.
    if (marker.empty()) return std::string::npos;
    if (!o.inline_marker_quote_aware) {
        const std::size_t pos = line.find(marker);
        // If the first marker lies beyond the search columns, later ones do too, so one search is
        // enough. When nothing is found, npos is not below even WHOLE_LINE, and npos is returned.
        return pos < o.inline_search_columns ? pos : std::string::npos;
    }
    const std::size_t limit = std::min(line.size(), o.inline_search_columns);
    bool in_apostrophes = false;
    bool in_quotes = false;
    // A quote of one kind is plain text inside the other kind. With the marker !, the line 'a!b'
    // !c gives index 6, as the first one stands between apostrophes. An unclosed quote hides the
    // marker up to the limit.
    for (std::size_t i = 0; i < limit; ++i) {
        if (!in_apostrophes && !in_quotes && line.compare(i, marker.size(), marker) == 0) return i;
        const char c = line[i];
        if (c == '\'' && !in_quotes) {
            in_apostrophes = !in_apostrophes;
        } else if (c == '"' && !in_apostrophes) {
            in_quotes = !in_quotes;
        }
    }
    return std::string::npos;
}

// Blanks index from up to, but not including, to; a last column counted from 1 can therefore be
// passed unchanged. The length and the columns of the line stay as they are.
void blank_range(std::string& line, std::size_t from, std::size_t to) {
    to = std::min(to, line.size());
    for (std::size_t i = from; i < to; ++i) line[i] = ' ';
}

std::string end_of_input_line(const LineReaderOptions& o) {
    std::string line = "EOF";
    if (o.end_line == EndLineForm::EofPadded && o.line_length > line.size())
        line.resize(o.line_length, ' ');
    return line;
}

// The auxiliary file does not open: the dialogue's message (the name shown in 40 columns, as
// 2X,' The file:',2X,A40,' does not exist.') and the reason for standard error.
[[noreturn]] void refuse_missing_auxiliary(std::string_view name) {
    std::string shown = "   The file:  " + std::string(name.substr(0, 40));
    // The text before the name is 14 characters long; padding to 54 keeps the name field 40 wide
    // for short names.
    shown.resize(14 + 40, ' ');
    throw InputRefused{"\n   ERROR opening auxillary input file  \n\n" + shown +
                           " does not exist.\n\n \n",
                       std::string(name) + ": the file named on a REDIRECT line cannot be opened"};
}

void close_auxiliary(LineReader& reader) {
    if (reader.auxiliary == nullptr) return;
    const int unit = reader.auxiliary->unit;
    // The unit number is saved first, and the pointer is cleared so that the next read goes back
    // to the primary input.
    reader.auxiliary = nullptr;
    close_unit(reader.auxiliary_units, unit);
}

// Opens the file a REDIRECT line names (the text after the first colon, up to two blanks).
void open_auxiliary(LineReader& reader, const std::string& line) {
    const LineReaderOptions& o = reader.options;
    if (reader.auxiliary != nullptr) {
        refuse_input("file " + reader.auxiliary->name + ", line " +
                     std::to_string(reader.auxiliary->lines_read) +
                     ": a REDIRECT line in an auxiliary file is not supported (the file was "
                     "named in " +
                     (reader.primary != nullptr ? reader.primary->name : std::string("?")) +
                     "; redirection does not nest)");
    }
    const std::size_t colon = line.find(':');
    std::string_view rest(line);
    // The line is cut to the name columns before the colon is compared, so a colon beyond them
    // gives an empty name.
    rest = rest.substr(0, std::min(rest.size(), o.auxiliary_name_columns));
    rest = colon < rest.size() ? rest.substr(colon + 1) : std::string_view{};
    const std::size_t first = rest.find_first_not_of(' ');
    rest = first == std::string_view::npos ? std::string_view{} : rest.substr(first);
    // Leading blanks are already gone, else two of them would end the name at once. Single blanks
    // belong to the name: "REDIRECT: a b.dat  SKIPLINES=3" gives "a b.dat".
    rest = rest.substr(0, std::min(rest.size(), rest.find("  ")));
    const std::string name(trim_blanks(rest));
    if (name.size() > o.auxiliary_name_length) {
        refuse_input("file " + (reader.primary != nullptr ? reader.primary->name : std::string()) +
                     ": the auxiliary file name on a REDIRECT line is longer than " +
                     std::to_string(o.auxiliary_name_length) + " characters");
    }
    reader.auxiliary =
        open_unit(reader.auxiliary_units, o.auxiliary_unit, name, FileMode::ReadText);
    if (reader.auxiliary == nullptr) refuse_missing_auxiliary(name);
}

// SKIPLINES=n on a REDIRECT line: reads and discards n lines of the auxiliary file.
void skip_auxiliary_lines(LineReader& reader, const std::string& line, std::size_t keyword) {
    constexpr std::string_view KEY = "SKIPLINES=";
    float value = 0.0f;
    const std::size_t from = std::min(line.size(), keyword + KEY.size());
    find_numbers_in_line(std::span<float>(&value, 1), std::string_view(line).substr(from));
    const int n = nearest_int(value);
    if (reader.messages)
        reader.messages(free_form_line({text_value("  Skipping "), int_value(n), text_value(" lines.")}));
    std::string discarded;
    // Lines are counted as they stand in the file, comments included, and no keyword in them acts.
    // With n of 0 or less nothing is skipped. If the file ends first, it is closed and reading
    // goes on in the primary input.
    for (int i = 0; i < n; ++i) {
        if (!read_text_line(*reader.auxiliary, discarded, 0, LongLine::Cut)) {
            close_auxiliary(reader);
            return;
        }
    }
}

} // namespace

LineStatus read_input_line(LineReader& reader, std::string& line) {
    const LineReaderOptions& o = reader.options;
    const std::string_view comment_marker = trim_blanks(o.comment_marker);
    std::string& upper = reader.upper_copy;
    while (true) {
        // Chosen anew on each pass, because the previous pass may have opened or closed the
        // auxiliary file.
        UnitFile* current = reader.auxiliary != nullptr ? reader.auxiliary : reader.primary;
        const LineHead head =
            current == nullptr ? LineHead::End : read_text_line_head(*current, line, o.line_length);
        bool ended = head == LineHead::End;
        if (!ended) {
            const bool longer = head == LineHead::Longer;
            if (!comment_marker.empty() && line.starts_with(comment_marker)) {
                // The tail of a long comment must be consumed, or it would come back as the next
                // line.
                if (longer) read_rest_of_line(*current);
                continue;
            }
            // One blank replaces one tab, so columns do not move. The comment-line test above
            // still saw the tabs.
            if (o.tabs_to_blanks) std::replace(line.begin(), line.end(), '\t', ' ');
            const std::size_t marker = find_inline_marker(line, o);
            // Text beyond the line length is harmless only inside an in-line comment that
            // the reader blanks to the end of the line.
            if (longer) {
                if (marker == std::string::npos || o.inline_blank_to_column < o.line_length) {
                    refuse_input("file " + current->name + ", line " +
                                 std::to_string(current->lines_read) + ": longer than " +
                                 std::to_string(o.line_length) + " characters");
                }
                read_rest_of_line(*current);
            }
            if (marker != std::string::npos) blank_range(line, marker, o.inline_blank_to_column);

            // Copied after the comment is blanked, so a keyword inside a comment does not act.
            // Positions found in the copy are used as positions in the line.
            upper.assign(line, 0, std::min(line.size(), o.upper_case_columns));
            to_upper_case(upper);

            if (o.redirection) {
                if (upper.find("REDIRECT") != std::string::npos &&
                    line.find(':') != std::string::npos) {
                    open_auxiliary(reader, line);
                    const std::size_t skip = upper.find("SKIPLINES=");
                    if (o.skiplines && skip != std::string::npos)
                        skip_auxiliary_lines(reader, line, skip);
                    continue;
                }
                // The two words may stand anywhere and in either order. The line then acts like
                // the end of the file it is in.
                if (upper.find("RETURN") != std::string::npos &&
                    upper.find("CONTROL") != std::string::npos)
                    ended = true;
            }
        }
        if (ended) {
            line = end_of_input_line(o);
            if (reader.auxiliary != nullptr) {
                close_auxiliary(reader);
                continue;
            }
            // No ended state is kept: after a RETURN CONTROL line in the primary input, another
            // call would read on behind it, so the caller must stop here.
            return LineStatus::InputEnded;
        }
        LineStatus status = LineStatus::Ok;
        const std::size_t end_marker = upper.find("<END>");
        if (end_marker != std::string::npos) {
            status = LineStatus::EndMarker;
            if (o.blank_after_end_marker) blank_range(line, end_marker + 5, line.size());
        }
        // The copy still holds text blanked behind the end marker, so "<END> <STOP>" returns
        // StopMarker.
        if (upper.find("<STOP>") != std::string::npos) status = LineStatus::StopMarker;
        return status;
    }
}

} // namespace gw
