#pragma once
// The zone-flow engine: the budget records of one time step summed into zone budgets, the
// flow between every pair of zones and the inflow and outflow of every budget term per zone,
// for the current and the previous time step.
//
//   ZoneFlowState flows;
//   start_zone_flows(flows, columns, rows, layers, IZONE, zone_count);
//   while (read_budget_header(budget, record)) {
//       if (new step) { close_time_step(flows); ...evaluate...; start_time_step(flows); }
//       accumulate_record(flows, budget, record);
//   }
//   double f2 = term_flow(flows.current, F, B, D, package_label);
//   double f1 = term_flow(flows.previous, F, B, D, package_label);
//
// IZONE holds the zone ordinal of every cell (0: no zone, else 1 to zone_count), column
// fastest, then row, then layer. The tables are dense and made once; a record is one pass
// over the grid or its list, without allocation. What does not change during the run is
// worked out once from IZONE: the cells as runs of one zone, and for each direction the faces
// between two zones as runs of one zone pair. An array record is summed piece by piece as the
// reader reads it, where its values stand in the reader's block, run by run (a run that goes
// on into the next piece is taken up there), each table element's values added in cell order
// (so the sums are those of a cell-by-cell pass); a face record visits only the faces between
// zones. The faces of an element that both of a direction's kinds of face reach are summed
// after the whole record (their values are kept aside as they come), as are the constant-head
// term's, whose two neighbours may lie in different pieces. Table elements that no face
// reaches stay 0 and are neither closed nor cleared.
//
// Each step's tables carry their own term labels and constant-head term: term_flow looks a
// package's label up among the terms of the tables it reads, so the previous step is read by
// its own labels even when the steps saved different records. The constant-head cells are
// those of the step's own "   CONSTANT HEAD" record; a step without one has none.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "budobs/budget_file.hpp"

namespace gw::budobs {

inline constexpr int MAX_BUDGET_TERMS = 50;      // terms per time step (face records not counted)
inline constexpr std::size_t ENTRY_CHUNK = 4096; // list entries read at a time

// Non-negative magnitudes of the flow in and out.
struct FlowPair {
    double in = 0.0;
    double out = 0.0;
};

using TermLabel = std::array<char, BUDGET_LABEL_LENGTH>;

// Allocates zeroed memory (calloc: a large block's pages are filled by the system only when
// first touched) and constructs an element without arguments as those zeros: for a dense
// table of pairs most of which stay 0, and whose zero bytes are the value 0.0.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <typename U>
    void construct(U*) {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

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

// Consecutive cells whose values go to one table element: cells first .. first + count - 1
// (for faces, the cells whose neighbour is `stride` further on) and the element's index in
// its table.
struct CellRun {
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::int32_t element = 0;
};

// The faces between cells of different zones in one direction, fixed for the run, as runs of
// the lower cell of each pair, each list in grid order: those whose neighbour's zone is below
// the cell's, summed first, then the others (A < B), split by whether their element is one
// that lower_first runs reach too (those are summed after the whole record, as the order of
// its sums asks).
struct ZoneFaces {
    std::size_t stride = 0;
    std::vector<CellRun> lower_first; // B < A: element (B, A) of ZONE_FLOWS
    std::vector<CellRun> upper;       // A < B: element (A, B), no lower_first run of it
    std::vector<CellRun> upper_after; // A < B: element (A, B), also in lower_first
    std::size_t after_cells = 0;      // the cells of upper_after
};

struct ZoneFlowState {
    int columns = 0;
    int rows = 0;
    int layers = 0;
    int zone_count = 0;
    std::vector<std::int32_t> IZONE;
    std::vector<std::uint8_t> CONSTANT_HEAD_FLAGS;
    std::vector<std::int32_t> ch_cells;   // the flagged cells of the step, in grid order
    std::array<ZoneFaces, 3> faces;       // right, front, lower
    std::vector<CellRun> zone_runs;       // the zoned cells in runs of one zone (element z - 1)
    std::vector<std::int32_t> zone_pairs; // the elements (P, Q), P < Q, that faces reach
    ZoneFlowTables current;
    ZoneFlowTables previous;
    std::vector<double> values;       // one array record, made when a record is not read in pieces
    std::vector<BudgetEntry> entries; // ENTRY_CHUNK entries of a list record
    std::vector<double> after_values; // the values of a face record's upper_after runs
    std::vector<double> ch_ahead;     // per constant-head cell: a face record's value there
    std::vector<double> ch_behind;    // and the value of the cell before it along the direction
    // The terms summed (sum_terms_of): every one, or those whose label begins with one of
    // summed_terms; ch_term_summed tells whether the constant-head term is one of them.
    bool sum_every_term = true;
    std::vector<std::string> summed_terms;
    bool ch_term_summed = true;
};

// Makes the tables for the grid and its zones (IZONE: columns x rows x layers ordinals, each
// 0 to zone_count), both steps empty. The second form takes the zone array over.
void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::span<const std::int32_t> IZONE, int zone_count);
void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::vector<std::int32_t>&& IZONE, int zone_count);

// From here on sums only the terms that term_flow can find for these package labels: those
// whose label begins with one of them without its trailing blanks (an empty one finds
// nothing). The other terms are entered all the same and their list entries read and checked,
// but their values are not added: their sums stay 0, where no observation reads them. The
// zone pairs and the constant-head cells are not affected. After start_zone_flows every term
// is summed.
void sum_terms_of(ZoneFlowState& state, std::span<const std::string_view> package_labels);

// Adds one record into the current tables, reading its values or entries from `reader` (the
// header was just read by read_budget_header). A record of other dimensions than the engine's
// is refused (exit status 1), as is a term beyond MAX_BUDGET_TERMS in one step (the message
// names the step and the file). Face records enter no term; a face record of a direction in
// which the grid has one cell is passed over.
void accumulate_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record);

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

} // namespace gw::budobs
