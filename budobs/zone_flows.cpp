#include "budobs/zone_flows.hpp"

// How the zone-flow engine sums.
//
// The tables are dense and made once; a record is one pass over the grid or its list, without
// allocation. What does not change during the run is worked out once from IZONE (zone_runs):
// the zoned cells, and for each direction the faces between two zones, as segments of one
// table element within fixed blocks of cells (BlockPlan). An array record is summed block by
// block into partial sums, which go into the tables in block order (SUM_BLOCK_CELLS); a face
// record visits only the faces between zones, and passes over those between two constant-head
// cells. The constant-head term is summed after its face record, over the constant-head cells
// in grid order. List records and compact records of type 3 are summed entry by entry (cell by
// cell) by the thread that reads the records. Table elements that no face reaches stay 0 and
// are neither closed nor cleared.
//
// Each step's tables carry their own term labels and constant-head term: term_flow looks a
// package's label up among the terms of the tables it reads, so the previous step is read by
// its own labels even when the steps saved different records. The constant-head cells are
// those of the step's own "   CONSTANT HEAD" record; a step without one has none.
//
// The order of the sums. A record's cells are taken in blocks of SUM_BLOCK_CELLS; within a
// block the values of each table element are added up in FLOW_LANES running sums (the run's
// cells in turn), which are added together at the end of the run into the block's partial sum
// of the element, and the partial sums go into the tables block by block. The order depends
// on the grid and its zones alone, never on how many threads sum the blocks: the tables come
// out the same bit for bit.
//
// The workers read a record's values by their offset a chunk of blocks (CHUNK_BLOCKS) at a
// time, each through a reader of its own, while the run's thread reads on. Up to
// WORKER_RECORDS records are summed at once; their partial sums go into the tables in record
// order. The reading thread sums chunks too while it waits. Errors met by a worker (a file
// that ends inside a record, once read) stop the run when the record's turn comes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "system/errors.hpp"
#include "textio/text_helpers.hpp"

