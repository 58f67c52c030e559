#include "budobs/zone_flows.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "common/program_stop.hpp"
#include "common/text_helpers.hpp"

namespace gw::budobs {
namespace {

constexpr std::string_view CONSTANT_HEAD = "   CONSTANT HEAD";
constexpr std::array<std::string_view, 3> FACE_LABELS = {"FLOW RIGHT FACE ", "FLOW FRONT FACE ",
                                                         "FLOW LOWER FACE "};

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
        stop_refused("budget file " + reader.name + ": more than " +
                     std::to_string(MAX_BUDGET_TERMS) + " budget terms in " + step_text(record) +
                     " (record \"" + std::string(budget_label(record)) + "\")");
    return term;
}

void enter_term(ZoneFlowState& state, const BudgetRecord& record) {
    state.current.term_labels.push_back(record.LABEL);
}

// A positive value adds to plus, a negative one its magnitude to minus; 0 and a NaN add
// nothing. (Adding 0 to the other sum, which never is -0, would leave it as it is.)
inline void add_signed(double& plus, double& minus, double v) {
    if (v > 0.0)
        plus += v;
    else if (v < 0.0)
        minus -= v;
}

// The constant-head cells a face record's runs must heed: the flags, the flagged cells in
// grid order, and the distance to the other cell of a face. Without cells no face is skipped.
struct FaceMask {
    const std::uint8_t* flags = nullptr;
    std::span<const std::int32_t> cells;
    std::size_t stride = 0;
};

// The cells of a run within cells lo .. hi - 1.
struct Span {
    std::size_t begin;
    std::size_t end;
};
inline Span clipped(const CellRun& run, std::size_t lo, std::size_t hi) {
    const std::size_t first = static_cast<std::size_t>(run.first);
    return {std::max(first, lo), std::min(first + static_cast<std::size_t>(run.count), hi)};
}

// Adds the runs' values within cells lo .. hi - 1 into their elements of `table` (in and out,
// or out and in with `swap`), each element's values in cell order. Up to WAYS consecutive runs
// of different elements are summed side by side, so that their additions do not wait on one
// another. A run holding a constant-head cell is summed alone, passing over the faces between
// two of them.
template <typename Values>
void add_runs(FlowPair* table, std::span<const CellRun> runs, std::size_t lo, std::size_t hi,
              bool swap, const Values& values, const FaceMask& mask = {}) {
    constexpr std::size_t WAYS = 4;
    // The first flagged cell not before the run looked at.
    std::size_t next_ch = static_cast<std::size_t>(
        std::lower_bound(mask.cells.begin(), mask.cells.end(), static_cast<std::int64_t>(lo)) -
        mask.cells.begin());
    const auto holds_ch = [&](Span cells) {
        while (next_ch < mask.cells.size() &&
               static_cast<std::size_t>(mask.cells[next_ch]) < cells.begin)
            ++next_ch;
        return next_ch < mask.cells.size() &&
               static_cast<std::size_t>(mask.cells[next_ch]) < cells.end;
    };
    std::size_t r = 0;
    while (r < runs.size()) {
        const Span alone = clipped(runs[r], lo, hi);
        if (holds_ch(alone)) {
            FlowPair& e = table[runs[r].element];
            double plus = swap ? e.out : e.in;
            double minus = swap ? e.in : e.out;
            for (std::size_t i = alone.begin; i < alone.end; ++i) {
                if (mask.flags[i] != 0 && mask.flags[i + mask.stride] != 0) continue;
                add_signed(plus, minus, values[i]);
            }
            (swap ? e.out : e.in) = plus;
            (swap ? e.in : e.out) = minus;
            ++r;
            continue;
        }
        std::size_t ways = 1;
        while (ways < WAYS && r + ways < runs.size()) {
            bool distinct = true;
            for (std::size_t k = 0; k < ways; ++k)
                distinct = distinct && runs[r + k].element != runs[r + ways].element;
            if (!distinct || holds_ch(clipped(runs[r + ways], lo, hi))) break;
            ++ways;
        }
        double plus[WAYS] = {};
        double minus[WAYS] = {};
        std::size_t first[WAYS] = {};
        std::size_t count[WAYS] = {};
        std::size_t common = std::numeric_limits<std::size_t>::max();
        for (std::size_t k = 0; k < ways; ++k) {
            const Span cells = clipped(runs[r + k], lo, hi);
            const FlowPair& e = table[runs[r + k].element];
            plus[k] = swap ? e.out : e.in;
            minus[k] = swap ? e.in : e.out;
            first[k] = cells.begin;
            count[k] = cells.end > cells.begin ? cells.end - cells.begin : 0;
            common = std::min(common, count[k]);
        }
        if (ways == WAYS) {
            for (std::size_t i = 0; i < common; ++i) {
                for (std::size_t k = 0; k < WAYS; ++k)
                    add_signed(plus[k], minus[k], values[first[k] + i]);
            }
        } else {
            common = 0;
        }
        for (std::size_t k = 0; k < ways; ++k) {
            for (std::size_t i = common; i < count[k]; ++i)
                add_signed(plus[k], minus[k], values[first[k] + i]);
            FlowPair& e = table[runs[r + k].element];
            (swap ? e.out : e.in) = plus[k];
            (swap ? e.in : e.out) = minus[k];
        }
        r += ways;
    }
}

// The runs from `next` on that begin before cell `hi`; `next` moves past those that end by
// then, to the one that goes on behind `hi` if there is one.
std::span<const CellRun> runs_before(std::span<const CellRun> runs, std::size_t& next,
                                     std::size_t hi) {
    std::size_t end = next;
    while (end < runs.size() && static_cast<std::size_t>(runs[end].first) < hi) ++end;
    const std::span<const CellRun> reached = runs.subspan(next, end - next);
    next = end;
    if (!reached.empty()) {
        const CellRun& last = reached.back();
        if (static_cast<std::size_t>(last.first) + static_cast<std::size_t>(last.count) > hi)
            next = end - 1;
    }
    return reached;
}

// Ways of reading a record's values by cell index: a piece of 4-byte or 8-byte reals in the
// file's block that begins with cell `first`, or an array of the whole record.
template <typename Real>
struct FileValues {
    const unsigned char* bytes;
    std::size_t first;
    double operator[](std::size_t i) const {
        Real v;
        std::memcpy(&v, bytes + sizeof(Real) * (i - first), sizeof(Real));
        return v;
    }
};
using SingleValues = FileValues<float>;
using DoubleValues = FileValues<double>;
struct BufferValues {
    const double* values;
    double operator[](std::size_t i) const { return values[i]; }
};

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

// Runs `body(values, lo, hi)` for the pieces of an array record in the reader's block, cells
// lo .. hi - 1 each.
template <typename Body>
void for_each_piece(BudgetReader& reader, const BudgetRecord& record, Body&& body) {
    BudgetArrayView view;
    while (next_budget_piece(reader, record, view)) {
        const std::size_t hi = view.first + view.count;
        if (view.width == 8)
            body(DoubleValues{view.bytes, view.first}, view.first, hi);
        else
            body(SingleValues{view.bytes, view.first}, view.first, hi);
    }
}

// Runs `body(values, lo, hi)` over the values of a record of every cell: in pieces where they
// stand when the record allows it, else once over them as an array (a list record, a record of
// type 3 or 4 spread over the layers, or a big-endian machine).
template <typename Body>
void with_values(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                 Body&& body) {
    if (record.COMPACT_TYPE != 4 && budget_values_in_pieces(record)) {
        for_each_piece(reader, record, body);
        return;
    }
    record_array(state, reader, record);
    body(BufferValues{state.values.data()}, std::size_t{0}, state.values.size());
}

void flag_cell(ZoneFlowState& state, std::int32_t cell) {
    std::uint8_t& flag = state.CONSTANT_HEAD_FLAGS[static_cast<std::size_t>(cell)];
    if (flag != 0) return;
    flag = 1;
    state.ch_cells.push_back(cell);
}

// Flags every cell of lo .. hi - 1 whose value is not 0.
template <typename Values>
void flag_nonzero(ZoneFlowState& state, const Values& values, std::size_t lo, std::size_t hi) {
    std::size_t i = lo;
    if constexpr (std::is_same_v<Values, SingleValues>) {
        // Blocks of zeros (+0 or -0) are passed over by their bits, without a branch a value.
        constexpr std::size_t BLOCK = 16;
        for (; i + BLOCK <= hi; i += BLOCK) {
            const unsigned char* bytes = values.bytes + 4 * (i - values.first);
            std::uint32_t bits = 0;
            for (std::size_t k = 0; k < BLOCK; ++k) {
                std::uint32_t b;
                std::memcpy(&b, bytes + 4 * k, 4);
                bits |= b & 0x7fffffffu;
            }
            if (bits == 0) continue;
            for (std::size_t k = i; k < i + BLOCK; ++k) {
                if (values[k] != 0.0) flag_cell(state, static_cast<std::int32_t>(k));
            }
        }
    }
    for (; i < hi; ++i) {
        if (values[i] != 0.0) flag_cell(state, static_cast<std::int32_t>(i));
    }
}

void constant_head_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record) {
    const int term = next_term(state, reader, record);
    for (std::int32_t cell : state.ch_cells)
        state.CONSTANT_HEAD_FLAGS[static_cast<std::size_t>(cell)] = 0;
    state.ch_cells.clear();
    if (is_list_record(record)) {
        while (const std::size_t n = read_budget_entries(reader, record, state.entries)) {
            for (std::size_t e = 0; e < n; ++e) flag_cell(state, state.entries[e].cell - 1);
        }
        std::sort(state.ch_cells.begin(), state.ch_cells.end());
    } else {
        with_values(state, reader, record, [&](const auto& values, std::size_t lo, std::size_t hi) {
            flag_nonzero(state, values, lo, hi);
        });
    }
    enter_term(state, record);
    state.current.ch_term = term;
}

