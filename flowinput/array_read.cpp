/*
 * Reads the vectors and row-by-column arrays of the flow model. A control record is first parsed
 * into a ControlRecord, whose location then chooses the path: zero fills the array with the
 * multiplier, a positive unit is read as text and, for arrays, a negative one as binary. Values
 * read from a file are then scaled and printed, in that order. IntegerArray and RealArray supply
 * read_array with what differs by element type, while read_real_vector follows the same steps
 * without layers or binary input. The readers share the units in FlowFiles; an OPEN/CLOSE file
 * stays in files.own only until finish closes it.
 */
#include "flowinput/array_read.hpp"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "flowinput/array_print.hpp"
#include "flowinput/words.hpp"
#include "formats/layer_array.hpp"
#include "system/errors.hpp"
#include "textio/field_read.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Vector takes a real multiplier like Real, but has no binary form, and its messages leave out the
// layer.
enum class ArrayKind { Vector, Integer, Real };

// The parsed record in one form, whichever way it was written. On a constant record the multiplier
// matching the array kind is the value itself.
struct ControlRecord {
    int location = 0; // 0 constant, > 0 a unit read with the layout, < 0 a unit read in binary
    std::int32_t integer_multiplier = 0;
    float real_multiplier = 0.0f;
    std::string layout; // 20 characters
    int print_code = 0;
    // Not owned: the unit belongs to files.own. It is null for the other records, which is how
    // value_file and finish tell them apart.
    UnitFile* opened = nullptr; // the file of an OPEN/CLOSE record
};

// Cuts the blanks on both sides, so "           (3I2)    " gives "(3I2)". Only the tail is trimmed
// before substr, so the start index still fits. The result is a view into layout and must not
// outlive it.
std::string_view layout_word(const std::string& layout) {
    const std::size_t start = layout.find_first_not_of(' ');
    return start == std::string::npos ? std::string_view{}
                                      : without_trailing_blanks(layout).substr(start);
}

// Whether the layout text is the word (FREE) or (BINARY), in any case.
bool is_layout_word(const std::string& layout, std::string_view word) {
    // Works on a copy, so the layout keeps its own case for the listing. A fixed-form layout is
    // not folded when it is read, so (free) matches only because of this step.
    std::string text(layout_word(layout));
    to_upper_case(text);
    return text == word;
}

// Writes the heading and the record to the listing, then stops the run; it does not return. The
// record is echoed as it stands after word parsing, so its first word may already be in upper
// case.
[[noreturn]] void control_record_error(FlowFiles& files, std::string_view label, int k,
                                       const std::string& line, int listing_unit) {
    static const Layout LAYER =
        compile_layout("1X,/1X,'ERROR READING ARRAY CONTROL RECORD FOR ',A,' FOR LAYER',I4,':'");
    static const Layout PLAIN =
        compile_layout("1X,/1X,'ERROR READING ARRAY CONTROL RECORD FOR ',A,':'");
    write_on_unit(files, listing_unit,
                  k > 0 ? layout_lines(LAYER, {text_value(label), int_value(k)})
                        : layout_lines(PLAIN, {text_value(label)}));
    write_on_unit(files, listing_unit, " " + line + "\n");
    refuse_with_message(files, "");
}

