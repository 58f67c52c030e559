#pragma once
// The zone-flow engine: the budget records of one time step summed into zone budgets, the
// flow between every pair of zones and the inflow and outflow of every budget term per zone,
// for the current and the previous time step.
//
//   ZoneFlowState flows;
//   start_zone_flows(flows, columns, rows, layers, IZONE, zone_count);
//   ZoneFlowWorkers workers;
//   start_workers(workers, flows, budget, usable_processors());
//   while (read_budget_header(budget, record)) {
//       if (new step) {
//           finish_records(workers); close_time_step(flows); ...evaluate...;
//           start_time_step(flows);
//       }
//       accumulate_record(flows, budget, record, workers);
//   }
//   double f2 = term_flow(flows.current, F, B, D, package_label);
//   double f1 = term_flow(flows.previous, F, B, D, package_label);
//
// accumulate_record without workers sums each record before it returns. IZONE holds the zone
// ordinal of every cell (0: no zone, else 1 to zone_count), column fastest, then row, then
// layer. Each step's tables carry their own term labels and constant-head term, so that
// term_flow reads the previous step by the records it saved. The tables come out the same bit
// for bit whatever the number of threads.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "budobs/zeroed_allocator.hpp"
#include "budobs/zone_runs.hpp"
#include "formats/budget_file.hpp"

namespace gw {

inline constexpr int MAX_BUDGET_TERMS = 50; // terms per time step (face records not counted)

// Non-negative magnitudes of the flow in and out.
struct FlowPair {
    double in = 0.0;
    double out = 0.0;
};

using TermLabel = std::array<char, BUDGET_LABEL_LENGTH>;

using ZonePairTable = std::vector<FlowPair, ZeroedAllocator<FlowPair>>;

// One time step's zone budget.
struct ZoneFlowTables {
    int zone_count = 0;
    // ZONE_FLOWS: (zone_count + 1)^2 pairs; element (P, Q) at P x (zone_count + 1) + Q holds
    // the flow into P from Q (in) and out of P into Q (out); zone 0 is the cells without one.
    ZonePairTable zone_flows;
    // TERM_FLOWS: MAX_BUDGET_TERMS x zone_count pairs; term t (1 ..) and zone z (1 ..) at
    // (t - 1) x zone_count + (z - 1).
    std::vector<FlowPair> term_flows;
    // BUDGET_TERM_NAMES: the labels of the terms entered, in record order (TERM_COUNT - 1 of
    // them).
    std::vector<TermLabel> term_labels;
    int ch_term = 0; // CH_TERM: the constant-head term, 0 when the step has none
};

inline const FlowPair& zone_pair(const ZoneFlowTables& t, int p, int q) {
    return t.zone_flows[static_cast<std::size_t>(p) * static_cast<std::size_t>(t.zone_count + 1) +
                        static_cast<std::size_t>(q)];
}
inline const FlowPair& term_pair(const ZoneFlowTables& t, int term, int zone) {
    return t
        .term_flows[static_cast<std::size_t>(term - 1) * static_cast<std::size_t>(t.zone_count) +
                    static_cast<std::size_t>(zone - 1)];
}

// The partial sums of one record as they are summed, and a face record's values beside the
// constant-head cells (at the cell, and at the cell before it along the direction).
struct RecordSums {
    std::vector<FlowPair> partials;
    std::vector<double> ch_ahead;
    std::vector<double> ch_behind;
};

struct ZoneFlowState {
    int columns = 0;
    int rows = 0;
    int layers = 0;
    int zone_count = 0;
    std::vector<std::int32_t> IZONE;
    std::vector<std::uint8_t> CONSTANT_HEAD_FLAGS;
    std::vector<std::int32_t> ch_cells;  // the flagged cells of the step, in grid order
    std::vector<std::uint8_t> ch_blocks; // per block: 1 when it holds a flagged cell
    ZoneRuns runs;                       // the faces between zones and the zoned cells
    ZoneFlowTables current;
    ZoneFlowTables previous;
    std::vector<double> values;       // one array record, made when a record is not read in pieces
    std::vector<double> layer_values; // one layer's values of a record of compact type 3
    std::vector<BudgetEntry> entries; // a chunk of the entries of a list record
    RecordSums sums;                  // of a record summed without workers
    // The terms summed (sum_terms_of): every one, or those whose label begins with one of
    // summed_terms; ch_term_summed tells whether the constant-head term is one of them.
    bool sum_every_term = true;
    std::vector<std::string> summed_terms;
    bool ch_term_summed = true;
};

// Makes the tables for the grid and its zones (IZONE: columns x rows x layers ordinals, each
// 0 to zone_count), both steps empty, working out the plans with up to `threads` threads. The
// second form takes the zone array over.
void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::span<const std::int32_t> IZONE, int zone_count, unsigned threads = 1);
void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::vector<std::int32_t>&& IZONE, int zone_count, unsigned threads = 1);