// The position of a cell along a direction (column, row or layer, from 0) and its extent.
struct Axis {
    std::size_t stride;
    std::size_t extent;
};

Axis face_axis(const ZoneFlowState& state, int direction) {
    const std::size_t c = static_cast<std::size_t>(state.columns);
    const std::size_t r = static_cast<std::size_t>(state.rows);
    switch (direction) {
    case 0:
        return {1, c};
    case 1:
        return {c, r};
    default:
        return {c * r, static_cast<std::size_t>(state.layers)};
    }
}

// A face record as its pieces come: where each list of runs has got to, and how far the values
// kept aside for after the record have come.
struct FaceProgress {
    std::size_t lower_first = 0;
    std::size_t upper = 0;
    std::size_t upper_after = 0;
    std::size_t after_cells = 0; // values kept of upper_after
    std::size_t ahead = 0;       // constant-head cells whose own value is kept
    std::size_t behind = 0;      // and whose neighbour's before them is
};

// Sums the faces of cells lo .. hi - 1 whose element may take them now, and keeps the values
// of the others and those around the constant-head cells.
template <typename Values>
void add_face_piece(ZoneFlowState& state, int direction, FaceProgress& at, const Values& values,
                    std::size_t lo, std::size_t hi) {
    const ZoneFaces& faces = state.faces[static_cast<std::size_t>(direction)];
    ZoneFlowTables& t = state.current;
    // B < A: a positive value is flow into B from A. A < B: it is flow out of A into B.
    const FaceMask mask{state.CONSTANT_HEAD_FLAGS.data(), state.ch_cells, faces.stride};
    add_runs(t.zone_flows.data(), runs_before(faces.lower_first, at.lower_first, hi), lo, hi, false,
             values, mask);
    add_runs(t.zone_flows.data(), runs_before(faces.upper, at.upper, hi), lo, hi, true, values,
             mask);
    for (const CellRun& run : runs_before(faces.upper_after, at.upper_after, hi)) {
        const Span cells = clipped(run, lo, hi);
        for (std::size_t i = cells.begin; i < cells.end; ++i)
            state.after_values[at.after_cells++] = values[i];
    }
    if (t.ch_term == 0 || !state.ch_term_summed) return;
    const std::span<const std::int32_t> ch = state.ch_cells;
    for (; at.ahead < ch.size() && static_cast<std::size_t>(ch[at.ahead]) < hi; ++at.ahead)
        state.ch_ahead[at.ahead] = values[static_cast<std::size_t>(ch[at.ahead])];
    for (; at.behind < ch.size(); ++at.behind) {
        const std::size_t c = static_cast<std::size_t>(ch[at.behind]);
        if (c < faces.stride) continue; // no cell before it
        if (c - faces.stride >= hi) break;
        state.ch_behind[at.behind] = values[c - faces.stride];
    }
}