namespace gw {
namespace {

constexpr std::size_t ENTRY_CHUNK = 4096;             // list entries read at a time
constexpr std::size_t FLOW_LANES = 4;                 // running sums of a segment
constexpr std::size_t CHUNK_BLOCKS = 8;               // the blocks read and summed at a time
constexpr std::chrono::microseconds WORKER_SPIN{300}; // a waiting thread stays awake so long

constexpr std::string_view CONSTANT_HEAD = "   CONSTANT HEAD";
constexpr std::array<std::string_view, 3> FACE_LABELS = {"FLOW RIGHT FACE ", "FLOW FRONT FACE ",
                                                         "FLOW LOWER FACE "};

Axis face_axis(const ZoneFlowState& state, int direction) {
    return gw::face_axis(state.columns, state.rows, state.layers, direction);
}

// The element (Q, P) of element (P, Q).
std::size_t mirror(std::int32_t element, int zone_count) {
    const std::size_t side = static_cast<std::size_t>(zone_count) + 1;
    const std::size_t e = static_cast<std::size_t>(element);
    return (e % side) * side + e / side;
}

// Clears a step's tables: only the zone pairs a face can reach and the terms entered were
// filled.
void clear_tables(ZoneFlowTables& t, std::span<const std::int32_t> zone_pairs) {
    for (std::int32_t element : zone_pairs) {
        t.zone_flows[static_cast<std::size_t>(element)] = FlowPair{};
        t.zone_flows[mirror(element, t.zone_count)] = FlowPair{};
    }
    std::fill(t.term_flows.begin(),
              t.term_flows.begin() +
                  static_cast<std::ptrdiff_t>(t.term_labels.size() *
                                              static_cast<std::size_t>(t.zone_count)),
              FlowPair{});
    t.term_labels.clear();
    t.ch_term = 0;
}

void make_tables(ZoneFlowTables& t, int zone_count) {
    const std::size_t side = static_cast<std::size_t>(zone_count) + 1;
    t.zone_count = zone_count;
    t.zone_flows = ZonePairTable(side * side); // zeros, their pages untouched until used
    t.term_flows.assign(static_cast<std::size_t>(MAX_BUDGET_TERMS) *
                            static_cast<std::size_t>(zone_count),
                        FlowPair{});
    t.term_labels.clear();
    t.term_labels.reserve(MAX_BUDGET_TERMS);
    t.ch_term = 0;
}

std::string step_text(const BudgetRecord& record) {
    return "time step " + std::to_string(record.TS) + " of stress period " +
           std::to_string(record.SP);
}

// The index the next term gets; a step already holding MAX_BUDGET_TERMS terms is refused.
int next_term(const ZoneFlowState& state, const BudgetReader& reader, const BudgetRecord& record) {
    const int term = static_cast<int>(state.current.term_labels.size()) + 1;
    if (term > MAX_BUDGET_TERMS)
        refuse_input("budget file " + reader.name + ": more than " +
                     std::to_string(MAX_BUDGET_TERMS) + " budget terms in " + step_text(record) +
                     " (record \"" + std::string(budget_label(record)) + "\")");
    return term;
}

void enter_term(ZoneFlowState& state, const BudgetRecord& record) {
    state.current.term_labels.push_back(record.LABEL);
}

// Ways of reading a record's values by cell index: a piece of 4-byte or 8-byte reals of the
// file that begins with cell `first`, or an array of the whole record.
template <typename R>
struct FileValues {
    using Real = R;
    const unsigned char* bytes;
    std::size_t first;
    const unsigned char* at(std::size_t i) const { return bytes + sizeof(Real) * (i - first); }
    double operator[](std::size_t i) const {
        Real v;
        std::memcpy(&v, at(i), sizeof(Real));
        return v;
    }
};
using SingleValues = FileValues<float>;
using DoubleValues = FileValues<double>;
// An array of a whole record's values.
DoubleValues array_values(const std::vector<double>& values) {
    return {reinterpret_cast<const unsigned char*>(values.data()), 0};
}

// Adds `count` reals at `p` into FLOW_LANES sums of their positive values and of the
// magnitudes of their negative ones, the i-th value into lane i % FLOW_LANES: max(0, v) and
// max(0, -v), so that 0, -0 and a NaN add nothing.
template <typename Real>
void add_segment(const unsigned char* p, std::size_t count, double* plus, double* minus) {
    static_assert(FLOW_LANES == 4);
    std::size_t i = 0;
#if defined(__SSE2__)
    // The same operations in the same order, two lanes to a register and without a branch.
    const __m128d zero = _mm_setzero_pd();
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d in01 = zero, in23 = zero, out01 = zero, out23 = zero;
    for (; i + 4 <= count; i += 4) {
        __m128d v01, v23;
        if constexpr (sizeof(Real) == 4) {
            const __m128 f = _mm_loadu_ps(reinterpret_cast<const float*>(p + 4 * i));
            v01 = _mm_cvtps_pd(f);
            v23 = _mm_cvtps_pd(_mm_movehl_ps(f, f));
        } else {
            v01 = _mm_loadu_pd(reinterpret_cast<const double*>(p + 8 * i));
            v23 = _mm_loadu_pd(reinterpret_cast<const double*>(p + 8 * i + 16));
        }
        // max(v, 0) takes the 0 for a NaN v, as std::max(0.0, v) does.
        in01 = _mm_add_pd(in01, _mm_max_pd(v01, zero));
        in23 = _mm_add_pd(in23, _mm_max_pd(v23, zero));
        out01 = _mm_add_pd(out01, _mm_max_pd(_mm_xor_pd(v01, sign), zero));
        out23 = _mm_add_pd(out23, _mm_max_pd(_mm_xor_pd(v23, sign), zero));
    }
    double in[4], out[4];
    _mm_storeu_pd(in, in01);
    _mm_storeu_pd(in + 2, in23);
    _mm_storeu_pd(out, out01);
    _mm_storeu_pd(out + 2, out23);
#else
    double in[4] = {};
    double out[4] = {};
    for (; i + 4 <= count; i += 4) {
        Real r[4];
        std::memcpy(r, p + sizeof(Real) * i, sizeof r);
        for (std::size_t k = 0; k < 4; ++k) {
            const double v = r[k];
            in[k] += std::max(0.0, v);
            out[k] += std::max(0.0, -v);
        }
    }
#endif
    for (std::size_t k = 0; i < count; ++i, ++k) {
        Real r;
        std::memcpy(&r, p + sizeof(Real) * i, sizeof r);
        const double v = r;
        in[k] += std::max(0.0, v);
        out[k] += std::max(0.0, -v);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        plus[k] += in[k];
        minus[k] += out[k];
    }
}

// The array of a record's values, made at the first record that needs it.
std::vector<double>& value_array(ZoneFlowState& state) {
    if (state.values.size() != state.IZONE.size()) state.values.assign(state.IZONE.size(), 0.0);
    return state.values;
}

// The record's values as an array in state.values: read, or for a list added up from its
// entries.
void record_array(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record) {
    std::vector<double>& values = value_array(state);
    if (!is_list_record(record)) {
        read_budget_values(reader, record, values);
        return;
    }
    std::fill(values.begin(), values.end(), 0.0);
    while (const std::size_t n = read_budget_entries(reader, record, state.entries)) {
        for (std::size_t e = 0; e < n; ++e)
            values[static_cast<std::size_t>(state.entries[e].cell - 1)] += state.entries[e].value;
    }
}

// The partial sums of blocks b0 .. b1 - 1 of a record that holds the values of cells
// 0 .. cells - 1 (`partial.in` the sum of the positive values, `partial.out` the magnitudes
// of the negative ones; 0, -0 and NaN add nothing). A face that lies between two constant-head
// cells (flags, and the stride to the other cell) counts as 0; only blocks that hold such a
// cell look at the flags.
template <typename Values>
void sum_blocks(const ZoneFlowState& state, const BlockPlan& plan, const std::uint8_t* flags,
                std::size_t stride, std::size_t cells, std::size_t b0, std::size_t b1,
                const Values& values, FlowPair* partials) {
    constexpr std::size_t L = FLOW_LANES;
    for (std::size_t b = b0; b < b1; ++b) {
        std::fill(partials + plan.slot_begin[b], partials + plan.slot_begin[b + 1], FlowPair{});
        const bool masked = flags != nullptr && state.ch_blocks[b] != 0;
        for (std::uint32_t g = plan.segment_begin[b]; g < plan.segment_begin[b + 1]; ++g) {
            const SumSegment& segment = plan.segments[g];
            const std::size_t first = static_cast<std::size_t>(segment.first);
            if (first >= cells) break;
            const std::size_t count =
                std::min(static_cast<std::size_t>(segment.count), cells - first);
            double plus[L] = {};
            double minus[L] = {};
            if (!masked) {
                add_segment<typename Values::Real>(values.at(first), count, plus, minus);
            } else {
                // The faces between two constant-head cells as 0, then the same sums.
                double masked_values[SUM_BLOCK_CELLS];
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t c = first + i;
                    masked_values[i] = flags[c] != 0 && flags[c + stride] != 0 ? 0.0 : values[c];
                }
                add_segment<double>(reinterpret_cast<const unsigned char*>(masked_values), count,
                                    plus, minus);
            }
            FlowPair& p = partials[segment.slot];
            static_assert(L == 4);
            p.in += (plus[0] + plus[1]) + (plus[2] + plus[3]);
            p.out += (minus[0] + minus[1]) + (minus[2] + minus[3]);
        }
    }
}

// A face record's values at the constant-head cells within lo .. hi - 1, and at the cells a
// stride before them.
template <typename Values>
void keep_constant_head_values(const ZoneFlowState& state, std::size_t stride, RecordSums& sums,
                               std::size_t lo, std::size_t hi, const Values& values) {
    const std::vector<std::int32_t>& ch = state.ch_cells;
    const auto from = [&](std::size_t cell) {
        return static_cast<std::size_t>(
            std::lower_bound(ch.begin(), ch.end(), static_cast<std::int64_t>(cell)) - ch.begin());
    };
    for (std::size_t k = from(lo); k < ch.size() && static_cast<std::size_t>(ch[k]) < hi; ++k)
        sums.ch_ahead[k] = values[static_cast<std::size_t>(ch[k])];
    for (std::size_t k = from(lo + stride);
         k < ch.size() && static_cast<std::size_t>(ch[k]) < hi + stride; ++k)
        sums.ch_behind[k] = values[static_cast<std::size_t>(ch[k]) - stride];
}

// What a job needs to sum a chunk: its kind, the plan and the cells.
struct JobShape {
    SumJob::Kind kind;
    int direction;
    std::size_t cells;
    bool keep_ch; // a face record whose constant-head term is summed
};

JobShape shape_of(const SumJob& job) {
    return {job.kind, job.direction, job.cells, job.sums.ch_ahead.size() > 0};
}

// Sums the values of cells lo .. hi - 1 (whole blocks but at the end of the record).
template <typename Values>
void sum_cells(ZoneFlowState& state, const JobShape& shape, RecordSums& sums, std::size_t lo,
               std::size_t hi, const Values& values) {
    const std::size_t b0 = lo / SUM_BLOCK_CELLS;
    const std::size_t b1 = blocks_of(hi);
    switch (shape.kind) {
    case SumJob::ConstantHead: {
        std::uint8_t* flags = state.CONSTANT_HEAD_FLAGS.data();
        for (std::size_t i = lo; i < hi; ++i) flags[i] = values[i] != 0.0 ? 1 : 0;
        break;
    }
    case SumJob::Term:
        sum_blocks(state, state.runs.zone_plan, nullptr, 0, shape.cells, b0, b1, values,
                   sums.partials.data());
        break;
    case SumJob::Face: {
        const std::size_t stride = face_axis(state, shape.direction).stride;
        const BlockPlan& plan = state.runs.faces[static_cast<std::size_t>(shape.direction)];
        const std::uint8_t* flags =
            state.ch_cells.empty() ? nullptr : state.CONSTANT_HEAD_FLAGS.data();
        sum_blocks(state, plan, flags, stride, shape.cells, b0, b1, values, sums.partials.data());
        if (shape.keep_ch) keep_constant_head_values(state, stride, sums, lo, hi, values);
        break;
    }
    }
}

// The cells of chunk `chunk` of a record of `cells` cells.
struct ChunkCells {
    std::size_t lo;
    std::size_t hi;
};
ChunkCells chunk_cells(std::size_t chunk, std::size_t cells) {
    const std::size_t span = CHUNK_BLOCKS * SUM_BLOCK_CELLS;
    return {chunk * span, std::min((chunk + 1) * span, cells)};
}
std::size_t chunks_of(std::size_t cells) {
    const std::size_t span = CHUNK_BLOCKS * SUM_BLOCK_CELLS;
    return (cells + span - 1) / span;
}

void sum_chunk_bytes(ZoneFlowState& state, const JobShape& shape, RecordSums& sums,
                     std::size_t width, ChunkCells at, const unsigned char* bytes) {
    if (width == 8)
        sum_cells(state, shape, sums, at.lo, at.hi, DoubleValues{bytes, at.lo});
    else
        sum_cells(state, shape, sums, at.lo, at.hi, SingleValues{bytes, at.lo});
}

void flag_cell(ZoneFlowState& state, std::int32_t cell) {
    std::uint8_t& flag = state.CONSTANT_HEAD_FLAGS[static_cast<std::size_t>(cell)];
    if (flag != 0) return;
    flag = 1;
    state.ch_cells.push_back(cell);
}

void clear_constant_heads(ZoneFlowState& state) {
    for (std::int32_t cell : state.ch_cells) {
        state.CONSTANT_HEAD_FLAGS[static_cast<std::size_t>(cell)] = 0;
        state.ch_blocks[static_cast<std::size_t>(cell) / SUM_BLOCK_CELLS] = 0;
    }
    state.ch_cells.clear();
}

void mark_constant_head_blocks(ZoneFlowState& state) {
    for (std::int32_t cell : state.ch_cells)
        state.ch_blocks[static_cast<std::size_t>(cell) / SUM_BLOCK_CELLS] = 1;
}

// The flagged cells in grid order, from the flags that an array record set.
void gather_constant_heads(ZoneFlowState& state) {
    const std::uint8_t* flags = state.CONSTANT_HEAD_FLAGS.data();
    const std::size_t n = state.CONSTANT_HEAD_FLAGS.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, flags + i, 8);
        if (word == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (flags[k] != 0) state.ch_cells.push_back(static_cast<std::int32_t>(k));
    }
    for (; i < n; ++i)
        if (flags[i] != 0) state.ch_cells.push_back(static_cast<std::int32_t>(i));
    mark_constant_head_blocks(state);
}