// Tries the first word as a keyword and, if it is none of the four, parses the same line again as
// fixed columns. One line of the input unit is consumed either way, which leaves that unit at the
// first value line for an INTERNAL array.
ControlRecord read_control_record(FlowFiles& files, ArrayKind kind, std::string_view label, int k,
                                  int in, int out) {
    static const Layout OPENING = compile_layout("1X,/1X,'OPENING FILE ON UNIT ',I4,':',/1X,A");
    UnitFile& input = input_file(files, in);
    std::string line;
    read_required_line(input, line, CONTROL_LINE_LENGTH);
    ControlRecord r;
    int cursor = 1;
    const Word first = next_word(files, line, cursor, WordCode::Upper, out, in);
    const std::string_view keyword = word_text(line, first);
    bool word_form = true;
    std::string open_name;
    if (keyword == "CONSTANT") {
        r.location = 0;
    } else if (keyword == "INTERNAL") {
        r.location = in;
    } else if (keyword == "EXTERNAL") {
        r.location = next_word(files, line, cursor, WordCode::Integer, out, in).integer;
    } else if (keyword == "OPEN/CLOSE") {
        const Word name = next_word(files, line, cursor, WordCode::Plain, out, in);
        // The name is padded for the listing and trimmed again before the file is opened. A padded
        // name is not empty, so open_name.empty() later tells whether the record was OPEN/CLOSE.
        open_name = blank_padded(word_text(line, name), NAME_PATH_LENGTH);
        r.location = OPEN_CLOSE_UNIT;
        write_on_unit(files, out,
                      layout_lines(OPENING, {int_value(OPEN_CLOSE_UNIT), text_value(open_name)}));
        // A vector is read as text only, so its file can be opened now. For the other kinds the
        // mode depends on the layout, which comes after the multiplier, and opening waits until
        // then.
        if (kind == ArrayKind::Vector)
            r.opened = &open_unit_or_raise(files.own, OPEN_CLOSE_UNIT,
                                           without_trailing_blanks(open_name), FileMode::ReadText);
    } else {
        word_form = false;
    }
    if (word_form) {
        const Word multiplier =
            next_word(files, line, cursor,
                      kind == ArrayKind::Integer ? WordCode::Integer : WordCode::Real, out, in);
        r.integer_multiplier = multiplier.integer;
        r.real_multiplier = multiplier.real;
        // A constant has no layout or print code to read. A vector also stops here on a negative
        // unit: EXTERNAL -5 2.0 ends up as a vector filled with 2.0.
        const bool read_rest = kind == ArrayKind::Vector ? r.location > 0 : r.location != 0;
        if (read_rest) {
            const Word layout = next_word(files, line, cursor, WordCode::Upper, out, in);
            r.layout = blank_padded(word_text(line, layout), LAYOUT_TEXT_LENGTH);
            const bool binary = kind != ArrayKind::Vector && is_layout_word(r.layout, "(BINARY)");
            if (!open_name.empty() && kind != ArrayKind::Vector)
                r.opened = &open_unit_or_raise(files.own, OPEN_CLOSE_UNIT,
                                               without_trailing_blanks(open_name),
                                               binary ? FileMode::ReadBinary : FileMode::ReadText);
            // The sign carries the binary choice to read_array: EXTERNAL 50 with (BINARY) becomes
            // -50. A unit already given as negative stays so and is read in binary whatever its
            // layout says.
            if (r.location > 0 && binary) r.location = -r.location;
            r.print_code = next_word(files, line, cursor, WordCode::Integer, out, in).integer;
        }
    } else {
        // Columns 1-10, 11-20, 21-40 and 41-50 hold the four fields. The line has to keep its
        // padded width, because substr throws when its start lies past the end.
        const std::string_view record(line);
        // The checks are chained, so parsing stops at the first bad field and the whole record is
        // refused. In this form (BINARY) is not looked for: only a negative location selects
        // binary values.
        bool ok = parse_integer_field(record.substr(0, 10), r.location);
        if (kind == ArrayKind::Integer)
            ok = ok && parse_integer_field(record.substr(10, 10), r.integer_multiplier);
        else
            ok = ok && parse_real_field(record.substr(10, 10), 0, 0, r.real_multiplier);
        r.layout = std::string(record.substr(20, 20));
        ok = ok && parse_integer_field(record.substr(40, 10), r.print_code);
        if (!ok) control_record_error(files, label, kind == ArrayKind::Vector ? 0 : k, line, out);
        // Makes a negative fixed-form location a constant for vectors, matching the word form,
        // where read_real_vector treats any location up to 0 that way.
        if (kind == ArrayKind::Vector && r.location < 0) r.location = 0;
    }
    // A negative location names a binary file by the unit's magnitude: the one location that
    // has none names no unit at all.
    if (r.location == std::numeric_limits<int>::min())
        control_record_error(files, label, kind == ArrayKind::Vector ? 0 : k, line, out);
    // Constant records in word form never set the layout. Filling it with blanks keeps the field
    // at its full length for all callers.
    if (r.layout.empty()) r.layout.assign(LAYOUT_TEXT_LENGTH, ' ');
    return r;
}

