#pragma once
// gridbuild's limits and units: its capacities, the unit numbers of its files, the names it
// derives from the root and the form of its input-line reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/line_reader.hpp"

namespace gw {

// The model grid.
inline constexpr int GRID3D_MAX_COLUMNS = 300;
inline constexpr int GRID3D_MAX_ROWS = 415;
inline constexpr std::int64_t GRID3D_MAX_CELLS = 24600000; // NLAY x NCOL x NROW
// The automatic layer count (NLAY = 0) reads at most this many layers or surfaces.
inline constexpr int GRID3D_MAX_COUNTED_LAYERS = 300;
inline constexpr int GRID3D_MAX_COUNTED_SURFACES = 300;
// The most numbers taken from one line of a value list.
inline constexpr std::size_t VALUE_LIST_LINE_NUMBERS = 218;
// The command texts: the keyword is looked for in their first columns.
inline constexpr std::size_t COMMAND_KEYWORD_COLUMNS = 256;

// A head-series file.
inline constexpr int HEAD_SERIES_MAX_FILES = 99;
inline constexpr std::int64_t HEAD_SERIES_MAX_VALUES = 24600000;
inline constexpr std::string_view HEAD_SERIES_LABEL = "            HEAD";
inline constexpr float GRIDBUILD_NOFLOW_HEAD = 1.0e30f;

// The answer to the root question keeps this many characters.
inline constexpr std::size_t ROOT_ANSWER_LENGTH = 256;
inline constexpr std::string_view ROOT_QUESTION = " Enter root TSIM file name ....";

// Units.
inline constexpr int GRID_UNIT = 8;         // the grid file, then each model file in turn
inline constexpr int NAME_UNIT_OFFSET = 10; // the name file is on GRID_UNIT + this (18)
inline constexpr int ECHO_UNIT = 9;         // TEMP_GridFile.txt
inline constexpr int HEAD_FILE_UNIT = 30;   // the binary head file being written
inline constexpr int SERIES_UNIT = 10;      // the head-series file being read

inline constexpr std::string_view GRID_ECHO_FILE = "TEMP_GridFile.txt";
inline constexpr std::string_view GRID_FILE_SUFFIX = ".GR3.txt";
inline constexpr std::string_view HEAD_FILE_SUFFIX = ".BINARY.heads";

// The grid file's reader: the line reader's usual form, with auxiliary file names of at most
// 1024 characters and no SKIPLINES= directive.
inline LineReaderOptions gridbuild_line_reader() {
    LineReaderOptions options;
    options.auxiliary_name_length = 1024;
    options.skiplines = false;
    return options;
}

} // namespace gw
