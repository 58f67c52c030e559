#pragma once
// The temporary files that outputs are written through before they are moved over the file
// they replace: how they are named, and how they are removed when the run is interrupted.
//
// A temporary file lies beside its target and is named ".PROGRAM.NAME.tmpNNNNNN" (a leading
// dot, the program that writes it, the target's own name and a random number), so a user who
// sees one knows where it comes from. Every temporary file made here is listed until it is
// moved or removed; an interrupt (SIGINT, SIGTERM, SIGHUP) removes the listed files before the
// process ends as the signal says.
//
//   name_temporary_files("conarc");            // once, at the start (run_program does it)
//   std::string temp;
//   int fd = create_temporary_beside("map.ci", temp);   // -1 with errno on failure
//   ... write, close, rename ...
//   forget_temporary(temp);                    // once it is moved or removed

#include <string>
#include <string_view>

namespace gw {

// Sets the program name that temporary files carry and installs the interrupt handlers.
void name_temporary_files(std::string_view program);

// The name a temporary file for `target` gets, with the given number.
std::string temporary_name_beside(std::string_view target, unsigned number);

// Creates a new temporary file beside `target` (never over a file already there), listed for
// removal on an interrupt; returns its descriptor, or -1 with errno set (`temp` then holds the
// last name tried).
int create_temporary_beside(std::string_view target, std::string& temp);

// Lists `temp`, made by other means, for removal on an interrupt.
void list_temporary(const std::string& temp);

// Takes `temp` off the list (it has been moved over its target or removed).
void forget_temporary(const std::string& temp);

} // namespace gw