// The constant-head term of a face record of `direction`, from the values kept beside the
// constant-head cells.
void add_constant_head_term(ZoneFlowState& state, int direction, const RecordSums& sums) {
    ZoneFlowTables& t = state.current;
    if (t.ch_term == 0 || !state.ch_term_summed) return;
    const Axis axis = face_axis(state, direction);
    const std::uint8_t* ch = state.CONSTANT_HEAD_FLAGS.data();
    const std::int32_t* zone = state.IZONE.data();
    FlowPair* ch_row = t.term_flows.data() + static_cast<std::size_t>(t.ch_term - 1) *
                                                 static_cast<std::size_t>(t.zone_count);
    for (std::size_t k = 0; k < state.ch_cells.size(); ++k) {
        const std::size_t ic = static_cast<std::size_t>(state.ch_cells[k]);
        const std::int32_t h = zone[ic];
        if (h == 0) continue;
        FlowPair& e = ch_row[h - 1];
        const std::size_t position = (ic / axis.stride) % axis.extent;
        if (position + 1 < axis.extent && ch[ic + axis.stride] == 0) {
            const double f = sums.ch_ahead[k];
            if (f > 0.0)
                e.in += f;
            else if (f < 0.0)
                e.out -= f;
        }
        if (position > 0 && ch[ic - axis.stride] == 0) {
            const double g = sums.ch_behind[k];
            if (g > 0.0)
                e.out += g;
            else if (g < 0.0)
                e.in -= g;
        }
    }
}