// What waits for the end of a face record: the faces of upper_after and the constant-head term.
void finish_faces(ZoneFlowState& state, int direction) {
    const Axis axis = face_axis(state, direction);
    const ZoneFaces& faces = state.faces[static_cast<std::size_t>(direction)];
    const std::size_t stride = faces.stride;
    const std::uint8_t* ch = state.CONSTANT_HEAD_FLAGS.data();
    const bool masked = !state.ch_cells.empty();
    ZoneFlowTables& t = state.current;
    std::size_t at = 0;
    for (const CellRun& run : faces.upper_after) {
        FlowPair& e = t.zone_flows[static_cast<std::size_t>(run.element)];
        double plus = e.out;
        double minus = e.in;
        const std::size_t end =
            static_cast<std::size_t>(run.first) + static_cast<std::size_t>(run.count);
        for (std::size_t i = static_cast<std::size_t>(run.first); i < end; ++i, ++at) {
            if (masked && ch[i] != 0 && ch[i + stride] != 0) continue;
            add_signed(plus, minus, state.after_values[at]);
        }
        e.out = plus;
        e.in = minus;
    }
    if (t.ch_term == 0 || !state.ch_term_summed) return;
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
            const double f = state.ch_ahead[k];
            if (f > 0.0)
                e.in += f;
            else if (f < 0.0)
                e.out -= f;
        }
        if (position > 0 && ch[ic - axis.stride] == 0) {
            const double g = state.ch_behind[k];
            if (g > 0.0)
                e.out += g;
            else if (g < 0.0)
                e.in -= g;
        }
    }
}

