#include "system/temporary_files.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace gw {

namespace {

// The list of open temporary files lives in fixed storage, since the signal handler that
// removes them may neither allocate nor lock. A program has at most a few at a time.
constexpr int MOST_TEMPORARIES = 32;
constexpr std::size_t LONGEST_TEMPORARY = 4096;

struct TemporarySlot {
    std::atomic<bool> listed{false};
    char path[LONGEST_TEMPORARY] = {};
};

// Process-wide by nature: a signal handler sees nothing else.
TemporarySlot TEMPORARIES[MOST_TEMPORARIES];
char PROGRAM_NAME[64] = "toolkit";

extern "C" void remove_temporaries_and_end(int signal_number) {
    for (TemporarySlot& slot : TEMPORARIES) {
        if (slot.listed.load()) ::unlink(slot.path);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

} // namespace

void name_temporary_files(std::string_view program) {
    const std::size_t length = std::min(program.size(), sizeof PROGRAM_NAME - 1);
    std::memcpy(PROGRAM_NAME, program.data(), length);
    PROGRAM_NAME[length] = '\0';
    for (int signal_number : {SIGINT, SIGTERM
#ifdef SIGHUP
                              ,
                              SIGHUP
#endif
         }) {
        // A signal the process was started to ignore (nohup) stays ignored.
        if (std::signal(signal_number, remove_temporaries_and_end) == SIG_IGN)
            std::signal(signal_number, SIG_IGN);
    }
}

std::string temporary_name_beside(std::string_view target, unsigned number) {
    const std::size_t slash = target.find_last_of(
#ifdef _WIN32
        "/\\"
#else
        "/"
#endif
    );
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : target.substr(0, slash + 1);
    const std::string_view base =
        slash == std::string_view::npos ? target : target.substr(slash + 1);
    std::string digits = std::to_string(number % 1000000);
    digits.insert(0, 6 - digits.size(), '0');
    std::string name(folder);
    name += '.';
    name += PROGRAM_NAME;
    name += '.';
    name += base;
    name += ".tmp";
    name += digits;
    return name;
}

void list_temporary(const std::string& temp) {
    if (temp.size() >= LONGEST_TEMPORARY) return; // beyond any path the system takes
    for (TemporarySlot& slot : TEMPORARIES) {
        if (slot.listed.load()) continue;
        // The path is complete before the handler may see the slot.
        std::memcpy(slot.path, temp.c_str(), temp.size() + 1);
        slot.listed.store(true);
        return;
    }
}

void forget_temporary(const std::string& temp) {
    for (TemporarySlot& slot : TEMPORARIES) {
        if (slot.listed.load() && temp == slot.path) {
            slot.listed.store(false);
            return;
        }
    }
}

int create_temporary_beside(std::string_view target, std::string& temp) {
    std::random_device seed;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporary_name_beside(target, seed());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_BINARY, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0) list_temporary(temp);
    return fd;
}

} // namespace gw
