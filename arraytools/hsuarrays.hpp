#pragma once
// hsuarrays: turns a three-dimensional map of hydrogeologic-unit codes into two-dimensional
// text arrays.
//
// Extent mode (no unit array given): for each unit code above 0, in the order of its first
// occurrence, a map of the cells (column, row) in which the unit occurs in any layer, written
// with layout (400I2) to prefix + code (I4.4) + suffix.
// Array mode: for each model layer, every cell takes the value of the array of its own unit
// (1.0E-30 when no array has its code), multiplied by the multiplier array where that is above
// 1.0E-30, written with layout (400G15.8) to prefix + layer (I4.4) + suffix.
//
// Output row 1 is the northernmost row and output layer 1 the top layer. A code file whose
// first line holds "UPPER-LEFT" starts there; any other code file starts at the south-west
// bottom (its row 1 is the southernmost, its layer 1 the bottom layer).
//
// Names that do not open: typed at a terminal, the code file is asked for again and a unit
// array ends the list; answers read from a file or a pipe stop the run there instead (exit
// status 1, the file and the reason on standard error), as each later answer would be taken
// for the one before. A multiplier that does not open means none, and is said on standard
// error, as is a unit array that ends a typed list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr int HSU_MAX_COLUMNS = 300;
inline constexpr int HSU_MAX_ROWS = 410;
inline constexpr int HSU_MAX_LAYERS = 99;
inline constexpr std::size_t HSU_MAX_ARRAYS = 99;        // unit arrays in the array mode
inline constexpr std::size_t HSU_MAX_CODES = 99;         // distinct codes in the extent mode
inline constexpr std::int32_t HSU_MAX_NAMED_CODE = 9999; // a code must fit the I4.4 of a name
inline constexpr float HSU_NO_UNIT_VALUE = 1.0e-30f;
inline constexpr std::size_t HSU_ANSWER_LENGTH = 256;

inline constexpr int HSU_CODE_UNIT = 10;   // the code file
inline constexpr int HSU_ARRAY_UNIT = 11;  // a unit array or the multiplier being read
inline constexpr int HSU_OUTPUT_UNIT = 20; // the output array being written

inline constexpr std::string_view HSU_EXTENT_LAYOUT = "(400I2)";
inline constexpr std::string_view HSU_ARRAY_LAYOUT = "(400G15.8)";

// The code map as read: codes[((k - 1) * nrow + (r - 1)) * ncol + (c - 1)] belongs to file
// column c, row r, layer k.
struct UnitCodeMap {
    std::string file; // the code file's name, for messages
    int ncol = 0;
    int nrow = 0;
    int nlay = 0;
    bool upper_left = false; // the file's row 1 is the northernmost and its layer 1 the top
    std::vector<std::int32_t> codes;
};

// One two-dimensional real array, row 1 first in the code file's row orientation.
struct UnitArray {
    std::string name;
    std::int32_t code = 0;
    std::vector<float> values; // ncol * nrow
};

struct HsuarraysState {
    UnitCodeMap map;
    std::vector<UnitArray> arrays; // in the order given
    std::vector<float> multiplier; // ncol * nrow; zero when no multiplier was given
    std::string prefix;
    std::string suffix;
    UnitTable units;
};

// The file row that output row `row` stands for, and the file layer of output layer `layer`.
inline int file_row(const UnitCodeMap& map, int row) {
    return map.upper_left ? row : map.nrow + 1 - row;
}
inline int file_layer(const UnitCodeMap& map, int layer) {
    return map.upper_left ? layer : map.nlay + 1 - layer;
}

// The unit code of an array file: the integer in the four characters just before ".txt"
// (k_hsu0012.txt gives 12). A name without them is refused with a stop.
std::int32_t unit_code_from_name(std::string_view name);

// prefix + number (I4.4) + suffix.
std::string hsu_output_name(std::string_view prefix, std::int32_t number, std::string_view suffix);

// Reads the code file open on `file`: the dimensions, "UPPER-LEFT" on line 1, then the codes.
// Dimensions outside the capacities are refused; too few codes or a value that is not an
// integer is the run-time read error of the file.
void read_unit_code_map(UnitFile& file, UnitCodeMap& map);

// Reads a two-dimensional array of map.ncol x map.nrow reals from `file`, one free-form read
// per row. An early end or a value that is not a number is the run-time read error.
void read_unit_array(UnitFile& file, const UnitCodeMap& map, std::vector<float>& values);

// The distinct codes above 0 in the order of their first occurrence (at most HSU_MAX_CODES,
// each at most HSU_MAX_NAMED_CODE; more is refused).
std::vector<std::int32_t> distinct_unit_codes(const UnitCodeMap& map);

// Writes one extent file per distinct code.
void write_unit_extents(HsuarraysState& state);

// Writes one array file per output layer.
void write_layer_arrays(HsuarraysState& state);

// The whole program: the dialogue, the reading and the writing, on a state of its own.
void run_hsuarrays(Console& console);

} // namespace gw
