#pragma once
// What the fuzz targets share: a temporary folder of the process's own, into which each input
// is written as a file for the readers that open files by name, and a console fed from text.
//
// The readers open files by names relative to the working directory (an auxiliary file, or
// contour.def), so a target runs each reader inside the folder (InFolder); the folder holds a
// small auxiliary file, aux.txt, for REDIRECT lines. The folder is removed when the process
// ends normally. Run the targets with an absolute -artifact_prefix, since a crash found while
// a reader runs in the folder would otherwise leave its reproducer there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "common/console.hpp"
#include "common/program_stop.hpp"

namespace gw::fuzz {

// The auxiliary file that REDIRECT lines of the seeds name.
inline constexpr std::string_view AUX_FILE_TEXT = "# auxiliary input\n"
                                                  "NCOL= 3\n"
                                                  "1.0 2.0 3.0 ! comment\n"
                                                  "\tnext line\t<END>\n"
                                                  "<STOP>\n"
                                                  "1/15/2000\n";

struct FuzzFolder {
    std::filesystem::path path;

    FuzzFolder() {
        // A folder in memory where the machine has one: rewriting a file on every run costs a
        // disk file system more than the read itself.
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        if (access("/dev/shm", W_OK | X_OK) == 0) base = "/dev/shm";
        std::string pattern = base + "/toolkit-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("fuzz: cannot make a temporary folder");
            std::abort();
        }
        path = pattern;
        write("aux.txt", AUX_FILE_TEXT.data(), AUX_FILE_TEXT.size());
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // Writes `size` bytes as the file `name` in the folder; returns its full name.
    std::string write(std::string_view name, const void* data, std::size_t size) const {
        // Plain system calls: a stream would allocate and fill a buffer on every run.
        const std::string full = (path / name).string();
        const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            std::perror(full.c_str());
            std::abort();
        }
        const char* bytes = static_cast<const char*>(data);
        std::size_t left = size;
        while (left > 0) {
            const ssize_t written = ::write(fd, bytes, left);
            if (written <= 0) {
                std::perror(full.c_str());
                std::abort();
            }
            bytes += written;
            left -= static_cast<std::size_t>(written);
        }
        if (close(fd) != 0) {
            std::perror(full.c_str());
            std::abort();
        }
        return full;
    }
};

// The process's folder, made on first use.
inline const FuzzFolder& folder() {
    static const FuzzFolder instance;
    return instance;
}

// Makes the folder the working directory for the scope, then goes back.
struct InFolder {
    int previous = -1;
    InFolder() {
        previous = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (previous < 0 || chdir(folder().path.c_str()) != 0) std::abort();
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    ~InFolder() {
        if (fchdir(previous) != 0) std::abort();
        close(previous);
    }
};

// A console whose answers are `answers` and whose output is kept (and dropped).
struct TextConsole {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    explicit TextConsole(std::string answers) : in(std::move(answers)) {}
};

// Runs `body`; a program stop is an expected end of a read.
template <typename Body>
void run_reader(Body&& body) {
    try {
        body();
    } catch (const ProgramStop&) {
    }
}

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace gw::fuzz
