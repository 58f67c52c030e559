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

#include "system/errors.hpp"
#include "system/platform.hpp"
#include "system/replace_file.hpp"
#include "textio/field_format.hpp"
#include "textio/text_helpers.hpp"

// The rows are formatted by a small pool of threads, in pieces of about 16,000 values, while
// the next records are read. Each unbroken run of records for one file is written in order by
// one of a few writing threads; a run's file is selected only after the run before it had its
// own selected and once no other run has the same file open, and nothing after a failure is
// written. So the text files, and what is written before a record that fails, are the same for
// any number of threads.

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
    std::uint64_t run = 0;        // the unbroken run of records for one text file it is of
    bool starts_run = false;      // the run's text file is selected before the text
    bool record_has_rows = false; // the record has a row, so its file is written
    bool ends_record = false;     // after the text the record's values may go
    std::string output_name;      // the run's text file, when the piece starts it
    bool holds_values = false;    // whether the record's values take room in the ring
    std::size_t values_end = 0;   // where they end there
    std::int64_t bytes_used = 0;  // of the head file, once the record was read
    std::string text;             // the formatted rows
    std::exception_ptr failure;   // of the formatting
    bool done = false;            // formatted (under the mutex)
    bool written = false;         // written out (under the mutex)
};

// Which file a name stands for, when it exists.
using FileKey = FileIdentity;

FileKey key_of(const std::string& name) {
    return file_identity(name);
}

// A thread that writes the runs given to it, each into its text file, one run at a time.
struct TextWriter {
    UnitTable units;       // the run's file, on HEADSPLIT_TEXT_UNIT
    std::string name;      // of the run's file
    bool opened = false;   // whether the file has been opened for writing
    bool has_run = false;  // a run is selected (under the mutex)
    std::uint64_t run = 0; // which
    FileKey key;           // its file, when it exists (under the mutex)
    std::uint64_t last_piece = 0;
    std::vector<std::uint64_t> queue; // the pieces given to it, in order
    std::uint64_t pushed = 0;         // under the mutex, as is what follows
    std::uint64_t popped = 0;
};

// The records read and not yet written, and the threads that format and write them. The
// reading thread hands the pieces out in file order, and formats those that no other thread
// has taken while it waits. The runs of records go to the writing threads in turn; a run's
// file is selected only after the run before it had its own selected, and only when no other
// writing thread has the same file open, so that the files come out as when one thread
// writes them all in order. What fails stops the work after it; what was before it is written.
struct SplitPipeline {
    // The values of each record lie in one piece in a ring, followed by room for a whole
    // record, since a read is handed room for the largest.
    std::vector<float> values;
    std::size_t ring_size = 0;
    std::size_t ring_head = 0; // where the next record's values go (the reading thread's)
    std::size_t ring_tail = 0; // from here on (circularly) up to the head values may be in use
    std::size_t records_in_ring = 0;
    std::vector<RowPiece> pieces;    // piece n is pieces[n % pieces.size()]
    std::uint64_t submitted = 0;     // pieces handed out
    std::uint64_t taken = 0;         // pieces that a thread has taken to format
    std::uint64_t written = 0;       // pieces all written up to here
    std::int64_t bytes_written = 0;  // of the head file, by the records all written
    std::uint64_t runs = 0;          // runs begun
    std::uint64_t runs_ended = 0;    // runs whose last piece was handed out
    std::uint64_t runs_selected = 0; // runs whose file is selected
    // The first failure in file order: the piece it stops at, and what it is.
    std::uint64_t failed_at = UINT64_MAX;
    std::exception_ptr failure;
    std::mutex mutex; // guards everything above but the values and the reading thread's parts
    std::condition_variable work;   // a piece to take, or the end of the split
    std::condition_variable change; // for the writing threads: a piece, a run, a file
    std::condition_variable room;   // for the reading thread: pieces written, or a failure
    bool stopping = false;
    std::vector<TextWriter> writers;
    std::vector<std::jthread> threads;

    SplitPipeline() = default;
    SplitPipeline(const SplitPipeline&) = delete;
    SplitPipeline& operator=(const SplitPipeline&) = delete;
    ~SplitPipeline() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        work.notify_all();
        change.notify_all();
        threads.clear(); // each finishes what it holds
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
    pipe.change.notify_all();
}

