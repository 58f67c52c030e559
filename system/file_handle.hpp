#pragma once
// An open C stream that closes itself. FileHandle owns a std::FILE*: it is moved, never copied,
// and closes the stream when it goes, without a word when that close fails. A caller that must
// know whether the last buffered bytes reached the file closes it with close_file.
//
//   FileHandle handle(std::fopen(name.c_str(), "wb"));
//   if (!handle) ...;                       // errno says why
//   std::fwrite(data, 1, size, handle.get());
//   if (!close_file(handle)) raise_io_error(IoErrorKind::Write, place, std::strerror(errno));

#include <cstdio>
#include <memory>

namespace gw {

struct FileCloser {
    void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
};

using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Closes the stream, if one is open, and leaves the handle empty. False when the close fails
// (errno says why).
inline bool close_file(FileHandle& handle) {
    std::FILE* stream = handle.release();
    return stream == nullptr || std::fclose(stream) == 0;
}

} // namespace gw
