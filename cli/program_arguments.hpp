#pragma once
// The command line every program reads first: "--help" (or "-h") and "--version" are answered on
// standard output without asking anything, and an argument the program does not take is
// refused with its usage line on standard error.
//
//   int main(int argc, char** argv) {
//       if (auto status = gw::answer_program_arguments(HEADSPLIT_HELP, argc, argv)) return *status;
//       return gw::run_program("headsplit", ...);
//   }
//
// Without arguments nothing is written and the program runs its dialogue as before.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

// The toolkit's version, which every program reports.
inline constexpr std::string_view TOOLKIT_VERSION = "1.0";

// What a program says about itself.
struct ProgramHelp {
    std::string_view name;  // the program's name, such as "headsplit"
    std::string_view usage; // its command line after the name, such as "[--help | --version]"
    std::string_view text;  // the rest of the --help text: whole lines, each ended by '\n'
};

// What a program does with the arguments other than --help and --version.
enum class ArgumentUse {
    None, // the program takes no argument: any other argument is refused (exit status 1)
    Own,  // the program reads its own arguments (budobs' name file, plotview's files)
};

// Answers --help (the usage line, then the help text) and --version (the name and the
// toolkit's version) with exit status 0, or refuses an argument the program does not take
// with one line on `err` (exit status 1); the status is returned when the run is over.
// With ArgumentUse::Own an argument "--" ends the search, so that a file named "--help" can
// still be given after it. A failure to write the answer is exit status 2.
std::optional<int> answer_program_arguments(const ProgramHelp& help, int argc,
                                            const char* const* argv, ArgumentUse use,
                                            std::ostream& out, std::ostream& err);

// The same on the process's standard output and standard error.
std::optional<int> answer_program_arguments(const ProgramHelp& help, int argc,
                                            const char* const* argv,
                                            ArgumentUse use = ArgumentUse::None);

// The usage line: "usage: NAME USAGE".
std::string usage_line(const ProgramHelp& help);

} // namespace gw
