#pragma once
// The few things the programs ask of the operating system that differ between systems, in one
// place: whether a stream is a terminal, the error text of a system error number, and how many
// processors the process may run on, and the size and position of an open file.
//
//   if (is_terminal(stdin)) ...            // answers typed at a keyboard
//   std::string why = system_error_text(errno);
//   unsigned threads = usable_processors();

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace gw {

// Whether `stream` is attached to a terminal (a console window), not a file or a pipe.
bool is_terminal(std::FILE* stream);

// The system's text for the error number `error` ("No such file or directory").
std::string system_error_text(int error);

// The number of processors this process may run on (its CPU affinity where the system has one,
// so `taskset -c 0` gives 1), at least 1.
unsigned usable_processors();

// The size of the regular file open on `handle` (0 when it is not one), and how many of its
// bytes a reader has used when `unread` of those read ahead are still waiting in its block.
std::int64_t open_file_size(std::FILE* handle);
std::int64_t bytes_used(std::FILE* handle, std::size_t unread);

} // namespace gw
