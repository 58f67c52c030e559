#pragma once
// Field layouts: a layout text such as (1X,I3,1X,10(1X,G11.4)) is compiled once and then
// applied to lists of values for output or input, with the reversion rule at its end.
//
//   Layout layout = compile_layout("(300G15.7)");
//   std::string text;
//   format_singles(layout, row, text);        // appends whole lines, each ended by '\n'
//
// Items: nX, Iw, Iw.m, Fw.d, Ew.d, Gw.d, Aw, A, kP, 'text' (or "text"), /, :, n(...) groups,
// and repeat counts on single items. Case and blanks in the text do not matter.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "system/errors.hpp"

namespace gw {

// A layout text that does not follow the notation.
struct LayoutSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class ItemKind : std::uint8_t {
    Skip,     // nX
    Integer,  // Iw, Iw.m
    Fixed,    // Fw.d
    Exponent, // Ew.d
    General,  // Gw.d
    Text,     // Aw, A (width 0)
    Scale,    // kP
    Literal,  // 'text'
    NewLine,  // /
    Colon,    // :
};

struct LayoutItem {
    ItemKind kind = ItemKind::Skip;
    int repeat = 1; // repeat count of a field, nX or /
    int width = 0;  // w (A without width: 0); nX keeps 1 here and n in `repeat`
    int digits = 0; // d, or m of Iw.m (plain Iw: 1)
    int scale = 0;  // k of kP
    std::string literal;
};

// A compiled layout: its groups are expanded into one flat list of items, so applying it is a
// walk down the list; `reversion_index` is where the expansion of the last outermost group
// begins (0 when the layout has no group).
struct Layout {
    std::string text;
    std::vector<LayoutItem> items;
    std::size_t reversion_index = 0;
    bool has_fields = false; // whether any item consumes a value
};

// A layout larger than this many items once its groups are expanded is refused.
inline constexpr std::size_t MAX_LAYOUT_ITEMS = 100000;

// Compiles a layout text, with or without its outer parentheses. Throws LayoutSyntaxError.
Layout compile_layout(std::string_view text);

// ---- Output -------------------------------------------------------------------------------

struct FieldValue {
    enum class Kind : std::uint8_t { Integer, Single, Double, Text };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string_view text;
};
inline FieldValue int_value(std::int64_t v) {
    return {FieldValue::Kind::Integer, v, 0.0, {}};
}
inline FieldValue single_value(float v) {
    return {FieldValue::Kind::Single, 0, v, {}};
}
inline FieldValue double_value(double v) {
    return {FieldValue::Kind::Double, 0, v, {}};
}
inline FieldValue text_value(std::string_view v) {
    return {FieldValue::Kind::Text, 0, 0.0, v};
}

// Each appends the lines the layout writes for the values, every line ended by '\n'.
// A value written by a field of another type (an integer under F, a real under I) is
// converted as the field needs.
void format_values(const Layout& layout, std::span<const FieldValue> values, std::string& out);
void format_singles(const Layout& layout, std::span<const float> values, std::string& out);
void format_doubles(const Layout& layout, std::span<const double> values, std::string& out);
void format_integers(const Layout& layout, std::span<const std::int32_t> values, std::string& out);

// The record(s) written into a text variable: as format_values without the final '\n'.
std::string format_record(const Layout& layout, std::span<const FieldValue> values);
inline std::string format_record(const Layout& layout, std::initializer_list<FieldValue> values) {
    return format_record(layout, std::span<const FieldValue>(values.begin(), values.size()));
}

// ---- Input --------------------------------------------------------------------------------

struct FieldTarget {
    enum class Kind : std::uint8_t { Integer, Single, Double, Text };
    Kind kind = Kind::Integer;
    void* address = nullptr;
    std::size_t text_length = 0; // declared length of a text variable
};
inline FieldTarget int_target(std::int32_t& v) {
    return {FieldTarget::Kind::Integer, &v, 0};
}
inline FieldTarget single_target(float& v) {
    return {FieldTarget::Kind::Single, &v, 0};
}
inline FieldTarget double_target(double& v) {
    return {FieldTarget::Kind::Double, &v, 0};
}
// A text variable of `length` characters: what is read is padded with blanks or cut to it.
inline FieldTarget text_target(std::string& v, std::size_t length) {
    return {FieldTarget::Kind::Text, &v, length};
}

// Supplies the next input line (without its line end); false at end of input.
using LineSource = std::function<bool(std::string& line)>;

// How a read of several values ended: every value read, the input ended first, or (for the
// readers that say so instead of raising the conversion error) a value that is not a number.
enum class ReadStatus { Ok, End, NotANumber };

// Reads the targets from successive lines with the layout. A line shorter than its fields is
// read as if padded with blanks. Returns End when the input ends before every target has a
// value (the filled targets keep what was read). A field that does not read is the run-time
// conversion error at `place`.
ReadStatus read_values(const Layout& layout, const LineSource& next_line,
                       std::span<const FieldTarget> targets, const IoPlace& place);

// Reads from one record held in memory; needing a further record is the run-time
// end-of-file error at `place`.
void read_record(const Layout& layout, std::string_view record,
                 std::span<const FieldTarget> targets, const IoPlace& place);
inline void read_record(const Layout& layout, std::string_view record,
                        std::initializer_list<FieldTarget> targets, const IoPlace& place) {
    read_record(layout, record, std::span<const FieldTarget>(targets.begin(), targets.size()),
                place);
}

} // namespace gw
