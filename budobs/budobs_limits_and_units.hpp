#pragma once
// budobs' limits and units: the capacities of its tables and the text lengths it keeps, the
// unit numbers of its own files, the default answers of its questions and the form of its
// input-line reader.

#include <cstddef>
#include <string_view>

#include "formats/line_reader.hpp"

namespace gw {

// Capacities.
inline constexpr std::size_t MAX_ZONES = 2000;          // distinct zone numbers
inline constexpr std::size_t MAX_DEFINITIONS = 500000;  // observation definitions
inline constexpr std::size_t MAX_FLOW_TERMS = 10000000; // flow terms of all definitions
inline constexpr std::size_t MAX_OBSERVATIONS = 500000; // observations of the series file

// Text lengths.
inline constexpr std::size_t FILE_ANSWER_LENGTH = 256; // a file-name answer
inline constexpr std::size_t REFERENCE_ANSWER_LENGTH = 80;
inline constexpr std::size_t OBSERVATION_NAME_LENGTH = 32;
inline constexpr std::size_t DATE_TEXT_LENGTH = 20;
inline constexpr std::size_t PACKAGE_TYPE_LENGTH = 4;
inline constexpr std::size_t ECHO_LINE_LENGTH = 140; // a line of the definitions' echo

// Units of budobs' own files (named in run-time error messages).
inline constexpr int ZONE_MODIFIER_UNIT = 40;
inline constexpr int DEFINITION_UNIT = 41;
inline constexpr int SERIES_UNIT = 42;
inline constexpr int OUTPUT_UNIT = 43;
inline constexpr int PACKAGE_LIST_UNIT = 99; // the name file read again for its packages

// Default answers.
inline constexpr std::string_view DEFAULT_REFERENCE_TIME = "01/01/1968 00:01:00";
inline constexpr std::string_view DEFAULT_ZONE_MODIFIER_FILE = "Pcomp_QT.BudOBSzonesADD.txt";
inline constexpr std::string_view DEFAULT_DEFINITION_FILE = "Pcomp_QT.BudOBSdefine.txt";
inline constexpr std::string_view DEFAULT_SERIES_FILE = "Pcomp_QT.BudOBSmeasured.txt";
inline constexpr std::string_view DEFAULT_OUTPUT_FILE = "Pcomp_QT.BudOBSsimulated.txt";

// The underline that closes the blocks of the listing file.
inline constexpr std::string_view UNDERLINE = " _________________________________________";

// budobs' input-line reader: comment lines "#", in-line comments "!", REDIRECT with
// SKIPLINES=n.
inline LineReaderOptions budobs_reader_options() {
    LineReaderOptions options;
    options.comment_marker = "#";
    options.inline_marker = "!";
    options.skiplines = true;
    return options;
}

} // namespace gw
