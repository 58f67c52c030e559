#pragma once
// The head-array series: the text files R1, R2, ... R99 (R the root), each one time of the
// series, converted into one binary layer-array (head) file.
//
// A series file: line 1 holds NCOL NROW NLAY (free form) and free text; the word "UPPER-LEFT"
// (in capitals) on it means that the file's row 1 is the north row and its layer 1 the top
// layer, otherwise row 1 is the south row and layer 1 the bottom layer. Then NCOL x NROW x
// NLAY reals in free form, column fastest, then row, then layer, at most 24,600,000 values.
//
// File K gives NLAY records, layer 1 (the top) first, each with TS = 1, SP = 1, SPTIME = 1,
// SIMTIME = K, the label "            HEAD", and its rows from the north. The series ends at
// the first file that cannot be opened.
//
// A fault stops the conversion (the faults are listed in head_series.cpp); the head file then
// holds the whole records of the files before it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "textio/unit_table.hpp"

namespace gw {

// One series file.
struct HeadSeriesArray {
    std::int32_t NCOL = 0;
    std::int32_t NROW = 0;
    std::int32_t NLAY = 0;
    bool upper_left = false;
    std::vector<float> values; // at least NCOL x NROW x NLAY, in the file's order
};

// The name of series file K: the root followed by K in decimal.
std::string head_series_name(std::string_view root, int k);

// Reads the series file `name` on SERIES_UNIT into `array` (`block` is the read buffer, kept
// between files). Returns false, reading nothing, when the file cannot be opened.
bool read_head_series_file(UnitTable& units, const std::string& name, HeadSeriesArray& array,
                           std::vector<char>& block);

// Writes the NLAY records of `array` for time `k` of the series.
void write_head_records(std::FILE* stream, const IoPlace& place, const HeadSeriesArray& array,
                        int k);

// The dimensions of one converted file.
struct HeadSeriesSizes {
    std::string name;
    std::int32_t NCOL = 0;
    std::int32_t NROW = 0;
    std::int32_t NLAY = 0;
};

// What the conversion keeps between files, and what it found.
struct HeadSeriesState {
    HeadSeriesArray array;
    std::vector<char> block;
    std::vector<HeadSeriesSizes> converted; // one entry per converted file, in order
    std::string end_name; // the file whose open ended the series; empty after the 99th file
    int end_error = 0;    // the system's error number of that open
};

// Converts the series of `root` into the head file `head_file`, created or replaced, and
// returns the number of files converted (state.converted says which, state.end_name where the
// series ended).
int convert_head_series(UnitTable& units, std::string_view root, const std::string& head_file,
                        HeadSeriesState& state);

} // namespace gw
