#pragma once
// Little-endian binary files, read forward through one block and written from bytes assembled
// in memory: the ground of the binary formats (budget_file.hpp, layer_array.hpp).
//
// clang-format off
//   BlockReader in;                        // a format's reader holds one (or is one)
//   in.handle = std::fopen(name, "rb");    // opened and closed by the format
//   start_blocks(in, 0, size_of_a_regular_file_or_0);
//   std::int32_t n;
//   if (!take_int32(in, n)) ...            // false: the file ended first
//   if (!need(in, 44)) ...;  const unsigned char* p = here(in);  in.block_pos += 44;
//
//   std::string out;
//   append_le<std::int32_t>(out, 7);       // or store_le(bytes, value) into a buffer
// clang-format on
//
// The numbers of a file are little-endian whatever the machine; load_le and store_le turn them
// into values and back. Reading takes bytes where they stand in the block (need, here) or
// copies them out (read_bytes, take_*); the block is read in large pieces, each landing at an
// address congruent to its file offset modulo BLOCK_READ_ALIGNMENT.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace gw {

inline constexpr std::size_t BLOCK_READ_ALIGNMENT = 4096;

// The value of the sizeof(T) little-endian bytes at `bytes`.
template <typename T>
T load_le(const unsigned char* bytes) {
    T value;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, bytes, sizeof(T));
    } else {
        unsigned char swapped[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i) swapped[i] = bytes[sizeof(T) - 1 - i];
        std::memcpy(&value, swapped, sizeof(T));
    }
    return value;
}

// Stores `value` as sizeof(T) little-endian bytes at `bytes`.
template <typename T>
void store_le(unsigned char* bytes, T value) {
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
            const unsigned char b = bytes[i];
            bytes[i] = bytes[sizeof(T) - 1 - i];
            bytes[sizeof(T) - 1 - i] = b;
        }
    }
}

// Appends `value` to `out` as sizeof(T) little-endian bytes.
template <typename T>
void append_le(std::string& out, T value) {
    unsigned char bytes[sizeof(T)];
    store_le(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

// A file read forward through one block of read-ahead bytes. The handle belongs to whoever
// opened it; the reader only reads through it (best made unbuffered: the block is the buffer).
struct BlockReader {
    std::FILE* handle = nullptr;
    std::vector<unsigned char> block;
    std::size_t block_pos = 0;     // the next byte to use
    std::size_t block_end = 0;     // behind the last byte read
    std::uint64_t file_offset = 0; // the file offset of block_end
    // The size of a regular file (0 for another kind): bytes passed over beyond the block are
    // then sought past instead of read.
    std::uint64_t file_size = 0;
    std::size_t block_bytes = std::size_t{256} << 10; // bytes read at a time (at least)
    bool at_end = false;                              // the file has no more bytes
    bool failed = false;                              // a read failed
    bool after_seek = false;                          // the next read is a short one
};

// Starts reading afresh at `file_offset` (where the handle stands), the block emptied.
void start_blocks(BlockReader& r, std::uint64_t file_offset);

inline std::size_t available(const BlockReader& r) {
    return r.block_end - r.block_pos;
}
inline const unsigned char* here(const BlockReader& r) {
    return r.block.data() + r.block_pos;
}
// The bytes of the file used so far (the file offset of block_pos).
inline std::uint64_t bytes_taken(const BlockReader& r) {
    return r.file_offset - available(r);
}

// Reads on behind the bytes still in the block, which move to its front, until `want` bytes
// could be there (the block grows to hold them); false when nothing more came.
bool refill(BlockReader& r, std::size_t want);

// Makes `n` bytes readable at here(); false when the file ends first.
inline bool need(BlockReader& r, std::size_t n) {
    while (available(r) < n) {
        if (!refill(r, n)) return false;
    }
    return true;
}

// Moves the reading on to `offset` of a regular file; false when the file does not reach it.
bool seek_to(BlockReader& r, std::uint64_t offset);

// Passes over `n` bytes (seeking when they go on well beyond the block); false when the file
// ends first.
bool skip_bytes(BlockReader& r, std::uint64_t n);

// Copies the next `size` bytes to `out` (a large rest is read straight into it); returns how
// many there were, fewer only at the end of the file or on a failed read.
std::size_t read_bytes(BlockReader& r, unsigned char* out, std::size_t size);

// The next 4-byte integer, real of `width` bytes (4 or 8), or `count` of them converted a block
// at a time; false when the file ends first.
bool take_int32(BlockReader& r, std::int32_t& value);
bool take_real(BlockReader& r, std::size_t width, double& value);
bool take_int32s(BlockReader& r, std::int32_t* out, std::size_t count);
bool take_reals(BlockReader& r, std::size_t width, double* out, std::size_t count);

// A real of `width` bytes (4 or 8) at `bytes`.
inline double load_real(const unsigned char* bytes, std::size_t width) {
    return width == 8 ? load_le<double>(bytes) : static_cast<double>(load_le<float>(bytes));
}

} // namespace gw
