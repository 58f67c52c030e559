/*
 * Reads and writes binary budget files, a sequence of records that each have a fixed header, an
 * optional extension and then an array or a list of values. For reading, a file is attached or
 * opened, its precision is detected and its dimensions are taken from the first record; then
 * read_budget_header alternates with one of the value readers. The pending counts in the reader
 * tell how much of the current record is still unread, so a caller may leave values alone and the
 * next header call passes over them. The writers assemble a record in out.bytes and hand it to the
 * file in stages.
 */
#include "formats/budget_file.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "system/platform.hpp"

namespace gw {
namespace {

// The reader reads the file forward through one block of about BUDGET_BLOCK_BYTES, small enough
// to stay in the processor's cache while its values are used, and converts the values from the
// block; the engine reads an array record's values where they stand in the block, a piece at a
// time. Each read lands at an address congruent to its file offset modulo BLOCK_READ_ALIGNMENT
// (binary_blocks.cpp); so do the reads of a BudgetSource.

std::size_t real_width(BudgetPrecision precision) {
    // A precision still Invalid counts as 4 bytes, so detection has to come before a file of
    // 8-byte reals is read.
    return precision == BudgetPrecision::Double ? 8 : 4;
}

// a x b, held at the largest value when it would pass it.
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
    // The division tests for overflow without causing one. A held result makes a size from a
    // damaged header too large for the file or for the caller's span, where a wrapped product
    // could look small and plausible.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

// Zero and negative dimensions count as 0, as a plain cast would turn -1 into a huge unsigned
// number.
std::uint64_t dimension(std::int64_t d) {
    return d > 0 ? static_cast<std::uint64_t>(d) : 0;
}

std::uint64_t layer_cells(const BudgetRecord& record) {
    return times(dimension(record.NCOL), dimension(record.NROW));
}

std::uint64_t record_cells(const BudgetRecord& record) {
    return times(layer_cells(record), dimension(budget_layer_count(record)));
}

// The 36 bytes of a header; false when the file ends before or inside them.
bool take_header(BudgetReader& r, BudgetRecord& record) {
    if (!need(r, BUDGET_HEADER_BYTES)) return false;
    // need has put the whole header in one piece, so fixed offsets work: two integers, the 16
    // label bytes at 8, then the three dimensions at 24, 28 and 32.
    const unsigned char* p = here(r);
    record.TS = load_le<std::int32_t>(p);
    record.SP = load_le<std::int32_t>(p + 4);
    std::memcpy(record.LABEL.data(), p + 8, BUDGET_LABEL_LENGTH);
    record.NCOL = load_le<std::int32_t>(p + 24);
    record.NROW = load_le<std::int32_t>(p + 28);
    record.NLAY = load_le<std::int32_t>(p + 32);
    r.block_pos += BUDGET_HEADER_BYTES;
    return true;
}

// COMPACT_TYPE, DELT, SPTIME and SIMTIME.
bool take_extension(BudgetReader& r, std::size_t width, BudgetRecord& record) {
    // The && chain keeps the file order and stops at the first field that is cut off. Only the
    // three times depend on the width; the type in front of them reads the same in both
    // precisions.
    return take_int32(r, record.COMPACT_TYPE) && take_real(r, width, record.DELT) &&
           take_real(r, width, record.SPTIME) && take_real(r, width, record.SIMTIME);
}

std::string record_text(const BudgetRecord& record) {
    return "record \"" + std::string(budget_label(record)) + "\" of time step " +
           std::to_string(record.TS) + ", stress period " + std::to_string(record.SP);
}

[[noreturn]] void raise_cut(const BudgetReader& r, const BudgetRecord& record) {
    raise_budget_cut(r, record);
}

[[noreturn]] void refuse_record(const BudgetReader& r, const BudgetRecord& record,
                                const std::string& why) {
    refuse_input("budget file " + r.name + ", " + record_text(record) + ": " + why);
}

// One pass of the precision test with reals of `width` bytes. The single pass also checks the
// dimensions; `fatal` tells that a failure holds for both passes.
bool precision_pass(BudgetReader& r, std::size_t width, bool check_dimensions, bool& fatal) {
    // The pass assumes a width, passes over the first record on that assumption and looks whether
    // a known second label follows. For a plain array of 100 cells, the second header is expected
    // at byte 36 + 400 = 436 for 4-byte reals and at 836 for 8-byte reals.
    rewind_budget_file(r);
    BudgetRecord first;
    if (!take_header(r, first)) {
        fatal = true;
        return false;
    }
    // take_header leaves the type alone. A record with a positive NLAY has no extension and is
    // handled as type 0.
    first.COMPACT_TYPE = 0;
    if (first.NLAY < 0 && !take_extension(r, width, first)) return false;
    if (check_dimensions) {
        const std::int64_t c = first.NCOL, rw = first.NROW, l = budget_layer_count(first);
        const auto within = [](std::int64_t v) { return v >= 1 && v <= BUDGET_DIMENSION_LIMIT; };
        // The single values are tested before the products. These dimensions come from integers in
        // the header, so a failure here would be the same with the other width and is fatal.
        if (!within(c) || !within(rw) || !within(l) || c * rw > BUDGET_DIMENSION_LIMIT ||
            l * c > BUDGET_DIMENSION_LIMIT || l * rw > BUDGET_DIMENSION_LIMIT) {
            fatal = true;
            return false;
        }
    }
    const std::uint64_t cells = record_cells(first);
    switch (first.COMPACT_TYPE) {
    case 0:
    case 1:
        if (!skip_bytes(r, times(cells, width))) return false;
        break;
    case 2: {
        std::int32_t count = 0;
        if (!take_int32(r, count)) return false;
        for (std::int32_t e = 0; e < count; ++e) {
            std::int32_t cell = 0;
            double value = 0.0;
            if (!take_int32(r, cell) || !take_real(r, width, value)) return false;
            // With the wrong width the entries are read out of step, 8 bytes each instead of 12 or
            // the reverse, and a cell number outside the grid shows it. The other width may still
            // fit, so this is not fatal.
            if (cell < 1 || static_cast<std::uint64_t>(cell) > cells) return false;
        }
        break;
    }
    default:
        // The type stands before the first real of the extension, so a second pass would meet the
        // same value.
        fatal = true;
        return false;
    }
    // Two integers and the label make 24 bytes, which is all the test needs of the second header.
    if (!need(r, 24)) return false;
    const std::string_view second(reinterpret_cast<const char*>(here(r)) + 8, BUDGET_LABEL_LENGTH);
    const std::string_view label = budget_label(first);
    // Labels are compared with their padding, and only these two pairs of first and second record
    // are recognised. A file that begins with another pair ends up as Invalid.
    return (label == "         STORAGE" && second == "   CONSTANT HEAD") ||
           (label == "   CONSTANT HEAD" && second == "FLOW RIGHT FACE ");
}

// The pending counts belong to the position being left; if they survived, the next
// read_budget_header would skip bytes at the new one.
void reset_block(BudgetReader& r, std::uint64_t file_offset) {
    r.block_bytes = BUDGET_BLOCK_BYTES;
    start_blocks(r, file_offset);
    r.pending_bytes = 0;
    r.next_cell = 0;
    r.pending_entries = 0;
    r.entry_values = 1;
}

} // namespace

std::string budget_dimension_text(std::int64_t layers, std::int64_t rows, std::int64_t columns) {
    return std::to_string(layers) + " layers, " + std::to_string(rows) + " rows and " +
           std::to_string(columns) + " columns";
}

void raise_budget_cut(const BudgetReader& reader, const BudgetRecord& record) {
    raise_io_error(IoErrorKind::Read, place_of(reader),
                   "the file ends inside the " + record_text(record));
}

std::int64_t budget_file_size(const BudgetReader& reader) {
    return open_file_size(reader.handle);
}

std::int64_t budget_bytes_read(const BudgetReader& reader) {
    // The handle is ahead of the reader by the bytes still unused in the block, so their number is
    // passed along.
    return bytes_used(reader.handle, reader.block_end - reader.block_pos);
}

void attach_budget_file(BudgetReader& reader, UnitFile& file) {
    // An attached file stays owned by its UnitFile, which must outlive the reader's use of the
    // handle; `opened` holds a file only when the reader opened it itself.
    reader.opened.reset();
    // The reader keeps its own block: the stream's buffer would only copy every byte once more.
    std::setvbuf(file.handle.get(), nullptr, _IONBF, 0);
    reader.handle = file.handle.get();
    reader.name = file.name;
    reader.unit = file.unit;
    reader.precision = BudgetPrecision::Invalid;
    reader.dimensions = {};
    reader.file_size = static_cast<std::uint64_t>(open_file_size(file.handle.get()));
    // Reading goes on from where the stream stands, not from the start. A position that is not
    // positive is taken as 0.
    const std::int64_t position = file_position(file.handle.get());
    reset_block(reader, position > 0 ? static_cast<std::uint64_t>(position) : 0);
}

bool open_budget_file(BudgetReader& reader, std::string_view name, int unit) {
    FileHandle opened = open_file(std::string(name), "rb"); // a folder: EISDIR
    // Nothing in the reader has changed yet, so after a failed open it still serves its former
    // file.
    if (!opened) return false;
    std::setvbuf(opened.get(), nullptr, _IONBF, 0); // the reader keeps its own block
    reader.opened = std::move(opened);
    reader.handle = reader.opened.get();
    reader.name = std::string(name);
    reader.unit = unit;
    reader.precision = BudgetPrecision::Invalid;
    reader.dimensions = {};
    reader.file_size = static_cast<std::uint64_t>(open_file_size(reader.handle));
    reset_block(reader, 0);
    return true;
}

void rewind_budget_file(BudgetReader& reader) {
    reset_block(reader, 0);
    if (reader.handle == nullptr || std::fseek(reader.handle, 0, SEEK_SET) != 0)
        raise_io_error(IoErrorKind::Read, place_of(reader), "the file cannot be rewound");
    // refill and read_bytes ask ferror after a short read. An error flag left from before would
    // make a normal end of file look like a failed read, and fseek does not clear that flag.
    std::clearerr(reader.handle);
}

BudgetPrecision detect_budget_precision(BudgetReader& reader) {
    BudgetPrecision result = BudgetPrecision::Invalid;
    // The seek is tried here first because rewind_budget_file raises an error when it fails; a
    // stream that cannot seek just gives Invalid.
    if (reader.handle != nullptr && std::fseek(reader.handle, 0, SEEK_SET) == 0) {
        bool fatal = false;
        // The double pass leaves out the dimension check, since dimensions that fail in the single
        // pass set fatal and no second pass is made.
        if (precision_pass(reader, 4, true, fatal))
            result = BudgetPrecision::Single;
        else if (!fatal && precision_pass(reader, 8, false, fatal))
            result = BudgetPrecision::Double;
        // Both passes leave the reader somewhere inside the file, so it goes back to the first
        // record whatever the result.
        rewind_budget_file(reader);
    }
    reader.precision = result;
    return result;
}

BudgetDimensions read_budget_dimensions(BudgetReader& reader) {
    rewind_budget_file(reader);
    BudgetRecord first;
    if (!take_header(reader, first))
        raise_io_error(IoErrorKind::Read, place_of(reader), "the file has no record");
    // The header was only looked at: after the rewind the next read_budget_header returns this
    // same first record.
    rewind_budget_file(reader);
    // The layer count is a 64-bit number and is held at the largest 32-bit value. Once columns is
    // not 0, read_budget_header compares each later record with these dimensions.
    reader.dimensions = {first.NCOL, first.NROW,
                         static_cast<std::int32_t>(std::min<std::int64_t>(
                             budget_layer_count(first), std::numeric_limits<std::int32_t>::max()))};
    return reader.dimensions;
}

bool read_budget_header(BudgetReader& reader, BudgetRecord& record) {
    const std::size_t width = real_width(reader.precision);
    if (reader.pending_entries > 0 || reader.pending_bytes > 0) {
        // An entry is a 4-byte cell number and entry_values reals: with 3 values of 8 bytes that
        // is 28 bytes, so 10 unread entries are 280 bytes to pass over.
        const std::uint64_t entry_bytes =
            4 + times(static_cast<std::uint64_t>(reader.entry_values), width);
        const std::uint64_t skip =
            reader.pending_bytes +
            times(static_cast<std::uint64_t>(reader.pending_entries), entry_bytes);
        // The counts are cleared before the skip, so they cannot be applied a second time after an
        // error.
        reader.pending_bytes = 0;
        reader.pending_entries = 0;
        if (!skip_bytes(reader, skip)) raise_cut(reader, record);
    }
    if (!take_header(reader, record)) {
        // An end inside the header is treated like a clean end between records. The type of -1
        // makes read_budget_values return without reading, should it be called with this record.
        record.TS = -1;
        record.SP = -1;
        record.COMPACT_TYPE = -1;
        record.VALUE_COUNT = 1;
        record.LIST_COUNT = 0;
        return false;
    }
    reader.next_cell = 0;
    // A record without an extension does not store these fields, so they are reset, or values of
    // the previous record would remain when the caller reuses the object.
    record.COMPACT_TYPE = 0;
    record.DELT = record.SPTIME = record.SIMTIME = 0.0;
    record.VALUE_COUNT = 1;
    record.LIST_COUNT = 0;
    const BudgetDimensions& d = reader.dimensions;
    if (d.columns != 0 && (record.NCOL != d.columns || record.NROW != d.rows ||
                           budget_layer_count(record) != d.layers))
        refuse_record(
            reader, record,
            "it has " +
                budget_dimension_text(budget_layer_count(record), record.NROW, record.NCOL) +
                ", the file's first record " + budget_dimension_text(d.layers, d.rows, d.columns));
    if (record.NLAY < 0) {
        if (!take_extension(reader, width, record)) raise_cut(reader, record);
        if (record.COMPACT_TYPE < 0 || record.COMPACT_TYPE > 5)
            refuse_record(reader, record,
                          "unknown compact type " + std::to_string(record.COMPACT_TYPE));
        if (record.COMPACT_TYPE == 5) {
            if (!take_int32(reader, record.VALUE_COUNT)) raise_cut(reader, record);
            if (record.VALUE_COUNT < 1)
                refuse_record(reader, record,
                              "a list of " + std::to_string(record.VALUE_COUNT) +
                                  " values an entry");
            // The names of the extra values are not kept. VALUE_COUNT includes the entry's main
            // value, which has no name, so a count of 3 is followed by 2 names or 32 bytes.
            if (!skip_bytes(reader, times(static_cast<std::uint64_t>(record.VALUE_COUNT - 1),
                                          BUDGET_LABEL_LENGTH)))
                raise_cut(reader, record);
        }
        if (is_list_record(record) && !take_int32(reader, record.LIST_COUNT))
            raise_cut(reader, record);
    }
    const std::uint64_t layer = layer_cells(record);
    switch (record.COMPACT_TYPE) {
    case 0:
    case 1:
        reader.pending_bytes = times(record_cells(record), width);
        break;
    case 3:
        // Type 3 holds one layer of 4-byte layer numbers and then one layer of reals: 100 cells in
        // single precision make 800 bytes.
        reader.pending_bytes = times(layer, 4 + width);
        break;
    case 4:
        reader.pending_bytes = times(layer, width);
        break;
    default:
        // The types left are the lists, 2 and 5. A negative entry count is taken as an empty list.
        reader.pending_entries = std::max(record.LIST_COUNT, 0);
        reader.entry_values = record.VALUE_COUNT;
        break;
    }
    return true;
}

std::span<const std::int32_t> read_budget_layer_values(BudgetReader& reader,
                                                       const BudgetRecord& record,
                                                       std::span<double> values) {
    // An empty result has two meanings: for type 4 the values were read and all belong to layer 1,
    // for types other than 3 and 4 nothing was read.
    if (record.COMPACT_TYPE != 3 && record.COMPACT_TYPE != 4) return {};
    const std::size_t width = real_width(reader.precision);
    const std::uint64_t cells = layer_cells(record);
    if (cells > values.size())
        refuse_record(reader, record,
                      "it holds " + std::to_string(cells) + " values a layer, more than the " +
                          std::to_string(values.size()) + " cells of the grid");
    const std::size_t n2 = static_cast<std::size_t>(cells);
    // The whole array is consumed below or an error is raised, so nothing is left for the next
    // header call to skip. The call must come before any piece of these values is taken.
    reader.pending_bytes = 0;
    if (record.COMPACT_TYPE == 4) {
        if (!take_reals(reader, width, values.data(), n2)) raise_cut(reader, record);
        return {};
    }
    reader.indicators.resize(n2);
    if (!take_int32s(reader, reader.indicators.data(), n2) ||
        !take_reals(reader, width, values.data(), n2))
        raise_cut(reader, record);
    // The span points into the reader's own vector and holds only until the next type 3 record is
    // read.
    return reader.indicators;
}

void read_budget_values(BudgetReader& reader, const BudgetRecord& record,
                        std::span<double> values) {
    if (is_list_record(record) || record.COMPACT_TYPE < 0) return;
    const std::size_t width = real_width(reader.precision);
    const std::uint64_t cells = record_cells(record);
    if (cells > values.size())
        refuse_record(reader, record,
                      "it holds " + std::to_string(cells) + " values, more than the " +
                          std::to_string(values.size()) + " cells of the grid");
    const std::size_t n = static_cast<std::size_t>(cells);
    const std::size_t n2 = static_cast<std::size_t>(layer_cells(record));
    if (record.COMPACT_TYPE == 3 || record.COMPACT_TYPE == 4) {
        // Layer 1 is read in place; the values of other layers move out of it.
        std::fill(values.begin() + static_cast<std::ptrdiff_t>(n2),
                  values.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
        const std::span<const std::int32_t> layer_of =
            read_budget_layer_values(reader, record, values);
        const std::int64_t layers = budget_layer_count(record);
        for (std::size_t i = 0; i < layer_of.size(); ++i) {
            const std::int32_t layer = layer_of[i];
            if (layer == 1) continue;
            const double v = values[i];
            values[i] = 0.0;
            // With 100 cells a layer, a value at index 7 for layer 3 moves to index 207. Targets
            // lie at n2 or beyond while the loop runs below n2, so no value still to be handled is
            // overwritten. A value whose layer is outside the grid is dropped and its cell in
            // layer 1 stays 0.
            if (layer > 1 && layer <= layers)
                values[static_cast<std::size_t>(layer - 1) * n2 + i] = v;
        }
        return;
    }
    reader.pending_bytes = 0;
    if (!take_reals(reader, width, values.data(), n)) raise_cut(reader, record);
}

bool budget_values_in_pieces(const BudgetRecord& record) {
    // Pieces show the bytes as they stand in the file, which are usable as numbers only where the
    // machine is little-endian too. Type 3 is left out because layer numbers precede its values.
    if constexpr (std::endian::native != std::endian::little) return false;
    return record.COMPACT_TYPE == 0 || record.COMPACT_TYPE == 1 || record.COMPACT_TYPE == 4;
}

bool next_budget_piece(BudgetReader& reader, const BudgetRecord& record, BudgetArrayView& view) {
    const std::size_t width = real_width(reader.precision);
    if (!budget_values_in_pieces(record) || reader.pending_bytes < width) return false;
    if (available(reader) < width && !need(reader, width)) raise_cut(reader, record);
    // A piece ends at the last whole value in the block: 4100 bytes available with 8-byte reals
    // give 512 values, and the 4 bytes left are joined to the next read. The view is valid only
    // until the reader reads again.
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(available(reader) / width, reader.pending_bytes / width));
    view = BudgetArrayView{here(reader), static_cast<std::size_t>(reader.next_cell), count, width};
    reader.block_pos += count * width;
    reader.pending_bytes -= count * width;
    reader.next_cell += count;
    return true;
}

bool budget_values_by_offset(const BudgetReader& reader, const BudgetRecord& record) {
    // Once a piece has been taken, the reader's position is no longer the start of the array, so
    // the offset route is open only while next_cell is 0.
    return reader.file_size > 0 && budget_values_in_pieces(record) && reader.next_cell == 0;
}

std::uint64_t pass_over_budget_values(BudgetReader& reader, const BudgetRecord& record) {
    // This is the file position of the first pending value, not of the handle, which is already
    // ahead by the bytes in the block. It is what read_budget_range takes to fetch the values
    // through another handle.
    const std::uint64_t offset = reader.file_offset - available(reader);
    const std::uint64_t n = reader.pending_bytes;
    reader.pending_bytes = 0;
    if (n <= available(reader)) {
        reader.block_pos += static_cast<std::size_t>(n);
    } else if (!seek_to(reader, offset + n)) {
        raise_cut(reader, record);
    }
    return offset;
}

const unsigned char* next_budget_values(BudgetReader& reader, const BudgetRecord& record,
                                        std::size_t count) {
    const std::size_t width = real_width(reader.precision);
    const std::size_t bytes = count * width;
    // The caller must not ask for more than the record has left; that is reported like a cut file.
    // need enlarges the block if the count does not fit, so the values are always in one piece.
    if (bytes > reader.pending_bytes || !need(reader, bytes)) raise_cut(reader, record);
    const unsigned char* p = here(reader);
    reader.block_pos += bytes;
    reader.pending_bytes -= bytes;
    reader.next_cell += count;
    return p;
}

bool open_budget_source(BudgetSource& source, const BudgetReader& reader) {
    // The source opens the file a second time by name, which gives it a position of its own: its
    // seeks do not disturb the reader's forward reading.
    source.handle = open_file(reader.name, "rb");
    if (!source.handle) return false;
    std::setvbuf(source.handle.get(), nullptr, _IONBF, 0);
    return true;
}

const unsigned char* read_budget_range(BudgetSource& source, std::uint64_t offset,
                                       std::size_t size) {
    if (source.buffer.size() < size + BLOCK_READ_ALIGNMENT)
        source.buffer.resize(size + BLOCK_READ_ALIGNMENT);
    unsigned char* const base = source.buffer.data();
    // For offset 10000 and a base at 64 modulo 4096, start is 9936 % 4096 = 1744, and 1744 + 64 =
    // 1808 is also 10000 modulo 4096. The spare alignment in the buffer covers the largest start,
    // 4095.
    const std::size_t start = static_cast<std::size_t>(
        (static_cast<std::uintptr_t>(offset) - reinterpret_cast<std::uintptr_t>(base)) %
        BLOCK_READ_ALIGNMENT);
    // A short read counts as a failure, so a pointer is returned only for the full range. The next
    // call with the same source overwrites or moves these bytes.
    if (!source.handle || !seek_file(source.handle.get(), static_cast<std::int64_t>(offset)) ||
        std::fread(base + start, 1, size, source.handle.get()) != size)
        return nullptr;
    return base + start;
}

std::size_t read_budget_entries(BudgetReader& reader, const BudgetRecord& record,
                                std::span<BudgetEntry> out) {
    const std::size_t width = real_width(reader.precision);
    const std::uint64_t cells = record_cells(record);
    // Only the first value of an entry is returned. With 3 values of 4 bytes, the other 8 bytes
    // are passed over after each entry.
    const std::uint64_t rest = times(static_cast<std::uint64_t>(reader.entry_values - 1), width);
    // At most out.size() entries come per call, so a long list is read by repeated calls until 0
    // is returned. A record that is not a list has no pending entries and gives 0 at once.
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(reader.pending_entries, static_cast<std::int64_t>(out.size())));
    for (std::size_t e = 0; e < n; ++e) {
        BudgetEntry& entry = out[e];
        if (!need(reader, 4 + width)) raise_cut(reader, record);
        const unsigned char* p = here(reader);
        entry.cell = load_le<std::int32_t>(p);
        entry.value = load_real(p + 4, width);
        reader.block_pos += 4 + width;
        --reader.pending_entries;
        if (rest > 0 && !skip_bytes(reader, rest)) raise_cut(reader, record);
        if (entry.cell < 1 || static_cast<std::uint64_t>(entry.cell) > cells)
            refuse_record(reader, record,
                          "cell number " + std::to_string(entry.cell) + " is outside the " +
                              std::to_string(cells) + " cells of the grid");
    }
    return n;
}

