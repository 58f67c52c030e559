/*
 * Turns each way of ending a program into one ProgramStop exception and, in run_program, back into
 * output and an exit status. The stop functions only fill in the status and the two texts and
 * throw; nothing is printed until the stack has unwound to run_program. There the console text
 * goes out first, then the error line, and last the state of standard output may still change the
 * status.
 */
#include "common/program_stop.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "common/temporary_files.hpp"

namespace gw {

std::string_view io_error_name(IoErrorKind kind) {
    switch (kind) {
    case IoErrorKind::EndOfFile:
        return "end of file";
    case IoErrorKind::Conversion:
        return "conversion error";
    case IoErrorKind::Read:
        return "read error";
    case IoErrorKind::Write:
        return "write error";
    case IoErrorKind::Open:
        return "open error";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "input/output error";
}

void stop_normally(std::string_view console_line) {
    ProgramStop stop;
    stop.status = EXIT_NORMAL;
    // Without a line nothing is added, so a plain normal end prints no blank line.
    if (!console_line.empty()) stop.console_text = std::string(console_line) + "\n";
    throw stop;
}

void stop_with_message(std::string_view console_line, std::string_view error_line) {
    ProgramStop stop;
    stop.status = EXIT_INPUT_STOP;
    stop.console_text = std::string(console_line) + "\n";
    stop.error_text = std::string(error_line);
    throw stop;
}

void stop_silently(std::string_view file, std::string_view reason) {
    ProgramStop stop;
    stop.status = EXIT_INPUT_STOP;
    stop.error_text = std::string(file) + ": " + std::string(reason);
    throw stop;
}

void stop_refused(std::string_view message) {
    ProgramStop stop;
    stop.status = EXIT_INPUT_STOP;
    stop.error_text = std::string(message);
    throw stop;
}

void raise_io_error(IoErrorKind kind, const IoPlace& place, std::string_view detail) {
    ProgramStop stop;
    stop.status = EXIT_RUNTIME_ERROR;
    // The text is built before the throw because place.file is a view, and the string behind it
    // may be destroyed while the stack unwinds. An open error on unit 30 reads "run-time error:
    // open error on unit 30, file x.txt".
    stop.error_text = "run-time error: " + std::string(io_error_name(kind)) + " on unit " +
                      std::to_string(place.unit) + ", file " + std::string(place.file);
    if (!detail.empty()) stop.error_text += " (" + std::string(detail) + ")";
    throw stop;
}

int run_program(std::string_view program_name, const std::function<void()>& body) {
    // Must come before the first output. From then on std::cout has its own buffer, so its output
    // and that of printf no longer keep their order.
    std::ios::sync_with_stdio(false);
    // A pipe or FIFO whose reader has gone makes a write fail (the run-time write error)
    // instead of ending the process without a message.
    std::signal(SIGPIPE, SIG_IGN);
    name_temporary_files(program_name);
    int status = EXIT_NORMAL;
    std::string console_text;
    std::string error_text;
    try {
        body();
    } catch (const ProgramStop& stop) {
        // The texts are copied out because the exception object ends with its handler. ProgramStop
        // does not derive from std::exception, so it needs this handler of its own; bad_alloc
        // does, so it must be caught before the general case.
        status = stop.status;
        console_text = stop.console_text;
        error_text = stop.error_text;
    } catch (const std::bad_alloc&) {
        status = EXIT_RUNTIME_ERROR;
        error_text = "run-time error: out of memory";
    } catch (const std::exception& e) {
        status = EXIT_RUNTIME_ERROR;
        error_text = std::string("run-time error: ") + e.what();
    }
    std::cout << console_text;
    std::cout.flush();
    // Every stop on bad input says why on standard error, where a batch file looks.
    if (status == EXIT_INPUT_STOP && error_text.empty()) {
        // Takes the last non-blank line of the console text as the reason: "Checking\n  no data
        // \n" is trimmed at its end, cut after the remaining line end and stripped of leading
        // blanks, which gives "stopped on bad input: no data".
        std::string_view reason = console_text;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.remove_suffix(1);
        const std::size_t line_start = reason.rfind('\n');
        if (line_start != std::string_view::npos) reason.remove_prefix(line_start + 1);
        while (!reason.empty() && reason.front() == ' ') reason.remove_prefix(1);
        error_text = reason.empty() ? std::string("stopped on bad input")
                                    : "stopped on bad input: " + std::string(reason);
    }
    if (!error_text.empty()) std::cerr << program_name << ": " << error_text << '\n';
    // The stream's error state stays set, so a write that failed earlier in the body counts as
    // well as the flush above. Only a normal end becomes status 2; a stop keeps its own status.
    if (!std::cout) status = status == EXIT_NORMAL ? EXIT_RUNTIME_ERROR : status;
    return status;
}

} // namespace gw
