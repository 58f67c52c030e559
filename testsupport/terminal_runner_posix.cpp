/*
 * Runs a child on a pseudo-terminal and plays the user at the other end. One poll loop both types
 * the answers and gathers the screen, so neither side can block the other for good; it ends when
 * the terminal closes, polling fails or time runs out. The child is then reaped for its status.
 */
#include "testsupport/terminal_runner.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace gw::testing {

TerminalRun run_program_at_terminal(const std::filesystem::path& folder, const std::string& program,
                                    std::string_view answers, double seconds) {
    TerminalRun run;
    struct termios mode {};
    // Raw mode turns off echo and newline translation; line mode goes back on below because the
    // end-of-input key has no effect without it.
    cfmakeraw(&mode);
    mode.c_lflag |= ICANON; // answers are read as lines, ended by the end-of-input key
    mode.c_cc[VEOF] = 4;
    mode.c_cc[VMIN] = 1;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, &mode, nullptr);
    if (child < 0) return run;
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) _exit(127);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string typed(answers);
    // After an unfinished line the key would just hand over that part, so the answers should end
    // in a newline.
    typed += '\x04'; // the end-of-input key, at the start of a line
    std::size_t sent = 0;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    char block[4096];
    for (;;) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            break;
        }
        // POLLOUT is requested only while text remains; otherwise poll would return at once and
        // the loop would spin.
        struct pollfd wait {
            master, static_cast<short>(POLLIN | (sent < typed.size() ? POLLOUT : 0)), 0
        };
        // The 100 ms timeout brings the loop back to the deadline check when the program is
        // silent.
        if (::poll(&wait, 1, 100) < 0 && errno != EINTR) break;
        if ((wait.revents & POLLOUT) && sent < typed.size()) {
            // One line at a time, so that each answer meets the line discipline whole.
            std::size_t end = typed.find('\n', sent);
            end = end == std::string::npos ? typed.size() : end + 1;
            const ssize_t written = ::write(master, typed.data() + sent, end - sent);
            if (written > 0) sent += static_cast<std::size_t>(written);
        }
        if (wait.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::read(master, block, sizeof block);
            if (got <= 0) break; // the program has ended and closed the terminal
            run.screen.append(block, static_cast<std::size_t>(got));
        }
    }
    ::close(master);
    int raw = 0;
    if (::waitpid(child, &raw, 0) == child && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

} // namespace gw::testing