// The file the values come from.
UnitFile& value_file(FlowFiles& files, const ControlRecord& r, int unit) {
    return r.opened != nullptr ? *r.opened : input_file(files, unit);
}

// Announces the source before any value is read, so the listing names the unit even if the read
// then fails. Positive k adds the layer and negative k the cross section, except for vectors.
// Binary reals without a layer are indented by 1 column instead of 11.
void write_reading_message(FlowFiles& files, ArrayKind kind, std::string_view label, int k,
                           int unit, const std::string& layout, bool binary, int out) {
    static const Layout LAYER =
        compile_layout("1X,///11X,A,' FOR LAYER',I4,/1X,'READING ON UNIT ',I4,' WITH FORMAT: ',A");
    static const Layout PLAIN =
        compile_layout("1X,///11X,A,/1X,'READING ON UNIT ',I4,' WITH FORMAT: ',A");
    static const Layout SECTION = compile_layout(
        "1X,///11X,A,' FOR CROSS SECTION',/1X,'READING ON UNIT ',I4,' WITH FORMAT: ',A");
    static const Layout B_LAYER =
        compile_layout("1X,///11X,A,' FOR LAYER',I4,/1X,'READING BINARY ON UNIT ',I4");
    static const Layout B_INT = compile_layout("1X,///11X,A,/1X,'READING BINARY ON UNIT ',I4");
    static const Layout B_INT_SECTION =
        compile_layout("1X,///11X,A,' FOR CROSS SECTION',/1X,'READING BINARY ON UNIT ',I4");
    static const Layout B_REAL = compile_layout("1X,///1X,A,/1X,'READING BINARY ON UNIT ',I4");
    static const Layout B_REAL_SECTION =
        compile_layout("1X,///1X,A,' FOR CROSS SECTION',/1X,'READING BINARY ON UNIT ',I4");
    const FieldValue a = text_value(label);
    const FieldValue u = int_value(unit);
    std::string text;
    if (!binary) {
        const FieldValue f = text_value(layout);
        text = k > 0 && kind != ArrayKind::Vector   ? layout_lines(LAYER, {a, int_value(k), u, f})
               : k < 0 && kind != ArrayKind::Vector ? layout_lines(SECTION, {a, u, f})
                                                    : layout_lines(PLAIN, {a, u, f});
    } else if (k > 0) {
        text = layout_lines(B_LAYER, {a, int_value(k), u});
    } else if (kind == ArrayKind::Integer) {
        text = layout_lines(k < 0 ? B_INT_SECTION : B_INT, {a, u});
    } else {
        text = layout_lines(k < 0 ? B_REAL_SECTION : B_REAL, {a, u});
    }
    write_on_unit(files, out, text);
}

// The returned source holds a reference to file, so it may be used only while that unit stays
// open. Lines beyond the kept length are refused rather than cut.
LineSource lines_of(UnitFile& file) {
    return [&file](std::string& line) {
        return read_text_line(file, line, ARRAY_LINE_KEEP, LongLine::Refuse);
    };
}

// Reports a layout fault as a conversion error at the file's current place, for example "the
// layout (3A5): an A field reads no number".
[[noreturn]] void layout_error(const std::string& layout, const UnitFile& file,
                               std::string_view reason) {
    raise_io_error(IoErrorKind::Conversion, place_of(file),
                   "the layout " + std::string(layout_word(layout)) + ": " + std::string(reason));
}