void format_pieces(SplitPipeline& pipe) {
    std::unique_lock lock(pipe.mutex);
    for (;;) {
        pipe.work.wait(lock, [&pipe] { return pipe.stopping || pipe.taken < pipe.submitted; });
        if (pipe.stopping) return;
        format_next_piece(pipe, lock);
    }
}

// Notes a failure at piece `at`; under the lock.
void note_failure(SplitPipeline& pipe, std::uint64_t at, std::exception_ptr failure) {
    if (at < pipe.failed_at) {
        pipe.failed_at = at;
        pipe.failure = std::move(failure);
    }
    pipe.change.notify_all();
    pipe.room.notify_one();
}

// Piece `n` is written: the pieces all written, and the records whose values may go, move
// on. Under the lock.
void piece_written(SplitPipeline& pipe, RowPiece& piece) {
    piece.written = true;
    while (pipe.written < pipe.submitted) {
        RowPiece& next = pipe.pieces[pipe.written % pipe.pieces.size()];
        if (!next.written) break;
        if (next.ends_record) {
            if (next.holds_values) {
                pipe.ring_tail = next.values_end;
                --pipe.records_in_ring;
            }
            pipe.bytes_written = next.bytes_used;
        }
        ++pipe.written;
    }
    pipe.room.notify_one();
}

// Selects the run's file. A new file is created at once; an existing one is only checked for
// writing here and replaced when the first row is written to it, so that a file that receives
// no rows keeps its content.
void select_output(TextWriter& writer, const std::string& name, const std::string& binary) {
    writer.name = name;
    writer.opened = false;
    std::error_code ignored;
    if (!std::filesystem::exists(name, ignored)) {
        open_unit_or_raise(writer.units, HEADSPLIT_TEXT_UNIT, name, FileMode::WriteText);
        writer.opened = true;
        return;
    }
    // Writing over the binary file would destroy the records not yet read.
    if (std::filesystem::equivalent(name, binary, ignored)) {
        raise_io_error(IoErrorKind::Open, IoPlace{HEADSPLIT_TEXT_UNIT, writer.name},
                       "it is the binary file being read");
    }
    check_output_writable(name, IoPlace{HEADSPLIT_TEXT_UNIT, writer.name});
}

void write_piece(TextWriter& writer, const RowPiece& piece) {
    if (piece.failure) std::rethrow_exception(piece.failure);
    if (piece.record_has_rows && !writer.opened) {
        open_unit_or_raise(writer.units, HEADSPLIT_TEXT_UNIT, writer.name, FileMode::WriteText);
        writer.opened = true;
    }
    if (!piece.text.empty()) {
        UnitFile* file = find_unit(writer.units, HEADSPLIT_TEXT_UNIT);
        if (file == nullptr) throw std::logic_error("headsplit: rows formatted with no file open");
        write_text(*file, piece.text);
    }
}

