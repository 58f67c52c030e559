#pragma once
// How a program ends: a normal end, a stop on bad or missing input, or a run-time error.
// Every stop is an exception of type ProgramStop, so that open files are closed and temporary
// files removed on the way out; run_program() in each main turns it into the exit status.

#include <functional>
#include <string>
#include <string_view>

namespace gw {

// Exit statuses shared by every program.
inline constexpr int EXIT_NORMAL = 0;
inline constexpr int EXIT_INPUT_STOP = 1;
inline constexpr int EXIT_RUNTIME_ERROR = 2;

struct ProgramStop {
    int status = EXIT_NORMAL;
    std::string console_text; // written to standard output as it stands (whole lines)
    std::string error_text;   // written to standard error as one line, behind the program name
};

// The kinds of run-time error a program reports with the unit and the file.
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

// Normal end (exit status 0); `console_line`, when given, is written to standard output
// followed by a line end.
[[noreturn]] void stop_normally(std::string_view console_line = {});

// Stop on bad input with a message that the program's dialogue defines (exit status 1).
// `console_line` is written to standard output followed by a line end; `error_line`, the
// file and the reason in words, to standard error. A stop without an error line still writes
// one there: the dialogue's last message, behind "stopped on bad input: ".
[[noreturn]] void stop_with_message(std::string_view console_line,
                                    std::string_view error_line = {});

// A stop that the dialogue makes without a message, such as a file that cannot be opened:
// one line naming the file and the reason goes to standard error (exit status 1).
[[noreturn]] void stop_silently(std::string_view file, std::string_view reason);

// Input refused for a reason of the toolkit's own (a capacity, an inconsistent file):
// `message` goes to standard error (exit status 1).
[[noreturn]] void stop_refused(std::string_view message);

// A run-time error: the kind, the unit and the file on standard error (exit status 2).
[[noreturn]] void raise_io_error(IoErrorKind kind, const IoPlace& place,
                                 std::string_view detail = {});

// Runs a program's body and returns its exit status. Standard output is flushed before the
// stop's own text is written.
int run_program(std::string_view program_name, const std::function<void()>& body);

} // namespace gw