// The partial sums of a summed record into the tables, block by block.
void add_partials(ZoneFlowState& state, const JobShape& shape, int term, const RecordSums& sums) {
    ZoneFlowTables& t = state.current;
    if (shape.kind == SumJob::ConstantHead) {
        gather_constant_heads(state);
        return;
    }
    const BlockPlan& plan = shape.kind == SumJob::Face
                                ? state.runs.faces[static_cast<std::size_t>(shape.direction)]
                                : state.runs.zone_plan;
    const std::size_t slots =
        plan.slot_begin[std::min(blocks_of(shape.cells), plan.slot_begin.size() - 1)];
    const FlowPair* p = sums.partials.data();
    if (shape.kind == SumJob::Term) {
        FlowPair* row = t.term_flows.data() +
                        static_cast<std::size_t>(term - 1) * static_cast<std::size_t>(t.zone_count);
        for (std::size_t s = 0; s < slots; ++s) {
            FlowPair& e = row[plan.slot_element[s]];
            e.in += p[s].in;
            e.out += p[s].out;
        }
        return;
    }
    FlowPair* table = t.zone_flows.data();
    for (std::size_t s = 0; s < slots; ++s) {
        FlowPair& e = table[plan.slot_element[s]];
        if (plan.slot_swap[s] != 0) {
            e.out += p[s].in;
            e.in += p[s].out;
        } else {
            e.in += p[s].in;
            e.out += p[s].out;
        }
    }
    add_constant_head_term(state, shape.direction, sums);
}

