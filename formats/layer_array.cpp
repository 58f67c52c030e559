/*
 * Reads and writes binary files of layer arrays: each record is a fixed header followed by NCOL x
 * NROW four-byte floats, little-endian on every machine. A caller opens a reader, then alternates
 * read_layer_array_header and read_layer_array_values, since the header gives the size of the
 * values and places the reader at their first byte. The reader carries the open handle, the block
 * position, the record number and the length of a short read from call to call. Writing keeps no
 * such state: the same encoders fill a string or a stream, and a failed stream write raises an
 * error.
 */
#include "formats/layer_array.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "system/platform.hpp"

namespace gw {

namespace {

// Bytes read from the file at a time.
constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;
// Values converted at a time when writing.
constexpr std::size_t WRITE_CHUNK_VALUES = 4096;

// A read that falls short counts as End unless reader.failed is set, even when it stops inside a
// record. The caller tells a clean end from a cut record by short_bytes.
LayerArrayStatus short_read_status(const LayerArrayReader& reader) {
    return reader.failed ? LayerArrayStatus::Error : LayerArrayStatus::End;
}

void write_all(std::FILE* stream, const void* data, std::size_t size, const IoPlace& place) {
    // An empty write succeeds before the stream is looked at, so a record without values passes
    // even with a null stream.
    if (size == 0) return;
    if (stream == nullptr || std::fwrite(data, 1, size, stream) != size) {
        raise_io_error(IoErrorKind::Write, place, std::strerror(errno));
    }
}

} // namespace

// Returns -1 for a negative dimension, which cannot be confused with the 0 of an empty record. The
// factors are widened before multiplying: 46341 x 46341 = 2147488281 no longer fits 32 bits.
std::int64_t layer_array_value_count(const LayerArrayRecord& record) {
    if (record.NCOL < 0 || record.NROW < 0) return -1;
    return std::int64_t{record.NCOL} * std::int64_t{record.NROW};
}

// Right-justifies the label: a short one gets leading blanks, a long one keeps its first
// characters. The field is blanked before the copy, so `label` must not view record.LABEL itself.
void set_layer_array_label(LayerArrayRecord& record, std::string_view label) {
    if (label.size() > LAYER_ARRAY_LABEL_LENGTH) label = label.substr(0, LAYER_ARRAY_LABEL_LENGTH);
    record.LABEL.fill(' ');
    std::copy(label.begin(), label.end(),
              record.LABEL.begin() + (LAYER_ARRAY_LABEL_LENGTH - label.size()));
}

// The view includes the padding blanks and is valid only as long as the record.
std::string_view layer_array_label(const LayerArrayRecord& record) {
    return std::string_view(record.LABEL.data(), record.LABEL.size());
}

bool open_layer_array(LayerArrayReader& reader, std::string_view name, int unit,
                      std::size_t capacity) {
    // Everything from an earlier file is dropped before the open is tried, so a failure leaves a
    // closed reader that already bears the new name.
    close_layer_array(reader);
    reader.name = std::string(name);
    reader.unit = unit;
    reader.capacity = capacity;
    reader.records_read = 0;
    reader.file_size = 0;
    reader.block_bytes = BLOCK_BYTES;
    start_blocks(reader, 0);
    reader.short_bytes = 0;
    if (reader.name.empty()) {
        errno = ENOENT;
        return false;
    }
    FileHandle handle = open_file(reader.name, "rb"); // a folder: EISDIR
    if (!handle) return false;
    reader.file_size = static_cast<std::uint64_t>(open_file_size(handle.get())); // 64-bit
    // Reading goes through our own block; the stream needs no buffer of its own.
    std::setvbuf(handle.get(), nullptr, _IONBF, 0);
    reader.opened = std::move(handle);
    reader.handle = reader.opened.get();
    return true;
}

bool is_open(const LayerArrayReader& reader) {
    return reader.handle != nullptr;
}

void close_layer_array(LayerArrayReader& reader) {
    // `handle` is only a borrowed copy of the pointer `opened` owns, so both are cleared together;
    // is_open looks at `handle` alone. Emptying the block keeps old bytes from being served later.
    reader.opened.reset();
    reader.handle = nullptr;
    reader.block_pos = reader.block_end = 0;
}

LayerArrayStatus read_layer_array_header(LayerArrayReader& reader, LayerArrayRecord& record) {
    if (reader.handle == nullptr) return LayerArrayStatus::End;
    unsigned char bytes[LAYER_ARRAY_HEADER_BYTES];
    const std::size_t got = read_bytes(reader, bytes, sizeof bytes);
    if (got < sizeof bytes) {
        // 0 here means the file ended between records; any other number is the part of a header
        // that was there. `record` is still unchanged at this point.
        reader.short_bytes = got;
        return short_read_status(reader);
    }
    record.TS = load_le<std::int32_t>(bytes + 0);
    record.SP = load_le<std::int32_t>(bytes + 4);
    record.SPTIME = load_le<float>(bytes + 8);
    record.SIMTIME = load_le<float>(bytes + 12);
    std::memcpy(record.LABEL.data(), bytes + 16, LAYER_ARRAY_LABEL_LENGTH);
    record.NCOL = load_le<std::int32_t>(bytes + 32);
    record.NROW = load_le<std::int32_t>(bytes + 36);
    record.LAYER = load_le<std::int32_t>(bytes + 40);
    // Counted once the header is complete, so while its values are read this is the record's
    // number from 1, as the messages quote it.
    ++reader.records_read;
    return LayerArrayStatus::Ok;
}

LayerArrayStatus read_layer_array_values(LayerArrayReader& reader, const LayerArrayRecord& record,
                                         std::span<float> values) {
    const std::int64_t count = layer_array_value_count(record);
    const std::size_t room = std::min(reader.capacity, values.size());
    // A record without values may still not name more columns or rows than a record may hold
    // values: its rows would be written out one by one.
    const auto beyond = [room](std::int32_t n) { return static_cast<std::uint64_t>(n) > room; };
    // The negative test must come first: it keeps negative numbers out of the unsigned casts. A
    // record of 0 columns by 2000000 rows has count 0 and is caught only by `beyond`.
    if (count < 0 || static_cast<std::uint64_t>(count) > room || beyond(record.NCOL) ||
        beyond(record.NROW)) {
        // The bytes left after the header, when the file's size is known.
        const std::int64_t left =
            reader.file_size == 0
                ? -1
                : std::max<std::int64_t>(0, static_cast<std::int64_t>(reader.file_size) -
                                                static_cast<std::int64_t>(bytes_taken(reader)));
        // Divides the bytes left instead of multiplying the count, which could overflow. With 10
        // bytes left, 10 / 4 = 2, so 3 values overrun. This only words the refusal; a count within
        // `room` that overruns the file ends as a short read below.
        const bool overruns =
            left >= 0 && count >= 0 &&
            static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(left) / 4;
        // Only the first record can condemn the whole file; after one good header, a bad one is
        // reported as a fault of that record.
        const bool not_heads = reader.records_read == 1 && (count < 0 || overruns);
        std::string message =
            not_heads ? reader.name + " is not a binary head file: record " +
                            std::to_string(reader.records_read) + " (layer " +
                            std::to_string(record.LAYER) + ") has " + std::to_string(record.NCOL) +
                            " columns by " + std::to_string(record.NROW) + " rows"
                      : "record " + std::to_string(reader.records_read) + " of " + reader.name +
                            " (layer " + std::to_string(record.LAYER) + ") has " +
                            std::to_string(record.NCOL) + " columns by " +
                            std::to_string(record.NROW) + " rows";
        if (count < 0) {
            message += ": a record cannot have a negative number of columns or rows";
        } else if (static_cast<std::uint64_t>(count) > room) {
            message += ", " + std::to_string(count) + " values, more than the " +
                       std::to_string(room) + " values a record may hold";
        } else {
            // Reached only with a count of 0: had both dimensions been positive, one beyond `room`
            // would have put the count beyond it too.
            message += ": a record may have at most " + std::to_string(room) +
                       " columns and at most " + std::to_string(room) + " rows";
        }
        if (overruns)
            message += "; only " + std::to_string(left) + " bytes of the file follow its header";
        refuse_input(message);
    }
    // Tested before the handle, so an empty record is Ok even on a closed reader.
    if (count == 0) return LayerArrayStatus::Ok;
    if (reader.handle == nullptr) return LayerArrayStatus::End;
    const std::size_t n = static_cast<std::size_t>(count);
    unsigned char* out = reinterpret_cast<unsigned char*>(values.data());
    // Bytes go straight into the caller's span, so a short read leaves its front part overwritten.
    const std::size_t got = read_bytes(reader, out, n * sizeof(float));
    if (got < n * sizeof(float)) {
        reader.short_bytes = got;
        return short_read_status(reader);
    }
    if constexpr (std::endian::native != std::endian::little) {
        // The file's bytes are little-endian; the values were copied as they lie.
        for (std::size_t i = 0; i < n; ++i) {
            // Converting in place works because each value is loaded from its own four bytes
            // before they are overwritten.
            values[i] = load_le<float>(out + i * sizeof(float));
        }
    }
    return LayerArrayStatus::Ok;
}

namespace {
// The offsets mirror those in read_layer_array_header; a change to one must be made in the other.
void encode_header(const LayerArrayRecord& record, unsigned char* bytes) {
    store_le(bytes + 0, record.TS);
    store_le(bytes + 4, record.SP);
    store_le(bytes + 8, record.SPTIME);
    store_le(bytes + 12, record.SIMTIME);
    std::memcpy(bytes + 16, record.LABEL.data(), LAYER_ARRAY_LABEL_LENGTH);
    store_le(bytes + 32, record.NCOL);
    store_le(bytes + 36, record.NROW);
    store_le(bytes + 40, record.LAYER);
}

// `bytes` needs room for four bytes per value.
void encode_values(std::span<const float> values, unsigned char* bytes) {
    for (float v : values) {
        store_le(bytes, v);
        bytes += 4;
    }
}
} // namespace

void append_layer_array_header(std::string& out, const LayerArrayRecord& record) {
    unsigned char bytes[LAYER_ARRAY_HEADER_BYTES];
    encode_header(record, bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void append_layer_array_values(std::string& out, std::span<const float> values) {
    const std::size_t start = out.size();
    out.resize(start + values.size() * sizeof(float));
    // The pointer is taken after the resize, which may move the string's storage. With 44 bytes
    // present and 3 values, the string grows to 56 and encoding starts at byte 44.
    encode_values(values, reinterpret_cast<unsigned char*>(out.data() + start));
}

void write_layer_array_header(std::FILE* stream, const LayerArrayRecord& record,
                              const IoPlace& place) {
    unsigned char bytes[LAYER_ARRAY_HEADER_BYTES];
    encode_header(record, bytes);
    write_all(stream, bytes, sizeof bytes, place);
}

void write_layer_array_values(std::FILE* stream, std::span<const float> values,
                              const IoPlace& place) {
    if constexpr (std::endian::native == std::endian::little) {
        write_all(stream, values.data(), values.size_bytes(), place);
    } else {
        // Converts through a fixed buffer, so memory use does not grow with the layer.
        unsigned char chunk[WRITE_CHUNK_VALUES * 4];
        while (!values.empty()) {
            const std::size_t n = std::min(values.size(), WRITE_CHUNK_VALUES);
            encode_values(values.first(n), chunk);
            write_all(stream, chunk, n * 4, place);
            values = values.subspan(n);
        }
    }
}

void write_layer_array(std::FILE* stream, const LayerArrayRecord& record,
                       std::span<const float> values, const IoPlace& place) {
    // Checked before anything is written, so a mismatch leaves no header without its values. A
    // negative dimension gives -1, which no size equals.
    if (layer_array_value_count(record) != static_cast<std::int64_t>(values.size())) {
        throw std::invalid_argument("write_layer_array: the values do not match NCOL x NROW");
    }
    write_layer_array_header(stream, record, place);
    write_layer_array_values(stream, values, place);
}

void write_layer_array(UnitFile& file, const LayerArrayRecord& record,
                       std::span<const float> values) {
    // Surplus values are allowed here and cut off: a 2 x 3 record given 10 values writes the first
    // 6. A negative dimension becomes 0 for the cut and is then rejected by the other overload.
    const std::int64_t count = std::max<std::int64_t>(0, layer_array_value_count(record));
    if (values.size() < static_cast<std::uint64_t>(count))
        raise_io_error(IoErrorKind::Write, place_of(file), "fewer values than the record holds");
    write_layer_array(file.handle.get(), record, values.first(static_cast<std::size_t>(count)),
                      place_of(file));
}

} // namespace gw