void face_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                 int direction) {
    if (face_axis(state, direction).extent < 2) return; // the reader passes over the values
    if (state.current.ch_term != 0 && state.ch_term_summed) {
        state.ch_ahead.resize(state.ch_cells.size());
        state.ch_behind.resize(state.ch_cells.size());
    }
    FaceProgress at;
    with_values(state, reader, record, [&](const auto& values, std::size_t lo, std::size_t hi) {
        add_face_piece(state, direction, at, values, lo, hi);
    });
    finish_faces(state, direction);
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

void term_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record) {
    const int term = next_term(state, reader, record);
    ZoneFlowTables& t = state.current;
    FlowPair* row = t.term_flows.data() +
                    static_cast<std::size_t>(term - 1) * static_cast<std::size_t>(t.zone_count);
    const std::int32_t* zone = state.IZONE.data();
    if (!term_summed(state, budget_label(record))) {
        // Entered only; a list's entries are still read and checked, an array's values are
        // passed over by the next header.
        if (is_list_record(record)) {
            while (read_budget_entries(reader, record, state.entries) != 0) {
            }
        }
    } else if (budget_values_in_pieces(record)) {
        // The runs of the cells the pieces hold (for type 4 those of layer 1).
        std::size_t next = 0;
        for_each_piece(reader, record, [&](const auto& values, std::size_t lo, std::size_t hi) {
            add_runs(row, runs_before(state.zone_runs, next, hi), lo, hi, false, values);
        });
    } else if (record.COMPACT_TYPE == 3) {
        // One layer's values, each in its indicator's layer: taken layer by layer, so that
        // each zone's values are added in cell order.
        const std::span<const std::int32_t> layer_of =
            read_budget_layer_values(reader, record, value_array(state));
        const std::size_t n2 =
            static_cast<std::size_t>(state.columns) * static_cast<std::size_t>(state.rows);
        for (std::int32_t layer = 1; layer <= state.layers; ++layer) {
            const std::int32_t* layer_zone = zone + static_cast<std::size_t>(layer - 1) * n2;
            for (std::size_t i = 0; i < n2; ++i) {
                if (layer_of[i] == layer) add_term_value(row, layer_zone[i], state.values[i]);
            }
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
        add_runs(row, state.zone_runs, 0, state.values.size(), false,
                 BufferValues{state.values.data()});
    }
    enter_term(state, record);
}

// Gathers cells into runs: a cell that continues the open run into the same element lengthens
// it, any other closes it and opens the next. The open run is kept aside until finish().
struct RunBuilder {
    std::vector<CellRun>& runs;
    CellRun open{0, 0, 0};
    void add(std::size_t cell, std::int32_t element) {
        const std::int32_t c = static_cast<std::int32_t>(cell);
        if (open.count > 0 && open.element == element && open.first + open.count == c) {
            ++open.count;
            return;
        }
        if (open.count > 0) runs.push_back(open);
        open = CellRun{c, 1, element};
    }
    void finish() {
        if (open.count > 0) runs.push_back(open);
        open.count = 0;
    }
};

void build_faces(ZoneFlowState& state, int direction) {
    const Axis axis = face_axis(state, direction);
    ZoneFaces& faces = state.faces[static_cast<std::size_t>(direction)];
    faces.stride = axis.stride;
    faces.lower_first.clear();
    faces.upper.clear();
    faces.upper_after.clear();
    faces.after_cells = 0;
    if (axis.extent < 2) return;
    const std::int32_t side = state.zone_count + 1;
    const std::size_t cells = state.IZONE.size();
    const std::size_t block = axis.stride * axis.extent;
    // Every cell but those in the last position along the axis, in grid order.
    RunBuilder lower_first{faces.lower_first};
    RunBuilder upper{faces.upper};
    const std::int32_t* zone = state.IZONE.data();
    for (std::size_t base = 0; base < cells; base += block) {
        for (std::size_t a = base; a < base + block - axis.stride; ++a) {
            const std::int32_t za = zone[a];
            const std::int32_t zb = zone[a + axis.stride];
            if (zb < za)
                lower_first.add(a, zb * side + za);
            else if (za < zb)
                upper.add(a, za * side + zb);
        }
    }
    lower_first.finish();
    upper.finish();
    // The elements that both kinds of face reach take their A < B faces after the others.
    std::vector<std::int32_t> both;
    for (const CellRun& run : faces.lower_first) both.push_back(run.element);
    std::sort(both.begin(), both.end());
    both.erase(std::unique(both.begin(), both.end()), both.end());
    if (both.empty()) return;
    std::vector<CellRun> alone;
    for (const CellRun& run : faces.upper) {
        if (std::binary_search(both.begin(), both.end(), run.element)) {
            faces.upper_after.push_back(run);
            faces.after_cells += static_cast<std::size_t>(run.count);
        } else {
            alone.push_back(run);
        }
    }
    faces.upper.swap(alone);
}

// The zone pairs (P < Q) that any face can reach: the only elements of ZONE_FLOWS a step
// fills, with their mirrors (Q, P).
void collect_zone_pairs(ZoneFlowState& state) {
    state.zone_pairs.clear();
    for (const ZoneFaces& faces : state.faces) {
        for (const CellRun& run : faces.lower_first) state.zone_pairs.push_back(run.element);
        for (const CellRun& run : faces.upper) state.zone_pairs.push_back(run.element);
        for (const CellRun& run : faces.upper_after) state.zone_pairs.push_back(run.element);
    }
    std::sort(state.zone_pairs.begin(), state.zone_pairs.end());
    state.zone_pairs.erase(std::unique(state.zone_pairs.begin(), state.zone_pairs.end()),
                           state.zone_pairs.end());
}

void build_zone_runs(ZoneFlowState& state) {
    state.zone_runs.clear();
    RunBuilder runs{state.zone_runs};
    for (std::size_t i = 0; i < state.IZONE.size(); ++i) {
        if (state.IZONE[i] != 0) runs.add(i, state.IZONE[i] - 1);
    }
    runs.finish();
}

} // namespace

