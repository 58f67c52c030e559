#pragma once
// The limits and units of the flow-model input layer: line buffers, unit numbers, table sizes
// and the capacities it keeps. They are this layer's own and are passed to the shared routines
// as options.

#include <cstddef>
#include <cstdint>

#include "textio/unit_table.hpp"

namespace gw {

// Line buffers (columns 1 to L; the last column is always a blank for the word parser).
inline constexpr std::size_t NAME_LINE_LENGTH = 300;    // a name-file line
inline constexpr std::size_t CONTROL_LINE_LENGTH = 200; // package lines and control records
inline constexpr std::size_t NAME_PATH_LENGTH = 200;    // the name-file path and answer
inline constexpr std::size_t FILE_TYPE_LENGTH = 20;     // the file-type word of a name-file line
inline constexpr std::size_t LAYOUT_TEXT_LENGTH = 20;   // the layout of a control record
inline constexpr std::size_t HEADING_LENGTH = 80;       // a heading of the basic-package file
inline constexpr std::size_t NAME_LENGTH = 10;          // zone, multiplier and parameter names

// Value lines of arrays are read whole, up to the toolkit's ceiling on a text line.
inline constexpr std::size_t ARRAY_LINE_KEEP = TEXT_LINE_CEILING;

// Units.
inline constexpr int NAME_FILE_UNIT = 99;  // the name file
inline constexpr int OPEN_CLOSE_UNIT = 99; // a file of an OPEN/CLOSE control record

// Tables.
inline constexpr int FILE_TYPE_COUNT = 100; // FILE_TYPE_NAMES and PACKAGE_UNITS
inline constexpr int BUDGET_TERM_COUNT = 100;
inline constexpr int MXPAR = 2000;            // parameters
inline constexpr int MAX_CLUSTERS = 20000;    // parameter clusters
inline constexpr int MAX_INSTANCES = 50000;   // parameter instance names
inline constexpr int CLUSTER_WIDTH = 14;      // integers per cluster
inline constexpr int PARAMETER_LOCATIONS = 4; // integers per parameter location

// Package slots of PACKAGE_UNITS (1-based, as in FILE_TYPE_NAMES).
inline constexpr int SLOT_OC = 12;
inline constexpr int SLOT_DIS = 24;
inline constexpr int SLOT_PVAL = 26;
inline constexpr int SLOT_ZONE = 31;
inline constexpr int SLOT_MULT = 32;

// The texts of the banners and of the basic-package heading.
inline constexpr const char* FLOW_VERSION_TEXT = "1.0.0";
inline constexpr const char* FLOW_MODEL_SUFFIX = "";
inline constexpr const char* BASIC_PACKAGE_VERSION = "1.0,";

// The largest model the layer holds: at most `max_cells` cells (columns x rows x layers),
// and at most that many values in the zone and multiplier arrays together. A model beyond it
// is refused before anything is created, so that a wrong count in a file is a clear stop, not
// an exhausted memory.
struct FlowLimits {
    std::int64_t max_cells = 100'000'000;
};

} // namespace gw
