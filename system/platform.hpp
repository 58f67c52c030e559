#pragma once
// The few things the programs ask of the operating system that differ between systems, in one
// place: whether a stream is a terminal, the error text of a system error number, how many
// processors the process may run on, the size and position of an open file, opening a file
// that is no folder, which file a name stands for, reading a character without locking the
// stream, and where a file's own name starts in a path.
//
//   if (is_terminal(stdin)) ...            // answers typed at a keyboard
//   std::string why = system_error_text(errno);
//   unsigned threads = usable_processors();
//   int c = read_char_unlocked(handle);     // as std::getc, for a stream one thread reads
//   if (!seek_file(handle, offset)) ...;    // 64-bit offsets on every system
//   FileHandle in = open_file(name, "rb");  // a folder: nullptr and EISDIR on every system
//   if (file_identity(a) == file_identity(b)) ...   // the same file, when both exist
//   file_name_part("C:\\study\\heads.hds") == "heads.hds"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "system/file_handle.hpp"

namespace gw {

// Whether `stream` is attached to a terminal (a console window), not a file or a pipe.
bool is_terminal(std::FILE* stream);

// The system's text for the error number `error` ("No such file or directory").
std::string system_error_text(int error);

// The number of processors this process may run on (its CPU affinity where the system has one,
// so `taskset -c 0` gives 1), at least 1.
unsigned usable_processors();

// What the system tells of a file (its kind in st_mode, its size in st_size), with a 64-bit
// size on every system; each call gives 0, or -1 with errno saying why.
#ifdef _WIN32
using FileInfo = struct _stat64;
#else
using FileInfo = struct stat;
#endif
int describe_path(const std::string& path, FileInfo& info);
int describe_descriptor(int fd, FileInfo& info);

// The size of the regular file open on `handle` (0 when it is not one), and how many of its
// bytes a reader has used when `unread` of those read ahead are still waiting in its block.
std::int64_t open_file_size(std::FILE* handle);
std::int64_t bytes_used(std::FILE* handle, std::size_t unread);

// Makes standard output and standard error write their bytes as they are, so that the console
// text ends its lines with LF on every system (Windows would write CR LF); standard input keeps
// reading CR LF line ends as LF. Called once, before anything is written.
void write_standard_output_as_bytes();

// Moves the stream to byte `offset` from the start of its file; false when it cannot.
bool seek_file(std::FILE* handle, std::int64_t offset);

// The stream's position in its file, or -1 when it has none.
std::int64_t file_position(std::FILE* handle);

// Whether the stream is open on a folder (which some systems open for reading).
bool is_open_folder(std::FILE* handle);

// std::fopen of `path` with `mode`, except that a folder never opens: the handle is then empty
// and errno is EISDIR on every system (POSIX opens a folder for reading; Windows refuses it as
// a denied access, EACCES). Otherwise errno says why the open failed, as std::fopen leaves it.
FileHandle open_file(const std::string& path, const char* mode);

// Which file a name stands for: two names that exist have the same identity exactly when they
// name the same file (through a link, or another spelling of its path). The device and file
// number of POSIX; on Windows, where those are not kept (st_ino is 0), the volume's serial
// number and the file index.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity file_identity(const std::string& path);

// std::getc without taking the stream's lock, where the C library offers that: for a stream
// that one thread reads.
inline int read_char_unlocked(std::FILE* handle) {
#ifdef _WIN32
    return _getc_nolock(handle);
#else
    return getc_unlocked(handle);
#endif
}

// The file's own name in `path`: what follows its last folder separator. Both '/' and '\\'
// separate folders here, on every system, so that a Windows path ("C:\\study\\heads.hds",
// "..\\grids\\model.gr2.txt") gives the same name wherever the program runs.
std::string_view file_name_part(std::string_view path);

} // namespace gw
