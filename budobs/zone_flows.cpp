#include "budobs/zone_flows.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/program_stop.hpp"
#include "common/text_helpers.hpp"

namespace gw::budobs {
namespace {

constexpr std::string_view CONSTANT_HEAD = "   CONSTANT HEAD";
constexpr std::array<std::string_view, 3> FACE_LABELS = {"FLOW RIGHT FACE ", "FLOW FRONT FACE ",
                                                         "FLOW LOWER FACE "};

FlowPair& zone_element(ZoneFlowTables& t, int p, int q) {
    return t.zone_flows[static_cast<std::size_t>(p) * static_cast<std::size_t>(t.zone_count + 1) +
                        static_cast<std::size_t>(q)];
}

void clear_tables(ZoneFlowTables& t) {
    std::fill(t.zone_flows.begin(), t.zone_flows.end(), FlowPair{});
    std::fill(t.term_flows.begin(), t.term_flows.end(), FlowPair{});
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

void flag_cell(ZoneFlowState& state, std::int32_t cell) {
    std::uint8_t& flag = state.CONSTANT_HEAD_FLAGS[static_cast<std::size_t>(cell)];
    if (flag != 0) return;
    flag = 1;
    state.ch_cells.push_back(cell);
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
        read_budget_values(reader, record, state.values);
        const std::size_t cells = state.values.size();
        for (std::size_t i = 0; i < cells; ++i) {
            if (state.values[i] != 0.0) flag_cell(state, static_cast<std::int32_t>(i));
        }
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

void face_record(ZoneFlowState& state, BudgetReader& reader, const BudgetRecord& record,
                 int direction) {
    const Axis axis = face_axis(state, direction);
    if (axis.extent < 2) return; // the reader passes over the values
    record_array(state, reader, record);
    const ZoneFaces& faces = state.faces[static_cast<std::size_t>(direction)];
    const std::size_t stride = faces.stride;
    const double* values = state.values.data();
    const std::int32_t* zone = state.IZONE.data();
    const std::uint8_t* ch = state.CONSTANT_HEAD_FLAGS.data();
    const bool any_ch = !state.ch_cells.empty();
    ZoneFlowTables& t = state.current;
    for (std::int32_t a : faces.lower_first) {
        const std::size_t ia = static_cast<std::size_t>(a);
        if (any_ch && ch[ia] != 0 && ch[ia + stride] != 0) continue;
        const double x = values[ia];
        FlowPair& e = zone_element(t, zone[ia + stride], zone[ia]);
        if (x >= 0.0)
            e.in += x;
        else
            e.out -= x;
    }
    for (std::int32_t a : faces.upper) {
        const std::size_t ia = static_cast<std::size_t>(a);
        if (any_ch && ch[ia] != 0 && ch[ia + stride] != 0) continue;
        const double x = values[ia];
        FlowPair& e = zone_element(t, zone[ia], zone[ia + stride]);
        if (x < 0.0)
            e.in -= x;
        else
            e.out += x;
    }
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
    if (is_list_record(record)) {
        while (const std::size_t n = read_budget_entries(reader, record, state.entries)) {
            for (std::size_t e = 0; e < n; ++e) {
                const BudgetEntry& entry = state.entries[e];
                add_term_value(row, zone[entry.cell - 1], entry.value);
            }
        }
    } else {
        read_budget_values(reader, record, state.values);
        const double* values = state.values.data();
        const std::size_t cells = state.values.size();
        for (std::size_t i = 0; i < cells; ++i) add_term_value(row, zone[i], values[i]);
    }
    enter_term(state, record);
}

void build_faces(ZoneFlowState& state, int direction) {
    const Axis axis = face_axis(state, direction);
    ZoneFaces& faces = state.faces[static_cast<std::size_t>(direction)];
    faces.stride = axis.stride;
    faces.lower_first.clear();
    faces.upper.clear();
    if (axis.extent < 2) return;
    const std::size_t cells = state.IZONE.size();
    for (std::size_t a = 0; a + axis.stride < cells; ++a) {
        if ((a / axis.stride) % axis.extent + 1 >= axis.extent) continue;
        const std::int32_t za = state.IZONE[a];
        const std::int32_t zb = state.IZONE[a + axis.stride];
        if (zb < za)
            faces.lower_first.push_back(static_cast<std::int32_t>(a));
        else if (za < zb)
            faces.upper.push_back(static_cast<std::int32_t>(a));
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
    for (int p = 0; p <= t.zone_count; ++p) {
        for (int q = p + 1; q <= t.zone_count; ++q) {
            const FlowPair& pq = zone_element(t, p, q);
            zone_element(t, q, p) = FlowPair{pq.out, pq.in};
        }
    }
}

void start_time_step(ZoneFlowState& state) {
    std::swap(state.previous, state.current);
    clear_tables(state.current);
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
