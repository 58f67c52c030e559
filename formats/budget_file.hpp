#pragma once
// The cell-by-cell budget file: its records read one at a time (the header, then an array's
// values or a list's entries) and written one at a time.
//
// clang-format off
//   BudgetReader budget;
//   if (!open_budget_file(budget, "model.cbc", 50)) ...       // or attach_budget_file
//   if (detect_budget_precision(budget) == BudgetPrecision::Invalid) ...
//   const BudgetDimensions dims = read_budget_dimensions(budget);
//   BudgetRecord record;
//   while (read_budget_header(budget, record)) {
//       if (is_list_record(record))
//           while (std::size_t n = read_budget_entries(budget, record, entries)) ...
//       else
//           read_budget_values(budget, record, values);       // or in pieces: next_budget_piece
//   }
//
//   BudgetOutput out{unit_file, BudgetReals::Single, staging_bytes};
//   write_budget_array(out, compact_budget_record(1, 1, "STORAGE", ncol, nrow, nlay, 1, times),
//                      values);
//   write_budget_list(out, compact_budget_record(1, 1, "WELLS", ncol, nrow, nlay, 2, times),
//                     wells);
// clang-format on
//
// The file is a byte stream of records: a 36-byte header (TS, SP, LABEL, NCOL, NROW, NLAY;
// little-endian 4-byte integers), and for a negative NLAY (a compact record) COMPACT_TYPE,
// DELT, SPTIME and SIMTIME, then the body of the type. Every real of a file has the same width,
// 4 or 8 bytes (the precision). The end of the file before or inside a header is the normal
// end (read_budget_header returns false); the end inside a record is the run-time read error
// naming the unit and the file. A record that contradicts the file (other dimensions than the
// first record's, an unknown compact type, a cell number outside the grid) is refused.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/binary_blocks.hpp"
#include "system/errors.hpp"
#include "system/file_handle.hpp"
#include "textio/unit_table.hpp"

namespace gw {

enum class BudgetPrecision : int { Invalid = 0, Single = 1, Double = 2 };

inline constexpr std::size_t BUDGET_HEADER_BYTES = 36;
inline constexpr std::size_t BUDGET_LABEL_LENGTH = 16;
inline constexpr std::int64_t BUDGET_DIMENSION_LIMIT = 100'000'000;
inline constexpr std::size_t BUDGET_BLOCK_BYTES = std::size_t{256} << 10; // the usual block

// One record's header, with the compact extension and the list counts.
struct BudgetRecord {
    std::int32_t TS = 0;
    std::int32_t SP = 0;
    std::array<char, BUDGET_LABEL_LENGTH> LABEL{};
    std::int32_t NCOL = 0;
    std::int32_t NROW = 0;
    std::int32_t NLAY = 0;         // negative for a compact record
    std::int32_t COMPACT_TYPE = 0; // 0 for a full record; -1 at the end of the file
    double DELT = 0.0;
    double SPTIME = 0.0;
    double SIMTIME = 0.0;
    std::int32_t VALUE_COUNT = 1; // values per list entry (type 5), else 1
    std::int32_t LIST_COUNT = 0;  // entries of a list record (types 2 and 5), else 0
};

inline std::string_view budget_label(const BudgetRecord& record) {
    return {record.LABEL.data(), record.LABEL.size()};
}
inline std::int64_t budget_layer_count(const BudgetRecord& record) {
    return record.NLAY < 0 ? -static_cast<std::int64_t>(record.NLAY) : record.NLAY;
}
inline bool is_list_record(const BudgetRecord& record) {
    return record.COMPACT_TYPE == 2 || record.COMPACT_TYPE == 5;
}

// The grid of the budget file (from its first record).
struct BudgetDimensions {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t layers = 0;
};

// One entry of a list record: its cell number (1 to NCOL x NROW x layers once checked) and its
// first value, the flow.
struct BudgetEntry {
    std::int32_t cell = 0;
    double value = 0.0;
};

// The budget file as it is being read, through the block reader of binary_blocks.hpp: the
// handle of a file that a unit table opened (attach_budget_file) or that it opened itself
// (open_budget_file, held in `opened`).
struct BudgetReader : BlockReader {
    FileHandle opened; // the file the reader opened itself
    std::string name;
    int unit = 0;
    BudgetPrecision precision = BudgetPrecision::Invalid;
    BudgetDimensions dimensions; // once known, every record must have them (0: not yet)

    // The body of the record whose header was read last and that is not read yet: bytes of
    // values (array records) or entries (list records); read_budget_header passes over what
    // the caller left.
    std::uint64_t pending_bytes = 0;
    std::uint64_t next_cell = 0; // of the array record's values read in pieces
    std::int64_t pending_entries = 0;
    std::int32_t entry_values = 1;        // values per pending entry
    std::vector<std::int32_t> indicators; // the layer indicators of a type-3 record

