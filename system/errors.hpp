#pragma once
// The two kinds of failure the libraries report, as exceptions of their own: input that is
// refused (a bad or missing value, a capacity passed, an inconsistent file) and a run-time
// input/output error on a unit. Neither carries an exit status: a program's run turns them
// into its messages and its exit status (cli/program_stop.hpp).
//
//   if (count > MOST_ROWS) refuse_input(name + ": more than 1000 rows");
//   if (std::ferror(handle)) raise_io_error(IoErrorKind::Read, IoPlace{10, name});

#include <string>
#include <string_view>

namespace gw {

// The kinds of run-time error reported with the unit and the file.
enum class IoErrorKind { EndOfFile, Conversion, Read, Write, Open };

std::string_view io_error_name(IoErrorKind kind);

// Where a value is read from or written to: the unit number and the file name.
// Console answers use CONSOLE_UNIT and the file name "standard input".
struct IoPlace {
    int unit = 0;
    std::string_view file = "internal record";
};
inline constexpr int CONSOLE_UNIT = 5;
inline constexpr IoPlace CONSOLE_PLACE{CONSOLE_UNIT, "standard input"};

// A run-time input/output error. `text` is the whole report:
// "run-time error: KIND on unit UNIT, file FILE (DETAIL)".
struct IoError {
    IoErrorKind kind = IoErrorKind::Read;
    std::string text;
};

// Input refused. `console_text`, whole lines, is the message the dialogue writes on standard
// output (often empty); `reason` is the one line naming the file and the reason.
struct InputRefused {
    std::string console_text;
    std::string reason;
};

// Throws IoError for `kind` at `place`; `detail`, when given, is added in parentheses.
[[noreturn]] void raise_io_error(IoErrorKind kind, const IoPlace& place,
                                 std::string_view detail = {});

// Throws InputRefused with a message of the dialogue: `console_line` followed by a line end,
// and `reason` (may be empty).
[[noreturn]] void refuse_with_message(std::string_view console_line, std::string_view reason = {});

// Throws InputRefused with `reason` alone.
[[noreturn]] void refuse_input(std::string_view reason);

// Throws InputRefused whose reason is "FILE: REASON".
[[noreturn]] void refuse_file(std::string_view file, std::string_view reason);

} // namespace gw
