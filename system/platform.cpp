/*
 * Wraps the operating system calls that differ between Windows and POSIX, choosing the variant at
 * compile time. The size and folder queries take a stream down to its descriptor and read its
 * FileInfo, while path queries go by name. open_file builds on both, so that a folder ends as an
 * empty handle with EISDIR whichever way the system treats it. Nothing is kept between calls
 * except errno and the mode of the standard streams.
 */
#include "system/platform.hpp"

#include <cerrno>
#include <cstring>

#include <thread>

#include <sys/stat.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sched.h>
#include <unistd.h>
#endif

namespace gw {

bool is_terminal(std::FILE* stream) {
    if (stream == nullptr) return false;
#ifdef _WIN32
    const int fd = _fileno(stream);
    // A stream with no file behind it, such as stdout in a program without a console, has a
    // negative descriptor, which must not reach _isatty.
    if (fd < 0 || _isatty(fd) == 0) return false;
    // The NUL device is a character device too; only a console window has a console mode.
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

std::string system_error_text(int error) {
    return std::strerror(error);
}

unsigned usable_processors() {
#if defined(_WIN32)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        // Each pass clears the lowest set bit, so the loop runs once per allowed processor: 1011
        // becomes 1010, 1000, then 0, giving 3.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    // Reached when the affinity cannot be read; hardware_concurrency may itself answer 0 for
    // unknown, hence the floor of 1.
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

int describe_path(const std::string& path, FileInfo& info) {
#ifdef _WIN32
    return ::_stat64(path.c_str(), &info);
#else
    return ::stat(path.c_str(), &info);
#endif
}

int describe_descriptor(int fd, FileInfo& info) {
#ifdef _WIN32
    return ::_fstat64(fd, &info);
#else
    return ::fstat(fd, &info);
#endif
}

namespace {

bool describe_open_file(std::FILE* handle, FileInfo& info) {
#ifdef _WIN32
    return describe_descriptor(_fileno(handle), info) == 0;
#else
    return describe_descriptor(::fileno(handle), info) == 0;
#endif
}

} // namespace

std::int64_t open_file_size(std::FILE* handle) {
    FileInfo info{};
    if (handle == nullptr || !describe_open_file(handle, info) || !S_ISREG(info.st_mode)) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

bool is_open_folder(std::FILE* handle) {
    FileInfo info{};
    return handle != nullptr && describe_open_file(handle, info) && S_ISDIR(info.st_mode);
}

FileHandle open_file(const std::string& path, const char* mode) {
    FileHandle handle(std::fopen(path.c_str(), mode));
    if (!handle) {
#ifdef _WIN32
        // Saved first, because describe_path may overwrite errno while finding out whether the
        // refused name is a folder.
        const int error = errno;
        FileInfo info{};
        errno = error == EACCES && describe_path(path, info) == 0 && S_ISDIR(info.st_mode) ? EISDIR
                                                                                           : error;
#endif
        return handle;
    }
    if (is_open_folder(handle.get())) {
        // Closed before errno is set, since closing the stream may change errno.
        handle.reset();
        errno = EISDIR;
    }
    return handle;
}

FileIdentity file_identity(const std::string& path) {
#ifdef _WIN32
    // No access asked, so that a file open elsewhere without sharing still answers; folders
    // open only with backup semantics.
    const HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) return {};
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    return FileIdentity{true, info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
#else
    struct stat info {};
    // stat follows symbolic links, so a link and its target get the same identity. Names that fail
    // here all compare equal, so callers check exists too.
    if (::stat(path.c_str(), &info) != 0) return {};
    return FileIdentity{true, static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
#endif
}

void write_standard_output_as_bytes() {
#ifdef _WIN32
    // Flushed before the switch, so that text already buffered goes out under the mode it was
    // written in.
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

bool seek_file(std::FILE* handle, std::int64_t offset) {
#ifdef _WIN32
    return _fseeki64(handle, offset, SEEK_SET) == 0;
#else
    return fseeko(handle, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

std::int64_t file_position(std::FILE* handle) {
#ifdef _WIN32
    const std::int64_t position = _ftelli64(handle);
#else
    const std::int64_t position = ftello(handle);
#endif
    return position < 0 ? -1 : position;
}

std::int64_t bytes_used(std::FILE* handle, std::size_t unread) {
    if (handle == nullptr) return 0;
    const std::int64_t position = file_position(handle);
    if (position < 0) return 0;
    // With the stream at 65536 and 536 bytes still unread, 65000 have been used.
    return position - static_cast<std::int64_t>(unread);
}

std::string_view file_name_part(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    // A path ending in a separator gives an empty name. The result views the caller's characters
    // and must not outlive them.
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace gw
