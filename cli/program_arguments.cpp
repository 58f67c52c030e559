/*
 * Scans the command line before a program's dialogue starts and gives either an exit status to
 * return at once or nullopt, meaning that the run goes on. The overload that takes streams does
 * the work; the other one prepares standard output and hands over the process's own streams.
 * Answers go to `out` and refusals to `err`.
 */
#include "cli/program_arguments.hpp"

#include <iostream>
#include <string>

#include "cli/program_stop.hpp"
#include "system/platform.hpp"

namespace gw {

std::string usage_line(const ProgramHelp& help) {
    std::string line = "usage: " + std::string(help.name);
    if (!help.usage.empty()) line += " " + std::string(help.usage);
    return line;
}

namespace {

// The flush comes before the test because a buffered write may fail only when it is pushed out.
int answered(std::ostream& out) {
    out.flush();
    return out ? EXIT_NORMAL : EXIT_RUNTIME_ERROR;
}

} // namespace

std::optional<int> answer_program_arguments(const ProgramHelp& help, int argc,
                                            const char* const* argv, ArgumentUse use,
                                            std::ostream& out, std::ostream& err) {
    // argv[0] is the program's name, so the search starts at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            out << usage_line(help) << "\n\n" << help.text;
            return answered(out);
        }
        if (argument == "--version") {
            out << help.name << " (groundwater model toolkit) " << TOOLKIT_VERSION << '\n';
            return answered(out);
        }
        // An own argument is passed over, not refused, so "-o x.svg --help" still reaches the help
        // at its third argument.
        if (use == ArgumentUse::Own) {
            if (argument == "--") break;
            continue;
        }
        err << help.name << ": unknown argument \"" << argument << "\" (the program asks its "
            << "questions on the console); " << usage_line(help) << '\n';
        return EXIT_INPUT_STOP;
    }
    return std::nullopt;
}

std::optional<int> answer_program_arguments(const ProgramHelp& help, int argc,
                                            const char* const* argv, ArgumentUse use) {
    write_standard_output_as_bytes(); // the help and version lines end with LF, as the dialogue
    return answer_program_arguments(help, argc, argv, use, std::cout, std::cerr);
}

} // namespace gw