// The layout of the record, for reading numbers: it must read at least one value, and no
// text (A) field.
Layout compiled_layout(const std::string& layout, const UnitFile& file) {
    Layout compiled;
    try {
        compiled = compile_layout(layout_word(layout));
    } catch (const LayoutSyntaxError& e) {
        // Turns the compiler's exception into the same kind of error as a failed read, so a bad
        // layout stops the run with a file and place.
        layout_error(layout, file, e.what());
    }
    // A layout such as (5X) compiles but only skips columns, so it could never fill a row.
    if (!compiled.has_fields) layout_error(layout, file, "it reads no value");
    for (const LayoutItem& item : compiled.items)
        if (item.kind == ItemKind::Text) layout_error(layout, file, "an A field reads no number");
    return compiled;
}

// Reads one row free-form, starting on a new line (a row of no values reads none).
template <typename T>
void read_free_row(const LineSource& next_line, std::span<T> row, const IoPlace& place) {
    if (row.empty()) return;
    ReadStatus status;
    if constexpr (std::is_same_v<T, float>)
        status = read_free_form_singles(next_line, row, place);
    else
        status = read_free_form_integers(next_line, row, place);
    // The row is not complete when the lines run out, so the end of the file is an error here and
    // not a normal finish.
    if (status == ReadStatus::End) raise_io_error(IoErrorKind::EndOfFile, place);
}

// Reads `count` values per row for `rows` rows with the layout or free-form.
template <typename T>
void read_text_values(UnitFile& file, const std::string& layout_text, std::span<T> values,
                      std::size_t rows, std::size_t per_row) {
    const IoPlace place = place_of(file);
    const LineSource next_line = lines_of(file);
    if (is_layout_word(layout_text, "(FREE)")) {
        // Each row is a separate read and so starts on a new line; values left over on the
        // previous line are dropped. With 4 values per row, row index 2 fills elements 8 to 11.
        for (std::size_t i = 0; i < rows; ++i)
            read_free_row(next_line, values.subspan(i * per_row, per_row), place);
        return;
    }
    const Layout layout = compiled_layout(layout_text, file);
    // One set of targets serves all rows: its entries are pointed at the current row before each
    // read, and the type of T decides how a field is stored.
    std::vector<FieldTarget> targets(per_row);
    for (std::size_t i = 0; i < rows; ++i) {
        T* row = values.data() + i * per_row;
        for (std::size_t j = 0; j < per_row; ++j) {
            if constexpr (std::is_same_v<T, float>)
                targets[j] = single_target(row[j]);
            else
                targets[j] = int_target(row[j]);
        }
        ReadStatus status = ReadStatus::Ok;
        try {
            status = read_values(layout, next_line, targets, place);
        } catch (const LayoutSyntaxError& e) { // the part it repeats reads no value
            // Compiling cannot catch this case. (F5.1/(1X)) has a field, but after the first value
            // only the (1X) part repeats, so a second value could never be read.
            layout_error(layout_text, file, e.what());
        }
        if (status == ReadStatus::End) raise_io_error(IoErrorKind::EndOfFile, place);
    }
}

// Copies the bytes straight into the caller's buffer, so T must be a 4-byte type. A short read at
// the header or in the values is an end-of-file error.
template <typename T>
void read_binary_values(UnitFile& file, std::span<T> values, bool with_header) {
    if (with_header) {
        // The header is read only to move past it; its contents are not compared with the array
        // being read.
        char header[LAYER_ARRAY_HEADER_BYTES];
        if (read_bytes(file, header, sizeof header) != sizeof header)
            raise_io_error(IoErrorKind::EndOfFile, place_of(file));
    }
    const std::size_t bytes = values.size() * sizeof(T);
    if (read_bytes(file, values.data(), bytes) != bytes)
        raise_io_error(IoErrorKind::EndOfFile, place_of(file));
    // The files hold the low byte first, so a big-endian machine must reverse each value:
    // 0x11223344 becomes 0x44332211. Going through memcpy avoids reading a float through an
    // integer pointer, which the language does not allow.
    if constexpr (std::endian::native == std::endian::big) {
        for (T& v : values) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
            std::memcpy(&v, &u, 4);
        }
    }
}