// A writing thread: the pieces given to it in turn, each run's file selected when its turn
// comes, and closed when the run has ended.
void write_runs(SplitPipeline& pipe, TextWriter& writer, const std::string& binary) {
    const std::size_t slots = pipe.pieces.size();
    std::unique_lock lock(pipe.mutex);
    for (;;) {
        if (pipe.stopping) return;
        if (writer.popped < writer.pushed) {
            const std::uint64_t n = writer.queue[writer.popped % slots];
            RowPiece& piece = pipe.pieces[n % slots];
            if (n >= pipe.failed_at) {
                pipe.change.wait(lock); // nothing after a failure is written
                continue;
            }
            try {
                if (writer.has_run && writer.run != piece.run) {
                    // The run before has ended.
                    lock.unlock();
                    close_unit(writer.units, HEADSPLIT_TEXT_UNIT);
                    lock.lock();
                    writer.has_run = false;
                    writer.key = {};
                    pipe.change.notify_all();
                    continue;
                }
                if (!writer.has_run) {
                    if (pipe.runs_selected != piece.run) {
                        pipe.change.wait(lock);
                        continue;
                    }
                    // Every run before this one is selected, so the file is what it will be
                    // when the runs before it that are still open are done.
                    lock.unlock();
                    const FileKey key = key_of(piece.output_name);
                    lock.lock();
                    const auto same = [&key](const TextWriter& other) {
                        return other.has_run && other.key == key;
                    };
                    if (key.exists && std::any_of(pipe.writers.begin(), pipe.writers.end(), same)) {
                        pipe.change.wait(lock);
                        continue;
                    }
                    lock.unlock();
                    select_output(writer, piece.output_name, binary);
                    const FileKey selected = writer.opened ? key_of(writer.name) : key;
                    lock.lock();
                    writer.has_run = true;
                    writer.run = piece.run;
                    writer.key = selected;
                    ++pipe.runs_selected;
                    pipe.change.notify_all();
                }
                if (!piece.done) {
                    pipe.change.wait(lock);
                    continue;
                }
                lock.unlock();
                write_piece(writer, piece);
                lock.lock();
            } catch (...) {
                if (!lock.owns_lock()) lock.lock();
                note_failure(pipe, n, std::current_exception());
                continue;
            }
            writer.last_piece = n;
            ++writer.popped;
            piece_written(pipe, piece);
            continue;
        }
        if (writer.has_run && pipe.runs_ended > writer.run && writer.last_piece < pipe.failed_at) {
            lock.unlock();
            try {
                close_unit(writer.units, HEADSPLIT_TEXT_UNIT);
            } catch (...) {
                lock.lock();
                note_failure(pipe, writer.last_piece, std::current_exception());
                continue;
            }
            lock.lock();
            writer.has_run = false;
            writer.key = {};
            pipe.change.notify_all();
            pipe.room.notify_one();
            continue;
        }
        pipe.change.wait(lock);
    }
}

// Waits, on the reading thread, until `ready` (called under the lock) holds, formatting
// meanwhile the pieces that no thread has taken. After a failure it waits until everything
// before it is written, and throws it.
template <typename Ready>
void wait_until(SplitPipeline& pipe, Ready ready) {
    std::unique_lock lock(pipe.mutex);
    for (;;) {
        if (pipe.failure != nullptr) {
            if (pipe.written >= pipe.failed_at) {
                const std::exception_ptr failure = pipe.failure;
                lock.unlock();
                std::rethrow_exception(failure);
            }
        } else if (ready()) {
            return;
        }
        if (pipe.taken < pipe.submitted)
            format_next_piece(pipe, lock);
        else
            pipe.room.wait(lock);
    }
}

// Shows how much of the head file is split: the records all written.
void show_progress(HeadsplitState& state, SplitPipeline& pipe) {
    std::int64_t done = 0;
    {
        const std::lock_guard lock(pipe.mutex);
        done = pipe.bytes_written;
    }
    report_progress(state.progress, done);
}

// The values the record's read will place (none when the read refuses the record).
std::size_t values_to_hold(const LayerArrayRecord& record) {
    const std::int64_t count = layer_array_value_count(record);
    if (count <= 0 || static_cast<std::uint64_t>(count) > HEADSPLIT_CAPACITY) return 0;
    return static_cast<std::size_t>(count);
}

