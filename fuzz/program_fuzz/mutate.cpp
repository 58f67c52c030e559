/*
 * Makes one randomly chosen change to a file's bytes, a text or an argument list, in place, and
 * returns a short phrase saying what was done. Replacement material comes from the constant tables
 * below and from a dictionary of words and lines, which add_to_dictionary gathers from texts and
 * settle then sorts and strips of duplicates. An empty dictionary still works, because the steps
 * that draw on it fall back to the tables or to another change. Every random choice goes through
 * below, which advances the caller's Random, so adding, dropping or reordering a draw alters the
 * choices that follow it.
 */
#include "mutate.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace gw::fuzz {

namespace {

// Numbers that sit on the edges readers get wrong: signs, the limits of int and float, forms of
// exponent, words that read as numbers and numbers that do not quite.
const std::vector<std::string> NUMBERS = {
    "0",           "-1",          "1",          "2",
    "-2",          "3",           "10",         "1000",
    "-999",        "99999999",    "2147483647", "2147483648",
    "-2147483648", "-2147483649", "4294967296", "9223372036854775808",
    "1e10",        "1e38",        "3.5e38",     "1e308",
    "1e309",       "-1e308",      "1e-300",     "1e-320",
    "nan",         "NaN",         "inf",        "-inf",
    "0.0",         "-0",          "0.5",        "1.5",
    "1.e",         "1e",          "+",          "-",
    ".",           "0x10",        "007",        "1,5",
    "1d5",         "1D+03",       "1.0E-02",    "12:30:00",
    "01/01/1970",  "13/45/1968",  "31/12/9999", "1968-01-01",
};

// Words that are not numbers, or look like the keys and sections of the toolkit's files.
const std::vector<std::string> WORDS = {
    "one",      "x",        "#",          "!",        "[HEADS]", "[", "]", "END", "=",
    "\"",       "'",        "BINARY",     "b",        "y",       "n", "*", "\t",  "garbage",
    "CONSTANT", "INTERNAL", "OPEN/CLOSE", "(10F8.3)", "(",       ")", "%"};

// Edges around 8, 16 and 32 bits. The element type is fixed at 32 bits, so 0x8000 and 0xffff are
// the positive values 32768 and 65535 here, and put writes four bytes for each.
const std::int32_t INTEGERS[] = {0,
                                 -1,
                                 1,
                                 2,
                                 3,
                                 4,
                                 -2,
                                 255,
                                 256,
                                 0x7fff,
                                 0x8000,
                                 0xffff,
                                 0x10000,
                                 1000000,
                                 100000000,
                                 0x40000000,
                                 std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()};

// lowest() is the most negative float; min() would give the smallest positive normal one instead.
const float FLOATS[] = {0.0f,
                        -0.0f,
                        1.0f,
                        -1.0f,
                        1e30f,
                        -1e30f,
                        1e-30f,
                        std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::lowest(),
                        std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()};

const double DOUBLES[] = {0.0,
                          -1.0,
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};

// The array's length is deduced from its type, so entries can be added to a table without changing
// a count elsewhere. The result refers into the array and must not outlive it.
template <typename T, std::size_t N>
const T& pick(const T (&items)[N], Random& random) {
    return items[below(random, N)];
}

// The vector must not be empty, since below needs a count of at least 1; callers check that first.
template <typename T>
const T& pick(const std::vector<T>& items, Random& random) {
    return items[below(random, items.size())];
}

// True for draws 0 to percent - 1 out of 0 to 99, so 80 gives four chances in five, 0 never and
// 100 always.
bool chance(Random& random, int percent) {
    return below(random, 100) < static_cast<std::size_t>(percent);
}

// A length that is mostly small and now and then large.
std::size_t some_length(Random& random, std::size_t most) {
    // With most = 64 this gives 1 to 8 four times in five, and otherwise 1 to 64 from the line
    // below. The result can be larger than the bytes left after an offset, so callers that take
    // bytes from the file clamp it themselves.
    if (chance(random, 80)) return 1 + below(random, std::min<std::size_t>(most, 8));
    return 1 + below(random, std::max<std::size_t>(most, 1));
}

// Copies the value in the machine's own byte order. memcpy is used because the offset in the
// string need not suit the alignment of T. A value that would run past the end is not written at
// all, so the size of the string never changes here.
template <typename T>
void put(std::string& bytes, std::size_t at, T value) {
    if (at + sizeof value > bytes.size()) return;
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// An offset that is a multiple of `step`, within `size` - `step` + 1 (size >= step).
std::size_t aligned_offset(Random& random, std::size_t size, std::size_t step) {
    // With size 10 and step 4 the draw is 0 or 1, giving offset 0 or 4; the two bytes left over
    // never start a value. Offset plus step therefore stays within size, and the put that follows
    // always has room. A size below step would ask below for a number out of none.
    return below(random, size / step) * step;
}

bool separates(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

// A half-open range of offsets into a text: end is one past the last character, so end - begin is
// the length.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// Spans come out in order and are never empty, which lets callers use front() on a word. Commas
// separate too: "12, ab" gives 0 to 2 and 4 to 6. The spans are offsets, so they hold only until
// the text is changed.
std::vector<Span> word_spans(const std::string& text) {
    std::vector<Span> spans;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separates(text[i])) ++i;
        const std::size_t begin = i;
        while (i < text.size() && !separates(text[i])) ++i;
        // Trailing separators leave i at the end of the text with no word begun; this test drops
        // that empty span.
        if (i > begin) spans.push_back({begin, i});
    }
    return spans;
}

// The text's lines, each with its line end where it has one.
std::vector<std::string> split_lines(const std::string& text) {
    // "a\nb" gives "a\n" and "b", while "a\n" gives one line and not an empty second one. Nothing
    // is lost, so joined restores the text exactly. An empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line;
    return text;
}

// Needed wherever a line may end up before another one: the last line of a text can lack its end,
// and would otherwise run together with its new neighbour.
std::string with_end(std::string line) {
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}

// A word to put in place of another: from the seeds, a number, nothing or a very long one.
std::string replacement_word(const std::string& old, const Dictionary& dictionary, Random& random) {
    // One draw shares out the kinds: 0 to 24 a dictionary word, 25 to 59 a number, 60 to 69 the
    // old number moved, 70 to 79 nothing, 80 to 89 a long run of one character, 90 to 99 a table
    // word. With no dictionary words the first share goes to the numbers.
    const std::size_t kind = below(random, 100);
    if (kind < 25 && !dictionary.words.empty()) return pick(dictionary.words, random);
    if (kind < 60) return pick(NUMBERS, random);
    if (kind < 70) {
        // The old number moved a little, where it is one.
        std::istringstream in(old);
        double value = 0;
        // Reading stops at the first character that cannot belong to the number, so "12:30:00"
        // counts as 12 and may become 13, 11, -12, 120, 1.2 or 0, losing the rest. An old word of
        // "", as passed for a new argument, fails here and gets a table number.
        if (in >> value) {
            const double moved[] = {value + 1, value - 1, -value, value * 10, value / 10, 0};
            std::ostringstream out;
            out.precision(9);
            out << pick(moved, random);
            return out.str();
        }
        return pick(NUMBERS, random);
    }
    if (kind < 80) return "";
    if (kind < 90) {
        const std::size_t lengths[] = {81, 257, 5000, 70000};
        const char fill[] = {'9', 'x', '1', ' '};
        return std::string(pick(lengths, random), pick(fill, random));
    }
    return pick(WORDS, random);
}

} // namespace

