#pragma once
// A budget file written with the budget-record writers, for tests, fuzz seeds and benchmarks:
// the file is open on unit 50 of its own FlowFiles, with a listing file on unit 6 when asked.
//
//   BudgetFileWriter out("model.cbc", BudgetReals::Double);
//   UBUDSV(out.files, out.channel, 1, 1, "STORAGE", values, 3, 2, 1);
//   out.close();

#include <string>
#include <string_view>

#include "flowinput/budget_records.hpp"
#include "flowinput/flow_files.hpp"
#include "system/errors.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr int BUDGET_WRITER_UNIT = 50;
inline constexpr int BUDGET_WRITER_LISTING_UNIT = 6;

struct BudgetFileWriter {
    FlowFiles files;
    BudgetChannel channel;

    // `listing`: the name of a listing file for the writers' lines (empty: none).
    BudgetFileWriter(std::string_view path, BudgetReals reals, std::string_view listing = {}) {
        open_unit_or_raise(files.units, BUDGET_WRITER_UNIT, path, FileMode::WriteBinary);
        channel.IBDCHN = BUDGET_WRITER_UNIT;
        channel.reals = reals;
        if (!listing.empty()) {
            open_unit_or_raise(files.units, BUDGET_WRITER_LISTING_UNIT, listing,
                               FileMode::WriteText);
            channel.IOUT = BUDGET_WRITER_LISTING_UNIT;
            files.LIST_UNIT = BUDGET_WRITER_LISTING_UNIT;
        }
    }
    void close() {
        close_unit(files.units, BUDGET_WRITER_UNIT);
        close_unit(files.units, BUDGET_WRITER_LISTING_UNIT);
    }
};

} // namespace gw
