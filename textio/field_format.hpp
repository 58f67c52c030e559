#pragma once
// Writing one number or text into a field of a layout (I, F, E, G and A items).
// Reals are written from their exact binary value, correctly rounded to the digits the field
// shows (ties to even, as the C library's formatted output does). A value that does not fit
// its field fills it with asterisks.
//
//   std::string line;
//   append_integer_field(line, 12, 5);       // "   12"
//   append_fixed_field(line, 3.14159, 8, 3); // "   3.142"
//   append_general_field(line, 0.5, 15, 7);  // "  0.5000000    "

#include <cstdint>
#include <string>
#include <string_view>

namespace gw {

// Iw.m: right-justified, at least m digits (plain Iw is Iw.1; Iw.0 writes a zero as blanks).
void append_integer_field(std::string& out, std::int64_t value, int width, int min_digits = 1);

// Fw.d with scale factor k: the value times 10^k, rounded to d decimals.
void append_fixed_field(std::string& out, double value, int width, int decimals, int scale = 0);

// Ew.d with scale factor k: 0.ddddE+xx, or with k > 0 k digits before the point.
void append_exponent_field(std::string& out, double value, int width, int decimals, int scale = 0);

// Gw.d with scale factor k: fixed form with four trailing blanks when the decimal exponent
// after rounding lies in 0..d, else exponent form.
void append_general_field(std::string& out, double value, int width, int decimals, int scale = 0);

// The same Gw.d field written over exactly `width` characters at `field`, for writers that
// place fields in a buffer of their own (a width below 1 writes nothing).
void write_general_field(char* field, double value, int width, int decimals, int scale = 0);

// An Iw field (no digit count) written over the `width` columns at `field`, which hold blanks:
// the sign and digits right-aligned, or stars when they do not fit; the same text as
// append_integer_field. For writers that place fields in a buffer of their own.
void write_plain_integer(char* field, std::int32_t value, std::size_t width);

// Gw.d of a single-precision value.
void append_general_single(std::string& out, float value, int width, int decimals, int scale = 0);
void write_general_single(char* field, float value, int width, int decimals, int scale = 0);

// Aw: the first w characters, or the text right-justified in w columns.
void append_text_field(std::string& out, std::string_view text, int width);

// Free-form number fields: an integer in 12 columns, a single-precision real as G15.7 and a
// double-precision real as G25.15 (the fields begin with blanks, which separate the items).
void append_free_integer(std::string& out, std::int64_t value);
void append_free_single(std::string& out, float value);
void append_free_double(std::string& out, double value);

} // namespace gw