// Sizes a record's sums for its plan (the vectors grow to the largest and stay).
void size_sums(const ZoneFlowState& state, const JobShape& shape, RecordSums& sums) {
    if (shape.kind == SumJob::ConstantHead) return;
    const BlockPlan& plan = shape.kind == SumJob::Face
                                ? state.runs.faces[static_cast<std::size_t>(shape.direction)]
                                : state.runs.zone_plan;
    if (sums.partials.size() < plan.slot_element.size())
        sums.partials.resize(plan.slot_element.size());
    const std::size_t ch = shape.keep_ch ? state.ch_cells.size() : 0;
    sums.ch_ahead.resize(ch);
    sums.ch_behind.resize(ch);
}

// Sums a record whose values come in pieces, reading them from `reader` as they come.
void sum_in_place(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                  const JobShape& shape, int term) {
    RecordSums& sums = state.sums;
    size_sums(state, shape, sums);
    const std::size_t width = reader.precision == BudgetPrecision::Double ? 8 : 4;
    for (std::size_t chunk = 0, n = chunks_of(shape.cells); chunk < n; ++chunk) {
        const ChunkCells at = chunk_cells(chunk, shape.cells);
        sum_chunk_bytes(state, shape, sums, width, at,
                        next_budget_values(reader, record, at.hi - at.lo));
    }
    add_partials(state, shape, term, sums);
}

// Sums a record from its values as an array of every cell (state.values).
void sum_array(ZoneFlowState& state, const JobShape& shape, int term) {
    RecordSums& sums = state.sums;
    size_sums(state, shape, sums);
    sum_cells(state, shape, sums, 0, shape.cells, array_values(state.values));
    add_partials(state, shape, term, sums);
}

bool keeps_constant_heads(const ZoneFlowState& state, SumJob::Kind kind) {
    return kind == SumJob::Face && state.current.ch_term != 0 && state.ch_term_summed &&
           !state.ch_cells.empty();
}

// ---- The workers ----

// The oldest record with a chunk that no thread has taken; takes it.
bool take_chunk(ZoneFlowWorkers& w, SumJob*& job, std::size_t& chunk) {
    for (std::size_t k = 0; k < w.count; ++k) {
        SumJob& j = w.jobs[(w.first + k) % WORKER_RECORDS];
        if (j.next_chunk < j.chunks) {
            job = &j;
            chunk = j.next_chunk++;
            return true;
        }
    }
    return false;
}

// Reads and sums one chunk (the lock not held); an error is kept in the job.
void run_chunk(ZoneFlowWorkers& w, SumJob& job, std::size_t chunk, BudgetSource& source,
               std::exception_ptr& error) {
    try {
        const ChunkCells at = chunk_cells(chunk, job.cells);
        const unsigned char* bytes =
            read_budget_range(source, job.offset + at.lo * job.width, (at.hi - at.lo) * job.width);
        if (bytes == nullptr) raise_budget_cut(*w.reader, job.record);
        sum_chunk_bytes(*w.state, shape_of(job), job.sums, job.width, at, bytes);
    } catch (...) {
        error = std::current_exception();
    }
}

// Marks a chunk done (the lock held).
void chunk_done(ZoneFlowWorkers& w, SumJob& job, std::exception_ptr& error) {
    if (error && !job.error) job.error = error;
    error = nullptr;
    if (++job.done_chunks == job.chunks) {
        w.finished.fetch_add(1, std::memory_order_release);
        w.done.notify_all();
    }
}

// Waits (the lock held on entry and exit) until `counter` moves on from `seen`: first a short
// while awake, giving the processor up between looks, since the next record or chunk usually
// comes within microseconds and a thread woken from sleep may take much longer to run again
// on a busy machine; then asleep on `signal`.
void wait_for_change(std::unique_lock<std::mutex>& hold, std::condition_variable& signal,
                     const std::atomic<std::uint64_t>& counter, std::uint64_t seen,
                     const bool& stopping) {
    hold.unlock();
    const auto until = std::chrono::steady_clock::now() + WORKER_SPIN;
    bool moved = false;
    while (!moved && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
        moved = counter.load(std::memory_order_acquire) != seen;
    }
    hold.lock();
    signal.wait(hold, [&] { return stopping || counter.load(std::memory_order_relaxed) != seen; });
}

void work(ZoneFlowWorkers& w, BudgetSource& source) {
    std::unique_lock hold(w.lock);
    std::exception_ptr error;
    while (!w.stopping) {
        SumJob* job = nullptr;
        std::size_t chunk = 0;
        if (!take_chunk(w, job, chunk)) {
            wait_for_change(hold, w.work, w.posted, w.posted.load(std::memory_order_relaxed),
                            w.stopping);
            continue;
        }
        hold.unlock();
        run_chunk(w, *job, chunk, source, error);
        hold.lock();
        chunk_done(w, *job, error);
    }
}

bool job_complete(const SumJob& job) {
    return job.done_chunks == job.chunks;
}