// Writing. Values are staged in pieces of this many bytes, so a large record is not held twice.
namespace {

constexpr std::size_t STAGE_BYTES = std::size_t{1} << 20;

void append_real(std::string& out, BudgetReals reals, double value) {
    if (reals == BudgetReals::Single)
        append_le(out, static_cast<float>(value));
    else
        append_le(out, value);
}

void flush_stage(BudgetOutput& out) {
    write_bytes(out.file, out.bytes.data(), out.bytes.size());
    out.bytes.clear();
}

void stage_if_full(BudgetOutput& out) {
    // The test follows each append, so the stage can pass the limit by the last item but does not
    // grow with the record.
    if (out.bytes.size() >= STAGE_BYTES) flush_stage(out);
}

// The header, and for a compact record its type and times.
void start_record(BudgetOutput& out, const BudgetRecord& record) {
    out.bytes.clear();
    append_le(out.bytes, record.TS);
    append_le(out.bytes, record.SP);
    out.bytes.append(record.LABEL.data(), record.LABEL.size());
    append_le(out.bytes, record.NCOL);
    append_le(out.bytes, record.NROW);
    append_le(out.bytes, record.NLAY);
    // A type 0 record ends its header here after 36 bytes. Others add the type and three reals, 16
    // bytes in single and 28 in double precision, in the order take_extension reads them.
    if (record.COMPACT_TYPE == 0) return;
    append_le(out.bytes, record.COMPACT_TYPE);
    append_real(out.bytes, out.reals, record.DELT);
    append_real(out.bytes, out.reals, record.SPTIME);
    append_real(out.bytes, out.reals, record.SIMTIME);
}

// Appends the values, writing the staged bytes whenever they pass STAGE_BYTES.
void stage_reals(BudgetOutput& out, std::span<const double> values) {
    for (double v : values) {
        append_real(out.bytes, out.reals, v);
        stage_if_full(out);
    }
}

// The cells of the record's array: those of layer 1 for types 3 and 4, else of all its layers
// (NLAY as given to the writer); 0 for a dimension of 0 or less.
std::size_t array_cells(const BudgetRecord& record) {
    // Compact records carry a negative NLAY, so it is negated, in 64 bits because the smallest
    // 32-bit value has no positive counterpart. A type 1 record with NLAY -3 and 10 by 10 cells
    // holds 300 values.
    const std::int64_t layers = record.COMPACT_TYPE == 3 || record.COMPACT_TYPE == 4 ? 1
                                : record.COMPACT_TYPE == 0                           ? record.NLAY
                                                           : -std::int64_t{record.NLAY};
    if (record.NCOL <= 0 || record.NROW <= 0 || layers <= 0) return 0;
    return static_cast<std::size_t>(record.NCOL) * static_cast<std::size_t>(record.NROW) *
           static_cast<std::size_t>(layers);
}

// The values a writer was given must cover its record.
void require_values(const BudgetOutput& out, std::size_t have, std::size_t need) {
    // Writers call this before start_record, so a span that is too short raises an error with
    // nothing of the record written.
    if (have < need)
        raise_io_error(IoErrorKind::Write, IoPlace{out.file.unit, "budget file"},
                       "fewer values than the record holds");
}

BudgetRecord budget_record(int ts, int sp, std::string_view label, int ncol, int nrow, int nlay) {
    BudgetRecord record;
    record.TS = ts;
    record.SP = sp;
    const std::string text = justified_budget_label(label);
    std::copy(text.begin(), text.end(), record.LABEL.begin());
    record.NCOL = ncol;
    record.NROW = nrow;
    record.NLAY = nlay;
    return record;
}

} // namespace

