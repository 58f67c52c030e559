#pragma once
// The few things the programs ask of the operating system that differ between systems, in one
// place: whether a stream is a terminal, and the error text of a system error number.
//
//   if (is_terminal(stdin)) ...            // answers typed at a keyboard
//   std::string why = system_error_text(errno);

#include <cstdio>
#include <string>

namespace gw {

// Whether `stream` is attached to a terminal (a console window), not a file or a pipe.
bool is_terminal(std::FILE* stream);

// The system's text for the error number `error` ("No such file or directory").
std::string system_error_text(int error);

} // namespace gw