void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::vector<std::int32_t>&& IZONE, int zone_count) {
    const std::size_t cells = static_cast<std::size_t>(std::max(columns, 0)) *
                              static_cast<std::size_t>(std::max(rows, 0)) *
                              static_cast<std::size_t>(std::max(layers, 0));
    if (IZONE.size() != cells || zone_count < 0)
        stop_refused("the zone array does not fit the grid of " + std::to_string(layers) +
                     " layers, " + std::to_string(rows) + " rows and " + std::to_string(columns) +
                     " columns");
    for (std::int32_t z : IZONE) {
        if (z < 0 || z > zone_count)
            stop_refused("zone ordinal " + std::to_string(z) + " outside 0 to " +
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
    for (int direction = 0; direction < 3; ++direction) build_faces(state, direction);
    collect_zone_pairs(state);
    build_zone_runs(state);
    make_tables(state.current, zone_count);
    make_tables(state.previous, zone_count);
    state.values.clear(); // made when a record needs it
    state.entries.assign(ENTRY_CHUNK, BudgetEntry{});
    std::size_t after_cells = 0;
    for (const ZoneFaces& faces : state.faces)
        after_cells = std::max(after_cells, faces.after_cells);
    state.after_values.assign(after_cells, 0.0);
}

void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::span<const std::int32_t> IZONE, int zone_count) {
    start_zone_flows(state, columns, rows, layers,
                     std::vector<std::int32_t>(IZONE.begin(), IZONE.end()), zone_count);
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
    if (record.NCOL != state.columns || record.NROW != state.rows ||
        budget_layer_count(record) != state.layers)
        stop_refused("budget file " + reader.name + ": the record \"" +
                     std::string(budget_label(record)) + "\" of " + step_text(record) +
                     " does not have the grid's " + std::to_string(state.layers) + " layers, " +
                     std::to_string(state.rows) + " rows and " + std::to_string(state.columns) +
                     " columns");
    const std::string_view label = budget_label(record);
    if (label == CONSTANT_HEAD) {
        constant_head_record(state, reader, record);
        return;
    }
    for (int direction = 0; direction < 3; ++direction) {
        if (label == FACE_LABELS[static_cast<std::size_t>(direction)]) {
            face_record(state, reader, record, direction);
            return;
        }
    }
    term_record(state, reader, record);
}

void close_time_step(ZoneFlowState& state) {
    ZoneFlowTables& t = state.current;
    for (std::int32_t element : state.zone_pairs) {
        const FlowPair& pq = t.zone_flows[static_cast<std::size_t>(element)];
        t.zone_flows[mirror(element, t.zone_count)] = FlowPair{pq.out, pq.in};
    }
}

void start_time_step(ZoneFlowState& state) {
    std::swap(state.previous, state.current);
    clear_tables(state.current, state.zone_pairs);
    for (std::int32_t cell : state.ch_cells)
        state.CONSTANT_HEAD_FLAGS[static_cast<std::size_t>(cell)] = 0;
    state.ch_cells.clear();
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

} // namespace gw::budobs