std::string justified_budget_label(std::string_view text) {
    if (text.size() >= BUDGET_LABEL_LENGTH) return std::string(text.substr(0, BUDGET_LABEL_LENGTH));
    // Labels are set to the right: STORAGE gets 9 blanks in front to fill 16 characters, the form
    // precision_pass compares with. Longer text loses its end.
    return std::string(BUDGET_LABEL_LENGTH - text.size(), ' ') + std::string(text);
}

BudgetRecord full_budget_record(int ts, int sp, std::string_view label, int ncol, int nrow,
                                int nlay) {
    return budget_record(ts, sp, label, ncol, nrow, nlay);
}

BudgetRecord compact_budget_record(int ts, int sp, std::string_view label, int ncol, int nrow,
                                   int nlay, int type, const BudgetTimes& times) {
    // The negated layer count is what marks a record as compact: read_budget_header looks for an
    // extension only when NLAY is below 0. nlay itself is therefore given as a positive number.
    BudgetRecord record = budget_record(ts, sp, label, ncol, nrow, -nlay);
    record.COMPACT_TYPE = type;
    record.DELT = times.DELT;
    record.SPTIME = times.PERTIM;
    record.SIMTIME = times.TOTIM;
    return record;
}

void write_budget_array(BudgetOutput out, const BudgetRecord& record,
                        std::span<const double> values) {
    const std::size_t count = array_cells(record);
    require_values(out, values.size(), count);
    start_record(out, record);
    // Values beyond the record's cells are ignored, so the caller may pass a longer array.
    stage_reals(out, values.first(count));
    flush_stage(out);
}

