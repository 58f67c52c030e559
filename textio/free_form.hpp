#pragma once
// Free-form reading and writing: values separated by commas, blanks or line ends, r*v repeats,
// a slash ending the read, quoted texts; lines written with a leading blank.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "textio/layout.hpp"

namespace gw {

// Reads the targets free-form, starting on a new line of `next_line` and continuing onto
// further lines until every target has a value or a slash ends the read. The rest of the
// last line read is discarded. Returns End when the input ends first (the targets filled so
// far keep their values). A value that does not convert is the run-time conversion error.
ReadStatus read_free_form(const LineSource& next_line, std::span<const FieldTarget> targets,
                          const IoPlace& place);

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

// One free-form output line, ended by '\n': a blank, then the items in order. Texts are
// written as they stand, numbers in fixed-width fields (integers I12, single reals G15.7,
// double reals G25.15). A line without items is a bare line end.
std::string free_form_line(std::span<const FieldValue> items);
inline std::string free_form_line(std::initializer_list<FieldValue> items) {
    return free_form_line(std::span<const FieldValue>(items.begin(), items.size()));
}

} // namespace gw
