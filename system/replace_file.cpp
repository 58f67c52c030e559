#include "system/replace_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "system/platform.hpp"
#include "system/temporary_files.hpp"

namespace gw {

namespace {

// The flags a file is opened for writing with: on POSIX it never becomes the controlling
// terminal nor passes to a program started later; on Windows its bytes are written as they are
// (no LF to CR LF).
#ifdef _WIN32
constexpr int OPEN_FOR_WRITING = O_WRONLY | O_BINARY;
constexpr int OPEN_FOR_WRITING_NO_WAIT = OPEN_FOR_WRITING;
#else
constexpr int OPEN_FOR_WRITING = O_WRONLY | O_NOCTTY | O_CLOEXEC;
constexpr int OPEN_FOR_WRITING_NO_WAIT = OPEN_FOR_WRITING | O_NONBLOCK;
#endif

// The longest chain of symbolic links followed, as the system's own limit.
constexpr int MOST_LINKS_FOLLOWED = 40;

[[noreturn]] void raise_with_errno(IoErrorKind kind, const IoPlace& place, int error,
                                   const std::string& what = {}) {
    const std::string reason = std::strerror(error);
    raise_io_error(kind, place, what.empty() ? reason : what + ": " + reason);
}

// What a name finally stands for.
struct Target {
    std::string path; // after following symbolic links
    bool exists = false;
    FileInfo info{}; // of `path`, when it exists
};

#ifdef _WIN32

// A name as the system's wide-character calls take it, read in the code page that the C
// library's own calls (std::fopen) read names in.
std::wstring wide_path(const std::string& path) {
    const int length =
        MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                            length);
    return wide;
}

// The system's text for the Windows error `code`, without its closing period and line end.
std::string windows_error_text(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 && text != nullptr ? std::string(text, length)
                                                       : "system error " + std::to_string(code);
    if (text != nullptr) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

// Why writing over `path` failed with `code`, saying so plainly for the two causes a user
// meets most: a file marked read-only, and a file another program holds open.
std::string replacement_failure(DWORD code, const std::string& path) {
    const std::string text = windows_error_text(code);
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION)
        return "it is open in another program: " + text;
    if (code == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
            return "the file is read-only: " + text;
    }
    return text;
}

// Windows: links are not followed; the name is the file.
Target resolve_target(std::string_view name, const IoPlace& place) {
    Target target;
    target.path = std::string(name);
    if (describe_path(target.path, target.info) != 0) {
        if (errno != ENOENT) raise_with_errno(IoErrorKind::Open, place, errno);
        target.exists = false;
    } else {
        target.exists = true;
    }
    return target;
}

#else

// Follows symbolic links from `name`, a relative target counting from its link's folder,
// up to a path that is not a link or does not exist.
Target resolve_target(std::string_view name, const IoPlace& place) {
    Target target;
    target.path = std::string(name);
    for (int links = 0;; ++links) {
        if (lstat(target.path.c_str(), &target.info) != 0) {
            if (errno != ENOENT) raise_with_errno(IoErrorKind::Open, place, errno);
            target.exists = false;
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return target;
        }
        if (links == MOST_LINKS_FOLLOWED) raise_with_errno(IoErrorKind::Open, place, ELOOP);
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(target.path, error);
        if (error) raise_io_error(IoErrorKind::Open, place, error.message());
        if (link.is_absolute()) {
            target.path = link.string();
        } else {
            const std::size_t slash = target.path.rfind('/');
            target.path =
                (slash == std::string::npos ? std::string() : target.path.substr(0, slash + 1)) +
                link.string();
        }
    }
}

#endif

// Writes all of `contents`; returns 0 or the error number.
int write_all(int fd, std::string_view contents) {
    // At most this much a call, which every system's write takes.
    constexpr std::size_t MOST_BYTES_A_WRITE = std::size_t{1} << 30;
    while (!contents.empty()) {
        const auto written =
            ::write(fd, contents.data(),
                    static_cast<unsigned>(std::min(contents.size(), MOST_BYTES_A_WRITE)));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes `contents` to the open file and closes it; a failure of either is the write error.
void write_and_close(int fd, std::string_view contents, const IoPlace& place) {
    int error = write_all(fd, contents);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) raise_with_errno(IoErrorKind::Write, place, error);
}

#ifdef _WIN32

// Opened for writing as another program would open it, sharing it with any reader or writer:
// refused when the file is read-only or another program holds it open without sharing it.
void check_regular_writable(const std::string& path, const IoPlace& place) {
    // Windows refuses to write a read-only file to everyone; asked first, so that the answer
    // is the same wherever the check runs (Wine as the superuser would write it).
    const DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        raise_io_error(IoErrorKind::Open, place, replacement_failure(ERROR_ACCESS_DENIED, path));
    const HANDLE file = CreateFileW(wide_path(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        raise_io_error(IoErrorKind::Open, place, replacement_failure(GetLastError(), path));
    CloseHandle(file);
}

// Windows keeps a file's access rights on its folder: there is nothing to copy.
void keep_ownership_and_mode(int, const FileInfo&) {}

// Moves the finished temporary file over `target` with the system's replace call, written
// through to the disk before it returns; returns why it failed, or nothing.
std::string move_over(const std::string& temp, const std::string& target) {
    if (!MoveFileExW(wide_path(temp).c_str(), wide_path(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return replacement_failure(GetLastError(), target);
    forget_temporary(temp);
    return {};
}

#else

void check_regular_writable(const std::string& path, const IoPlace& place) {
    const int fd = ::open(path.c_str(), OPEN_FOR_WRITING_NO_WAIT);
    if (fd < 0) raise_with_errno(IoErrorKind::Open, place, errno);
    ::close(fd);
}

// Gives the new file the owner, group and permissions of the one it replaces, as far as the
// process may set them (the owner only the superuser; the group a member of it). The owner
// is set first, since changing it may clear the permission bits that set an identity.
void keep_ownership_and_mode(int fd, const FileInfo& original) {
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
    (void)::fchmod(fd, original.st_mode & 07777);
}

// Moves the finished temporary file over `target`; returns why it failed, or nothing.
std::string move_over(const std::string& temp, const std::string& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) return std::strerror(errno);
    forget_temporary(temp);
    return {};
}

#endif

void remove_temporary(const std::string& temp) {
    ::unlink(temp.c_str());
    forget_temporary(temp);
}

void replace_through_temporary(const Target& target, std::string_view contents,
                               const IoPlace& place) {
    std::string temp;
    const int fd = create_temporary_beside(target.path, temp);
    if (fd < 0) raise_with_errno(IoErrorKind::Open, place, errno, "cannot create " + temp);
    if (target.exists) keep_ownership_and_mode(fd, target.info);
    int error = write_all(fd, contents);
    if (::close(fd) != 0 && error == 0) error = errno;
    const std::string failure = error != 0 ? std::strerror(error) : move_over(temp, target.path);
    if (!failure.empty()) {
        remove_temporary(temp);
        raise_io_error(IoErrorKind::Write, place, failure);
    }
}

} // namespace

void replace_file_contents(std::string_view path, std::string_view contents, const IoPlace& place) {
    if (path.empty()) raise_with_errno(IoErrorKind::Open, place, ENOENT);
    Target target = resolve_target(path, place);
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        // Not truncated: a device or a FIFO has nothing to truncate.
        const int fd = ::open(target.path.c_str(), OPEN_FOR_WRITING);
        if (fd < 0) raise_with_errno(IoErrorKind::Open, place, errno);
        FileInfo opened{};
        if (describe_descriptor(fd, opened) != 0 || !S_ISREG(opened.st_mode)) {
            write_and_close(fd, contents, place);
            return;
        }
        // It became a regular file since it was looked at: that file is replaced as any other.
        ::close(fd);
        target.info = opened;
    }
    if (target.exists) check_regular_writable(target.path, place);
    replace_through_temporary(target, contents, place);
}

void keep_owner_and_mode(std::string_view original, std::string_view copy) {
    FileInfo info{};
    if (describe_path(std::string(original), info) != 0) return;
    const int fd = ::open(std::string(copy).c_str(), OPEN_FOR_WRITING);
    if (fd < 0) return;
    keep_ownership_and_mode(fd, info);
    ::close(fd);
}

void check_output_writable(std::string_view path, const IoPlace& place) {
    if (path.empty()) return;
    const Target target = resolve_target(path, place);
    if (!target.exists) return;
    if (S_ISDIR(target.info.st_mode)) raise_with_errno(IoErrorKind::Open, place, EISDIR);
    if (S_ISREG(target.info.st_mode)) check_regular_writable(target.path, place);
}

// ---- A replacement written in pieces ------------------------------------------------------

namespace {

void flush_replacement(FileReplacement& out) {
    if (out.buffer.empty()) return;
    if (out.write_error == 0) out.write_error = write_all(out.fd, out.buffer);
    out.buffer.clear();
}

void discard_temporary(FileReplacement& out) {
    if (out.fd >= 0) ::close(out.fd);
    out.fd = -1;
    if (!out.temp.empty()) remove_temporary(out.temp);
    out.temp.clear();
}

// Whether `path` names a regular file or nothing yet (so that it is replaced through a
// temporary file), after following symbolic links to `target`; false when it cannot be told
// (replace_file_contents reports why at the end).
bool replaced_through_temporary(std::string_view path, const IoPlace& place, std::string& target) {
    try {
        const Target found = resolve_target(path, place);
        target = found.path;
        return !found.exists || S_ISREG(found.info.st_mode);
    } catch (const IoError&) {
        return false;
    }
}

} // namespace

FileReplacement::~FileReplacement() {
    discard_temporary(*this);
}

void begin_replacement(FileReplacement& out, std::string_view path, const IoPlace& place) {
    discard_temporary(out);
    out.path = std::string(path);
    out.place = place;
    out.write_error = 0;
    out.buffer.clear();
    out.in_memory = true;
    if (path.empty() || !replaced_through_temporary(path, place, out.target)) return;
    out.fd = create_temporary_beside(out.target, out.temp);
    if (out.fd < 0) {
        out.temp.clear();
        return;
    }
    out.in_memory = false;
    out.buffer.reserve(REPLACEMENT_BUFFER_BYTES);
}

void write_replacement(FileReplacement& out, std::string_view text) {
    if (!out.in_memory && out.buffer.size() + text.size() > REPLACEMENT_BUFFER_BYTES) {
        flush_replacement(out);
        if (text.size() >= REPLACEMENT_BUFFER_BYTES) {
            if (out.write_error == 0) out.write_error = write_all(out.fd, text);
            return;
        }
    }
    out.buffer.append(text);
}

void finish_replacement(FileReplacement& out) {
    if (out.in_memory) {
        replace_file_contents(out.path, out.buffer, out.place);
        out.buffer.clear();
        return;
    }
    flush_replacement(out);
    // The checks replace_file_contents makes of the target, as the target is now.
    const Target target = resolve_target(out.path, out.place);
    if (target.exists) {
        if (!S_ISREG(target.info.st_mode))
            raise_io_error(IoErrorKind::Open, out.place, "it is no longer a regular file");
        check_regular_writable(target.path, out.place);
        keep_ownership_and_mode(out.fd, target.info);
    }
    int error = out.write_error;
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0 && error == 0) error = errno;
    const std::string failure = error != 0 ? std::strerror(error) : move_over(out.temp, out.target);
    if (!failure.empty()) {
        discard_temporary(out);
        raise_io_error(IoErrorKind::Write, out.place, failure);
    }
    out.temp.clear();
}

} // namespace gw