void write_budget_layer_array(BudgetOutput out, const BudgetRecord& record,
                              std::span<const std::int32_t> layers,
                              std::span<const double> values) {
    const std::size_t count = array_cells(record);
    require_values(out, values.size(), count);
    require_values(out, layers.size(), count);
    start_record(out, record);
    // All layer numbers go out before the first value, as read_budget_layer_values expects; they
    // are not interleaved.
    for (std::size_t i = 0; i < count; ++i) {
        append_le(out.bytes, layers[i]);
        stage_if_full(out);
    }
    stage_reals(out, values.first(count));
    flush_stage(out);
}

void write_budget_list(BudgetOutput out, const BudgetRecord& record,
                       std::span<const BudgetEntry> entries) {
    start_record(out, record);
    // The count is followed by entries of one value each, the layout of a type 2 list. The type
    // comes from the record and is not checked here, so the caller has to set it to match.
    append_le(out.bytes, static_cast<std::int32_t>(entries.size()));
    for (const BudgetEntry& entry : entries) {
        append_le(out.bytes, entry.cell);
        append_real(out.bytes, out.reals, entry.value);
        stage_if_full(out);
    }
    flush_stage(out);
}

void write_budget_aux_list(BudgetOutput out, const BudgetRecord& record,
                           std::span<const std::string> names, std::span<const std::int32_t> cells,
                           std::span<const double> values) {
    // Each entry has its main value and one for each name. The values lie entry by entry: with 2
    // names, entry 4 uses indices 12, 13 and 14.
    const std::size_t per_entry = names.size() + 1;
    require_values(out, values.size(), cells.size() * per_entry);
    start_record(out, record);
    append_le(out.bytes, static_cast<std::int32_t>(per_entry));
    for (const std::string& name : names) {
        std::string field = name.substr(0, std::min(name.size(), BUDGET_LABEL_LENGTH));
        // Names are padded behind, unlike record labels, and longer ones are cut. Each must take
        // exactly 16 bytes, because the reader skips them by count alone.
        field.resize(BUDGET_LABEL_LENGTH, ' ');
        out.bytes += field;
    }
    append_le(out.bytes, static_cast<std::int32_t>(cells.size()));
    for (std::size_t e = 0; e < cells.size(); ++e) {
        append_le(out.bytes, cells[e]);
        for (std::size_t v = 0; v < per_entry; ++v)
            append_real(out.bytes, out.reals, values[e * per_entry + v]);
        stage_if_full(out);
    }
    flush_stage(out);
}

} // namespace gw