// Uniform over 0 to n - 1, both included. n must be at least 1: for 0 the unsigned n - 1 wraps to
// the largest size_t, and the result would be no valid index.
std::size_t below(Random& random, std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

// Can be called once per text, since it only appends. Duplicates pile up until settle removes
// them.
void add_to_dictionary(Dictionary& dictionary, const std::string& text) {
    for (const auto& span : word_spans(text)) {
        std::string word = text.substr(span.begin, span.end - span.begin);
        // Leaves out long words and those shaped like paths: starting with a slash, holding ".."
        // or holding a tilde. The same word can still be part of a line kept below.
        if (word.size() > 64 || word.front() == '/' || word.find("..") != std::string::npos ||
            word.find('~') != std::string::npos)
            continue;
        dictionary.words.push_back(std::move(word));
    }
    for (auto line : split_lines(text)) {
        if (line.size() > 200 || line.find("/") == 0 || line.find("..") != std::string::npos)
            continue;
        // Stored with a line end, so mutate_text can insert the line in front of another without
        // joining the two.
        dictionary.lines.push_back(with_end(std::move(line)));
    }
}

// Sorting must come first, because std::unique drops only neighbouring equals. Afterwards each
// distinct entry is equally likely to be picked, however often it occurred, and its index does not
// depend on the order in which the texts were added.
void settle(Dictionary& dictionary) {
    for (auto* list : {&dictionary.words, &dictionary.lines}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
}

// Judges by the first 4096 bytes at most. One zero byte settles it; otherwise more than a tenth
// must be control characters, so in a full 4096 bytes 409 still pass as text and 410 do not. An
// empty file counts as text.
bool is_binary(const std::string& bytes) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4096);
    std::size_t control = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes from 128 up are not negative and do not count as control
        // characters where char is signed.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0) return true;
        if (c < 32 && c != '\n' && c != '\r' && c != '\t') ++control;
    }
    return control * 10 > n;
}

