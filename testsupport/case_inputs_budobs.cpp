// Binary inputs of the budobs cases: the budget files run.cbc of small model runs, written
// record by record with the model's own budget writers (testsupport/budobs_run_fixture.hpp).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/budobs_run_fixture.hpp"
#include "testsupport/case_inputs.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

namespace {

namespace fs = std::filesystem;

std::string budget_path(const fs::path& folder) {
    return (folder / "run.cbc").string();
}

// One layer of 2 rows by 3 columns in single precision, compact records of steps 1 to 3 of
// period 1. In step s the right faces carry 10 s (row 1) and s (row 2) from columns 1 and 2
// into column 3, and the wells take 100 s out of cell 3 and put 5 into cell 1.
void budobs_transient_run(const fs::path& folder) {
    GridBudgetFile cbc(budget_path(folder), BudgetReals::Single, 3, 2, 1);
    for (int s = 1; s <= 3; ++s) {
        const std::vector<double> storage{-1.0 * s, 0, 0, 0, 0, 0};
        const std::vector<double> ch{0, 0, 0, 1, 0, 0};
        const std::vector<double> right{7, 10.0 * s, 0, 2, 1.0 * s, 0};
        const std::vector<double> front{3, 0, 4, 0, 0, 0};
        const std::vector<BudgetListValue> wells{{3, -100.0 * s}, {1, 5.0}};
        cbc.compact(s, 1, "STORAGE", storage);
        cbc.compact(s, 1, "CONSTANT HEAD", ch);
        cbc.compact(s, 1, "FLOW RIGHT FACE ", right);
        cbc.compact(s, 1, "FLOW FRONT FACE ", front);
        cbc.list(s, 1, "WELLS", wells);
    }
    cbc.close();
}

// The budget file of budobs_transient_run cut 60 bytes into the records of step 2 (inside the
// values of its storage record).
void budobs_transient_run_ending_in_step_2(const fs::path& folder) {
    budobs_transient_run(folder);
    const std::string whole = read_file(folder / "run.cbc");
    write_file(folder / "run.cbc", whole.substr(0, whole.size() / 3 + 60));
}

// 3 columns, 2 rows, 1 layer: the first records are flow faces, neither STORAGE nor CONSTANT
// HEAD.
void budobs_budget_starting_with_flow_faces(const fs::path& folder) {
    GridBudgetFile cbc(budget_path(folder), BudgetReals::Single, 3, 2, 1);
    cbc.compact(1, 1, "FLOW RIGHT FACE ", std::vector<double>(6, 1.0));
    cbc.compact(1, 1, "FLOW FRONT FACE ", std::vector<double>(6, 1.0));
    cbc.close();
}

// A budget file of 4 columns, 2 rows and 1 layer.
void budobs_budget_of_four_columns(const fs::path& folder) {
    GridBudgetFile cbc(budget_path(folder), BudgetReals::Single, 4, 2, 1);
    cbc.compact(1, 1, "STORAGE", std::vector<double>(8, 0.0));
    cbc.compact(1, 1, "CONSTANT HEAD", std::vector<double>(8, 0.0));
    cbc.close();
}

// 3 columns, 2 rows, 1 layer: steps 1 and 5 of period 1, the right face of row 1, column 2
// carrying 4 s.
void budobs_budget_of_steps_1_and_5(const fs::path& folder) {
    GridBudgetFile cbc(budget_path(folder), BudgetReals::Single, 3, 2, 1);
    for (int s : {1, 5}) {
        cbc.compact(s, 1, "STORAGE", std::vector<double>(6, 0.0));
        cbc.compact(s, 1, "CONSTANT HEAD", std::vector<double>(6, 0.0));
        cbc.compact(s, 1, "FLOW RIGHT FACE ", std::vector<double>{0, 4.0 * s, 0, 0, 0, 0});
    }
    cbc.close();
}

// Two layers of 1 row by 2 columns in double precision: step 1 of period 1 (full records, a
// river list with auxiliary values, recharge of layer 1) and step 4 of period 2 (compact
// storage first, recharge of a layer per cell and a well list).
void budobs_double_precision_two_periods(const fs::path& folder) {
    GridBudgetFile cbc(budget_path(folder), BudgetReals::Double, 2, 1, 2);
    const std::vector<std::string> aux{"IFACE"};
    // Day 1: right face 4 from zone 1 into 2; lower faces 2 from 1 into 3 and 1 from 3 up into
    // 2; the river takes 6 out of zone 2; recharge 3 into zone 1 (layer 1 only).
    cbc.full(1, 1, "CONSTANT HEAD", std::vector<double>(4, 0.0));
    cbc.full(1, 1, "FLOW RIGHT FACE ", std::vector<double>{4, 0, 0, 0});
    cbc.full(1, 1, "FLOW LOWER FACE ", std::vector<double>{2, -1, 0, 0});
    cbc.list_with_aux(1, 1, "RIVER LEAKAGE", aux, std::vector<std::int32_t>{2},
                      std::vector<double>{-6, 6});
    cbc.layer_values(1, 1, "RECHARGE", std::vector<double>{3, 0}, {});
    // Day 5: storage first; the river takes 12, recharge puts 8 into layer 2 under column 1
    // (zone 3) and 1 into column 2 of layer 1 (zone 2); the wells take 10 out of zone 3.
    cbc.compact(4, 2, "STORAGE", std::vector<double>(4, 0.5));
    cbc.compact(4, 2, "CONSTANT HEAD", std::vector<double>(4, 0.0));
    cbc.full(4, 2, "FLOW RIGHT FACE ", std::vector<double>{8, 0, 0, 0});
    cbc.full(4, 2, "FLOW LOWER FACE ", std::vector<double>{6, -3, 0, 0});
    cbc.list_with_aux(4, 2, "RIVER LEAKAGE", aux, std::vector<std::int32_t>{2},
                      std::vector<double>{-12, 6});
    cbc.layer_values(4, 2, "RECHARGE", std::vector<double>{8, 1}, std::vector<std::int32_t>{2, 1});
    cbc.list(4, 2, "WELLS", std::vector<BudgetListValue>{{4, -10.0}});
    cbc.close();
}

// One layer of 1 row by 2 columns, full records of steps 1 and 2: the right face of column 1
// carries 2 s.
void budobs_full_records_of_two_steps(const fs::path& folder) {
    GridBudgetFile cbc(budget_path(folder), BudgetReals::Single, 2, 1, 1);
    for (int s = 1; s <= 2; ++s) {
        cbc.full(s, 1, "STORAGE", std::vector<double>{0, 0});
        cbc.full(s, 1, "CONSTANT HEAD", std::vector<double>{0, 0});
        cbc.full(s, 1, "FLOW RIGHT FACE ", std::vector<double>{2.0 * s, 0});
    }
    cbc.close();
}

} // namespace

void add_budobs_inputs(CaseInputs& inputs) {
    inputs["budobs_transient_run"] = budobs_transient_run;
    inputs["budobs_transient_run_ending_in_step_2"] = budobs_transient_run_ending_in_step_2;
    inputs["budobs_budget_starting_with_flow_faces"] = budobs_budget_starting_with_flow_faces;
    inputs["budobs_budget_of_four_columns"] = budobs_budget_of_four_columns;
    inputs["budobs_budget_of_steps_1_and_5"] = budobs_budget_of_steps_1_and_5;
    inputs["budobs_double_precision_two_periods"] = budobs_double_precision_two_periods;
    inputs["budobs_full_records_of_two_steps"] = budobs_full_records_of_two_steps;
}

} // namespace gw::testing
