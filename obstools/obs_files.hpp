#pragma once
// The steps the observation tools share on their files: reading an observation file into 128-column
// lines with their values, writing a value into its columns and rewriting a simulated file through
// a temporary file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "obstools/obs_columns.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// `held` becomes `raw` cut or padded with blanks to OBS_LINE_LENGTH columns.
void hold_obs_line(std::string_view raw, std::string& held);

// The value in the columns of `line`; a field that does not read is the run-time conversion
// error at `place`, naming the line when `line_number` (from 1) is given.
float read_obs_value(const ObsColumns& columns, std::string_view line, const IoPlace& place,
                     std::size_t line_number = 0);

// Writes `value` with the write layout into columns c1 + 1 to c2 of the held line `line`.
// `scratch` is a buffer the caller keeps between calls.
void write_obs_value(const ObsColumns& columns, float value, std::string& line,
                     std::string& scratch);

// Whether an observation line is converted to capitals before its value is read.
enum class LineCase { AsWritten, Capitals };

// Reads every line of `file`: each is held in 128 columns, its value read, and both handed to
// `each_line` (the held line may be changed by it). More than MAX_OBS_LINES lines are refused.
// Returns the number of lines.
std::size_t read_obs_file(UnitFile& file, const ObsColumns& columns, LineCase line_case,
                          const std::function<void(std::string& line, float value)>& each_line);

// Rewrites the simulated file `name` (opened on `unit`): its first `count` lines are read into
// 128-column lines, `adjust(i, line)` may change line i (from 0), and the file is replaced by
// those lines, each written in 128 columns. A file with fewer lines is the run-time
// end-of-file error. The file is replaced only at the end, through a temporary file beside it,
// so any stop before leaves it unchanged. Returns the number of lines after line `count` that
// hold more than blanks: they are not in the rewritten file.
std::size_t
rewrite_simulated_file(UnitTable& table, int unit, std::string_view name, std::size_t count,
                       const std::function<void(std::size_t i, std::string& line)>& adjust);

// One line saying that `dropped` lines after line `count` of the simulated file `name` (as
// many lines as the measurements) are not in the rewritten file.
std::string dropped_lines_text(std::string_view name, std::size_t dropped, std::size_t count);

// The observation name of a held line: its first word within columns 1 to c1 - 1 (empty when
// those columns are blank).
std::string obs_line_name(const ObsColumns& columns, std::string_view line);

// The lines of a file whose observation name differs from that of the same line of the file
// it is matched to, line by line: how many, and the first of them.
struct NameMismatches {
    std::size_t count = 0;
    std::size_t first_line = 0; // from 1
    std::string first_name;     // the name on that line of the file
    std::string first_other;    // the name on that line of the file it is matched to
};

// Counts line `line_number` (from 1) when `name` and `other` differ (in any case).
void compare_names(NameMismatches& mismatches, std::size_t line_number, const std::string& name,
                   const std::string& other);

// One line saying that `file` and `other_file` do not name the same observations line by line:
// the count and the first pair; empty when every line matched.
std::string name_mismatch_text(const NameMismatches& mismatches, std::string_view file,
                               std::string_view other_file);

} // namespace gw