// Where in the ring `count` values (at least 1) can go that no record still to be written
// uses; waits for pieces to be written until there is such a place.
std::size_t place_values(SplitPipeline& pipe, std::size_t count) {
    std::size_t place = 0;
    wait_until(pipe, [&pipe, &place, count] {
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
        refuse_input("record " + std::to_string(state.heads.records_read) + " of " +
                     state.heads.name + " is for layer " + std::to_string(state.record.LAYER) +
                     ": a negative layer number names no text array file");
    }
}

// Hands out the rows of the record just read, whose values lie at `place` in the ring, in
// pieces of about PIECE_VALUES values: whole rows, or a longer row in parts that begin a line
// (a record without rows is one piece without text).
void queue_record(HeadsplitState& state, SplitPipeline& pipe, std::size_t place, std::size_t count,
                  const std::string& name, bool starts_run) {
    const auto ncol = static_cast<std::size_t>(state.record.NCOL);
    const auto nrow = static_cast<std::size_t>(state.record.NROW);
    const std::int64_t used =
        bytes_used(state.heads.handle, state.heads.block_end - state.heads.block_pos);
    const float* const first = pipe.values.data() + place;
    const std::size_t slots = pipe.pieces.size();
    const auto hand_out = [&](const float* values, std::size_t length, std::size_t rows,
                              bool starts, bool ends) {
        wait_until(pipe, [&pipe, slots] { return pipe.submitted - pipe.written < slots; });
        RowPiece& piece = pipe.pieces[pipe.submitted % slots];
        piece.values = values;
        piece.ncol = length;
        piece.rows = rows;
        piece.starts_run = starts && starts_run;
        piece.record_has_rows = nrow >= 1;
        if (piece.starts_run) piece.output_name = name;
        piece.ends_record = ends;
        piece.holds_values = count > 0;
        piece.values_end = place + count;
        piece.bytes_used = used;
        piece.failure = nullptr;
        {
            const std::lock_guard lock(pipe.mutex);
            piece.run = pipe.runs - 1;
            piece.done = false;
            piece.written = false;
            TextWriter& writer = pipe.writers[piece.run % pipe.writers.size()];
            writer.queue[writer.pushed % slots] = pipe.submitted;
            ++writer.pushed;
            ++pipe.submitted;
        }
        pipe.work.notify_one();
        pipe.change.notify_all();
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
    state.end_note.clear();
    const unsigned threads = std::clamp(state.threads, 1u, MOST_THREADS);
    SplitPipeline pipe;
    // Enough pieces in flight for each writing thread to have a record or two of its own.
    pipe.pieces.resize(6 * std::size_t{threads} + 12);
    pipe.ring_size = 2 * HEADSPLIT_CAPACITY + pipe.pieces.size() * PIECE_VALUES;
    pipe.values.resize(pipe.ring_size + HEADSPLIT_CAPACITY);
    // One writing thread for every three that format, three at most: the writing is mostly the
    // system's work, which more threads at once did not make quicker.
    pipe.writers = std::vector<TextWriter>(std::min(3u, 1 + (threads - 1) / 3));
    for (TextWriter& writer : pipe.writers) writer.queue.resize(pipe.pieces.size());
    const std::string binary = state.heads.name;
    for (TextWriter& writer : pipe.writers)
        pipe.threads.emplace_back(write_runs, std::ref(pipe), std::ref(writer), std::cref(binary));
    try {
        // The writing threads count among the threads, the reading one does not.
        for (std::size_t i = pipe.writers.size(); i < threads; ++i)
            pipe.threads.emplace_back(format_pieces, std::ref(pipe));
    } catch (const std::system_error&) {
        // The threads that did start do the work.
    }
    // A record that cannot be read or is refused stops the split once every record before it
    // is written.
    std::exception_ptr failure;
    std::string previous_name;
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
        const std::size_t place = count == 0 ? 0 : place_values(pipe, count);
        try {
            read_record_values(state,
                               std::span<float>(pipe.values.data() + place, HEADSPLIT_CAPACITY));
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        std::string name = headsplit_output_name(state.prefix, state.record.LAYER, state.suffix);
        const bool starts_run = pipe.runs == 0 || name != previous_name;
        if (starts_run) {
            const std::lock_guard lock(pipe.mutex);
            pipe.runs_ended = pipe.runs;
            ++pipe.runs;
        }
        queue_record(state, pipe, place, count, name, starts_run);
        previous_name = std::move(name);
        show_progress(state, pipe);
    }
    {
        const std::lock_guard lock(pipe.mutex);
        pipe.runs_ended = pipe.runs;
    }
    pipe.change.notify_all();
    // Everything handed out is written and, unless a record failed, every file closed.
    wait_until(pipe, [&pipe, &failure] {
        return pipe.written == pipe.submitted &&
               (failure || std::none_of(pipe.writers.begin(), pipe.writers.end(),
                                        [](const TextWriter& w) { return w.has_run; }));
    });
    if (failure) std::rethrow_exception(failure);
    show_progress(state, pipe);
    close_layer_array(state.heads);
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
