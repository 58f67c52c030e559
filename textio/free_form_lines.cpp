#include "textio/free_form_lines.hpp"

#include <algorithm>

#include "textio/field_format.hpp"
#include "textio/field_read.hpp"

namespace gw {

namespace {

using Dialect = FreeFormDialect;
using Fault = FreeFormFeed::Fault;

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
inline bool is_quote(char c) {
    return c == '\'' || c == '"';
}

template <Dialect D>
inline bool is_blank(char c) {
    if constexpr (D == Dialect::Numbers)
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    else
        return c == ' ' || c == '\t';
}

// Whether [start, end) is a repeat count and its star, such as 3*: a quote after it starts
// the quoted text the count repeats.
bool is_repeat_count(const char* start, const char* end) {
    if (end - start < 2 || end[-1] != '*') return false;
    for (const char* p = start; p + 1 < end; ++p)
        if (!is_digit(*p)) return false;
    return true;
}

bool read_single(std::string_view text, float& value) {
    return !text.empty() && parse_real_word(text, value);
}

// At most nine digits after an optional minus sign, read directly from `begin`: where they
// end (before a tenth digit), or nullptr when there is no digit. Any longer or other word is
// left to the field reader.
const char* plain_integer(const char* p, const char* end, std::int32_t& value) {
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    std::int32_t n = 0;
    unsigned d = 0;
    while (p < end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9 && p - digits < 9) {
        n = n * 10 + static_cast<std::int32_t>(d);
        ++p;
    }
    if (p == digits) return nullptr;
    value = negative ? -n : n;
    return p;
}

bool plain_integer(std::string_view word, std::int32_t& value) {
    const char* const end = word.data() + word.size();
    return plain_integer(word.data(), end, value) == end;
}

bool read_integer(std::string_view text, std::int32_t& value) {
    return !text.empty() && (plain_integer(text, value) || parse_integer_field(text, value));
}

// Where the values go. assign(first, n, text, quoted) gives items first .. first + n - 1 the
// value `text`; false when it does not read.
// plain(i, p, end, ends_word) reads the word at p (up to `ends_word`) into item i when it is a
// number as it stands (the field reader's own quick path reads the plain ones at once); it
// returns where the word ends, or nullptr to leave the word to the grammar and assign.
struct SingleSink {
    std::span<float> values;
    template <typename EndsWord>
    const char* plain(std::size_t i, const char* p, const char* end, EndsWord ends_word) {
        const char* stop = p;
        while (stop < end && !ends_word(*stop)) ++stop;
        if (!parse_real_word(std::string_view(p, static_cast<std::size_t>(stop - p)), values[i]))
            return nullptr;
        return stop;
    }
    bool assign(std::size_t first, std::size_t n, std::string_view text, bool quoted) {
        float x = 0.0f;
        if (quoted || !read_single(text, x)) return false;
        if (n == 1)
            values[first] = x;
        else
            std::fill_n(values.begin() + static_cast<std::ptrdiff_t>(first), n, x);
        return true;
    }
};

struct IntegerSink {
    std::span<std::int32_t> values;
    template <typename EndsWord>
    const char* plain(std::size_t i, const char* p, const char* end, EndsWord ends_word) {
        std::int32_t x = 0;
        const char* const stop = plain_integer(p, end, x);
        if (stop == nullptr || (stop < end && !ends_word(*stop))) return nullptr;
        values[i] = x;
        return stop;
    }
    bool assign(std::size_t first, std::size_t n, std::string_view text, bool quoted) {
        std::int32_t x = 0;
        if (quoted || !read_integer(text, x)) return false;
        if (n == 1)
            values[first] = x;
        else
            std::fill_n(values.begin() + static_cast<std::ptrdiff_t>(first), n, x);
        return true;
    }
};

bool assign_target(const FieldTarget& target, std::string_view text, bool quoted) {
    using K = FieldTarget::Kind;
    switch (target.kind) {
    case K::Integer: {
        std::int32_t n = 0;
        if (quoted || !read_integer(text, n)) return false;
        *static_cast<std::int32_t*>(target.address) = n;
        return true;
    }
    case K::Single: {
        float x = 0;
        if (quoted || !read_single(text, x)) return false;
        *static_cast<float*>(target.address) = x;
        return true;
    }
    case K::Double: {
        double x = 0;
        if (quoted || text.empty() || !parse_real_word(text, x)) return false;
        *static_cast<double*>(target.address) = x;
        return true;
    }
    case K::Text: {
        std::string& s = *static_cast<std::string*>(target.address);
        s.assign(text.substr(0, target.text_length));
        s.append(target.text_length - s.size(), ' ');
        return true;
    }
    }
    return false;
}

struct TargetSink {
    std::span<const FieldTarget> targets;
    template <typename EndsWord>
    const char* plain(std::size_t, const char*, const char*, EndsWord) {
        return nullptr;
    }
    bool assign(std::size_t first, std::size_t n, std::string_view text, bool quoted) {
        for (std::size_t i = first; i < first + n; ++i)
            if (!assign_target(targets[i], text, quoted)) return false;
        return true;
    }
};

// Reads a quoted text starting at its opening quote `p`: to the closing quote (a doubled
// quote stands for one) or to the end of the piece. Returns the place after it.
const char* take_quoted(const char* p, const char* end, std::string& text) {
    const char quote = *p++;
    text.clear();
    while (p < end) {
        const char c = *p++;
        if (c == quote) {
            if (p < end && *p == quote) {
                text.push_back(quote);
                ++p;
                continue;
            }
            return p;
        }
        text.push_back(c);
    }
    return p;
}

void set_fault(FreeFormFeed& feed, Fault fault, std::string_view word, std::string_view value) {
    feed.fault = fault;
    feed.bad_word.assign(word);
    feed.bad_value.assign(value);
}

// The grammar, over one piece.
template <Dialect D, typename Sink>
void feed_piece(FreeFormFeed& feed, std::string_view piece, Sink& sink) {
    const char* p = piece.data();
    const char* const end = p + piece.size();
    std::string quoted_text;
    while (p < end && feed.next < feed.count) {
        const char c = *p;
        if (is_blank<D>(c)) {
            ++p;
            continue;
        }
        if (c == ',') {
            if (!feed.after_value) ++feed.next; // an empty value leaves its item unchanged
            feed.after_value = false;
            ++p;
            continue;
        }
        if (c == '/') {
            feed.slash = true;
            return;
        }
        feed.after_value = true;
        const char* const start = p;
        // A plain number ends at a blank, a comma or a slash: it is the whole word.
        if (const char* const stop = sink.plain(
                feed.next, p, end, [](char e) { return is_blank<D>(e) || e == ',' || e == '/'; })) {
            p = stop;
            ++feed.next;
            continue;
        }
        std::string_view value;
        bool quoted = false;
        std::size_t repeat = 1;
        if (D == Dialect::Texts && is_quote(c)) {
            p = take_quoted(p, end, quoted_text);
            value = quoted_text;
            quoted = true;
        } else {
            if constexpr (D == Dialect::Numbers) {
                while (p < end && !ends_free_form_number(*p)) ++p;
            } else {
                while (p < end && *p != ' ' && *p != '\t' && *p != ',' && *p != '/') {
                    if (is_quote(*p) && is_repeat_count(start, p)) break; // r*'text'
                    ++p;
                }
            }
            const std::string_view word(start, static_cast<std::size_t>(p - start));
            value = word;
            if constexpr (D == Dialect::Numbers) {
                if (word.find_first_of("'\"") != std::string_view::npos) {
                    set_fault(feed, Fault::BadValue, word, word);
                    return;
                }
            }
            // r*v and r*
            const std::size_t star = word.find('*');
            if (star != std::string_view::npos && star > 0 &&
                std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(star),
                            is_digit)) {
                std::int32_t times = 0;
                if (!parse_integer_field(word.substr(0, star), times) || times <= 0) {
                    set_fault(feed, Fault::BadRepeat, word, word);
                    return;
                }
                repeat = static_cast<std::size_t>(times);
                value = word.substr(star + 1);
                if (value.empty()) {
                    // r* alone: r items unchanged; a quoted text may follow directly.
                    if (D == Dialect::Texts && p < end && is_quote(*p)) {
                        p = take_quoted(p, end, quoted_text);
                        value = quoted_text;
                        quoted = true;
                    } else {
                        feed.next += std::min(repeat, feed.count - feed.next);
                        continue;
                    }
                }
            }
        }
        const std::size_t n = std::min(repeat, feed.count - feed.next);
        if (!sink.assign(feed.next, n, value, quoted)) {
            set_fault(feed, Fault::BadValue,
                      std::string_view(start, static_cast<std::size_t>(p - start)), value);
            return;
        }
        feed.next += n;
    }
}

[[noreturn]] void raise_fault(const FreeFormFeed& feed, const IoPlace& place) {
    if (feed.fault == Fault::BadRepeat)
        raise_io_error(IoErrorKind::Conversion, place,
                       "bad repeat count in \"" + feed.bad_value + "\"");
    raise_io_error(IoErrorKind::Conversion, place, "cannot read \"" + feed.bad_value + "\"");
}

// The free-form read of `count` items from a run of lines, starting on a new line.
template <typename Sink>
ReadStatus read_lines(const LineSource& next_line, std::size_t count, Sink& sink,
                      const IoPlace& place) {
    std::string line;
    if (!next_line(line)) return count == 0 ? ReadStatus::Ok : ReadStatus::End;
    FreeFormFeed feed(count);
    while (true) {
        feed_piece<Dialect::Texts>(feed, line, sink);
        if (feed.fault != Fault::None) raise_fault(feed, place);
        if (feed.complete()) return ReadStatus::Ok;
        if (!next_line(line)) return ReadStatus::End;
    }
}

} // namespace