std::string mutate_binary(std::string& bytes, Random& random) {
    if (bytes.empty()) {
        // Fills 1 to 64 bytes with one repeated value. Returning here also gives the cases below a
        // size of at least 1, which their draws need.
        bytes.assign(some_length(random, 64), static_cast<char>(below(random, 256)));
        return "filled an empty file";
    }
    const std::size_t size = bytes.size();
    // Each case that succeeds returns. A case that cannot apply, such as a file too short for the
    // value or one with no likely count, breaks out to the cut after the switch, so short files
    // are cut more often than the one time in 13 of the default.
    switch (below(random, 13)) {
    case 0: {
        const std::size_t at = below(random, size);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(random, 8)));
        return "flipped a bit of byte " + std::to_string(at);
    }
    case 1: {
        const std::size_t at = below(random, size);
        bytes[at] = static_cast<char>(below(random, 256));
        return "overwrote byte " + std::to_string(at);
    }
    case 2: {
        // size + 1 positions, so the bytes can also go after the last one.
        const std::size_t at = below(random, size + 1);
        const std::size_t n = some_length(random, 64);
        std::string inserted(n, '\0');
        for (auto& c : inserted) c = static_cast<char>(below(random, 256));
        bytes.insert(at, inserted);
        return "inserted " + std::to_string(n) + " bytes at " + std::to_string(at);
    }
    case 3: {
        const std::size_t at = below(random, size);
        // Clamped so that the number reported is the number really erased.
        const std::size_t n = std::min(some_length(random, size), size - at);
        bytes.erase(at, n);
        return "deleted " + std::to_string(n) + " bytes at " + std::to_string(at);
    }
    case 4:
    case 5:
    case 6: {
        if (size < 4) break;
        const std::size_t at = aligned_offset(random, size, 4);
        const std::int32_t value = pick(INTEGERS, random);
        put(bytes, at, value);
        return "wrote the integer " + std::to_string(value) + " at " + std::to_string(at);
    }
    case 7: {
        if (size < 4) break;
        const std::size_t at = aligned_offset(random, size, 4);
        const float value = pick(FLOATS, random);
        put(bytes, at, value);
        std::ostringstream said;
        said << "wrote the float " << value << " at " << at;
        return said.str();
    }
    case 8: {
        if (size < 8) break;
        const std::size_t at = aligned_offset(random, size, 8);
        const double value = pick(DOUBLES, random);
        put(bytes, at, value);
        std::ostringstream said;
        said << "wrote the double " << value << " at " << at;
        return said.str();
    }
    case 9: {
        // A piece of the file again elsewhere: a record repeated or a header copied.
        const std::size_t from = below(random, size);
        const std::size_t n = std::min(some_length(random, 256), size - from);
        const std::size_t to = below(random, size + 1);
        // substr makes a separate copy before the insertion moves the bytes, so the target may lie
        // inside the piece being copied.
        bytes.insert(to, bytes.substr(from, n));
        return "copied " + std::to_string(n) + " bytes from " + std::to_string(from) + " to " +
               std::to_string(to);
    }
    case 10:
    case 11: {
        // An integer that looks like a count or a size (a column, row or layer count, a record
        // length, a time step): the fields that readers size their arrays and loops by.
        std::vector<std::size_t> counts;
        // Looks at whole four-byte steps from the start, leaving out up to three bytes at the end.
        // Only values from 1 to 100000 qualify, so doubling one below gives at most 200000 and
        // cannot overflow.
        for (std::size_t at = 0; at + 4 <= size; at += 4) {
            std::int32_t value = 0;
            std::memcpy(&value, bytes.data() + at, 4);
            if (value > 0 && value <= 100000) counts.push_back(at);
        }
        if (counts.empty()) break;
        // Picks an offset, not a value, so the number is read again from there before it is
        // changed.
        const std::size_t at = pick(counts, random);
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        const std::int32_t moved[] = {value + 1, value - 1, value * 2, -value, 0};
        value = chance(random, 50) ? pick(moved, random) : pick(INTEGERS, random);
        put(bytes, at, value);
        return "set the count at " + std::to_string(at) + " to " + std::to_string(value);
    }
    default:
        break;
    }
    // Cut short: anywhere, or on a boundary of four bytes.
    std::size_t at = below(random, size);
    // Rounds down, so 10 becomes 8. The draw stays below size, so at least one byte always goes,
    // and a cut to 0 leaves the file empty.
    if (chance(random, 50)) at -= at % 4;
    bytes.resize(at);
    return "cut to " + std::to_string(at) + " bytes";
}

