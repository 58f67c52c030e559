#pragma once
// The cell-by-cell budget writers of the flow model: one record of the budget file per call,
// written by the budget-file format (formats/budget_file.hpp), and the line each writes on the
// listing file.
//
//   BudgetChannel channel{50, files.LIST_UNIT, BudgetReals::Single};
//   UBUDSV(files, channel, 1, 1, "         STORAGE", values, ncol, nrow, nlay);
//   UBDSV2(files, channel, 1, 1, "           WELLS", ncol, nrow, nlay, {times}, wells);
//
// Full records (UBUDSV) carry NLAY as it is; the compact records carry -NLAY and behind the
// header their type, DELT, the period time and the total time. The reals of a file are all
// single or all double precision, as the model is built; the channel says which. Each writer
// also writes its line on the listing file when the listing unit is above 0:
//   1X,'UBDSVn SAVING "',A16,'" ON UNIT',I4,' AT TIME STEP',I3,', STRESS PERIOD',I4
// (UBUDSV: ...'" ON UNIT',I3,' AT TIME STEP',I3,', STRESS PERIOD ',I4).
// The budget file is the file open on the channel's unit in files.units (written as a byte
// stream); a unit without a file, or a failed write, is the run-time write error.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "flowinput/flow_files.hpp"
#include "formats/budget_file.hpp"

namespace gw {

struct BudgetChannel {
    int IBDCHN = 0; // the budget file's unit
    int IOUT = 0;   // the listing unit; 0 or less: no listing line
    BudgetReals reals = BudgetReals::Single;
    std::string bytes; // the record being assembled, reused from call to call
};

// One entry of a list record: the cell number (budget_cell_number) and the flow.
using BudgetListValue = BudgetEntry;

// A full record: NCOL x NROW x NLAY values, column fastest, then row, then layer.
void UBUDSV(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, int NCOL, int NROW, int NLAY);

// A compact record of type 1: the same values behind the compact header.
void UBDSV1(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, int NCOL, int NROW, int NLAY, const BudgetTimes& times);

// A compact record of type 2: the entry count, then each entry's cell number and flow.
void UBDSV2(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            int NCOL, int NROW, int NLAY, const BudgetTimes& times,
            std::span<const BudgetListValue> entries);

// A compact record of type 4 when NOPT is 1 (BUFF: the NCOL x NROW values of layer 1), else of
// type 3 (IBUFF: the layer of each of the NCOL x NROW cells, then BUFF: the value of each).
void UBDSV3(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, std::span<const std::int32_t> IBUFF, int NOPT, int NCOL,
            int NROW, int NLAY, const BudgetTimes& times);

// A compact record of type 5: NAUX + 1, the NAUX auxiliary names (16 characters each), the entry
// count, then each entry's cell number and its NAUX + 1 values (the flow first). `cells` holds
// the entries' cell numbers, `values` their values entry by entry (cells.size() x (NAUX + 1)).
void UBDSV4(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const std::string> AUXTXT, int NCOL, int NROW, int NLAY,
            const BudgetTimes& times, std::span<const std::int32_t> cells,
            std::span<const double> values);

} // namespace gw
