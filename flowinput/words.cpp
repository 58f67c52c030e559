/*
 * Cuts blank-padded input lines into words, converts them to numbers on request and stops the run
 * when a conversion fails. next_word keeps its position in the caller's cursor and works in the
 * caller's buffer, so successive calls on one line pass the same two objects. A failed number ends
 * in conversion_error, which does not return, unless a negative message unit asks for a mark in
 * the buffer instead. skip_comment_lines leaves the first line that is no comment in the buffer,
 * ready for next_word with a cursor of 1.
 */
#include "flowinput/words.hpp"

#include "textio/field_read.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// A run of separators is one gap: 1,,2 gives the words 1 and 2 with no empty word between them.
inline bool is_separator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

[[noreturn]] void conversion_error(FlowFiles& files, const std::string& line, const Word& word,
                                   WordCode code, int message_unit, int input_unit) {
    static const Layout FROM_FILE = compile_layout(
        "1X,/1X,'FILE UNIT ',I4,' : ERROR CONVERTING \"',A,'\" TO ',A,' IN LINE:',/1X,A");
    static const Layout FROM_KEYBOARD = compile_layout(
        "1X,/1X,'KEYBOARD INPUT : ERROR CONVERTING \"',A,'\" TO ',A,' IN LINE:',/1X,A");
    const std::string_view what = code == WordCode::Integer ? "AN INTEGER" : "A REAL NUMBER";
    const std::string_view text = word_text(line, word);
    const std::string message =
        input_unit > 0
            ? layout_lines(FROM_FILE, {int_value(input_unit), text_value(text), text_value(what),
                                       text_value(line)})
            : layout_lines(FROM_KEYBOARD, {text_value(text), text_value(what), text_value(line)});
    // The message has gone to that unit, so the stop itself carries no text; a blank message
    // prints nothing on the console.
    if (message_unit > 0) {
        write_on_unit(files, message_unit, message);
        refuse_with_message(files, "");
    }
    // The console message names the unit only: standard error names the file and its line.
    UnitFile* input = input_unit > 0 ? find_unit(files.own, input_unit) : nullptr;
    // files.own is searched first; if neither table holds the unit, the text falls back to its
    // number alone.
    if (input == nullptr && input_unit > 0) input = find_unit(files.units, input_unit);
    const std::string where = input != nullptr
                                  ? input->name + " (unit " + std::to_string(input_unit) +
                                        "), line " + std::to_string(input->lines_read)
                              : input_unit > 0 ? "unit " + std::to_string(input_unit)
                                               : std::string("standard input");
    refuse_with_text(files, message,
                     where + ": cannot read \"" + std::string(text) + "\" as " +
                         (code == WordCode::Integer ? "an integer" : "a real number"));
}

} // namespace

Word next_word(FlowFiles& files, std::string& line, int& cursor, WordCode code, int message_unit,
               int input_unit) {
    // back() needs at least one column, and with L = 1 the cursor test below finds no word.
    if (line.empty()) line.assign(1, ' ');
    const int L = static_cast<int>(line.size());
    line.back() = ' ';
    Word word;
    auto at = [&](int column) { return line[static_cast<std::size_t>(column - 1)]; };
    if (cursor < 1 || cursor > L - 1) {
        word.first = word.last = L;
    } else {
        int i = cursor;
        while (i <= L - 1 && is_separator(at(i))) ++i;
        if (i > L - 1) {
            word.first = word.last = L;
            cursor = L;
        } else {
            int start = i;
            int end = L; // the terminating column
            if (at(i) == '\'') {
                start = i + 1;
                for (int j = i + 1; j <= L - 1; ++j)
                    if (at(j) == '\'') {
                        end = j;
                        break;
                    }
            } else {
                for (int j = i + 1; j <= L - 1; ++j)
                    if (is_separator(at(j))) {
                        end = j;
                        break;
                    }
            }
            // Steps over the terminator, so the next word may begin right after a closing
            // apostrophe. An unclosed one leaves end at L and the cursor at L + 1, where the next
            // call finds no word.
            cursor = end + 1;
            // With empty apostrophes start is already the closing column, so the word is reported
            // as missing although the cursor has moved past it.
            if (end - 1 < start) {
                word.first = word.last = L;
            } else {
                word.first = start;
                word.last = end - 1;
            }
        }
        if (code == WordCode::Upper) {
            for (int j = word.first; j <= word.last; ++j) {
                char& c = line[static_cast<std::size_t>(j - 1)];
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
            return word;
        }
        if (code == WordCode::Plain) return word;
    }
    if (code != WordCode::Integer && code != WordCode::Real) return word;

    const int width = word.last - word.first + 1;
    bool ok = width <= CONVERTED_WORD_LENGTH;
    if (ok) {
        // Right-justifies the word, so 24 becomes 28 blanks and 24; the width test keeps the blank
        // count from falling below zero. A missing word gives 30 blanks, which read as 0.
        std::string field(static_cast<std::size_t>(CONVERTED_WORD_LENGTH - width), ' ');
        field.append(word_text(line, word));
        if (code == WordCode::Integer)
            ok = parse_integer_field(field, word.integer);
        else
            ok = parse_real_field(field, 0, 0, word.real);
    }
    if (ok) return word;
    if (message_unit < 0) {
        word.integer = 0;
        word.real = 0.0f;
        // The next call on this buffer blanks the mark again, so it has to be tested before that.
        line.back() = 'E';
        return word;
    }
    conversion_error(files, line, word, code, message_unit, input_unit);
}

void skip_comment_lines(FlowFiles& files, int input_unit, int listing_unit, std::string& line,
                        std::size_t length) {
    UnitFile& file = input_file(files, input_unit);
    while (true) {
        read_required_line(file, line, length);
        // Only column 1 counts: a # after a leading blank ends the comments.
        if (line[0] != '#') return;
        if (listing_unit > 0) {
            const std::size_t end = line.find_last_not_of(' ');
            write_on_unit(files, listing_unit,
                          " " + line.substr(0, end == std::string::npos ? 0 : end + 1) + "\n");
        }
    }
}

} // namespace gw