// Sums chunks on the calling thread until `ready()` holds (the lock held on entry and exit).
template <typename Ready>
void help_until(ZoneFlowWorkers& w, std::unique_lock<std::mutex>& hold, Ready&& ready) {
    std::exception_ptr error;
    while (!ready()) {
        SumJob* job = nullptr;
        std::size_t chunk = 0;
        if (take_chunk(w, job, chunk)) {
            hold.unlock();
            run_chunk(w, *job, chunk, *w.sources.back(), error);
            hold.lock();
            chunk_done(w, *job, error);
        } else {
            wait_for_change(hold, w.done, w.finished, w.finished.load(std::memory_order_relaxed),
                            w.stopping);
        }
    }
}

// Puts the oldest record, summed, into the tables and frees its place; a worker's error stops
// the run here, in the order of the records.
void retire_oldest(ZoneFlowWorkers& w, std::unique_lock<std::mutex>& hold) {
    SumJob& job = w.jobs[w.first];
    help_until(w, hold, [&] { return job_complete(job); });
    if (job.error) {
        std::exception_ptr error = job.error;
        job.error = nullptr;
        w.first = (w.first + 1) % WORKER_RECORDS;
        --w.count;
        std::rethrow_exception(error);
    }
    hold.unlock(); // the workers take no chunk of a summed record
    add_partials(*w.state, shape_of(job), job.term, job.sums);
    hold.lock();
    w.first = (w.first + 1) % WORKER_RECORDS;
    --w.count;
}

void finish_all(ZoneFlowWorkers& w) {
    std::unique_lock hold(w.lock);
    while (w.count > 0) retire_oldest(w, hold);
}

// Gives a record whose values the reader passes over to the workers.
void submit(ZoneFlowWorkers& w, BudgetReader& reader, const BudgetRecord& record, SumJob::Kind kind,
            int direction, int term, std::size_t cells) {
    ZoneFlowState& state = *w.state;
    std::unique_lock hold(w.lock);
    while (w.count > 0 && job_complete(w.jobs[w.first])) retire_oldest(w, hold);
    if (w.count == WORKER_RECORDS) retire_oldest(w, hold);
    SumJob& job = w.jobs[(w.first + w.count) % WORKER_RECORDS];
    hold.unlock();
    job.kind = kind;
    job.direction = direction;
    job.term = term;
    job.record = record;
    job.width = reader.precision == BudgetPrecision::Double ? 8 : 4;
    job.cells = cells;
    job.chunks = chunks_of(cells);
    job.next_chunk = 0;
    job.done_chunks = 0;
    job.error = nullptr;
    JobShape shape{kind, direction, cells, keeps_constant_heads(state, kind)};
    size_sums(state, shape, job.sums);
    job.offset = pass_over_budget_values(reader, record);
    hold.lock();
    ++w.count;
    if (job.chunks == 0) w.finished.fetch_add(1, std::memory_order_release);
    w.posted.fetch_add(1, std::memory_order_release);
    w.work.notify_all();
}

bool with_workers(const ZoneFlowWorkers& w) {
    return !w.threads.empty();
}

// Whether the record's values may be given to the workers.
bool for_workers(const ZoneFlowWorkers* w, const BudgetReader& reader, const BudgetRecord& record) {
    return w != nullptr && with_workers(*w) && budget_values_by_offset(reader, record);
}

void constant_head_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                          ZoneFlowWorkers* w) {
    const int term = next_term(state, reader, record);
    if (w != nullptr && with_workers(*w)) finish_all(*w); // the faces summed read the flags
    clear_constant_heads(state);
    const JobShape shape{SumJob::ConstantHead, 0, state.IZONE.size(), false};
    if (is_list_record(record)) {
        while (const std::size_t n = read_budget_entries(reader, record, state.entries)) {
            for (std::size_t e = 0; e < n; ++e) flag_cell(state, state.entries[e].cell - 1);
        }
        std::sort(state.ch_cells.begin(), state.ch_cells.end());
        mark_constant_head_blocks(state);
    } else if (record.COMPACT_TYPE != 4 && for_workers(w, reader, record)) {
        submit(*w, reader, record, SumJob::ConstantHead, 0, term, shape.cells);
        finish_all(*w);
    } else if (record.COMPACT_TYPE != 4 && budget_values_in_pieces(record)) {
        sum_in_place(state, reader, record, shape, term);
    } else {
        record_array(state, reader, record);
        sum_array(state, shape, term);
    }
    enter_term(state, record);
    state.current.ch_term = term;
}

void face_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                 int direction, ZoneFlowWorkers* w) {
    if (face_axis(state, direction).extent < 2) return; // the reader passes over the values
    const JobShape shape{SumJob::Face, direction, state.IZONE.size(),
                         keeps_constant_heads(state, SumJob::Face)};
    if (state.runs.faces[static_cast<std::size_t>(direction)].slot_element.empty() &&
        !shape.keep_ch && budget_values_in_pieces(record)) {
        // No face between two zones, no constant-head term: the values add nothing, and the
        // reader passes over them.
    } else if (record.COMPACT_TYPE != 4 && for_workers(w, reader, record)) {
        submit(*w, reader, record, SumJob::Face, direction, 0, shape.cells);
    } else if (record.COMPACT_TYPE != 4 && budget_values_in_pieces(record)) {
        sum_in_place(state, reader, record, shape, 0);
    } else {
        record_array(state, reader, record);
        sum_array(state, shape, 0);
    }
}

