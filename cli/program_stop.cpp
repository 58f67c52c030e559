#include "cli/program_stop.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "system/platform.hpp"
#include "system/temporary_files.hpp"

namespace gw {

ClosingMessage closing_line(std::string_view line) {
    return ClosingMessage{std::string(line) + "\n"};
}

int run_program(std::string_view program_name, const std::function<ClosingMessage()>& body) {
    std::ios::sync_with_stdio(false);
    write_standard_output_as_bytes();
#ifdef SIGPIPE
    // A pipe or FIFO whose reader has gone makes a write fail (the run-time write error)
    // instead of ending the process without a message. (Windows has no such signal: the write
    // fails there already.)
    std::signal(SIGPIPE, SIG_IGN);
#endif
    name_temporary_files(program_name);
    int status = EXIT_NORMAL;
    std::string console_text;
    std::string error_text;
    try {
        console_text = body().console_text;
    } catch (const InputRefused& refused) {
        status = EXIT_INPUT_STOP;
        console_text = refused.console_text;
        error_text = refused.reason;
    } catch (const IoError& error) {
        status = EXIT_RUNTIME_ERROR;
        error_text = error.text;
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
    if (!std::cout) status = status == EXIT_NORMAL ? EXIT_RUNTIME_ERROR : status;
    return status;
}

} // namespace gw
