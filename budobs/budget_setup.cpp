/*
 * Goes from the text of a name file to a budget reader on the right file. The unit number found in
 * the text selects an already open file and the reader is attached to it, so the files of the name
 * file must be open by then. The other functions turn the precision and grid found in the budget
 * file into report lines, and stop the run when that grid is not the model's.
 */
#include "budobs/budget_setup.hpp"

#include "flowinput/flow_limits_and_units.hpp"
#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

int find_budget_unit(UnitFile& name_file) {
    rewind_unit(name_file);
    std::string line;
    while (read_text_line(name_file, line, NAME_LINE_LENGTH, LongLine::Cut)) {
        const std::string upper = upper_case_copy(line);
        if (upper.find("CBC") == std::string::npos &&
            upper.find("CELL-BY-CELL") == std::string::npos)
            continue;
        float value[1] = {0.0f};
        const NumbersInLine found = find_numbers_in_line(value, line, NAME_LINE_LENGTH);
        // found(1) tells whether value[0] was filled, so the 0.0 it starts with is not taken for a
        // unit.
        if (found.found(1) == 1) return nearest_int(value[0]);
    }
    return 0;
}

bool attach_budget_file(BudgetReader& reader, FlowFiles& files, int unit) {
    if (unit <= 0) return false;
    UnitFile* file = find_unit(files.units, unit);
    if (file == nullptr || file->handle == nullptr) return false;
    // Two arguments select the other overload, which works on an open file; this is no recursion.
    attach_budget_file(reader, *file);
    return true;
}

std::string budget_precision_line(BudgetPrecision precision) {
    return free_form_line(
        {text_value(precision == BudgetPrecision::Double ? " Double precision budget file"
                                                         : " Single precision budget file")});
}

std::string budget_dimension_lines(const BudgetDimensions& dims) {
    static const Layout layout = compile_layout("(1X,I3,' layers',I10,' rows',I10,' columns')");
    // The empty line comes first and format_values appends to it.
    std::string out = free_form_line({});
    const FieldValue values[] = {int_value(dims.layers), int_value(dims.rows),
                                 int_value(dims.columns)};
    format_values(layout, values, out);
    return out;
}

void check_budget_dimensions(const BudgetReader& reader, const BudgetDimensions& dims,
                             const ModelGrid& grid) {
    if (dims.columns == grid.COLUMN_COUNT && dims.rows == grid.ROW_COUNT &&
        dims.layers == grid.LAYER_COUNT)
        return;
    refuse_input("budget file " + reader.name + " has " +
                 budget_dimension_text(dims.layers, dims.rows, dims.columns) +
                 ", the discretization " +
                 budget_dimension_text(grid.LAYER_COUNT, grid.ROW_COUNT, grid.COLUMN_COUNT));
}

} // namespace gw
