#include "arraytools/headsplit.hpp"
#include "arraytools/output_affix.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "common/field_format.hpp"
#include "common/program_stop.hpp"
#include "common/replace_file.hpp"
#include "common/text_helpers.hpp"

namespace gw {

namespace {

// Values formatted as one piece of work: about 240 KB of text (a longer row is one piece).
constexpr std::size_t PIECE_VALUES = 16384;
// More threads than this would only wait for the writing.
constexpr unsigned MOST_THREADS = 64;

// A run of rows of one record, formatted by whichever thread takes it, and what the writing
// does around its text.
struct RowPiece {
    const float* values = nullptr; // the first value of the first row
    std::size_t ncol = 0;
    std::size_t rows = 0;
    bool starts_record = false;   // the record's text file is selected before the text
    bool record_has_rows = false; // the record has a row, so its file is written
    bool ends_record = false;     // after the text the record's values may go
    std::string output_name;      // the record's text file, when the piece starts it
    bool holds_values = false;    // whether the record's values take room in the ring
    std::size_t values_end = 0;   // where they end there
    std::int64_t bytes_used = 0;  // of the head file, once the record was read
    std::string text;             // the formatted rows
    std::exception_ptr failure;   // of the formatting
    bool done = false;            // formatted (under the mutex)
};

// The records read and not yet written, and the threads that format and write them. Pieces are
// handed out, taken and written in file order. The reading thread hands them out and formats
// those that no other thread has taken while it waits; with more than one thread, a thread of
// their own writes them out (and a write error stops it), else the reading thread does.
struct SplitPipeline {
    // The values of each record lie in one piece in a ring, followed by room for a whole
    // record, since a read is handed room for the largest.
    std::vector<float> values;
    std::size_t ring_size = 0;
    std::size_t ring_head = 0; // where the next record's values go (the reading thread's)
    std::size_t ring_tail = 0; // from here on (circularly) up to the head values may be in use
    std::size_t records_in_ring = 0;
    std::vector<RowPiece> pieces; // piece n is pieces[n % pieces.size()]
    std::uint64_t submitted = 0;  // pieces handed out
    std::uint64_t taken = 0;      // pieces that a thread has taken to format
    std::uint64_t written = 0;    // pieces written out
    std::exception_ptr write_failure;
    std::mutex mutex; // guards everything above but the values and the reading thread's parts
    std::condition_variable work;     // a piece to take, or the end of the split
    std::condition_variable finished; // the oldest piece not written is formatted
    std::condition_variable room;     // a piece was written, or the writing failed
    bool stopping = false;
    std::vector<std::jthread> workers;
    std::jthread writer;