// The number of values of `rows` x `cols`, which the caller's buffer must hold.
std::size_t checked_count(std::size_t held, int rows, int cols) {
    // Must come before the casts, which would turn -1 into a huge unsigned count.
    if (rows < 0 || cols < 0)
        throw std::invalid_argument("an array of a negative number of rows or columns");
    // Multiplying after the casts avoids int overflow: 50000 by 50000 is 2500000000, more than a
    // 32-bit int can hold.
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (count > held) throw std::invalid_argument("an array larger than its buffer");
    return count;
}

// Frees the OPEN/CLOSE unit so that the next such record can use the same number. Units named by
// INTERNAL or EXTERNAL stay open, as later records may go on reading them.
void finish(FlowFiles& files, const ControlRecord& r) {
    if (r.opened != nullptr) close_unit(files.own, OPEN_CLOSE_UNIT);
}

// What an integer array and a real array read differently.
struct IntegerArray {
    using Value = std::int32_t;
    static constexpr ArrayKind KIND = ArrayKind::Integer;
    static constexpr bool BINARY_HEADER = false; // binary values without a record header
    static const Layout& constant_layout(bool layer) {
        static const Layout LAYER = compile_layout("1X,/1X,A,' =',I15,' FOR LAYER',I4");
        static const Layout PLAIN = compile_layout("1X,/1X,A,' =',I15");
        return layer ? LAYER : PLAIN;
    }
    static Value multiplier(const ControlRecord& r) { return r.integer_multiplier; }
    static FieldValue field(Value x) { return int_value(x); }
    static void multiply(std::span<Value> v, Value m) {
        // Signed overflow is undefined, so the product is taken in unsigned arithmetic and wraps:
        // 2147483647 times 2 is stored as -2.
        const std::uint32_t factor = static_cast<std::uint32_t>(m);
        for (Value& x : v) // wraps, as stored
            x = static_cast<Value>(static_cast<std::uint32_t>(x) * factor);
    }
    static void print(FlowFiles& files, std::span<const Value> v, std::string_view, int rows,
                      int cols, int print_code, int unit) {
        print_integer_array(files, v, rows, cols, print_code, unit);
    }
};

struct RealArray {
    using Value = float;
    static constexpr ArrayKind KIND = ArrayKind::Real;
    static constexpr bool BINARY_HEADER = true; // a layer-array record header before the values
    static const Layout& constant_layout(bool layer) {
        static const Layout LAYER = compile_layout("1X,/1X,A,' =',1P,G14.6,' FOR LAYER',I4");
        static const Layout PLAIN = compile_layout("1X,/1X,A,' =',1P,G14.6");
        return layer ? LAYER : PLAIN;
    }
    static Value multiplier(const ControlRecord& r) { return r.real_multiplier; }
    static FieldValue field(Value x) { return single_value(x); }
    static void multiply(std::span<Value> v, Value m) {
        for (Value& x : v) x *= m;
    }
    static void print(FlowFiles& files, std::span<const Value> v, std::string_view label, int rows,
                      int cols, int print_code, int unit) {
        // print_real_array takes the columns before the rows, the reverse of print_integer_array.
        print_real_array(files, v, label, 0, 0, cols, rows, 0, print_code, unit);
    }
};