ReadStatus read_free_form(const LineSource& next_line, std::span<const FieldTarget> targets,
                          const IoPlace& place) {
    TargetSink sink{targets};
    return read_lines(next_line, targets.size(), sink, place);
}

ReadStatus read_free_form_to_a_word(const LineSource& next_line,
                                    std::span<const FieldTarget> targets, const IoPlace& place) {
    bool line_failed = false;
    const LineSource watched = [&](std::string& line) {
        try {
            return next_line(line);
        } catch (...) {
            line_failed = true;
            throw;
        }
    };
    try {
        return read_free_form(watched, targets, place);
    } catch (const IoError&) {
        if (line_failed) throw;
        return ReadStatus::NotANumber;
    }
}

ReadStatus read_free_form_integers(const LineSource& next_line, std::span<std::int32_t> values,
                                   const IoPlace& place) {
    IntegerSink sink{values};
    return read_lines(next_line, values.size(), sink, place);
}

ReadStatus read_free_form_singles(const LineSource& next_line, std::span<float> values,
                                  const IoPlace& place) {
    SingleSink sink{values};
    return read_lines(next_line, values.size(), sink, place);
}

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

void feed_free_form(FreeFormFeed& feed, std::span<float> values, std::string_view piece,
                    FreeFormDialect dialect) {
    SingleSink sink{values};
    if (dialect == Dialect::Numbers)
        feed_piece<Dialect::Numbers>(feed, piece, sink);
    else
        feed_piece<Dialect::Texts>(feed, piece, sink);
}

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