// From here on sums only the terms that term_flow can find for these package labels: those
// whose label begins with one of them without its trailing blanks (an empty one finds
// nothing). The other terms are entered all the same and their list entries read and checked,
// but their values are not added: their sums stay 0, where no observation reads them. The
// zone pairs and the constant-head cells are not affected. After start_zone_flows every term
// is summed.
void sum_terms_of(ZoneFlowState& state, std::span<const std::string_view> package_labels);

// Adds one record into the current tables, reading its values or entries from `reader` (the
// header was just read by read_budget_header). A record of other dimensions than the engine's
// is refused (InputRefused), as is a term beyond MAX_BUDGET_TERMS in one step (the message
// names the step and the file). Face records enter no term; a face record of a direction in
// which the grid has one cell is passed over.
void accumulate_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record);

// Threads that read and sum the array records of a budget file beside the thread that reads
// its records (the run's), each through a reader of its own. An error met by a worker (a file
// that ends inside a record, say) is thrown by the call that puts that record into the tables,
// in the order of the records.
inline constexpr std::size_t WORKER_RECORDS = 4; // records summed at once

struct SumJob {
    enum Kind { Term, Face, ConstantHead } kind = Term;
    int direction = 0;        // of a face record
    int term = 0;             // a term record's index
    BudgetRecord record;      // its header, for a message
    std::uint64_t offset = 0; // of its values in the file
    std::size_t width = 4;
    std::size_t cells = 0; // the cells it holds values for (layer 1 for compact type 4)
    std::size_t chunks = 0;
    std::size_t next_chunk = 0;
    std::size_t done_chunks = 0;
    RecordSums sums;
    std::exception_ptr error;
};

struct ZoneFlowWorkers {
    ZoneFlowState* state = nullptr;
    const BudgetReader* reader = nullptr;
    std::mutex lock;
    std::condition_variable work; // a chunk to sum, or the end
    std::condition_variable done; // a record summed
    std::array<SumJob, WORKER_RECORDS> jobs;
    std::size_t first = 0; // the oldest record in the ring
    std::size_t count = 0; // records in the ring
    bool stopping = false;
    std::atomic<std::uint64_t> posted{0};               // records given (and the end)
    std::atomic<std::uint64_t> finished{0};             // records summed
    std::vector<std::unique_ptr<BudgetSource>> sources; // one per thread, the run's last
    std::vector<std::jthread> threads;

    ZoneFlowWorkers() = default;
    ZoneFlowWorkers(const ZoneFlowWorkers&) = delete;
    ZoneFlowWorkers& operator=(const ZoneFlowWorkers&) = delete;
    ~ZoneFlowWorkers(); // ends the threads
};

// Starts `threads` - 1 workers beside the calling thread for the state and the budget file
// of `reader` (both must outlive them). With one thread, or a file that is not a regular file
// or does not open again, no worker is started and every record is summed as it is read.
void start_workers(ZoneFlowWorkers& workers, ZoneFlowState& state, const BudgetReader& reader,
                   unsigned threads);

// accumulate_record with workers: the record's values may still be being summed on return.
void accumulate_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                       ZoneFlowWorkers& workers);

// Waits until every record given to the workers is in the tables (before a step is closed).
void finish_records(ZoneFlowWorkers& workers);

// Completes the current zone pairs at the end of a step: (Q, P) from (P, Q) for P < Q.
void close_time_step(ZoneFlowState& state);

// The current tables become the previous ones; the current ones are cleared, with no terms and
// no constant-head cells.
void start_time_step(ZoneFlowState& state);

// The contribution of a flow term (F, B, D) of an observation definition from `tables`: F a
// zone ordinal (0 to zone_count) or zone_count + the package's index, whose 16-character budget
// label is `package_label` (ignored for a zone); B the zone whose gain or loss is measured; D 1
// in, 2 out, 3 net. A package's term is the first entered term whose label begins with the
// package label without trailing blanks; a package absent from the step, a B outside 1 to
// zone_count for a package, or outside 0 to zone_count for a zone, gives 0.
double term_flow(const ZoneFlowTables& tables, int F, int B, int D, std::string_view package_label);

} // namespace gw
