/*
 * Reads a file forward through one block of memory, where the unused bytes lie between block_pos
 * and block_end and file_offset is the file position of block_end. Reads into the block go through
 * refill; the take functions reach it by need, which repeats it until enough bytes are in place,
 * and then advance block_pos. The handle must stand at file_offset whenever a read begins, so a
 * seek empties the block and sets both together. start_blocks comes first, with the handle already
 * at the offset given.
 */
#include "formats/binary_blocks.hpp"

#include <algorithm>

#include "system/platform.hpp"

namespace gw {

void start_blocks(BlockReader& r, std::uint64_t file_offset) {
    r.block_pos = 0;
    r.block_end = 0;
    r.file_offset = file_offset;
    r.at_end = false;
    r.failed = false;
    r.after_seek = false;
}

bool refill(BlockReader& r, std::size_t want) {
    if (r.at_end || r.failed || r.handle == nullptr) return false;
    // The bytes kept move to the front, to where the next read lands at an address congruent to
    // its file offset: on some machines the kernel copies into a destination of another
    // alignment several times more slowly.
    const std::size_t kept = available(r);
    // The added alignment leaves room for start, which is at most 4095, so `want` bytes fit
    // wherever the vector lies in memory.
    const std::size_t capacity = std::max(r.block_bytes, want) + BLOCK_READ_ALIGNMENT;
    std::vector<unsigned char> larger;
    if (r.block.size() < capacity) larger.resize(capacity);
    unsigned char* const to = larger.empty() ? r.block.data() : larger.data();
    // With file_offset 5000, 100 bytes kept and `to` at 16 modulo 4096, start is (4900 - 16) %
    // 4096 = 788. The kept bytes then begin at 804 modulo 4096, as offset 4900 does.
    const std::size_t start = static_cast<std::size_t>(
        (static_cast<std::uintptr_t>(r.file_offset - kept) - reinterpret_cast<std::uintptr_t>(to)) %
        BLOCK_READ_ALIGNMENT);
    // Old and new place can overlap when the block is not replaced, hence memmove. It has to run
    // before the swap, while r.block still holds the old bytes.
    if (kept > 0) std::memmove(to + start, r.block.data() + r.block_pos, kept);
    if (!larger.empty()) r.block.swap(larger);
    r.block_pos = start;
    r.block_end = start + kept;
    // Behind a seek past values that others read, the next record is often a header and a
    // short list before the next such values: the first read takes a page or what is wanted.
    std::size_t room = r.block.size() - r.block_end;
    if (r.after_seek) {
        const std::size_t wanted = want > kept ? want - kept : 0;
        const std::size_t to_page =
            BLOCK_READ_ALIGNMENT - static_cast<std::size_t>(r.file_offset % BLOCK_READ_ALIGNMENT);
        // At offset 5000 to_page is 3192, so at most 7288 bytes are read unless more are wanted,
        // and the read ends on the page boundary at 12288.
        room = std::min(room, std::max(wanted, to_page + BLOCK_READ_ALIGNMENT));
        r.after_seek = false;
    }
    const std::size_t got = std::fread(r.block.data() + r.block_end, 1, room, r.handle);
    r.block_end += got;
    r.file_offset += got;
    if (got < room) {
        // An unbuffered stream reads short only at the end of the file or on an error.
        if (std::ferror(r.handle))
            r.failed = true;
        else
            r.at_end = true;
    }
    // A short read that brought something still counts as success: need tests the amount again,
    // and the next refill returns false at once.
    return got > 0;
}

bool seek_to(BlockReader& r, std::uint64_t offset) {
    if (offset > r.file_size || r.handle == nullptr) return false;
    if (!seek_file(r.handle, static_cast<std::int64_t>(offset))) return false;
    r.block_pos = 0;
    r.block_end = 0;
    r.file_offset = offset;
    r.at_end = false;
    r.after_seek = true;
    return true;
}

bool skip_bytes(BlockReader& r, std::uint64_t n) {
    // With 1000 bytes available and a block of 262144, passing over 300000 bytes seeks 299000 on
    // from file_offset; up to 263144 bytes are read through instead.
    if (r.file_size > 0 && r.handle != nullptr && n > available(r) + r.block_bytes)
        return seek_to(r, r.file_offset + (n - available(r)));
    while (n > 0) {
        if (available(r) == 0 && !refill(r, 1)) return false;
        const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, available(r)));
        r.block_pos += k;
        n -= k;
    }
    return true;
}

std::size_t read_bytes(BlockReader& r, unsigned char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        if (available(r) == 0) {
            // A large rest goes straight into the caller's buffer.
            const std::size_t rest = size - done;
            // The block is empty here, so file_offset is also the position of the next byte wanted
            // and the block can be bypassed without losing bytes.
            if (rest >= r.block_bytes && !r.at_end && !r.failed && r.handle != nullptr) {
                const std::size_t got = std::fread(out + done, 1, rest, r.handle);
                done += got;
                r.file_offset += got;
                if (got < rest) {
                    if (std::ferror(r.handle))
                        r.failed = true;
                    else
                        r.at_end = true;
                    break;
                }
                continue;
            }
            if (!refill(r, 1)) break;
        }
        const std::size_t take = std::min(size - done, available(r));
        std::memcpy(out + done, here(r), take);
        r.block_pos += take;
        done += take;
    }
    return done;
}

bool take_int32(BlockReader& r, std::int32_t& value) {
    if (!need(r, 4)) return false;
    value = load_le<std::int32_t>(here(r));
    r.block_pos += 4;
    return true;
}

bool take_real(BlockReader& r, std::size_t width, double& value) {
    if (!need(r, width)) return false;
    value = load_real(here(r), width);
    r.block_pos += width;
    return true;
}

bool take_int32s(BlockReader& r, std::int32_t* out, std::size_t count) {
    while (count > 0) {
        // An integer may be split by the end of the block: of 10 bytes, two integers are converted
        // and the last 2 bytes stay until need joins them to the rest. On failure `out` is already
        // partly filled.
        if (available(r) < 4 && !need(r, 4)) return false;
        const std::size_t k = std::min(count, available(r) / 4);
        const unsigned char* p = here(r);
        for (std::size_t i = 0; i < k; ++i) out[i] = load_le<std::int32_t>(p + 4 * i);
        r.block_pos += k * 4;
        out += k;
        count -= k;
    }
    return true;
}

bool take_reals(BlockReader& r, std::size_t width, double* out, std::size_t count) {
    while (count > 0) {
        if (available(r) < width && !need(r, width)) return false;
        const std::size_t k = std::min(count, available(r) / width);
        const unsigned char* p = here(r);
        if (width == 8) {
            if constexpr (std::endian::native == std::endian::little)
                std::memcpy(out, p, k * 8);
            else
                for (std::size_t i = 0; i < k; ++i) out[i] = load_le<double>(p + 8 * i);
        } else {
            for (std::size_t i = 0; i < k; ++i)
                out[i] = static_cast<double>(load_le<float>(p + 4 * i));
        }
        r.block_pos += k * width;
        out += k;
        count -= k;
    }
    return true;
}

} // namespace gw
