#pragma once
// Running a built program with a terminal for its standard input, output and error, as a
// modeller typing the answers sees it: for the behaviour that differs between typed answers and
// answers read from a file or a pipe.
//
//   TerminalRun run = run_program_at_terminal(dir.path, "bin/plotview", "missing.ci\na.ci\n\n\n");
//   run.status, run.screen   // the exit status; what the terminal showed (output and errors)

#include <filesystem>
#include <string>
#include <string_view>

namespace gw::testing {

struct TerminalRun {
    int status = -1;    // exit status (-1 when the program did not exit by itself)
    std::string screen; // standard output and standard error as the terminal got them
};

// Runs `program` in `folder` on a new pseudo-terminal that does not echo the answers and
// leaves line ends as they are, types `answers`, then the end-of-input key. The child is
// killed after `seconds`.
TerminalRun run_program_at_terminal(const std::filesystem::path& folder, const std::string& program,
                                    std::string_view answers, double seconds = 30.0);

} // namespace gw::testing