// Reads a `rows` x `cols` array of Array::Value; returns the name of the file the values came
// from (for a CONSTANT record, the file of the control record).
template <typename Array>
std::string read_array(FlowFiles& files, std::span<typename Array::Value> values,
                       std::string_view label, int rows, int cols, int k, int input_unit,
                       int listing_unit) {
    using Value = typename Array::Value;
    const ControlRecord r =
        read_control_record(files, Array::KIND, label, k, input_unit, listing_unit);
    // Limits all later steps to rows times cols elements; a larger buffer keeps its remaining
    // values.
    const std::span<Value> v = values.first(checked_count(values.size(), rows, cols));
    const Value multiplier = Array::multiplier(r);
    // Here a multiplier of 0 really means an array of zeros, unlike below, where it means no
    // scaling. EXTERNAL with unit 0 also takes this path.
    if (r.location == 0) {
        std::fill(v.begin(), v.end(), multiplier);
        const FieldValue a = text_value(label);
        const FieldValue x = Array::field(multiplier);
        write_on_unit(files, listing_unit,
                      k > 0 ? layout_lines(Array::constant_layout(true), {a, x, int_value(k)})
                            : layout_lines(Array::constant_layout(false), {a, x}));
        finish(files, r);
        return input_file(files, input_unit).name;
    }
    const bool binary = r.location < 0;
    // The negation cannot overflow, because read_control_record has already refused the lowest
    // int.
    const int unit = binary ? -r.location : r.location;
    write_reading_message(files, Array::KIND, label, k, unit, r.layout, binary, listing_unit);
    UnitFile& from = value_file(files, r, unit);
    // The name is copied because finish may close the file, after which from must not be used.
    std::string source = from.name;
    if (binary)
        read_binary_values(from, v, Array::BINARY_HEADER);
    else
        read_text_values(from, r.layout, v, static_cast<std::size_t>(rows),
                         static_cast<std::size_t>(cols));
    finish(files, r);
    // Scaling comes before printing, so the listing shows the values the model will use. A zero
    // multiplier leaves them as read, and a negative print code suppresses the printout.
    if (multiplier != Value{0}) Array::multiply(v, multiplier);
    if (r.print_code >= 0) Array::print(files, v, label, rows, cols, r.print_code, listing_unit);
    return source;
}

} // namespace

void read_real_vector(FlowFiles& files, std::span<float> values, std::string_view label, int cols,
                      int input_unit, int listing_unit) {
    static const Layout CONSTANT = compile_layout("1X,/1X,A,' =',1P,G14.6");
    // The repeated inner group sets the values per line: one plus nine here, one plus four in
    // FIVE. Eleven values under TEN therefore take two lines, the second with one value.
    static const Layout TEN = compile_layout("((1X,1P,G12.5,9(1X,G12.5)))");
    static const Layout FIVE = compile_layout("((1X,1P,G12.5,4(1X,G12.5)))");
    const ControlRecord r =
        read_control_record(files, ArrayKind::Vector, label, 0, input_unit, listing_unit);
    const std::span<float> v = values.first(checked_count(values.size(), 1, cols));
    // Includes negative locations, since a vector has no binary form.
    if (r.location <= 0) {
        std::fill(v.begin(), v.end(), r.real_multiplier);
        write_on_unit(files, listing_unit,
                      layout_lines(CONSTANT, {text_value(label), single_value(r.real_multiplier)}));
        finish(files, r);
        return;
    }
    write_reading_message(files, ArrayKind::Vector, label, 0, r.location, r.layout, false,
                          listing_unit);
    // The whole vector is one row, so free-form values may run over several lines without a new
    // start in between.
    read_text_values(value_file(files, r, r.location), r.layout, v, 1, v.size());
    finish(files, r);
    if (r.real_multiplier != 0.0f)
        for (float& x : v) x *= r.real_multiplier;
    if (r.print_code < 0) return;
    std::string text;
    // Print code 0 gives ten values per line and any positive code gives five.
    format_singles(r.print_code == 0 ? TEN : FIVE, v, text);
    write_on_unit(files, listing_unit, text);
}

std::string read_integer_array(FlowFiles& files, std::span<std::int32_t> values,
                               std::string_view label, int rows, int cols, int k, int input_unit,
                               int listing_unit) {
    return read_array<IntegerArray>(files, values, label, rows, cols, k, input_unit, listing_unit);
}

void read_real_array(FlowFiles& files, std::span<float> values, std::string_view label, int rows,
                     int cols, int k, int input_unit, int listing_unit) {
    // The file name that read_array returns is dropped, as this reader does not report its source.
    read_array<RealArray>(files, values, label, rows, cols, k, input_unit, listing_unit);
}

} // namespace gw
