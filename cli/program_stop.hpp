#pragma once
// How a program ends: a normal end, a stop on bad or missing input, or a run-time error.
// run_program() runs a program's body and turns the libraries' failures (system/errors.hpp)
// into the program's messages and exit status: refused input is exit status 1, a run-time
// error 2. Open files are closed and temporary files removed on the way out.

#include <functional>
#include <string>
#include <string_view>

#include "system/errors.hpp"

namespace gw {

// Exit statuses shared by every program.
inline constexpr int EXIT_NORMAL = 0;
inline constexpr int EXIT_INPUT_STOP = 1;
inline constexpr int EXIT_RUNTIME_ERROR = 2;

// A normal end before the run's body returns; `console_text` goes to standard output.
struct NormalEnd {
    std::string console_text;
};

// Normal end (exit status 0); `console_line`, when given, is written to standard output
// followed by a line end.
[[noreturn]] void stop_normally(std::string_view console_line = {});

// Runs a program's body and returns its exit status. Standard output is flushed before the
// stop's own text is written.
int run_program(std::string_view program_name, const std::function<void()>& body);

} // namespace gw
