#pragma once
// The binary layer-array (head) file: a plain byte stream of records, each a 44-byte header
// followed by NCOL x NROW single-precision values, row 1 first. Every number is little-endian,
// whatever the machine.
//
//   LayerArrayReader heads;
//   if (!open_layer_array(heads, name, 10, 172500)) ...;   // missing: the caller decides
//   LayerArrayRecord record;
//   while (read_layer_array_header(heads, record) == LayerArrayStatus::Ok) {
//       if (read_layer_array_values(heads, record, values) != LayerArrayStatus::Ok) ...;
//   }
//
//   LayerArrayRecord out{.TS = 1, .SP = 1, .NCOL = 3, .NROW = 2, .LAYER = 1};
//   set_layer_array_label(out, "HEAD");
//   write_layer_array(unit_file, out, values);            // or header and values in pieces
//
// What the end of the file means is the caller's choice: the header reader returns End when the
// file ends before or inside a header, the value reader when it ends inside the values. A read
// error returns Error. A record holding more values than the reader's capacity is refused
// (a stop naming the record's dimensions): the reader never writes past the buffer.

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

inline constexpr std::size_t LAYER_ARRAY_HEADER_BYTES = 44;
inline constexpr std::size_t LAYER_ARRAY_LABEL_LENGTH = 16;

// One record's header; the values are kept by the caller.
struct LayerArrayRecord {
    std::int32_t TS = 0;                                // time step within the stress period
    std::int32_t SP = 0;                                // stress period
    float SPTIME = 0.0f;                                // time since the start of the stress period
    float SIMTIME = 0.0f;                               // time since the start of the simulation
    std::array<char, LAYER_ARRAY_LABEL_LENGTH> LABEL{}; // e.g. "            HEAD"
    std::int32_t NCOL = 0;
    std::int32_t NROW = 0;
    std::int32_t LAYER = 0;
};

// NCOL x NROW, or -1 when either is negative.
std::int64_t layer_array_value_count(const LayerArrayRecord& record);

// The label right-justified in its 16 characters (cut to 16 when longer).
void set_layer_array_label(LayerArrayRecord& record, std::string_view label);
std::string_view layer_array_label(const LayerArrayRecord& record);

enum class LayerArrayStatus { Ok, End, Error };

// Reads a layer-array file forward in large blocks (the block reader of binary_blocks.hpp, whose
// handle it opens and closes).
struct LayerArrayReader : BlockReader {
    FileHandle opened; // the file being read; BlockReader::handle reads through it
    std::string name;
    int unit = 0;
    std::size_t capacity = 0; // values one record may hold
    long records_read = 0;    // headers read so far (the current record's number)
    // When a read returned End: the bytes of the header or of the values it did find (0 when
    // the file ended where a record would begin).
    std::size_t short_bytes = 0;
};

inline IoPlace place_of(const LayerArrayReader& reader) {
    return IoPlace{reader.unit, reader.name};
}

// Opens an existing file (a regular file, not a folder) for reading; closes whatever the reader
// held. Returns false when it cannot be opened, with errno telling why (EISDIR for a folder).
bool open_layer_array(LayerArrayReader& reader, std::string_view name, int unit,
                      std::size_t capacity);
bool is_open(const LayerArrayReader& reader);
void close_layer_array(LayerArrayReader& reader);

// Reads the next 44 header bytes into `record`. End: the file ended before or inside them.
LayerArrayStatus read_layer_array_header(LayerArrayReader& reader, LayerArrayRecord& record);

// Reads the record's NCOL x NROW values into the start of `values`. End: the file ended before
// all were read. A record with more values than the capacity (or than `values` holds), with
// more columns or more rows than that (also when the other dimension is 0), or with a negative
// dimension, is refused with a stop naming its dimensions; when such a record is the first, or
// its values would run beyond the end of the file, the message says that the file is not a
// binary head file (a text file read as one gives huge dimensions from its characters).
LayerArrayStatus read_layer_array_values(LayerArrayReader& reader, const LayerArrayRecord& record,
                                         std::span<float> values);

// Appends the little-endian bytes of a header or of values (for files built in memory).
void append_layer_array_header(std::string& out, const LayerArrayRecord& record);
void append_layer_array_values(std::string& out, std::span<const float> values);

// Writes a header, values (in one piece or several), or both. A failure is the run-time write
// error at `place`.
void write_layer_array_header(std::FILE* stream, const LayerArrayRecord& record,
                              const IoPlace& place);
void write_layer_array_values(std::FILE* stream, std::span<const float> values,
                              const IoPlace& place);
void write_layer_array(std::FILE* stream, const LayerArrayRecord& record,
                       std::span<const float> values, const IoPlace& place);
// Writes the record with the first NCOL x NROW of `values` on a file of a unit table; fewer
// values, or a failed write, is the run-time write error at the file.
void write_layer_array(UnitFile& file, const LayerArrayRecord& record,
                       std::span<const float> values);

} // namespace gw
