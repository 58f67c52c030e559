#pragma once
// The free-form grammar, read from a run of lines (or one record), and free-form output lines.
// This is the one reader of the grammar: values separated by blanks, commas or line ends, r*v
// for r copies of v, r* for r values left unchanged, two commas around nothing leaving one
// value unchanged, a slash ending the read, and (in the Texts dialect) quoted texts.
//
//   std::int32_t n = 0;
//   float x = 0.0f;
//   read_free_form(next_line, std::array{int_target(n), single_target(x)}, place);
//   read_free_form_singles(next_line, row, place);       // a whole array, no target per value
//
// Text that comes in other pieces (a file read in large blocks) is fed to a FreeFormFeed:
//
//   FreeFormFeed feed(values.size());
//   while (!feed.complete() && more) feed_free_form(feed, values, piece, FreeFormDialect::Numbers);
//
// A word that reads as a number as it stands goes straight to the field reader
// (field_read.hpp), whose quick path reads the plain ones; only the other words go through
// the rules of repeats and quotes. The numbers picked out of a line of labels and units follow
// other rules (numbers_in_line.hpp).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "textio/layout.hpp"

namespace gw {

// The two dialects of the grammar.
enum class FreeFormDialect : std::uint8_t {
    Texts,   // quoted texts ('it''s', "x y"); blanks and tabs separate values
    Numbers, // numbers only: a word holding a quote is a bad value; carriage returns and line
             // feeds separate values like blanks
};

// Reads the targets free-form, starting on a new line of `next_line` and continuing onto
// further lines until every target has a value or a slash ends the read. The rest of the
// last line read is discarded. Returns End when the input ends first (the targets filled so
// far keep their values). A value that does not convert is the run-time conversion error.
ReadStatus read_free_form(const LineSource& next_line, std::span<const FieldTarget> targets,
                          const IoPlace& place);

// The same read, where a value that does not convert ends it with NotANumber (the targets
// before it keep their values) instead of the conversion error; an error of `next_line`
// itself is raised as it is.
ReadStatus read_free_form_to_a_word(const LineSource& next_line,
                                    std::span<const FieldTarget> targets, const IoPlace& place);

// The same read into a whole array of integers or single-precision reals, without a target
// per value (for large grids).
ReadStatus read_free_form_integers(const LineSource& next_line, std::span<std::int32_t> values,
                                   const IoPlace& place);
ReadStatus read_free_form_singles(const LineSource& next_line, std::span<float> values,
                                  const IoPlace& place);

// The same read from one record in memory; End when the record holds too few values.
ReadStatus read_free_form_record(std::string_view record, std::span<const FieldTarget> targets,
                                 const IoPlace& place);
inline ReadStatus read_free_form_record(std::string_view record,
                                        std::initializer_list<FieldTarget> targets,
                                        const IoPlace& place) {
    return read_free_form_record(
        record, std::span<const FieldTarget>(targets.begin(), targets.size()), place);
}

// A read of `count` values fed in pieces. A word never continues from one piece into the
// next: each piece ends at a separator or at a line end.
struct FreeFormFeed {
    enum class Fault : std::uint8_t {
        None,
        BadValue,  // a value that does not read as its target's kind
        BadRepeat, // a repeat count r of r*v that is not a positive integer
    };

    std::size_t count = 0;
    std::size_t next = 0;     // values filled (or left unchanged) so far
    bool after_value = false; // a value stood since the last comma
    bool slash = false;       // a slash ended the read
    Fault fault = Fault::None;
    std::string bad_word;  // with a fault: the word as written (r*v whole)
    std::string bad_value; // with a fault: the value that did not read (v of r*v, a quoted
                           // text without its quotes), or the word of a bad repeat count

    explicit FreeFormFeed(std::size_t count_) : count(count_) {}
    bool complete() const { return slash || next >= count; }
    bool ended() const { return complete() || fault != Fault::None; }
};

// Takes the values of one piece into values[feed.next ...] until the read is complete or a
// fault ends it (values after the fault are not read). `values.size()` must be feed.count.
void feed_free_form(FreeFormFeed& feed, std::span<float> values, std::string_view piece,
                    FreeFormDialect dialect);

// Whether `c` ends a word of the Numbers dialect (a blank, a tab, a line end, a comma or a
// slash): where text read in blocks may be cut into pieces.
inline bool ends_free_form_number(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '/';
}

// One free-form output line, ended by '\n': a blank, then the items in order. Texts are
// written as they stand, numbers in fixed-width fields (integers I12, single reals G15.7,
// double reals G25.15). A line without items is a bare line end.
std::string free_form_line(std::span<const FieldValue> items);
inline std::string free_form_line(std::initializer_list<FieldValue> items) {
    return free_form_line(std::span<const FieldValue>(items.begin(), items.size()));
}

} // namespace gw
