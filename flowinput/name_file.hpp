#pragma once
// The name file of a flow-model run: finding it, and opening every file it lists on its unit,
// with the listing file ZZZ_<name> and its header.
//
//   FlowFiles files;
//   const std::string path = locate_name_file(console, argument);
//   console.out << model_banner(suffix, version) << using_name_file_line(path);
//   UnitFile& name_file = open_name_file(files, path);
//   SGWF2BAS7OPEN(files, name_file, FILE_TYPE_NAMES, version, suffix);
//
// The model's files are opened for reading only: nothing of the layer can change them. A data
// file (DATA, DATA(BINARY) ...) that is not there is not created; reading it is the run-time
// open error.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "flowinput/flow_files.hpp"

namespace gw {

// File-type words by slot (index slot - 1), 4 characters each, blank-padded.
using FileTypeTable = std::array<std::string_view, FILE_TYPE_COUNT>;
extern const FileTypeTable FILE_TYPE_NAMES;

inline constexpr std::string_view DEFAULT_NAME_FILE = "INPUT_QT.NAME.txt";

// The path of an existing name file: the first command-line argument when it is given (empty
// or blank: none), else the console answer (default DEFAULT_NAME_FILE), tried as it stands and
// then with ".nam" at its first blank. Neither there: the message and a stop.
std::string locate_name_file(Console& console, std::optional<std::string_view> argument);

// The model banner of the console, and the line naming the name file in use.
std::string model_banner(std::string_view suffix, std::string_view version);
std::string using_name_file_line(std::string_view path);

// Opens the name file on NAME_FILE_UNIT (of files.own); a failure is the run-time open error.
UnitFile& open_name_file(FlowFiles& files, std::string_view path);

// Reads the name file to its end, opens every file it lists, writes the listing header and
// the OPENING blocks, and closes the name file.
void SGWF2BAS7OPEN(FlowFiles& files, UnitFile& name_file, const FileTypeTable& file_types,
                   std::string_view version, std::string_view suffix);

} // namespace gw