void add_term_value(FlowPair* row, std::int32_t zone, double v) {
    if (v == 0.0 || zone == 0) return;
    FlowPair& e = row[zone - 1];
    if (v > 0.0)
        e.in += v;
    else
        e.out -= v;
}

// Whether a term of this label is summed (sum_terms_of).
bool term_summed(const ZoneFlowState& state, std::string_view label) {
    if (state.sum_every_term) return true;
    for (const std::string& name : state.summed_terms) {
        if (label.substr(0, name.size()) == name) return true;
    }
    return false;
}

void term_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                 ZoneFlowWorkers* w) {
    const int term = next_term(state, reader, record);
    ZoneFlowTables& t = state.current;
    FlowPair* row = t.term_flows.data() +
                    static_cast<std::size_t>(term - 1) * static_cast<std::size_t>(t.zone_count);
    const std::int32_t* zone = state.IZONE.data();
    // A record of type 4 holds the values of layer 1 only.
    const std::size_t cells = record.COMPACT_TYPE == 4 ? static_cast<std::size_t>(state.columns) *
                                                             static_cast<std::size_t>(state.rows)
                                                       : state.IZONE.size();
    const JobShape shape{SumJob::Term, 0, cells, false};
    if (!term_summed(state, budget_label(record))) {
        // Entered only; a list's entries are still read and checked, an array's values are
        // passed over by the next header.
        if (is_list_record(record)) {
            while (read_budget_entries(reader, record, state.entries) != 0) {
            }
        }
    } else if (state.runs.zone_plan.slot_element.empty() && budget_values_in_pieces(record)) {
        // No zoned cell: the values add nothing, and the reader passes over them.
    } else if (for_workers(w, reader, record)) {
        submit(*w, reader, record, SumJob::Term, 0, term, cells);
    } else if (budget_values_in_pieces(record)) {
        sum_in_place(state, reader, record, shape, term);
    } else if (record.COMPACT_TYPE == 3) {
        // One layer's values, each in its indicator's layer (one outside the layers is
        // dropped), added in the order they come.
        const std::size_t n2 =
            static_cast<std::size_t>(state.columns) * static_cast<std::size_t>(state.rows);
        if (state.layer_values.size() != n2) state.layer_values.assign(n2, 0.0);
        const std::span<const std::int32_t> layer_of =
            read_budget_layer_values(reader, record, state.layer_values);
        for (std::size_t i = 0; i < n2; ++i) {
            const std::int32_t layer = layer_of[i];
            if (layer < 1 || layer > state.layers) continue;
            add_term_value(row, zone[static_cast<std::size_t>(layer - 1) * n2 + i],
                           state.layer_values[i]);
        }
    } else if (is_list_record(record)) {
        while (const std::size_t n = read_budget_entries(reader, record, state.entries)) {
            for (std::size_t e = 0; e < n; ++e) {
                const BudgetEntry& entry = state.entries[e];
                add_term_value(row, zone[entry.cell - 1], entry.value);
            }
        }
    } else {
        record_array(state, reader, record);
        sum_array(state, JobShape{SumJob::Term, 0, state.IZONE.size(), false}, term);
    }
    enter_term(state, record);
}

void accumulate(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                ZoneFlowWorkers* w) {
    if (record.NCOL != state.columns || record.NROW != state.rows ||
        budget_layer_count(record) != state.layers)
        refuse_input("budget file " + reader.name + ": the record \"" +
                     std::string(budget_label(record)) + "\" of " + step_text(record) +
                     " does not have the grid's " + std::to_string(state.layers) + " layers, " +
                     std::to_string(state.rows) + " rows and " + std::to_string(state.columns) +
                     " columns");
    const std::string_view label = budget_label(record);
    if (label == CONSTANT_HEAD) {
        constant_head_record(state, reader, record, w);
        return;
    }
    for (int direction = 0; direction < 3; ++direction) {
        if (label == FACE_LABELS[static_cast<std::size_t>(direction)]) {
            face_record(state, reader, record, direction, w);
            return;
        }
    }
    term_record(state, reader, record, w);
}

} // namespace