    SplitPipeline() = default;
    SplitPipeline(const SplitPipeline&) = delete;
    SplitPipeline& operator=(const SplitPipeline&) = delete;
    ~SplitPipeline() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        work.notify_all();
        finished.notify_all();
        workers.clear(); // each finishes the piece it holds
        if (writer.joinable()) writer.join();
    }
};

void format_piece(RowPiece& piece) {
    try {
        piece.text.clear();
        for (std::size_t row = 0; row < piece.rows; ++row)
            append_head_row(piece.text,
                            std::span<const float>(piece.values + row * piece.ncol, piece.ncol));
    } catch (...) {
        piece.failure = std::current_exception();
    }
}

// Formats a piece that no thread has taken yet; the lock is held on entry and on return.
void format_next_piece(SplitPipeline& pipe, std::unique_lock<std::mutex>& lock) {
    const std::uint64_t n = pipe.taken++;
    RowPiece& piece = pipe.pieces[n % pipe.pieces.size()];
    lock.unlock();
    format_piece(piece);
    lock.lock();
    piece.done = true;
    // What writes waits for the oldest piece only.
    if (n == pipe.written) pipe.finished.notify_one();
}

void format_pieces(SplitPipeline& pipe) {
    std::unique_lock lock(pipe.mutex);
    for (;;) {
        pipe.work.wait(lock, [&pipe] { return pipe.stopping || pipe.taken < pipe.submitted; });
        if (pipe.stopping) return;
        format_next_piece(pipe, lock);
    }
}

void submit_piece(SplitPipeline& pipe) {
    {
        const std::lock_guard lock(pipe.mutex);
        pipe.pieces[pipe.submitted % pipe.pieces.size()].done = false;
        ++pipe.submitted;
    }
    if (!pipe.workers.empty()) pipe.work.notify_one();
}

void close_output(HeadsplitState& state) {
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

// Writes a formatted piece into its record's text file. Of the head file's reader only its
// name is used, which does not change while the file is read.
void write_piece(HeadsplitState& state, const RowPiece& piece) {
    if (piece.failure) std::rethrow_exception(piece.failure);
    if (piece.starts_record) {
        select_output(state, piece.output_name);
        if (piece.record_has_rows && !state.output_written) {
            open_unit_or_raise(state.units, HEADSPLIT_TEXT_UNIT, state.output_name,
                               FileMode::WriteText);
            state.output_written = true;
        }
    }
    if (!piece.text.empty()) {
        UnitFile* file = find_unit(state.units, HEADSPLIT_TEXT_UNIT);
        if (file == nullptr) throw std::logic_error("headsplit: rows formatted with no file open");
        write_text(*file, piece.text);
    }
    if (piece.ends_record) report_progress(state.progress, piece.bytes_used);
}

// After the oldest piece is written: it is no longer, and neither are its record's values when
// it was the record's last.
void piece_written(SplitPipeline& pipe, const RowPiece& piece) {
    {
        const std::lock_guard lock(pipe.mutex);
        if (piece.ends_record && piece.holds_values) {
            pipe.ring_tail = piece.values_end;
            --pipe.records_in_ring;
        }
        ++pipe.written;
    }
    pipe.room.notify_one();
}

// The writing thread: each piece in turn once it is formatted, until the split ends or a
// write fails.
void write_pieces(HeadsplitState& state, SplitPipeline& pipe) {
    try {
        for (;;) {
            RowPiece* piece = nullptr;
            {
                std::unique_lock lock(pipe.mutex);
                pipe.finished.wait(lock, [&pipe] {
                    return pipe.stopping || (pipe.written < pipe.submitted &&
                                             pipe.pieces[pipe.written % pipe.pieces.size()].done);
                });
                if (pipe.stopping) return;
                piece = &pipe.pieces[pipe.written % pipe.pieces.size()];
            }
            write_piece(state, *piece);
            piece_written(pipe, *piece);
        }
    } catch (...) {
        {
            const std::lock_guard lock(pipe.mutex);
            pipe.write_failure = std::current_exception();
        }
        pipe.room.notify_one();
    }
}

// Waits, on the reading thread, until `ready` (called under the lock) holds; meanwhile it
// formats the pieces that no thread has taken and, without a writing thread, writes those that
// are formatted. A write error is thrown here.
template <typename Ready>
void wait_until(HeadsplitState& state, SplitPipeline& pipe, Ready ready) {
    std::unique_lock lock(pipe.mutex);
    for (;;) {
        if (pipe.write_failure) {
            const std::exception_ptr failure = pipe.write_failure;
            lock.unlock();
            std::rethrow_exception(failure);
        }
        if (ready()) return;
        RowPiece& oldest = pipe.pieces[pipe.written % pipe.pieces.size()];
        if (!pipe.writer.joinable() && pipe.written < pipe.submitted && oldest.done) {
            lock.unlock();
            write_piece(state, oldest);
            piece_written(pipe, oldest);
            lock.lock();
        } else if (pipe.taken < pipe.submitted) {
            format_next_piece(pipe, lock);
        } else {
            pipe.room.wait(lock);
        }
    }
}

void write_all_pieces(HeadsplitState& state, SplitPipeline& pipe) {
    wait_until(state, pipe, [&pipe] { return pipe.written == pipe.submitted; });
}

// The values the record's read will place (none when the read refuses the record).
std::size_t values_to_hold(const LayerArrayRecord& record) {
    const std::int64_t count = layer_array_value_count(record);
    if (count <= 0 || static_cast<std::uint64_t>(count) > HEADSPLIT_CAPACITY) return 0;
    return static_cast<std::size_t>(count);
}

// Where in the ring `count` values (at least 1) can go that no record still to be written
// uses; waits for pieces to be written until there is such a place.
std::size_t place_values(HeadsplitState& state, SplitPipeline& pipe, std::size_t count) {
    std::size_t place = 0;
    wait_until(state, pipe, [&pipe, &place, count] {
        if (pipe.records_in_ring == 0) pipe.ring_head = pipe.ring_tail = 0;
        const std::size_t head = pipe.ring_head;
        const std::size_t tail = pipe.ring_tail;
        // The head never catches up with the tail, so that head == tail means an empty ring.
        if (pipe.records_in_ring == 0 || (head >= tail && count <= pipe.ring_size - head)) {
            place = head;
        } else if (head >= tail && count < tail) {
            place = 0;
        } else if (head < tail && count < tail - head) {
            place = head;
        } else {
            return false;
        }
        pipe.ring_head = place + count;
        ++pipe.records_in_ring;
        return true;
    });
    return place;
}

std::string record_text(const HeadsplitState& state) {
    return "record " + std::to_string(state.heads.records_read) + ", layer " +
           std::to_string(state.record.LAYER);
}

// Reads the record's values into `room` and checks its layer; what fails is a stop.
void read_record_values(HeadsplitState& state, std::span<float> room) {
    const LayerArrayStatus values = read_layer_array_values(state.heads, state.record, room);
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
}

// Hands out the rows of the record just read, whose values lie at `place` in the ring, in
// pieces of about PIECE_VALUES values: whole rows, or a longer row in parts that begin a line
// (a record without rows is one piece without text).
void queue_record(HeadsplitState& state, SplitPipeline& pipe, std::size_t place,
                  std::size_t count) {
    const auto ncol = static_cast<std::size_t>(state.record.NCOL);
    const auto nrow = static_cast<std::size_t>(state.record.NROW);
    const std::string name = headsplit_output_name(state.prefix, state.record.LAYER, state.suffix);
    const std::int64_t used =
        bytes_used(state.heads.handle, state.heads.block_end - state.heads.block_pos);
    const float* const first = pipe.values.data() + place;
    const auto hand_out = [&](const float* values, std::size_t length, std::size_t rows,
                              bool starts, bool ends) {
        wait_until(state, pipe,
                   [&pipe] { return pipe.submitted - pipe.written < pipe.pieces.size(); });
        RowPiece& piece = pipe.pieces[pipe.submitted % pipe.pieces.size()];
        piece.values = values;
        piece.ncol = length;
        piece.rows = rows;
        piece.starts_record = starts;
        piece.record_has_rows = nrow >= 1;
        if (starts) piece.output_name = name;
        piece.ends_record = ends;
        piece.holds_values = count > 0;
        piece.values_end = place + count;
        piece.bytes_used = used;
        piece.failure = nullptr;
        submit_piece(pipe);
    };
    if (nrow == 0) {
        hand_out(first, ncol, 0, true, true);
    } else if (ncol <= PIECE_VALUES) {
        const std::size_t rows_per_piece = ncol == 0 ? nrow : PIECE_VALUES / ncol;
        for (std::size_t row = 0; row < nrow; row += rows_per_piece) {
            const std::size_t rows = std::min(rows_per_piece, nrow - row);
            hand_out(first + row * ncol, ncol, rows, row == 0, row + rows == nrow);
        }
    } else {
        constexpr std::size_t part = PIECE_VALUES / HEADSPLIT_LINE_VALUES * HEADSPLIT_LINE_VALUES;
        for (std::size_t row = 0; row < nrow; ++row) {
            for (std::size_t from = 0; from < ncol; from += part) {
                const std::size_t length = std::min(part, ncol - from);
                hand_out(first + row * ncol + from, length, 1, row == 0 && from == 0,
                         row + 1 == nrow && from + length == ncol);
            }
        }
    }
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
    state.output_name.clear();
    state.output_written = false;
    state.end_note.clear();
    const unsigned threads = std::clamp(state.threads, 1u, MOST_THREADS);
    SplitPipeline pipe;
    pipe.pieces.resize(2 * std::size_t{threads} + 2);
    pipe.ring_size = 2 * HEADSPLIT_CAPACITY + pipe.pieces.size() * PIECE_VALUES;
    pipe.values.resize(pipe.ring_size + HEADSPLIT_CAPACITY);
    try {
        for (unsigned i = 1; i < threads; ++i)
            pipe.workers.emplace_back(format_pieces, std::ref(pipe));
        if (threads > 1) pipe.writer = std::jthread(write_pieces, std::ref(state), std::ref(pipe));
    } catch (const std::system_error&) {
        // The threads that did start do the work.
    }
    // A record that cannot be read or is refused stops the split once every record before it
    // is written.
    std::exception_ptr failure;
    for (;;) {
        try {
            const LayerArrayStatus header = read_layer_array_header(state.heads, state.record);
            if (header == LayerArrayStatus::End) {
                state.end_note = head_file_end_note(state.heads);
                break;
            }
            if (header == LayerArrayStatus::Error) {
                raise_io_error(IoErrorKind::Read, place_of(state.heads),
                               "the header of record " +
                                   std::to_string(state.heads.records_read + 1) +
                                   " could not be read");
            }
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        const std::size_t count = values_to_hold(state.record);
        const std::size_t place = count == 0 ? 0 : place_values(state, pipe, count);
        try {
            read_record_values(state,
                               std::span<float>(pipe.values.data() + place, HEADSPLIT_CAPACITY));
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        queue_record(state, pipe, place, count);
    }
    write_all_pieces(state, pipe);
    if (failure) std::rethrow_exception(failure);
    close_layer_array(state.heads);
    close_output(state);
}

void run_headsplit(Console& console, unsigned threads) {
    HeadsplitState state;
    state.threads = threads;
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
