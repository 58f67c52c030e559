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
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/console.hpp"
#include "cli/program_stop.hpp"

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
    int descriptor = -1; // the folder, open for InFolder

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
        descriptor = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) fail(pattern);
        write("aux.txt", AUX_FILE_TEXT.data(), AUX_FILE_TEXT.size());
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
    ~FuzzFolder() {
        for (const auto& [name, fd] : open_files) close(fd);
        close(descriptor);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // Writes `size` bytes as the file `name` in the folder; returns its full name. The file
    // stays open from one run to the next and is rewritten in place (its pages kept): opening
    // and truncating it anew on every run costs more than most reads of it. A file that a
    // reader removed or replaced meanwhile is made anew.
    std::string write(std::string_view name, const void* data, std::size_t size) const {
        std::string full = (path / name).string();
        auto it = open_files.find(full);
        if (it != open_files.end()) {
            struct stat held {};
            if (fstat(it->second, &held) != 0 || held.st_nlink == 0) {
                close(it->second);
                open_files.erase(it);
                it = open_files.end();
            }
        }
        if (it == open_files.end()) {
            const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0) fail(full);
            it = open_files.emplace(full, fd).first;
        }
        const int fd = it->second;
        const char* bytes = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = pwrite(fd, bytes + done, size - done, static_cast<off_t>(done));
            if (written <= 0) fail(full);
            done += static_cast<std::size_t>(written);
        }
        if (ftruncate(fd, static_cast<off_t>(size)) != 0) fail(full);
        return full;
    }

  private:
    mutable std::map<std::string, int> open_files; // full name -> descriptor

    [[noreturn]] static void fail(const std::string& full) {
        std::perror(full.c_str());
        std::abort();
    }
};

// The process's folder, made on first use.
inline const FuzzFolder& folder() {
    static const FuzzFolder instance;
    return instance;
}

// Makes the folder the working directory for the scope, then goes back to the working
// directory the process started in (the fuzz targets change it nowhere else).
struct InFolder {
    InFolder() {
        static const int start = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        previous = start;
        if (previous < 0 || fchdir(folder().descriptor) != 0) std::abort();
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    ~InFolder() {
        if (fchdir(previous) != 0) std::abort();
    }

  private:
    int previous = -1;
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
    } catch (const InputRefused&) {
    } catch (const IoError&) {
    }
}

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace gw::fuzz