void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::vector<std::int32_t>&& IZONE, int zone_count, unsigned threads) {
    const std::size_t cells = static_cast<std::size_t>(std::max(columns, 0)) *
                              static_cast<std::size_t>(std::max(rows, 0)) *
                              static_cast<std::size_t>(std::max(layers, 0));
    if (IZONE.size() != cells || zone_count < 0)
        refuse_input("the zone array does not fit the grid of " + std::to_string(layers) +
                     " layers, " + std::to_string(rows) + " rows and " + std::to_string(columns) +
                     " columns");
    for (std::int32_t z : IZONE) {
        if (z < 0 || z > zone_count)
            refuse_input("zone ordinal " + std::to_string(z) + " outside 0 to " +
                         std::to_string(zone_count));
    }
    state.columns = columns;
    state.rows = rows;
    state.layers = layers;
    state.zone_count = zone_count;
    state.IZONE = std::move(IZONE);
    state.sum_every_term = true;
    state.summed_terms.clear();
    state.ch_term_summed = true;
    state.CONSTANT_HEAD_FLAGS.assign(cells, 0);
    state.ch_cells.clear();
    state.ch_blocks.assign(blocks_of(cells), 0);
    build_zone_runs(state.runs, state.IZONE, columns, rows, layers, zone_count, threads);
    make_tables(state.current, zone_count);
    make_tables(state.previous, zone_count);
    state.values.clear(); // made when a record needs it
    state.layer_values.clear();
    state.entries.assign(ENTRY_CHUNK, BudgetEntry{});
    state.sums = RecordSums{};
}

void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::span<const std::int32_t> IZONE, int zone_count, unsigned threads) {
    start_zone_flows(state, columns, rows, layers,
                     std::vector<std::int32_t>(IZONE.begin(), IZONE.end()), zone_count, threads);
}

void sum_terms_of(ZoneFlowState& state, std::span<const std::string_view> package_labels) {
    state.sum_every_term = false;
    state.summed_terms.clear();
    for (const std::string_view label : package_labels) {
        const std::string_view name = without_trailing_blanks(label);
        if (!name.empty()) state.summed_terms.emplace_back(name);
    }
    state.ch_term_summed = term_summed(state, CONSTANT_HEAD);
}

void accumulate_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record) {
    accumulate(state, reader, record, nullptr);
}

ZoneFlowWorkers::~ZoneFlowWorkers() {
    {
        const std::lock_guard hold(lock);
        stopping = true;
        posted.fetch_add(1);
    }
    work.notify_all();
    threads.clear(); // joins them
}

void start_workers(ZoneFlowWorkers& workers, ZoneFlowState& state, const BudgetReader& reader,
                   unsigned threads) {
    workers.state = &state;
    workers.reader = &reader;
    if (threads < 2 || reader.file_size == 0) return;
    for (unsigned t = 0; t < threads; ++t) {
        auto source = std::make_unique<BudgetSource>();
        if (!open_budget_source(*source, reader)) {
            workers.sources.clear(); // summed as read
            return;
        }
        workers.sources.push_back(std::move(source));
    }
    for (unsigned t = 0; t + 1 < threads; ++t) {
        BudgetSource& source = *workers.sources[t];
        workers.threads.emplace_back([&workers, &source] { work(workers, source); });
    }
}

void accumulate_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                       ZoneFlowWorkers& workers) {
    if (!with_workers(workers)) {
        accumulate(state, reader, record, nullptr);
        return;
    }
    try {
        accumulate(state, reader, record, &workers);
    } catch (...) {
        // A record given to the workers earlier comes first in the file: its error, if it
        // has one, is the one that stops the run.
        finish_all(workers);
        throw;
    }
}

void finish_records(ZoneFlowWorkers& workers) {
    if (with_workers(workers)) finish_all(workers);
}

void close_time_step(ZoneFlowState& state) {
    ZoneFlowTables& t = state.current;
    for (std::int32_t element : state.runs.zone_pairs) {
        const FlowPair& pq = t.zone_flows[static_cast<std::size_t>(element)];
        t.zone_flows[mirror(element, t.zone_count)] = FlowPair{pq.out, pq.in};
    }
}

void start_time_step(ZoneFlowState& state) {
    std::swap(state.previous, state.current);
    clear_tables(state.current, state.runs.zone_pairs);
    clear_constant_heads(state);
}

double term_flow(const ZoneFlowTables& tables, int F, int B, int D,
                 std::string_view package_label) {
    FlowPair flow;
    const int z = tables.zone_count;
    if (F > z) {
        const std::string_view name = without_trailing_blanks(package_label);
        if (name.empty() || B < 1 || B > z) return 0.0;
        int found = 0;
        for (std::size_t p = 0; p < tables.term_labels.size(); ++p) {
            const std::string_view label(tables.term_labels[p].data(), BUDGET_LABEL_LENGTH);
            if (label.substr(0, std::min(name.size(), label.size())) == name &&
                name.size() <= label.size()) {
                found = static_cast<int>(p) + 1;
                break;
            }
        }
        if (found == 0) return 0.0;
        flow = term_pair(tables, found, B);
    } else {
        if (F < 0 || B < 0 || B > z) return 0.0;
        flow = zone_pair(tables, B, F);
    }
    switch (D) {
    case 1:
        return flow.in;
    case 2:
        return -flow.out;
    case 3:
        return flow.in - flow.out;
    default:
        return 0.0;
    }
}

} // namespace gw
