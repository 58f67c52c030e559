#pragma once
// How a program ends: a normal end, a stop on bad or missing input, or a run-time error.
// run_program() runs a program's body and turns the libraries' failures (system/errors.hpp)
// into the program's messages and exit status: refused input is exit status 1, a run-time
// error 2. A body that returns ends normally (exit status 0), with the closing message it
// returns, if any. Open files are closed and temporary files removed on the way out.
//
//   return gw::run_program("postobs", [] {
//       gw::Console console = gw::standard_console("postobs");
//       return gw::run_postobs(console); // ClosingMessage
//   });

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "system/errors.hpp"

namespace gw {

// Exit statuses shared by every program.
inline constexpr int EXIT_NORMAL = 0;
inline constexpr int EXIT_INPUT_STOP = 1;
inline constexpr int EXIT_RUNTIME_ERROR = 2;

// What a program's run gives back at its normal end: the closing message that run_program
// writes on standard output once the run has returned (whole lines; empty: none).
struct [[nodiscard]] ClosingMessage {
    std::string console_text;
};

// The closing message of one line: `line` followed by a line end.
ClosingMessage closing_line(std::string_view line);

// Runs a program's body and returns its exit status. Standard output is flushed before the
// stop's own text is written.
int run_program(std::string_view program_name, const std::function<ClosingMessage()>& body);

// The same for a body that ends with no closing message.
template <typename Body>
requires std::is_void_v<std::invoke_result_t<Body&>>
int run_program(std::string_view program_name, Body&& body) {
    return run_program(program_name, std::function<ClosingMessage()>([&body] {
                           body();
                           return ClosingMessage{};
                       }));
}

} // namespace gw