    BudgetReader() = default;
    BudgetReader(const BudgetReader&) = delete;
    BudgetReader& operator=(const BudgetReader&) = delete;
    ~BudgetReader() = default; // closes the file when the reader opened it
};

// The size of the budget file in bytes (0 when it is not known), and how many of them the
// reader has used so far; for a progress report.
std::int64_t budget_file_size(const BudgetReader& reader);
std::int64_t budget_bytes_read(const BudgetReader& reader);

inline IoPlace place_of(const BudgetReader& reader) {
    return IoPlace{reader.unit, reader.name};
}

// Reads through the file of a unit table, open as a byte stream (its stream is made
// unbuffered: the reader keeps its own block, and nothing else reads the file), from where it
// stands.
void attach_budget_file(BudgetReader& reader, UnitFile& file);

// Opens an existing file (not a folder) on `unit` as a budget file; false when it cannot.
bool open_budget_file(BudgetReader& reader, std::string_view name, int unit);

// Goes back to the start of the file (a failure is the run-time read error).
void rewind_budget_file(BudgetReader& reader);

// Decides the precision from the first record and the second record's label: accepted when
// the first two labels are "         STORAGE" then "   CONSTANT HEAD", or "   CONSTANT HEAD"
// then "FLOW RIGHT FACE ", and the first record is full or compact of type 0, 1 or 2 whose
// values read (with 4-byte reals first, then with 8-byte reals). The first record's dimensions
// must each lie in 1 to 1e8, as must NCOL x NROW, layers x NCOL and layers x NROW (else
// invalid without the double pass). Sets reader.precision and leaves the file rewound. Raises
// nothing: an unreadable file is invalid.
BudgetPrecision detect_budget_precision(BudgetReader& reader);

// The dimensions of the first record (NCOL, NROW, |NLAY|); rewinds the file and keeps them in
// reader.dimensions. The file must have passed detect_budget_precision.
BudgetDimensions read_budget_dimensions(BudgetReader& reader);

// Reads the next header (and for a compact record its extension; type 5: VALUE_COUNT and the
// auxiliary names, which are passed over; types 2 and 5: LIST_COUNT). Passes over first what
// is left of the previous record. False at the end of the file before or inside the 36 bytes;
// `record` then has COMPACT_TYPE = -1 and TS = SP = -1. Refused (InputRefused): a record whose
// dimensions differ from reader.dimensions once those are known, a compact type outside 0 to
// 5, a type-5 VALUE_COUNT below 1. A negative LIST_COUNT counts as no entry.
bool read_budget_header(BudgetReader& reader, BudgetRecord& record);

// Reads the values of an array record (full, types 0, 1, 3, 4) into `values`, which holds
// NCOL x NROW x layers doubles (column fastest, then row, then layer): types 3 and 4 set the
// other cells to 0; a type-3 indicator outside 1 to the layer count drops its value. Does
// nothing for a list record (types 2 and 5). `values` smaller than the record is refused.
void read_budget_values(BudgetReader& reader, const BudgetRecord& record, std::span<double> values);

// For a record of type 3 or 4: reads its NCOL x NROW values into the start of `values` as they
// come, without spreading them over the layers; returns the layer of each value for type 3
// (valid until the next read), nothing for type 4 (all in layer 1) and for the other types
// (which it does not read).
std::span<const std::int32_t> read_budget_layer_values(BudgetReader& reader,
                                                       const BudgetRecord& record,
                                                       std::span<double> values);

// A piece of an array record's values as they stand in the file (little-endian reals of
// `width` bytes), in the reader's block without conversion: the values of cells first ..
// first + count - 1 (for a type-4 record, of layer 1).
struct BudgetArrayView {
    const unsigned char* bytes = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t width = 4;
};

// Whether the values of the record whose header was read last can be read in pieces: a full
// record or one of compact type 0, 1 or 4, on a little-endian machine. Otherwise
// read_budget_values (or read_budget_layer_values) reads them.
bool budget_values_in_pieces(const BudgetRecord& record);

// Reads the next piece of such a record's values, valid until the next read from the file;
// the pieces come in cell order, each at most a block's worth, until all are read (false, and
// nothing read). The end of the file inside the values is the run-time read error.
bool next_budget_piece(BudgetReader& reader, const BudgetRecord& record, BudgetArrayView& view);

// Whether the values of the record whose header was read last may be read by their offset in
// the file, by other readers (open_budget_source), while this one passes over them: a record
// whose values come in pieces (budget_values_in_pieces), of a regular file.
bool budget_values_by_offset(const BudgetReader& reader, const BudgetRecord& record);

// For such a record: the file offset of its values, which this reader passes over (seeking when
// they go on beyond its block). Values that the file ends inside are the run-time read error.
std::uint64_t pass_over_budget_values(BudgetReader& reader, const BudgetRecord& record);

// Reads the next `count` values of a record whose values come in pieces, contiguous and valid
// until the next read from the file (the block grows to hold them); the end of the file inside
// them is the run-time read error.
const unsigned char* next_budget_values(BudgetReader& reader, const BudgetRecord& record,
                                        std::size_t count);

// A reader of its own on the budget file, for reading values by their offset beside the
// reader of the records: each read lands at an address congruent to its file offset.
struct BudgetSource {
    FileHandle handle;
    std::vector<unsigned char> buffer;
};

// Opens the reader's file once more for `source`; false when it cannot.
bool open_budget_source(BudgetSource& source, const BudgetReader& reader);

// The `size` bytes at file offset `offset`, valid until the next read; nullptr when the file
// does not hold them all.
const unsigned char* read_budget_range(BudgetSource& source, std::uint64_t offset,
                                       std::size_t size);

// "L layers, R rows and C columns", as the messages about dimensions say them.
std::string budget_dimension_text(std::int64_t layers, std::int64_t rows, std::int64_t columns);

// The run-time read error of a file that ends inside the record.
[[noreturn]] void raise_budget_cut(const BudgetReader& reader, const BudgetRecord& record);

// Reads up to out.size() of the list record's entries that are not read yet (each entry is
// read once); returns how many were read, 0 when none is left. A cell number outside 1 to
// NCOL x NROW x layers is refused (InputRefused, the message names the record and the file).
std::size_t read_budget_entries(BudgetReader& reader, const BudgetRecord& record,
                                std::span<BudgetEntry> out);

// Writing. The reals of a file are all single or all double precision.
enum class BudgetReals { Single, Double }; // 4-byte or 8-byte reals

// The times of a compact header.
struct BudgetTimes {
    double DELT = 0.0;   // length of the time step
    double PERTIM = 0.0; // time since the start of the stress period
    double TOTIM = 0.0;  // time since the start of the simulation
};

// The cell number of a cell of a list entry (all counted from 1):
// (layer - 1) x NCOL x NROW + (row - 1) x NCOL + column.
inline std::int32_t budget_cell_number(int layer, int row, int column, int ncol, int nrow) {
    return static_cast<std::int32_t>(
        (static_cast<std::int64_t>(layer - 1) * nrow + (row - 1)) * ncol + column);
}

// The label right-justified in its 16 characters (cut to 16 when longer): "WELLS" gives
// "           WELLS"; a label of 16 characters stays as it is.
std::string justified_budget_label(std::string_view text);

// The header of a full record (NLAY as given) or of a compact record of `type` (1 to 5, NLAY
// written as -nlay), its label justified.
BudgetRecord full_budget_record(int ts, int sp, std::string_view label, int ncol, int nrow,
                                int nlay);
BudgetRecord compact_budget_record(int ts, int sp, std::string_view label, int ncol, int nrow,
                                   int nlay, int type, const BudgetTimes& times);

// Where the records go: the file of a unit table (written as a byte stream), the width of the
// reals, and the bytes of the record being assembled, kept by the caller from call to call.
// Values given for fewer cells than the record holds, or a failed write, are the run-time write
// error on the file's unit.
struct BudgetOutput {
    UnitFile& file;
    BudgetReals reals;
    std::string& bytes;
};

// An array record: full, or compact of type 1 (NCOL x NROW x layers values, column fastest,
// then row, then layer) or of type 4 (the NCOL x NROW values of layer 1).
void write_budget_array(BudgetOutput out, const BudgetRecord& record,
                        std::span<const double> values);

// A compact record of type 3: the layer of each of the NCOL x NROW cells, then its value.
void write_budget_layer_array(BudgetOutput out, const BudgetRecord& record,
                              std::span<const std::int32_t> layers, std::span<const double> values);

// A compact record of type 2: the entry count, then each entry's cell number and flow.
void write_budget_list(BudgetOutput out, const BudgetRecord& record,
                       std::span<const BudgetEntry> entries);

// A compact record of type 5: the values an entry (names.size() + 1), the auxiliary names (16
// characters each), the entry count, then each entry's cell number and its values, the flow
// first (`values` holds them entry by entry).
void write_budget_aux_list(BudgetOutput out, const BudgetRecord& record,
                           std::span<const std::string> names, std::span<const std::int32_t> cells,
                           std::span<const double> values);

} // namespace gw
