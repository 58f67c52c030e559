#pragma once
// Small flow-model runs for budobs' tests: the texts of a name file, a discretization file and
// a basic file, and a budget file written record by record with the model's own budget
// writers. Used by the tests, the fuzz seeds and the example's budget file only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flowinput/budget_file_writer.hpp"
#include "flowinput/budget_records.hpp"
#include "flowinput/flow_files.hpp"

namespace gw::testing {

struct PeriodSpec {
    std::string length; // as written in the file, such as "10."
    int steps = 1;
    std::string multiplier = "1.0";
    bool steady = false;
};

// A name file listing run.lst, run.ba6, run.dis and, when `budget` is not empty, the budget
// file as DATA(BINARY) on unit 50; `extra` lines (package lines) follow.
inline std::string name_file_text(std::string_view budget = "run.cbc",
                                  std::string_view extra = {}) {
    std::string text = "LIST 6 run.lst\nBAS6 1 run.ba6\nDIS 11 run.dis\n";
    if (!budget.empty()) text += "DATA(BINARY) 50 " + std::string(budget) + "\n";
    return text + std::string(extra);
}

// A discretization file: constant widths and elevations, no confining beds.
inline std::string dis_text(int layers, int rows, int columns,
                            const std::vector<PeriodSpec>& periods) {
    std::string text = std::to_string(layers) + " " + std::to_string(rows) + " " +
                       std::to_string(columns) + " " + std::to_string(periods.size()) + " 4 2\n";
    for (int k = 0; k < layers; ++k) text += "0 ";
    text += "\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 100.0\n";
    for (int k = 0; k < layers; ++k) text += "CONSTANT " + std::to_string(90 - 10 * k) + ".0\n";
    for (const PeriodSpec& p : periods)
        text += p.length + " " + std::to_string(p.steps) + " " + p.multiplier +
                (p.steady ? " SS\n" : " TR\n");
    return text;
}

// A basic file (option FREE): per layer the IBOUND rows (each a line of values), the no-flow
// head and constant starting heads.
inline std::string ba6_text(const std::vector<std::vector<std::string>>& ibound_layers,
                            std::string_view noflow = "-999.0") {
    std::string text = "FREE\n";
    for (const auto& rows : ibound_layers) {
        text += "INTERNAL 1 (FREE) 0\n";
        for (const std::string& row : rows) text += row + "\n";
    }
    text += std::string(noflow) + "\n";
    for (std::size_t k = 0; k < ibound_layers.size(); ++k) text += "CONSTANT 50.0\n";
    return text;
}

// A budget file of one grid and one precision, written record by record (over the writer of
// flowinput/budget_file_writer.hpp, which keeps the file on unit 50).
struct GridBudgetFile {
    BudgetFileWriter out;
    int ncol = 0;
    int nrow = 0;
    int nlay = 0;

    GridBudgetFile(std::string_view path, BudgetReals reals, int columns, int rows, int layers)
        : out(path, reals), ncol(columns), nrow(rows), nlay(layers) {}

    // A full record (UBUDSV).
    void full(int ts, int sp, std::string_view label, std::span<const double> values) {
        UBUDSV(out.files, out.channel, ts, sp, label, values, ncol, nrow, nlay);
    }
    // A compact array record of type 1 (UBDSV1).
    void compact(int ts, int sp, std::string_view label, std::span<const double> values) {
        UBDSV1(out.files, out.channel, ts, sp, label, values, ncol, nrow, nlay, times());
    }
    // A compact list record of type 2 (UBDSV2).
    void list(int ts, int sp, std::string_view label, std::span<const BudgetListValue> entries) {
        UBDSV2(out.files, out.channel, ts, sp, label, ncol, nrow, nlay, times(), entries);
    }
    // A compact record of layer 1 only (type 4, `layers` empty) or of a layer per cell (type 3)
    // (UBDSV3).
    void layer_values(int ts, int sp, std::string_view label, std::span<const double> values,
                      std::span<const std::int32_t> layers) {
        UBDSV3(out.files, out.channel, ts, sp, label, values, layers, layers.empty() ? 1 : 0, ncol,
               nrow, nlay, times());
    }
    // A compact list record with auxiliary values (type 5, UBDSV4): `values` holds
    // aux.size() + 1 values per cell, the flow first.
    void list_with_aux(int ts, int sp, std::string_view label, std::span<const std::string> aux,
                       std::span<const std::int32_t> cells, std::span<const double> values) {
        UBDSV4(out.files, out.channel, ts, sp, label, aux, ncol, nrow, nlay, times(), cells,
               values);
    }
    void close() { out.close(); }

    static BudgetTimes times() { return BudgetTimes{1.0, 1.0, 1.0}; }
};

} // namespace gw::testing
