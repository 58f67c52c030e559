/*
 * Reads binary cell-by-cell budget files of single or double precision through a block buffer that
 * the reader keeps itself. A file is attached from a unit or opened by name, its precision is
 * detected and its dimensions are read; then read_budget_header steps from record to record. The
 * header call notes how much of the record is still unread, the value functions draw that down,
 * and the next header call skips the rest. Large arrays can instead be passed over and fetched by
 * offset through a separate BudgetSource. Cut or inconsistent files end in an error that names the
 * record.
 */
#include "budobs/budget_file.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "cli/progress.hpp"
#include "flowinput/flow_settings.hpp"
#include "textio/field_format.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {
namespace {

// Takes a little-endian value from any address. The copy through memcpy is needed because values
// in the block need not be aligned for their type; on a big-endian machine the bytes are reversed
// first.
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

// Anything but Double counts as 4 bytes, Invalid included, so the precision must be settled before
// a record is read.
std::size_t real_width(BudgetPrecision precision) {
    return precision == BudgetPrecision::Double ? 8 : 4;
}

// Bytes read from the file but not yet consumed. file_offset belongs to block_end, so the file
// position of the next unread byte is file_offset minus this number.
std::size_t available(const BudgetReader& r) {
    return r.block_end - r.block_pos;
}

// Reads on behind the bytes still in the block until `want` bytes are there; false when
// nothing more came. The bytes kept move to the front, to where the next read lands at an
// address congruent to its file offset; the block grows when `want` asks for more.
bool refill(BudgetReader& r, std::size_t want) {
    if (r.at_end || r.handle == nullptr) return false;
    const std::size_t kept = available(r);
    // The extra alignment bytes make room for the shift computed below, which can be as large as
    // the alignment less one.
    const std::size_t capacity = std::max(BUDGET_BLOCK_BYTES, want) + BUDGET_READ_ALIGNMENT;
    std::vector<unsigned char> larger;
    // A larger block is a separate vector, since the kept bytes must still be copied out of the
    // old one. The swap further down leaves the address in `to` valid.
    if (r.block.size() < capacity) larger.resize(capacity);
    unsigned char* const to = larger.empty() ? r.block.data() : larger.data();
    // Chooses the shift at which address and file position have the same remainder. Say the
    // alignment is 4096, the first kept byte is at file position 5000 and the block's address has
    // remainder 16: 5000 has remainder 904, so the shift is 888. Unsigned wrap-around does no harm
    // as long as the alignment is a power of two.
    const std::size_t start = static_cast<std::size_t>(
        (static_cast<std::uintptr_t>(r.file_offset - kept) - reinterpret_cast<std::uintptr_t>(to)) %
        BUDGET_READ_ALIGNMENT);
    // Source and target can overlap when the block is reused, hence memmove.
    if (kept > 0) std::memmove(to + start, r.block.data() + r.block_pos, kept);
    if (!larger.empty()) r.block.swap(larger);
    r.block_pos = start;
    r.block_end = start + kept;
    // Behind a seek past values that others read, the next record is often a header and a
    // short list before the next such values: the first read takes a page or what is wanted.
    std::size_t room = r.block.size() - r.block_end;
    if (r.after_seek) {
        // With an alignment of 4096 and a file offset of 5000, to_page is 3192 and the read is
        // limited to 7288 bytes, ending on the boundary at 12288. A larger request raises the
        // limit, and the room in the block caps it.
        const std::size_t wanted = want > kept ? want - kept : 0;
        const std::size_t to_page =
            BUDGET_READ_ALIGNMENT - static_cast<std::size_t>(r.file_offset % BUDGET_READ_ALIGNMENT);
        room = std::min(room, std::max(wanted, to_page + BUDGET_READ_ALIGNMENT));
        r.after_seek = false;
    }
    const std::size_t got = std::fread(r.block.data() + r.block_end, 1, room, r.handle);
    r.block_end += got;
    r.file_offset += got;
    // The end is remembered, so later calls return at once until a seek or a reset clears the
    // mark.
    if (got == 0) {
        r.at_end = true;
        return false;
    }
    return true;
}

// Makes `n` bytes readable at block_pos; false when the file ends first.
bool need(BudgetReader& r, std::size_t n) {
    // One read may bring less than asked for, so the loop goes on until enough is there or nothing
    // more comes. A refill can move or replace the block, so pointers into it must be fetched
    // again after this call.
    while (available(r) < n) {
        if (!refill(r, n)) return false;
    }
    return true;
}

const unsigned char* here(const BudgetReader& r) {
    return r.block.data() + r.block_pos;
}

// On failure neither the value nor the position changes. take_real below keeps the same rule.
bool take_int(BudgetReader& r, std::int32_t& value) {
    if (!need(r, 4)) return false;
    value = load_le<std::int32_t>(here(r));
    r.block_pos += 4;
    return true;
}

double load_real(const unsigned char* bytes, std::size_t width) {
    return width == 8 ? load_le<double>(bytes) : static_cast<double>(load_le<float>(bytes));
}

bool take_real(BudgetReader& r, std::size_t width, double& value) {
    if (!need(r, width)) return false;
    value = load_real(here(r), width);
    r.block_pos += width;
    return true;
}

// Moves the reading on to `offset` of a regular file beyond the block; false when the file
// does not reach it.
bool seek_to(BudgetReader& r, std::uint64_t offset) {
    // An offset equal to the file size is accepted: it is the regular end, where the next header
    // read finds no more bytes.
    if (offset > r.file_size) return false;
    if (fseeko(r.handle, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    // The buffered bytes belong to the old position and are dropped. after_seek makes the next
    // refill a small one.
    r.block_pos = 0;
    r.block_end = 0;
    r.file_offset = offset;
    r.at_end = false;
    r.after_seek = true;
    return true;
}

// Seeks when the target lies more than a block beyond the buffered bytes, and otherwise reads
// through. A file_size of 0 also means reading through. With file_offset 1000 and 200 bytes
// buffered the position is 800, and the seek target 1000 + (n - 200) is just 800 + n.
bool skip_bytes(BudgetReader& r, std::uint64_t n) {
    if (r.file_size > 0 && r.handle != nullptr && n > available(r) + BUDGET_BLOCK_BYTES)
        return seek_to(r, r.file_offset + (n - available(r)));
    while (n > 0) {
        if (available(r) == 0 && !refill(r, 1)) return false;
        const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, available(r)));
        r.block_pos += k;
        n -= k;
    }
    return true;
}

// Converts `count` reals of `width` bytes from the file into `out`, a block at a time.
bool take_reals(BudgetReader& r, std::size_t width, double* out, std::size_t count) {
    while (count > 0) {
        // A value may be split between two reads. With 11 bytes buffered and a width of 4, two
        // values are taken and 3 bytes stay; need then joins them with the bytes that follow. If
        // the file ends early, `out` is left partly filled.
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

// The counterpart of take_reals for 4-byte integers, with the same handling of a number split
// between two reads.
bool take_ints(BudgetReader& r, std::int32_t* out, std::size_t count) {
    while (count > 0) {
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

// a x b, held at the largest value when it would pass it.
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
    // The division tests for overflow before multiplying. A wrapped product could come out small
    // and slip past the comparisons with the size of the caller's array.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

// Zero and negative dimensions count as 0, so that a negative number is not turned into a huge
// unsigned one.
std::uint64_t dimension(std::int64_t d) {
    return d > 0 ? static_cast<std::uint64_t>(d) : 0;
}

std::uint64_t layer_cells(const BudgetRecord& record) {
    return times(dimension(record.NCOL), dimension(record.NROW));
}

// The layers come from budget_layer_count and not from NLAY itself, because a negative NLAY marks
// a record with an extended header.
std::uint64_t record_cells(const BudgetRecord& record) {
    return times(layer_cells(record), dimension(budget_layer_count(record)));
}

// The 36 bytes of a header; false when the file ends before or inside them.
bool take_header(BudgetReader& r, BudgetRecord& record) {
    // All 36 bytes are secured before the first field is set, so a failed call leaves the record
    // as it was. The layout is two integers, the 16-character label from byte 8, and three
    // dimensions from byte 24.
    if (!need(r, BUDGET_HEADER_BYTES)) return false;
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
    // The chain stops at the first failure and keeps the order of the file. The extension takes 4
    // + 3 x 4 = 16 bytes in single precision and 4 + 3 x 8 = 28 in double.
    return take_int(r, record.COMPACT_TYPE) && take_real(r, width, record.DELT) &&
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

std::string dimension_text(std::int64_t layers, std::int64_t rows, std::int64_t columns) {
    return std::to_string(layers) + " layers, " + std::to_string(rows) + " rows and " +
           std::to_string(columns) + " columns";
}

// One pass of the precision test with reals of `width` bytes. The single pass also checks the
// dimensions; `fatal` tells that a failure holds for both passes.
bool precision_pass(BudgetReader& r, std::size_t width, bool check_dimensions, bool& fatal) {
    // Reads the first record as if its reals had this width and looks whether a known label
    // follows. For a plain record of 1000 cells that label is expected at byte 36 + 4000 + 8 =
    // 4044 in single precision and at 8044 in double.
    rewind_budget_file(r);
    BudgetRecord first;
    if (!take_header(r, first)) {
        fatal = true;
        return false;
    }
    first.COMPACT_TYPE = 0;
    if (first.NLAY < 0 && !take_extension(r, width, first)) return false;
    // The dimensions are integers that stand before any real, so they read the same at both
    // widths. That is why a bad one is fatal and why the second pass need not test them again. The
    // products are formed in 64 bits and cannot overflow once each factor is within the limit.
    if (check_dimensions) {
        const std::int64_t c = first.NCOL, rw = first.NROW, l = budget_layer_count(first);
        const auto within = [](std::int64_t v) { return v >= 1 && v <= BUDGET_DIMENSION_LIMIT; };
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
        if (!take_int(r, count)) return false;
        // With the wrong width the entries drift out of step and a cell number soon falls outside
        // the grid, which ends the pass early.
        for (std::int32_t e = 0; e < count; ++e) {
            std::int32_t cell = 0;
            double value = 0.0;
            if (!take_int(r, cell) || !take_real(r, width, value)) return false;
            if (cell < 1 || static_cast<std::uint64_t>(cell) > cells) return false;
        }
        break;
    }
    default:
        // The type stands before the reals too, so another width would meet the same unsupported
        // value.
        fatal = true;
        return false;
    }
    // Time step, stress period and label of the second record: 4 + 4 + 16 bytes. A file with a
    // single record therefore cannot pass.
    if (!need(r, 24)) return false;
    const std::string_view second(reinterpret_cast<const char*>(here(r)) + 8, BUDGET_LABEL_LENGTH);
    const std::string_view label = budget_label(first);
    // Two pairs of first and second label are recognised, blanks included. A file that begins with
    // other records is reported as Invalid even if it is readable otherwise.
    return (label == "         STORAGE" && second == "   CONSTANT HEAD") ||
           (label == "   CONSTANT HEAD" && second == "FLOW RIGHT FACE ");
}

// Forgets the buffered bytes and all progress within a record. It does not move the file itself,
// so the caller must make sure that the handle stands at file_offset.
void reset_block(BudgetReader& r, std::uint64_t file_offset) {
    r.block_pos = 0;
    r.block_end = 0;
    r.file_offset = file_offset;
    r.at_end = false;
    r.pending_bytes = 0;
    r.next_cell = 0;
    r.pending_entries = 0;
    r.entry_values = 1;
    r.after_seek = false;
}

} // namespace

// A handle taken from a unit stays open, because it belongs to the unit table.
BudgetReader::~BudgetReader() {
    if (owns_handle && handle != nullptr) std::fclose(handle);
}

BudgetSource::~BudgetSource() {
    if (handle != nullptr) std::fclose(handle);
}

void raise_budget_cut(const BudgetReader& reader, const BudgetRecord& record) {
    raise_io_error(IoErrorKind::Read, place_of(reader),
                   "the file ends inside the " + record_text(record));
}

// Returns the number found on the first line that mentions the budget in either spelling, in
// capitals or small letters, and 0 when there is none. The search starts at the top of the name
// file whatever its position was.
int find_budget_unit(UnitFile& name_file) {
    rewind_unit(name_file);
    std::string line;
    while (read_text_line(name_file, line, NAME_LINE_LENGTH, LongLine::Cut)) {
        const std::string upper = upper_case_copy(line);
        if (upper.find("CBC") == std::string::npos &&
            upper.find("CELL-BY-CELL") == std::string::npos)
            continue;
        float value[1] = {0.0f};
        const NumbersInLine found = find_numbers_in_line(value, line, NAME_LINE_LENGTH);
        // A line with the keyword but without a number does not end the search.
        if (found.found(1) == 1) return nearest_int(value[0]);
    }
    return 0;
}

std::int64_t budget_file_size(const BudgetReader& reader) {
    return open_file_size(reader.handle);
}

std::int64_t budget_bytes_read(const BudgetReader& reader) {
    return bytes_used(reader.handle, reader.block_end - reader.block_pos);
}

// Returns false and leaves the reader unchanged when the unit number is not positive or the unit
// is not open. On success the precision is Invalid again, so detection has to follow before
// records are read.
bool attach_budget_file(BudgetReader& reader, FlowFiles& files, int unit) {
    if (unit <= 0) return false;
    UnitFile* file = find_unit(files.units, unit);
    if (file == nullptr || file->handle == nullptr) return false;
    if (reader.owns_handle && reader.handle != nullptr) std::fclose(reader.handle);
    // The reader keeps its own block: the stream's buffer would only copy every byte once more.
    std::setvbuf(file->handle, nullptr, _IONBF, 0);
    reader.handle = file->handle;
    reader.owns_handle = false;
    reader.name = file->name;
    reader.unit = unit;
    reader.precision = BudgetPrecision::Invalid;
    reader.dimensions = {};
    reader.file_size = static_cast<std::uint64_t>(open_file_size(file->handle));
    // Reading starts where the stream stands, which need not be the beginning. A stream that
    // cannot tell its position gives -1 and counts from 0.
    const off_t position = ftello(file->handle);
    reset_block(reader, position > 0 ? static_cast<std::uint64_t>(position) : 0);
    return true;
}

bool open_budget_file(BudgetReader& reader, std::string_view name, int unit) {
    std::error_code ec;
    // On Linux a directory can be opened for reading and fails only at the first read, so it is
    // turned away here.
    if (std::filesystem::is_directory(std::filesystem::path(name), ec)) return false;
    std::FILE* handle = std::fopen(std::string(name).c_str(), "rb");
    if (handle == nullptr) return false;
    std::setvbuf(handle, nullptr, _IONBF, 0); // the reader keeps its own block
    // The old file is closed after the new one has opened, so a failed call leaves the reader
    // working on the old file.
    if (reader.owns_handle && reader.handle != nullptr) std::fclose(reader.handle);
    reader.handle = handle;
    reader.owns_handle = true;
    reader.name = std::string(name);
    reader.unit = unit;
    reader.precision = BudgetPrecision::Invalid;
    reader.dimensions = {};
    reader.file_size = static_cast<std::uint64_t>(open_file_size(handle));
    reset_block(reader, 0);
    return true;
}

// Also drops whatever was pending of the current record, so the next header read begins with the
// first record. A missing handle, or one that cannot seek, raises an error.
void rewind_budget_file(BudgetReader& reader) {
    reset_block(reader, 0);
    if (reader.handle == nullptr || std::fseek(reader.handle, 0, SEEK_SET) != 0)
        raise_io_error(IoErrorKind::Read, place_of(reader), "the file cannot be rewound");
    std::clearerr(reader.handle);
}

BudgetPrecision detect_budget_precision(BudgetReader& reader) {
    BudgetPrecision result = BudgetPrecision::Invalid;
    // Trying the seek first lets a stream that cannot go back end as Invalid, where
    // rewind_budget_file would raise an error.
    if (reader.handle != nullptr && std::fseek(reader.handle, 0, SEEK_SET) == 0) {
        bool fatal = false;
        // Single precision is tried first, and double only when the failure could depend on the
        // width. Afterwards the file stands at its start again.
        if (precision_pass(reader, 4, true, fatal))
            result = BudgetPrecision::Single;
        else if (!fatal && precision_pass(reader, 8, false, fatal))
            result = BudgetPrecision::Double;
        rewind_budget_file(reader);
    }
    reader.precision = result;
    return result;
}

// Invalid would also give the single precision text, so the caller has to deal with it beforehand.
std::string budget_precision_line(BudgetPrecision precision) {
    return free_form_line(
        {text_value(precision == BudgetPrecision::Double ? " Double precision budget file"
                                                         : " Single precision budget file")});
}

// Takes the dimensions from the first record and goes back to the start. Storing them in the
// reader switches on the comparison that read_budget_header makes for later records.
BudgetDimensions read_budget_dimensions(BudgetReader& reader) {
    rewind_budget_file(reader);
    BudgetRecord first;
    if (!take_header(reader, first))
        raise_io_error(IoErrorKind::Read, place_of(reader), "the file has no record");
    rewind_budget_file(reader);
    // The layer count is handled in 64 bits and is held at the largest 32-bit value to fit the
    // field.
    reader.dimensions = {first.NCOL, first.NROW,
                         static_cast<std::int32_t>(std::min<std::int64_t>(
                             budget_layer_count(first), std::numeric_limits<std::int32_t>::max()))};
    return reader.dimensions;
}

std::string budget_dimension_lines(const BudgetDimensions& dims) {
    static const Layout layout = compile_layout("(1X,I3,' layers',I10,' rows',I10,' columns')");
    std::string out = free_form_line({});
    const FieldValue values[] = {int_value(dims.layers), int_value(dims.rows),
                                 int_value(dims.columns)};
    format_values(layout, values, out);
    return out;
}

void check_budget_dimensions(const BudgetReader& reader, const BudgetDimensions& dims,
                             const ModelGrid& grid) {
    if (dims.columns == grid.COLUMN_COUNT && dims.rows == grid.ROW_COUNT &&
        dims.layers == grid.LAYER_COUNT)
        return;
    refuse_input("budget file " + reader.name + " has " +
                 dimension_text(dims.layers, dims.rows, dims.columns) + ", the discretization " +
                 dimension_text(grid.LAYER_COUNT, grid.ROW_COUNT, grid.COLUMN_COUNT));
}

// Moves to the next record from wherever the caller stopped in the current one, and leaves the
// reader at the first value or list entry. Returns false at the end of the file, also when the
// file ends inside the 36 header bytes.
bool read_budget_header(BudgetReader& reader, BudgetRecord& record) {
    const std::size_t width = real_width(reader.precision);
    if (reader.pending_entries > 0 || reader.pending_bytes > 0) {
        // An entry is a 4-byte cell number and its values. Ten unread entries of 3 single
        // precision values make 10 x (4 + 12) = 160 bytes to skip.
        const std::uint64_t entry_bytes =
            4 + times(static_cast<std::uint64_t>(reader.entry_values), width);
        const std::uint64_t skip =
            reader.pending_bytes +
            times(static_cast<std::uint64_t>(reader.pending_entries), entry_bytes);
        reader.pending_bytes = 0;
        reader.pending_entries = 0;
        if (!skip_bytes(reader, skip)) raise_cut(reader, record);
    }
    if (!take_header(reader, record)) {
        // The -1 marks replace the last record's step, period and type, so that a caller who looks
        // at the record after the end does not take it for a current one.
        record.TS = -1;
        record.SP = -1;
        record.COMPACT_TYPE = -1;
        record.VALUE_COUNT = 1;
        record.LIST_COUNT = 0;
        return false;
    }
    reader.next_cell = 0;
    record.COMPACT_TYPE = 0;
    record.DELT = record.SPTIME = record.SIMTIME = 0.0;
    record.VALUE_COUNT = 1;
    record.LIST_COUNT = 0;
    const BudgetDimensions& d = reader.dimensions;
    // Columns of 0 mean that read_budget_dimensions has not been called for this file; the
    // comparison is then left out.
    if (d.columns != 0 && (record.NCOL != d.columns || record.NROW != d.rows ||
                           budget_layer_count(record) != d.layers))
        refuse_record(
            reader, record,
            "it has " + dimension_text(budget_layer_count(record), record.NROW, record.NCOL) +
                ", the file's first record " + dimension_text(d.layers, d.rows, d.columns));
    if (record.NLAY < 0) {
        if (!take_extension(reader, width, record)) raise_cut(reader, record);
        if (record.COMPACT_TYPE < 0 || record.COMPACT_TYPE > 5)
            refuse_record(reader, record,
                          "unknown compact type " + std::to_string(record.COMPACT_TYPE));
        if (record.COMPACT_TYPE == 5) {
            if (!take_int(reader, record.VALUE_COUNT)) raise_cut(reader, record);
            if (record.VALUE_COUNT < 1)
                refuse_record(reader, record,
                              "a list of " + std::to_string(record.VALUE_COUNT) +
                                  " values an entry");
            // Type 5 names the values after the first, with 16 characters for each name: 3 values
            // an entry mean 32 bytes to pass. The names are not kept.
            if (!skip_bytes(reader, times(static_cast<std::uint64_t>(record.VALUE_COUNT - 1),
                                          BUDGET_LABEL_LENGTH)))
                raise_cut(reader, record);
        }
        if (is_list_record(record) && !take_int(reader, record.LIST_COUNT))
            raise_cut(reader, record);
    }
    const std::uint64_t layer = layer_cells(record);
    // Notes what is left of the record. Types 0 and 1 hold the full grid, type 3 a layer of 4-byte
    // layer numbers and a layer of values, type 4 one layer of values. The range check above
    // leaves the list types 2 and 5 for the default branch, where a negative count becomes 0.
    switch (record.COMPACT_TYPE) {
    case 0:
    case 1:
        reader.pending_bytes = times(record_cells(record), width);
        break;
    case 3:
        reader.pending_bytes = times(layer, 4 + width);
        break;
    case 4:
        reader.pending_bytes = times(layer, width);
        break;
    default:
        reader.pending_entries = std::max(record.LIST_COUNT, 0);
        reader.entry_values = record.VALUE_COUNT;
        break;
    }
    return true;
}

std::span<const std::int32_t> read_budget_layer_values(BudgetReader& reader,
                                                       const BudgetRecord& record,
                                                       std::span<double> values) {
    // An empty result does not distinguish type 4, whose values were read, from other types, which
    // are not touched here; the caller has to look at the type.
    if (record.COMPACT_TYPE != 3 && record.COMPACT_TYPE != 4) return {};
    const std::size_t width = real_width(reader.precision);
    const std::uint64_t cells = layer_cells(record);
    if (cells > values.size())
        refuse_record(reader, record,
                      "it holds " + std::to_string(cells) + " values a layer, more than the " +
                          std::to_string(values.size()) + " cells of the grid");
    const std::size_t n2 = static_cast<std::size_t>(cells);
    reader.pending_bytes = 0;
    if (record.COMPACT_TYPE == 4) {
        if (!take_reals(reader, width, values.data(), n2)) raise_cut(reader, record);
        return {};
    }
    // The layer numbers of all cells come first in the file, then all the values. The span
    // returned refers to this vector and is overwritten by the next type 3 record.
    reader.indicators.resize(n2);
    if (!take_ints(reader, reader.indicators.data(), n2) ||
        !take_reals(reader, width, values.data(), n2))
        raise_cut(reader, record);
    return reader.indicators;
}

// Fills the array for the whole grid, layer after layer. List records are left unread and the
// array unchanged; elements beyond the record's cells keep their old content.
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
        // With 100 cells a layer, element 7 marked for layer 3 moves to 2 x 100 + 7 = 207 and
        // leaves 0 behind. Targets lie beyond the first layer, so the loop does not meet a moved
        // value again. A value with a layer number outside the grid is dropped. For type 4 the
        // list is empty and everything stays in layer 1.
        for (std::size_t i = 0; i < layer_of.size(); ++i) {
            const std::int32_t layer = layer_of[i];
            if (layer == 1) continue;
            const double v = values[i];
            values[i] = 0.0;
            if (layer > 1 && layer <= layers)
                values[static_cast<std::size_t>(layer - 1) * n2 + i] = v;
        }
        return;
    }
    reader.pending_bytes = 0;
    if (!take_reals(reader, width, values.data(), n)) raise_cut(reader, record);
}

// Pieces are handed out as the raw bytes of the file, which match the machine's numbers only in
// little-endian order. Type 3 is left out because its values follow a layer of integers.
bool budget_values_in_pieces(const BudgetRecord& record) {
    if constexpr (std::endian::native != std::endian::little) return false;
    return record.COMPACT_TYPE == 0 || record.COMPACT_TYPE == 1 || record.COMPACT_TYPE == 4;
}

// Gives the next run of values without copying them, together with the index of its first cell,
// and returns false when the record is used up. The view points into the block, so it must be used
// before the reader is called again.
bool next_budget_piece(BudgetReader& reader, const BudgetRecord& record, BudgetArrayView& view) {
    const std::size_t width = real_width(reader.precision);
    if (!budget_values_in_pieces(record) || reader.pending_bytes < width) return false;
    if (available(reader) < width && !need(reader, width)) raise_cut(reader, record);
    // Whole values only: 100 buffered bytes of a double precision record give 12 values, and the 4
    // bytes left over are completed by the next call.
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(available(reader) / width, reader.pending_bytes / width));
    view = BudgetArrayView{here(reader), static_cast<std::size_t>(reader.next_cell), count, width};
    reader.block_pos += count * width;
    reader.pending_bytes -= count * width;
    reader.next_cell += count;
    return true;
}

// Once a piece has been taken, next_cell is no longer 0 and the offset of the first value can no
// longer be asked for.
bool budget_values_by_offset(const BudgetReader& reader, const BudgetRecord& record) {
    return reader.file_size > 0 && budget_values_in_pieces(record) && reader.next_cell == 0;
}

std::uint64_t pass_over_budget_values(BudgetReader& reader, const BudgetRecord& record) {
    // File position of the next unread byte, which is the record's first value when
    // budget_values_by_offset holds. The caller can hand it to read_budget_range while this reader
    // goes on to the next header.
    const std::uint64_t offset = reader.file_offset - available(reader);
    const std::uint64_t n = reader.pending_bytes;
    // Cleared because the position moves past the values here; otherwise the next header call
    // would skip them a second time.
    reader.pending_bytes = 0;
    if (n <= available(reader)) {
        reader.block_pos += static_cast<std::size_t>(n);
    } else if (!seek_to(reader, offset + n)) {
        raise_cut(reader, record);
    }
    return offset;
}

// Gives `count` values in one unbroken run, growing the block if they do not fit. Asking for more
// than the record still holds raises the same error as a file that ends early. The pointer is good
// until the next read.
const unsigned char* next_budget_values(BudgetReader& reader, const BudgetRecord& record,
                                        std::size_t count) {
    const std::size_t width = real_width(reader.precision);
    const std::size_t bytes = count * width;
    if (bytes > reader.pending_bytes || !need(reader, bytes)) raise_cut(reader, record);
    const unsigned char* p = here(reader);
    reader.block_pos += bytes;
    reader.pending_bytes -= bytes;
    reader.next_cell += count;
    return p;
}

// Opens the file a second time under the reader's name. With a position of its own, the source can
// fetch ranges without disturbing the reader.
bool open_budget_source(BudgetSource& source, const BudgetReader& reader) {
    if (source.handle != nullptr) std::fclose(source.handle);
    source.handle = std::fopen(reader.name.c_str(), "rb");
    if (source.handle == nullptr) return false;
    std::setvbuf(source.handle, nullptr, _IONBF, 0);
    return true;
}

// Returns null when the source is not open, the seek fails or fewer than `size` bytes are there.
// The next call with the same source reuses the buffer, which ends the life of the earlier result.
const unsigned char* read_budget_range(BudgetSource& source, std::uint64_t offset,
                                       std::size_t size) {
    if (source.buffer.size() < size + BUDGET_READ_ALIGNMENT)
        source.buffer.resize(size + BUDGET_READ_ALIGNMENT);
    unsigned char* const base = source.buffer.data();
    // The same shift as in refill: the bytes land at an address with the remainder of their file
    // offset.
    const std::size_t start = static_cast<std::size_t>(
        (static_cast<std::uintptr_t>(offset) - reinterpret_cast<std::uintptr_t>(base)) %
        BUDGET_READ_ALIGNMENT);
    if (source.handle == nullptr ||
        fseeko(source.handle, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fread(base + start, 1, size, source.handle) != size)
        return nullptr;
    return base + start;
}

// Reads as many entries as `out` can take, so a caller with a small buffer repeats the call until
// it returns 0. Progress is kept in pending_entries, and a half-read list can be left to the next
// header call.
std::size_t read_budget_entries(BudgetReader& reader, const BudgetRecord& record,
                                std::span<BudgetEntry> out) {
    const std::size_t width = real_width(reader.precision);
    const std::uint64_t cells = record_cells(record);
    // Of a type 5 entry the first value is kept and these further bytes are skipped; with 3 double
    // precision values they are 16.
    const std::uint64_t rest = times(static_cast<std::uint64_t>(reader.entry_values - 1), width);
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
        // Cell numbers count from 1 through the whole grid. The test stops a bad number before a
        // caller can use it as an index.
        if (entry.cell < 1 || static_cast<std::uint64_t>(entry.cell) > cells)
            refuse_record(reader, record,
                          "cell number " + std::to_string(entry.cell) + " is outside the " +
                              std::to_string(cells) + " cells of the grid");
    }
    return n;
}

} // namespace gw
