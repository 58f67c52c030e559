#include "arraytools/headsplit.hpp"
#include "arraytools/output_affix.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/field_format.hpp"
#include "common/program_stop.hpp"
#include "common/replace_file.hpp"
#include "common/text_helpers.hpp"

namespace gw {

namespace {

// Formatted rows are written out in pieces of at most this size (a larger row at once).
constexpr std::size_t TEXT_FLUSH_BYTES = std::size_t{1} << 20;

void flush_text(HeadsplitState& state) {
    if (state.text.empty()) return;
    UnitFile* file = find_unit(state.units, HEADSPLIT_TEXT_UNIT);
    if (file == nullptr) throw std::logic_error("headsplit: rows formatted with no file open");
    write_text(*file, state.text);
    state.text.clear();
}

void close_output(HeadsplitState& state) {
    flush_text(state);
    close_unit(state.units, HEADSPLIT_TEXT_UNIT);
    state.output_name.clear();
    state.output_written = false;
}

// Makes `name` the current text file. A new file is created at once; an existing one is only
// checked for writing here and replaced when the first row is written to it, so that a file
// that receives no rows keeps its content.
void select_output(HeadsplitState& state, const std::string& name) {
    if (!state.output_name.empty() && name == state.output_name) return;
    close_output(state);
    state.output_name = name;
    std::error_code ignored;
    if (!std::filesystem::exists(name, ignored)) {
        open_unit_or_raise(state.units, HEADSPLIT_TEXT_UNIT, name, FileMode::WriteText);
        state.output_written = true;
        return;
    }
    // Writing over the binary file would destroy the records not yet read.
    if (std::filesystem::equivalent(name, state.heads.name, ignored)) {
        raise_io_error(IoErrorKind::Open, IoPlace{HEADSPLIT_TEXT_UNIT, state.output_name},
                       "it is the binary file being read");
    }
    check_output_writable(name, IoPlace{HEADSPLIT_TEXT_UNIT, state.output_name});
}

void write_rows(HeadsplitState& state) {
    if (!state.output_written) {
        open_unit_or_raise(state.units, HEADSPLIT_TEXT_UNIT, state.output_name,
                           FileMode::WriteText);
        state.output_written = true;
    }
    const std::size_t ncol = static_cast<std::size_t>(state.record.NCOL);
    const std::span<const float> values(state.values.data(),
                                        ncol * static_cast<std::size_t>(state.record.NROW));
    // The text of one row: its fields and a line end for every 300 of them (or one).
    const std::size_t row_bytes =
        ncol * static_cast<std::size_t>(HEADSPLIT_FIELD_WIDTH) + ncol / HEADSPLIT_LINE_VALUES + 1;
    for (std::int32_t row = 0; row < state.record.NROW; ++row) {
        // Written out before the buffer would have to grow.
        if (state.text.size() + row_bytes > state.text.capacity()) flush_text(state);
        append_head_row(state.text, values.subspan(static_cast<std::size_t>(row) * ncol, ncol));
    }
    flush_text(state);
}

std::string record_text(const HeadsplitState& state) {
    return "record " + std::to_string(state.heads.records_read) + ", layer " +
           std::to_string(state.record.LAYER);
}

} // namespace

void append_head_row(std::string& text, std::span<const float> row) {
    constexpr auto width = static_cast<std::size_t>(HEADSPLIT_FIELD_WIDTH);
    const float* value = row.data();
    if (row.empty()) text += '\n';
    for (std::size_t done = 0; done < row.size();) {
        const std::size_t count = std::min(row.size() - done, HEADSPLIT_LINE_VALUES);
        const std::size_t start = text.size();
        text.resize(start + count * width + 1);
        char* field = text.data() + start;
        for (std::size_t i = 0; i < count; ++i, field += width)
            write_general_single(field, *value++, HEADSPLIT_FIELD_WIDTH, HEADSPLIT_FIELD_DIGITS);
        *field = '\n';
        done += count;
    }
}

std::string headsplit_output_name(std::string_view prefix, std::int32_t layer,
                                  std::string_view suffix) {
    std::string name(prefix);
    if (layer < 10) name += '0';
    name += std::to_string(layer);
    name += suffix;
    return name;
}

void open_head_file(Console& console, HeadsplitState& state) {
    for (;;) {
        std::string name = ask(console, "  Enter BINARY  file ........", 128);
        trim_trailing_blanks(name);
        if (open_layer_array(state.heads, name, HEADSPLIT_HEAD_UNIT, HEADSPLIT_CAPACITY)) return;
        ask_again_or_stop(console, name, errno);
    }
}

std::string head_file_end_note(const LayerArrayReader& heads) {
    if (heads.short_bytes == 0) {
        if (heads.records_read == 0)
            return heads.name + " holds no record: no text array is written";
        return {};
    }
    const std::string bytes = std::to_string(heads.short_bytes) + " bytes";
    if (heads.records_read == 0) {
        return heads.name + " holds only " + bytes + ", too few for the " +
               std::to_string(LAYER_ARRAY_HEADER_BYTES) +
               "-byte header of a record: it is not a binary head file";
    }
    return heads.name + " ends with " + bytes + " after its record " +
           std::to_string(heads.records_read) + ", too few for the " +
           std::to_string(LAYER_ARRAY_HEADER_BYTES) +
           "-byte header of a further record; they were not read";
}

void split_head_file(HeadsplitState& state) {
    const ProgressClearing clearing{state.progress};
    if (state.values.size() < HEADSPLIT_CAPACITY) state.values.resize(HEADSPLIT_CAPACITY);
    state.text.clear();
    state.text.reserve(TEXT_FLUSH_BYTES);
    state.output_name.clear();
    state.output_written = false;
    state.end_note.clear();
    for (;;) {
        const LayerArrayStatus header = read_layer_array_header(state.heads, state.record);
        if (header == LayerArrayStatus::End) {
            state.end_note = head_file_end_note(state.heads);
            break;
        }
        if (header == LayerArrayStatus::Error) {
            raise_io_error(IoErrorKind::Read, place_of(state.heads),
                           "the header of record " + std::to_string(state.heads.records_read + 1) +
                               " could not be read");
        }
        const LayerArrayStatus values =
            read_layer_array_values(state.heads, state.record, state.values);
        if (values != LayerArrayStatus::Ok) {
            raise_io_error(IoErrorKind::Read, place_of(state.heads),
                           values == LayerArrayStatus::End
                               ? "the file ends inside the values of " + record_text(state)
                               : "the values of " + record_text(state) + " could not be read");
        }
        if (state.record.LAYER < 0) {
            stop_refused("record " + std::to_string(state.heads.records_read) + " of " +
                         state.heads.name + " is for layer " + std::to_string(state.record.LAYER) +
                         ": a negative layer number names no text array file");
        }
        select_output(state, headsplit_output_name(state.prefix, state.record.LAYER, state.suffix));
        if (state.record.NROW >= 1) write_rows(state);
        report_progress(state.progress, bytes_used(state.heads.handle,
                                                   state.heads.block_end - state.heads.block_pos));
    }
    close_layer_array(state.heads);
    close_output(state);
}

void run_headsplit(Console& console) {
    HeadsplitState state;
    state.prefix =
        output_affix(ask(console, "  Enter Output Prefix ........", 128), HEADSPLIT_AFFIX_LENGTH);
    state.suffix =
        output_affix(ask(console, "  Enter Output Suffix ........", 128), HEADSPLIT_AFFIX_LENGTH);
    open_head_file(console, state);
    state.progress =
        terminal_progress("headsplit", ProgressUnit::Bytes, open_file_size(state.heads.handle));
    split_head_file(state);
    if (!state.end_note.empty()) warn(console, state.end_note);
}

} // namespace gw
