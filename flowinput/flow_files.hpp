#pragma once
// The files of a flow-model run as the input layer holds them: the units of the name file,
// the listing file, the package slots, and the orderly stop that ends a run on bad input.
// The caller owns one FlowFiles for a run and passes it to every reader of the layer.

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "flowinput/flow_limits_and_units.hpp"
#include "textio/layout.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// A data file of the name file that could not be opened: it is reported when it is read.
struct AbsentFile {
    std::string name;
    std::string reason;
};

struct FlowFiles {
    UnitTable units;                  // the files of the name file, by their units
    UnitTable own;                    // the name file and OPEN/CLOSE files, apart from them
    std::map<int, AbsentFile> absent; // listed data files that are not there
    int LIST_UNIT = 0;                // the listing file (ZZZ_ followed by the LIST name)
    int BASIC_UNIT = 0;               // the basic-package file
    std::array<int, FILE_TYPE_COUNT> PACKAGE_UNITS{}; // slot k (from 1) at index k - 1
    std::string print_text; // the listing echo of arrays, kept from one array to the next
};

// The unit of package slot `slot` (1 to FILE_TYPE_COUNT), 0 when the name file has none.
inline int package_unit(const FlowFiles& files, int slot) {
    return files.PACKAGE_UNITS[static_cast<std::size_t>(slot - 1)];
}

// Writes on the file of `unit` (of the name file) when it is open.
void write_on_unit(FlowFiles& files, int unit, std::string_view text);

// Writes on the listing file, when it is open.
inline void write_listing(FlowFiles& files, std::string_view text) {
    if (files.LIST_UNIT > 0) write_on_unit(files, files.LIST_UNIT, text);
}

// The lines a layout writes for the values (each ended by a line end).
std::string layout_lines(const Layout& layout, std::initializer_list<FieldValue> values = {});

// The file of a package or data unit to be read. A listed data file that was not there, and a
// unit that holds no file, are run-time errors.
UnitFile& input_file(FlowFiles& files, int unit);

// Reads the next line as layout (A) into a buffer of `length` columns: cut at `length` and
// blank-padded to it. False at the end of the file.
bool read_buffer_line(UnitFile& file, std::string& buffer, std::size_t length);

// As read_buffer_line, but the end of the file is the run-time end-of-file error.
void read_required_line(UnitFile& file, std::string& buffer, std::size_t length);

// The orderly stop of the layer: the listing file is flushed and InputRefused thrown, its
// console text `text` with layout (1X,A) when `text` is not blank; a stop whose message went
// to the listing file names that file in its reason instead.
[[noreturn]] void refuse_with_message(FlowFiles& files, std::string_view text);

// The same with `console_text` (whole lines, as they stand) and `reason` as given.
[[noreturn]] void refuse_with_text(FlowFiles& files, std::string console_text,
                                   std::string reason = {});

} // namespace gw