std::string mutate_text(std::string& text, const Dictionary& dictionary, Random& random) {
    std::vector<std::string> lines = split_lines(text);
    // The shares are tested in rising order, and a step that cannot apply falls through to the
    // next. A text of nothing but separators has no words, so draws 0 to 47 all delete a line.
    const std::size_t kind = below(random, 100);
    if (lines.empty()) {
        text = dictionary.lines.empty() ? "0\n" : pick(dictionary.lines, random);
        return "filled an empty text";
    }
    const std::size_t n = lines.size();
    if (kind < 40) {
        // Word and character changes edit the text directly and leave the lines out of date, which
        // does no harm because they return at once. The line changes do the reverse: they edit the
        // lines and then rebuild the text with joined.
        std::vector<Span> spans = word_spans(text);
        if (!spans.empty()) {
            const Span span = pick(spans, random);
            // Copied out before the replacement, since the spans no longer fit the text afterwards
            // and the message still needs the old word.
            const std::string old = text.substr(span.begin, span.end - span.begin);
            const std::string word = replacement_word(old, dictionary, random);
            text.replace(span.begin, span.end - span.begin, word);
            return "replaced the word '" + old.substr(0, 40) + "' at " +
                   std::to_string(span.begin) + " with '" + word.substr(0, 40) +
                   (word.size() > 40 ? "...' (" + std::to_string(word.size()) + " characters)"
                                     : "'");
        }
    }
    if (kind < 48) {
        const std::size_t at = below(random, n);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        text = joined(lines);
        return "deleted line " + std::to_string(at + 1);
    }
    if (kind < 56) {
        const std::size_t at = below(random, n);
        // The copy goes in front of the original and gets a line end. Repeating the last line of
        // "a\nb" gives "a\nb\nb", and the text still ends without a line end.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), with_end(lines[at]));
        text = joined(lines);
        return "repeated line " + std::to_string(at + 1);
    }
    if (kind < 62) {
        const std::size_t a = below(random, n);
        const std::size_t b = below(random, n);
        std::swap(lines[a], lines[b]);
        // Swapping the lines of "a\nb" puts "b" first; without an added end the result would be
        // "ba\n" and not "b\na\n". Line b is left as it is when it is the last, since nothing
        // follows it. Both draws may hit the same line.
        lines[a] = with_end(lines[a]);
        if (b + 1 < n) lines[b] = with_end(lines[b]);
        text = joined(lines);
        return "swapped lines " + std::to_string(a + 1) + " and " + std::to_string(b + 1);
    }
    // Without dictionary lines this share passes on to the word step below, which then takes draws
    // 62 to 75.
    if (kind < 70 && !dictionary.lines.empty()) {
        // Position n puts the line after the last one, which is why the line before the position
        // is given an end first.
        const std::size_t at = below(random, n + 1);
        if (at > 0) lines[at - 1] = with_end(lines[at - 1]);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     pick(dictionary.lines, random));
        text = joined(lines);
        return "inserted a line from another file before line " + std::to_string(at + 1);
    }
    if (kind < 76) {
        // A word repeated, or dropped with the space before it.
        std::vector<Span> spans = word_spans(text);
        if (!spans.empty()) {
            const Span span = pick(spans, random);
            const std::string word = text.substr(span.begin, span.end - span.begin);
            if (chance(random, 50)) {
                text.insert(span.end, " " + word);
                return "repeated the word at " + std::to_string(span.begin);
            }
            text.erase(span.begin, span.end - span.begin);
            return "deleted the word at " + std::to_string(span.begin);
        }
    }
    if (kind < 82 && !text.empty()) {
        const std::size_t at = below(random, text.size());
        // A plain array of characters, not a string, so the zero byte in it is one of the picks.
        // The insert below takes a count and a character for the same reason: it does not stop at
        // zero.
        const char odd[] = {'\0', '\t', '\r', ' ', '-', '.', 'e', '"', '\'', '\\', '\xff', ','};
        if (chance(random, 50)) {
            text.erase(at, 1);
            return "deleted the character at " + std::to_string(at);
        }
        text.insert(at, 1, pick(odd, random));
        return "inserted a character at " + std::to_string(at);
    }
    if (kind < 86) {
        std::string crlf;
        for (char c : text) {
            // Adds a CR before each LF whatever precedes it, so a line that already ends in CR LF
            // ends in CR CR LF.
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        text = crlf;
        return "ended the lines with CR LF";
    }
    if (kind < 89) {
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
            return "dropped the last line end";
        }
        text += "\n\n";
        return "added empty lines at the end";
    }
    if (kind < 92) {
        text.clear();
        return "emptied";
    }
    // The draw can equal the full length, so unlike the cut of a binary file this one may leave
    // the text unchanged.
    const std::size_t at = below(random, text.size() + 1);
    text.resize(at);
    return "cut to " + std::to_string(at) + " characters";
}

