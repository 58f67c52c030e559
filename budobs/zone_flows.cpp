#include "budobs/zone_flows.hpp"

#include <algorithm>
#include <cstring>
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
    t.zone_flows.assign(side * side, FlowPair{});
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

// A positive value adds to plus, a negative one its magnitude to minus. Both sums take a term
// for every value, one of them 0 (which leaves it as it is), so there is no branch on the sign.
inline void add_signed(double& plus, double& minus, double v) {
    plus += std::max(0.0, v); // 0 for a NaN too
    minus += std::max(0.0, -v);
}

// The constant-head cells a face record's runs must heed: the flags, the flagged cells in
// grid order, and the distance to the other cell of a face. Without cells no face is skipped.
struct FaceMask {
    const std::uint8_t* flags = nullptr;
    std::span<const std::int32_t> cells;
    std::size_t stride = 0;
};

// Adds the runs' values into their elements of `table` (in and out, or out and in with
// `swap`), each element's values in cell order. Up to WAYS consecutive runs of different
// elements are summed side by side, so that their additions do not wait on one another. A run
// holding a constant-head cell is summed alone, passing over the faces between two of them.
template <typename Values>
void add_runs(FlowPair* table, std::span<const CellRun> runs, bool swap, const Values& values,
              const FaceMask& mask = {}) {
    constexpr std::size_t WAYS = 4;
    std::size_t next_ch = 0; // the first flagged cell not before the run looked at
    const auto holds_ch = [&](const CellRun& run) {
        while (next_ch < mask.cells.size() && mask.cells[next_ch] < run.first) ++next_ch;
        return next_ch < mask.cells.size() && mask.cells[next_ch] < run.first + run.count;
    };
    std::size_t r = 0;
    while (r < runs.size()) {
        FlowPair& lone = table[runs[r].element];
        if (holds_ch(runs[r])) {
            double plus = swap ? lone.out : lone.in;
            double minus = swap ? lone.in : lone.out;
            const std::size_t end =
                static_cast<std::size_t>(runs[r].first) + static_cast<std::size_t>(runs[r].count);
            for (std::size_t i = static_cast<std::size_t>(runs[r].first); i < end; ++i) {
                if (mask.flags[i] != 0 && mask.flags[i + mask.stride] != 0) continue;
                add_signed(plus, minus, values[i]);
            }
            (swap ? lone.out : lone.in) = plus;
            (swap ? lone.in : lone.out) = minus;
            ++r;
            continue;
        }
        std::size_t ways = 1;
        while (ways < WAYS && r + ways < runs.size()) {
            bool distinct = true;
            for (std::size_t k = 0; k < ways; ++k)
                distinct = distinct && runs[r + k].element != runs[r + ways].element;
            if (!distinct || holds_ch(runs[r + ways])) break;
            ++ways;
        }
        double plus[WAYS] = {};
        double minus[WAYS] = {};
        std::size_t first[WAYS] = {};
        std::size_t count[WAYS] = {};
        std::size_t common = static_cast<std::size_t>(runs[r].count);
        for (std::size_t k = 0; k < ways; ++k) {
            const CellRun& run = runs[r + k];
            const FlowPair& e = table[run.element];
            plus[k] = swap ? e.out : e.in;
            minus[k] = swap ? e.in : e.out;
            first[k] = static_cast<std::size_t>(run.first);
            count[k] = static_cast<std::size_t>(run.count);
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

// Ways of reading a record's values by cell index: in place in the file's block (4-byte or
// 8-byte reals), or converted into state.values.
struct SingleValues {
    const unsigned char* bytes;
    double operator[](std::size_t i) const {
        float v;
        std::memcpy(&v, bytes + 4 * i, 4);
        return v;
    }
};
struct DoubleValues {
    const unsigned char* bytes;
    double operator[](std::size_t i) const {
        double v;
        std::memcpy(&v, bytes + 8 * i, 8);
        return v;
    }
};
struct BufferValues {
    const double* values;
    double operator[](std::size_t i) const { return values[i]; }
};

// The record's values as an array in state.values: read, or for a list added up from its
// entries.
void record_array(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record) {
    if (!is_list_record(record)) {
        read_budget_values(reader, record, state.values);
        return;
    }
    std::fill(state.values.begin(), state.values.end(), 0.0);
    while (const std::size_t n = read_budget_entries(reader, record, state.entries)) {
        for (std::size_t e = 0; e < n; ++e)
            state.values[static_cast<std::size_t>(state.entries[e].cell - 1)] +=
                state.entries[e].value;
    }
}

// Runs `body` with the values of an array (or list) record, read where they stand when the
// record allows it.
template <typename Body>
void with_values(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                 Body&& body) {
    BudgetArrayView view;
    if (!is_list_record(record) && view_budget_values(reader, record, view)) {
        if (view.width == 8)
            body(DoubleValues{view.bytes});
        else
            body(SingleValues{view.bytes});
        return;
    }
    record_array(state, reader, record);
    body(BufferValues{state.values.data()});
}

void flag_cell(ZoneFlowState& state, std::int32_t cell) {
    std::uint8_t& flag = state.CONSTANT_HEAD_FLAGS[static_cast<std::size_t>(cell)];
    if (flag != 0) return;
    flag = 1;
    state.ch_cells.push_back(cell);
}

// Flags every cell whose value is not 0.
template <typename Values>
void flag_nonzero(ZoneFlowState& state, const Values& values) {
    const std::size_t cells = state.IZONE.size();
    std::size_t i = 0;
    if constexpr (std::is_same_v<Values, SingleValues>) {
        // Blocks of zeros (+0 or -0) are passed over by their bits, without a branch a value.
        constexpr std::size_t BLOCK = 16;
        for (; i + BLOCK <= cells; i += BLOCK) {
            std::uint32_t bits = 0;
            for (std::size_t k = 0; k < BLOCK; ++k) {
                std::uint32_t b;
                std::memcpy(&b, values.bytes + 4 * (i + k), 4);
                bits |= b & 0x7fffffffu;
            }
            if (bits == 0) continue;
            for (std::size_t k = i; k < i + BLOCK; ++k) {
                if (values[k] != 0.0) flag_cell(state, static_cast<std::int32_t>(k));
            }
        }
    }
    for (; i < cells; ++i) {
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
        with_values(state, reader, record,
                    [&](const auto& values) { flag_nonzero(state, values); });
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

template <typename Values>
void add_faces(ZoneFlowState& state, int direction, const Values& values) {
    const Axis axis = face_axis(state, direction);
    const ZoneFaces& faces = state.faces[static_cast<std::size_t>(direction)];
    const std::size_t stride = faces.stride;
    const std::int32_t* zone = state.IZONE.data();
    const std::uint8_t* ch = state.CONSTANT_HEAD_FLAGS.data();
    ZoneFlowTables& t = state.current;
    // B < A: a positive value is flow into B from A. A < B: it is flow out of A into B.
    const FaceMask mask{ch, state.ch_cells, stride};
    add_runs(t.zone_flows.data(), faces.lower_first, false, values, mask);
    add_runs(t.zone_flows.data(), faces.upper, true, values, mask);
    if (t.ch_term == 0) return;
    FlowPair* ch_row = t.term_flows.data() + static_cast<std::size_t>(t.ch_term - 1) *
                                                 static_cast<std::size_t>(t.zone_count);
    for (std::int32_t c : state.ch_cells) {
        const std::size_t ic = static_cast<std::size_t>(c);
        const std::int32_t h = zone[ic];
        if (h == 0) continue;
        FlowPair& e = ch_row[h - 1];
        const std::size_t position = (ic / axis.stride) % axis.extent;
        if (position + 1 < axis.extent && ch[ic + axis.stride] == 0) {
            const double f = values[ic];
            if (f > 0.0)
                e.in += f;
            else if (f < 0.0)
                e.out -= f;
        }
        if (position > 0 && ch[ic - axis.stride] == 0) {
            const double g = values[ic - axis.stride];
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
    with_values(state, reader, record,
                [&](const auto& values) { add_faces(state, direction, values); });
}

void add_term_value(FlowPair* row, std::int32_t zone, double v) {
    if (v == 0.0 || zone == 0) return;
    FlowPair& e = row[zone - 1];
    if (v > 0.0)
        e.in += v;
    else
        e.out -= v;
}

void term_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record) {
    const int term = next_term(state, reader, record);
    ZoneFlowTables& t = state.current;
    FlowPair* row = t.term_flows.data() +
                    static_cast<std::size_t>(term - 1) * static_cast<std::size_t>(t.zone_count);
    const std::int32_t* zone = state.IZONE.data();
    if (record.COMPACT_TYPE == 4) {
        // Layer 1 only: the runs of its cells.
        read_budget_layer_values(reader, record, state.values);
        const std::int32_t n2 = state.columns * state.rows;
        std::span<const CellRun> runs = state.zone_runs;
        std::size_t k = 0;
        while (k < runs.size() && runs[k].first + runs[k].count <= n2) ++k;
        add_runs(row, runs.first(k), false, BufferValues{state.values.data()});
        if (k < runs.size() && runs[k].first < n2) {
            const CellRun part{runs[k].first, n2 - runs[k].first, runs[k].element};
            add_runs(row, std::span<const CellRun>(&part, 1), false,
                     BufferValues{state.values.data()});
        }
    } else if (record.COMPACT_TYPE == 3) {
        // One layer's values, each in its indicator's layer.
        const std::span<const std::int32_t> layer_of =
            read_budget_layer_values(reader, record, state.values);
        const std::size_t n2 =
            static_cast<std::size_t>(state.columns) * static_cast<std::size_t>(state.rows);
        for (std::size_t i = 0; i < n2; ++i) {
            const std::int32_t layer = layer_of[i];
            if (layer < 1 || layer > state.layers) continue;
            add_term_value(row, zone[static_cast<std::size_t>(layer - 1) * n2 + i],
                           state.values[i]);
        }
    } else if (is_list_record(record)) {
        while (const std::size_t n = read_budget_entries(reader, record, state.entries)) {
            for (std::size_t e = 0; e < n; ++e) {
                const BudgetEntry& entry = state.entries[e];
                add_term_value(row, zone[entry.cell - 1], entry.value);
            }
        }
    } else {
        with_values(state, reader, record,
                    [&](const auto& values) { add_runs(row, state.zone_runs, false, values); });
    }
    enter_term(state, record);
}

// Appends cell `cell` to the runs, starting a new run unless it continues the last one into
// the same element.
void extend_runs(std::vector<CellRun>& runs, std::size_t cell, std::int32_t element) {
    const std::int32_t c = static_cast<std::int32_t>(cell);
    if (!runs.empty() && runs.back().element == element &&
        runs.back().first + runs.back().count == c) {
        ++runs.back().count;
        return;
    }
    runs.push_back(CellRun{c, 1, element});
}

void build_faces(ZoneFlowState& state, int direction) {
    const Axis axis = face_axis(state, direction);
    ZoneFaces& faces = state.faces[static_cast<std::size_t>(direction)];
    faces.stride = axis.stride;
    faces.lower_first.clear();
    faces.upper.clear();
    if (axis.extent < 2) return;
    const std::int32_t side = state.zone_count + 1;
    const std::size_t cells = state.IZONE.size();
    const std::size_t block = axis.stride * axis.extent;
    // Every cell but those in the last position along the axis, in grid order.
    for (std::size_t base = 0; base < cells; base += block) {
        for (std::size_t a = base; a < base + block - axis.stride; ++a) {
            const std::int32_t za = state.IZONE[a];
            const std::int32_t zb = state.IZONE[a + axis.stride];
            if (zb < za)
                extend_runs(faces.lower_first, a, zb * side + za);
            else if (za < zb)
                extend_runs(faces.upper, a, za * side + zb);
        }
    }
}

// The zone pairs (P < Q) that any face can reach: the only elements of ZONE_FLOWS a step
// fills, with their mirrors (Q, P).
void collect_zone_pairs(ZoneFlowState& state) {
    state.zone_pairs.clear();
    for (const ZoneFaces& faces : state.faces) {
        for (const CellRun& run : faces.lower_first) state.zone_pairs.push_back(run.element);
        for (const CellRun& run : faces.upper) state.zone_pairs.push_back(run.element);
    }
    std::sort(state.zone_pairs.begin(), state.zone_pairs.end());
    state.zone_pairs.erase(std::unique(state.zone_pairs.begin(), state.zone_pairs.end()),
                           state.zone_pairs.end());
}

void build_zone_runs(ZoneFlowState& state) {
    state.zone_runs.clear();
    for (std::size_t i = 0; i < state.IZONE.size(); ++i) {
        if (state.IZONE[i] != 0) extend_runs(state.zone_runs, i, state.IZONE[i] - 1);
    }
}

} // namespace

void start_zone_flows(ZoneFlowState& state, int columns, int rows, int layers,
                      std::span<const std::int32_t> IZONE, int zone_count) {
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
    state.IZONE.assign(IZONE.begin(), IZONE.end());
    state.CONSTANT_HEAD_FLAGS.assign(cells, 0);
    state.ch_cells.clear();
    for (int direction = 0; direction < 3; ++direction) build_faces(state, direction);
    collect_zone_pairs(state);
    build_zone_runs(state);
    make_tables(state.current, zone_count);
    make_tables(state.previous, zone_count);
    state.values.assign(cells, 0.0);
    state.entries.assign(ENTRY_CHUNK, BudgetEntry{});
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
