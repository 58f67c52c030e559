#include "system/replace_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "system/temporary_files.hpp"

namespace gw {

namespace {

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
    struct stat info {}; // of `path`, when it exists
};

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

// Writes all of `contents`; returns 0 or the error number.
int write_all(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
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

void check_regular_writable(const std::string& path, const IoPlace& place) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) raise_with_errno(IoErrorKind::Open, place, errno);
    ::close(fd);
}

// Gives the new file the owner, group and permissions of the one it replaces, as far as the
// process may set them (the owner only the superuser; the group a member of it). The owner
// is set first, since changing it may clear the permission bits that set an identity.
void keep_ownership_and_mode(int fd, const struct stat& original) {
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
    (void)::fchmod(fd, original.st_mode & 07777);
}

// Moves the finished temporary file over `target`; returns 0 or the error number.
int move_over(const std::string& temp, const std::string& target) {
    const int error = ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (error == 0) forget_temporary(temp);
    return error;
}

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
    if (error == 0) error = move_over(temp, target.path);
    if (error != 0) {
        remove_temporary(temp);
        raise_with_errno(IoErrorKind::Write, place, error);
    }
}

} // namespace

void replace_file_contents(std::string_view path, std::string_view contents, const IoPlace& place) {
    if (path.empty()) raise_with_errno(IoErrorKind::Open, place, ENOENT);
    Target target = resolve_target(path, place);
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        // Not truncated: a device or a FIFO has nothing to truncate.
        const int fd = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) raise_with_errno(IoErrorKind::Open, place, errno);
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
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
    struct stat info {};
    if (::stat(std::string(original).c_str(), &info) != 0) return;
    const int fd = ::open(std::string(copy).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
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
    if (error == 0) error = move_over(out.temp, out.target);
    if (error != 0) {
        discard_temporary(out);
        raise_with_errno(IoErrorKind::Write, out.place, error);
    }
    out.temp.clear();
}

} // namespace gw