std::string mutate_arguments(std::vector<std::string>& args, const Dictionary& dictionary,
                             Random& random) {
    const std::size_t kind = below(random, 100);
    // An empty list always gets an argument, so the draws further down have at least one to choose
    // from. Position size() appends.
    if (args.empty() || kind < 15) {
        const std::size_t at = below(random, args.size() + 1);
        const std::string word = replacement_word("", dictionary, random);
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(at), word);
        return "inserted the argument '" + word.substr(0, 40) + "'";
    }
    const std::size_t at = below(random, args.size());
    if (kind < 35) {
        // Can leave the list empty; the next call then inserts.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(at));
        return "dropped argument " + std::to_string(at + 1);
    }
    if (kind < 50) {
        // Passing an element of the vector to its own insert is allowed: the library must give the
        // right value even when the elements move or the storage is reallocated.
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(at), args[at]);
        return "repeated argument " + std::to_string(at + 1);
    }
    if (kind < 60) {
        // The second draw may name the same argument, and the list then stays as it was.
        std::swap(args[at], args[below(random, args.size())]);
        return "swapped argument " + std::to_string(at + 1);
    }
    // A copy, because the slot is overwritten on the next line and the message shows both. The new
    // word may be empty, which keeps the argument in place as an empty string, where dropping it
    // would shift the ones after it.
    const std::string old = args[at];
    args[at] = replacement_word(old, dictionary, random);
    return "replaced argument " + std::to_string(at + 1) + " '" + old.substr(0, 40) + "' with '" +
           args[at].substr(0, 40) + "'";
}

} // namespace gw::fuzz
