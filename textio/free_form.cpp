/*
 * Reads values separated by blanks, commas or line ends into typed targets, and builds the text of
 * one output line. `read_items` drives each read: it skips to the next character, lets
 * `take_value` cut out a text, resolves a repeat count and hands the text to a callback, which
 * converts and stores it through `assign`. The cursor in `FreeReader` is shared by these steps and
 * lives for one read, so what is left of the last line is dropped. A slash or a full list ends the
 * read with Ok, running out of lines gives End, and a text that does not convert goes to
 * `raise_io_error`.
 */
#include "textio/free_form.hpp"

#include <stdexcept>

#include "textio/field_format.hpp"
#include "textio/field_read.hpp"

namespace gw {

namespace {

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// A free-form read over successive lines: a cursor on the current line.
struct FreeReader {
    // Held by reference, so the source and the place must outlive the reader.
    const LineSource& next_line;
    const IoPlace& place;
    std::string line;
    // Index of the next unread character; equal to `line.size()` when the line is used up.
    std::size_t column = 0;

    // Moves to the next character that is not a blank, fetching lines as needed.
    bool skip_blanks() {
        // Loops because a fetched line may itself be empty or all blanks. On true, `line[column]`
        // is a valid character, which the callers index without a check.
        while (true) {
            while (column < line.size() && is_blank(line[column])) ++column;
            if (column < line.size()) return true;
            if (!next_line(line)) return false;
            column = 0;
        }
    }
};

// Stores only after a successful conversion, so a bad text leaves its own target as it was, though
// earlier items keep their new values. `address` must point to an object of the type that `kind`
// names.
void assign(const FieldTarget& target, std::string_view text, bool quoted, const IoPlace& place) {
    using K = FieldTarget::Kind;
    bool ok = true;
    switch (target.kind) {
    case K::Integer: {
        std::int32_t n = 0;
        // The field parser would read an empty text as zero, so it is refused here, as is a quoted
        // number.
        ok = !quoted && !text.empty() && parse_integer_field(text, n);
        if (ok) *static_cast<std::int32_t*>(target.address) = n;
        break;
    }
    case K::Single: {
        float x = 0;
        ok = !quoted && !text.empty() && parse_real_word(text, x);
        if (ok) *static_cast<float*>(target.address) = x;
        break;
    }
    case K::Double: {
        double x = 0;
        ok = !quoted && !text.empty() && parse_real_word(text, x);
        if (ok) *static_cast<double*>(target.address) = x;
        break;
    }
    case K::Text: {
        std::string& s = *static_cast<std::string*>(target.address);
        // Cuts or pads to exactly `text_length`: with length 5, "ab" becomes "ab" and three
        // blanks. The cut comes first, so the subtraction below cannot wrap around.
        s.assign(text.substr(0, target.text_length));
        s.append(target.text_length - s.size(), ' ');
        break;
    }
    }
    if (!ok)
        raise_io_error(IoErrorKind::Conversion, place, "cannot read \"" + std::string(text) + "\"");
}

// Whether `text` is a repeat count and its star, such as 3*.
bool is_repeat_count(std::string_view text) {
    // At least one digit must stand before the star, so a lone * is not a count.
    if (text.size() < 2 || text.back() != '*') return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Reads a value text starting at the reader's column: quoted, or up to the next blank, comma
// or slash. Returns whether it was quoted.
bool take_value(FreeReader& r, std::string& value) {
    // The caller reuses one string for all values.
    value.clear();
    const std::string& line = r.line;
    const char first = line[r.column];
    if (first == '\'' || first == '"') {
        ++r.column;
        while (r.column < line.size()) {
            const char c = line[r.column++];
            if (c == first) {
                // A doubled quote stands for one: 'it''s' gives it's. The other kind of quote is
                // an ordinary character inside.
                if (r.column < line.size() && line[r.column] == first) {
                    value.push_back(first);
                    ++r.column;
                    continue;
                }
                return true;
            }
            value.push_back(c);
        }
        return true;
    }
    while (r.column < line.size()) {
        const char c = line[r.column];
        // The separator stays unread, because `read_items` must see the comma or slash itself.
        if (is_blank(c) || c == ',' || c == '/') break;
        // In 3*'a b' this stops with `value` at 3* and the cursor on the quote, so a second call
        // can take the quoted part whole. Elsewhere inside a word, as in don't, a quote is an
        // ordinary character.
        if ((c == '\'' || c == '"') && is_repeat_count(value)) break; // r*'text'
        value.push_back(c);
        ++r.column;
    }
    return false;
}

} // namespace

namespace {

// The free-form read of `count` items; `assign(i, text, quoted)` gives item i its value.
template <typename Assign>
ReadStatus read_items(const LineSource& next_line, std::size_t count, const IoPlace& place,
                      Assign&& assign) {
    FreeReader r{next_line, place, {}, 0};
    // A line is fetched even for zero items, so an empty read still moves the source on by one
    // line.
    if (!next_line(r.line)) return count == 0 ? ReadStatus::Ok : ReadStatus::End;
    std::size_t next = 0;
    // Tells a comma that closes a value from one that stands for an empty item. In 1,,3 the first
    // comma only clears the flag, the second skips item 1, and 3 goes to item 2. It survives a
    // line end, so a comma opening the next line still closes the last value.
    bool after_value = false;
    std::string value;
    while (next < count) {
        if (!r.skip_blanks()) return ReadStatus::End;
        const char c = r.line[r.column];
        if (c == ',') {
            ++r.column;
            if (!after_value) ++next; // an empty value leaves its item unchanged
            after_value = false;
            continue;
        }
        // Items not yet reached keep their old values.
        if (c == '/') return ReadStatus::Ok;
        bool quoted = take_value(r, value);
        after_value = true;
        // r*v and r*
        std::size_t repeat = 1;
        // A quoted '3*4' is plain text, not a repeat.
        if (!quoted) {
            const std::size_t star = value.find('*');
            // Words such as *5 or a*b have no count in front and go to `assign` whole.
            if (star != std::string::npos && star > 0) {
                bool digits = true;
                for (std::size_t i = 0; i < star; ++i)
                    digits = digits && value[i] >= '0' && value[i] <= '9';
                if (digits) {
                    std::int32_t times = 0;
                    // Also refuses a count too large for 32 bits; the digit check above lets one
                    // of any length through.
                    if (!parse_integer_field(std::string_view(value).substr(0, star), times) ||
                        times <= 0)
                        raise_io_error(IoErrorKind::Conversion, place,
                                       "bad repeat count in \"" + value + "\"");
                    repeat = static_cast<std::size_t>(times);
                    value.erase(0, star + 1);
                    if (value.empty()) {
                        // r* alone: r items unchanged; a quoted value may follow directly.
                        if (r.column < r.line.size() &&
                            (r.line[r.column] == '\'' || r.line[r.column] == '"')) {
                            quoted = take_value(r, value);
                        } else {
                            // Capped so that `next` never passes `count`. `after_value` is still
                            // set, so in 2*,5 the comma merely closes the 2* and 5 goes to item 2.
                            next += std::min(repeat, count - next);
                            continue;
                        }
                    }
                }
            }
        }
        // Repeats beyond the last item are dropped: 5*1 read into three items sets just those
        // three.
        for (std::size_t i = 0; i < repeat && next < count; ++i) assign(next++, value, quoted);
    }
    return ReadStatus::Ok;
}

} // namespace

ReadStatus read_free_form(const LineSource& next_line, std::span<const FieldTarget> targets,
                          const IoPlace& place) {
    return read_items(next_line, targets.size(), place,
                      [&](std::size_t i, std::string_view text, bool quoted) {
                          assign(targets[i], text, quoted, place);
                      });
}

// Makes each target as its item comes up, so the caller needs no array of targets for a plain run
// of integers.
ReadStatus read_free_form_integers(const LineSource& next_line, std::span<std::int32_t> values,
                                   const IoPlace& place) {
    return read_items(next_line, values.size(), place,
                      [&](std::size_t i, std::string_view text, bool quoted) {
                          assign(int_target(values[i]), text, quoted, place);
                      });
}

ReadStatus read_free_form_singles(const LineSource& next_line, std::span<float> values,
                                  const IoPlace& place) {
    return read_items(next_line, values.size(), place,
                      [&](std::size_t i, std::string_view text, bool quoted) {
                          assign(single_target(values[i]), text, quoted, place);
                      });
}

// Presents the record as a source of exactly one line. The second request fails, so a record with
// too few values and no slash returns End, with the values it did hold already stored.
ReadStatus read_free_form_record(std::string_view record, std::span<const FieldTarget> targets,
                                 const IoPlace& place) {
    bool given = false;
    const LineSource source = [&](std::string& line) {
        if (given) return false;
        given = true;
        line.assign(record);
        return true;
    };
    return read_free_form(source, targets, place);
}

// Puts no separator between items and no quotes around text: the texts ab and cd come out as one
// word after the leading blank.
std::string free_form_line(std::span<const FieldValue> items) {
    if (items.empty()) return "\n"; // an empty line is a bare line end
    std::string out = " ";
    for (const FieldValue& item : items) {
        switch (item.kind) {
        case FieldValue::Kind::Text:
            out.append(item.text);
            break;
        case FieldValue::Kind::Integer:
            append_free_integer(out, item.integer);
            break;
        case FieldValue::Kind::Single:
            // Both real kinds keep their value in `real`; a single is brought to float before it
            // is written.
            append_free_single(out, static_cast<float>(item.real));
            break;
        case FieldValue::Kind::Double:
            append_free_double(out, item.real);
            break;
        }
    }
    out.push_back('\n');
    return out;
}

} // namespace gw
