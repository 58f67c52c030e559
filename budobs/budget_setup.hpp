#pragma once
// budobs's side of the budget file (whose format is formats/budget_file.hpp): finding it in the
// name file, reading through the file the name-file layer opened, the lines that report its
// precision and grid, and the check of that grid against the discretization.
//
// clang-format off
//   const int unit = find_budget_unit(name_file);            // 0: none
//   BudgetReader budget;
//   if (!attach_budget_file(budget, model.files, unit)) ...  // the budget file is invalid
//   listing << budget_precision_line(budget.precision);
//   const BudgetDimensions dims = read_budget_dimensions(budget);
//   console << budget_dimension_lines(dims);
//   check_budget_dimensions(budget, dims, model.grid);       // refused when they differ
// clang-format on

#include <string>

#include "flowinput/flow_files.hpp"
#include "flowinput/model_grid.hpp"
#include "formats/budget_file.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// The unit of the budget file: the first line of the name file (read from its start as plain
// text, comment lines too) whose upper-case form holds "CBC" or "CELL-BY-CELL" and a number;
// the first number rounded to the nearest integer. A line holding the words but no number is
// passed over. 0 when no line qualifies. Leaves the name file at its end.
int find_budget_unit(UnitFile& name_file);

// Reads through the file open on `unit` in files.units. False when the unit is 0 or less, or
// no file is open on it (a listed data file that was not there): the budget file is invalid.
bool attach_budget_file(BudgetReader& reader, FlowFiles& files, int unit);

// " Single precision budget file" or " Double precision budget file" as a free-form line.
std::string budget_precision_line(BudgetPrecision precision);

// An empty free-form line and 1X,I3,' layers',I10,' rows',I10,' columns': the lines that go to
// the console and to the listing file.
std::string budget_dimension_lines(const BudgetDimensions& dims);

// Refuses (the message naming both and the file) budget-file dimensions that differ from the
// discretization's.
void check_budget_dimensions(const BudgetReader& reader, const BudgetDimensions& dims,
                             const ModelGrid& grid);

} // namespace gw
