/*
 * Turns each writer call into an optional listing line and one budget record. The writers share
 * one path: the listing line goes out first, then the channel's unit is looked up, then the
 * format's writer gets a header built for the record's form. The channel carries the units, the
 * precision and a byte buffer from call to call, and records land in the file in the order of the
 * calls.
 */
#include "flowinput/budget_records.hpp"

#include "system/errors.hpp"
#include "textio/layout.hpp"
#include "textio/unit_table.hpp"

namespace gw {
namespace {

// Where the channel's records go.
BudgetOutput budget_output(FlowFiles& files, BudgetChannel& channel) {
    UnitFile* file = find_unit(files.units, channel.IBDCHN);
    if (file == nullptr)
        raise_io_error(IoErrorKind::Write, IoPlace{channel.IBDCHN, "(no file)"},
                       "no file is open on the unit");
    // The channel is taken as non-const because its byte buffer is handed over for the record to
    // be assembled in.
    return BudgetOutput{*file, channel.reals, channel.bytes};
}

void write_listing_line(FlowFiles& files, const BudgetChannel& channel, std::string_view writer,
                        std::string_view TEXT, int KSTP, int KPER) {
    if (channel.IOUT <= 0) return;
    static const Layout layout = compile_layout(
        "(1X,A6,' SAVING \"',A16,'\" ON UNIT',I4,' AT TIME STEP',I3,', STRESS PERIOD',I4)");
    // UBUDSV has a layout of its own: the unit takes three places instead of four, and one more
    // blank stands before the stress period. Unit 50 fills " 50" here and "  50" in the other
    // lines.
    static const Layout full_layout = compile_layout(
        "(1X,'UBUDSV SAVING \"',A16,'\" ON UNIT',I3,' AT TIME STEP',I3,', STRESS PERIOD ',I4)");
    const std::string label = justified_budget_label(TEXT);
    std::string line;
    // The writer's name is literal text in the full layout but a field in the other, so each
    // branch must pass its values in the order of its own layout.
    if (writer == "UBUDSV") {
        const FieldValue values[] = {text_value(label), int_value(channel.IBDCHN), int_value(KSTP),
                                     int_value(KPER)};
        format_values(full_layout, values, line);
    } else {
        const FieldValue values[] = {text_value(writer), text_value(label),
                                     int_value(channel.IBDCHN), int_value(KSTP), int_value(KPER)};
        format_values(layout, values, line);
    }
    write_on_unit(files, channel.IOUT, line);
}

} // namespace

void UBUDSV(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, int NCOL, int NROW, int NLAY) {
    // Written before the unit is looked up, so a call that stops for want of a budget file has
    // already left its listing line.
    write_listing_line(files, channel, "UBUDSV", TEXT, KSTP, KPER);
    write_budget_array(budget_output(files, channel),
                       full_budget_record(KSTP, KPER, TEXT, NCOL, NROW, NLAY), BUFF);
}

void UBDSV1(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, int NCOL, int NROW, int NLAY, const BudgetTimes& times) {
    write_listing_line(files, channel, "UBDSV1", TEXT, KSTP, KPER);
    write_budget_array(budget_output(files, channel),
                       compact_budget_record(KSTP, KPER, TEXT, NCOL, NROW, NLAY, 1, times), BUFF);
}

void UBDSV2(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            int NCOL, int NROW, int NLAY, const BudgetTimes& times,
            std::span<const BudgetListValue> entries) {
    write_listing_line(files, channel, "UBDSV2", TEXT, KSTP, KPER);
    write_budget_list(budget_output(files, channel),
                      compact_budget_record(KSTP, KPER, TEXT, NCOL, NROW, NLAY, 2, times), entries);
}

void UBDSV3(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, std::span<const std::int32_t> IBUFF, int NOPT, int NCOL,
            int NROW, int NLAY, const BudgetTimes& times) {
    write_listing_line(files, channel, "UBDSV3", TEXT, KSTP, KPER);
    const BudgetOutput out = budget_output(files, channel);
    // Any NOPT other than 1 gives type 3. Type 4 does not use IBUFF, so callers may pass it empty.
    if (NOPT == 1)
        write_budget_array(out, compact_budget_record(KSTP, KPER, TEXT, NCOL, NROW, NLAY, 4, times),
                           BUFF);
    else
        write_budget_layer_array(
            out, compact_budget_record(KSTP, KPER, TEXT, NCOL, NROW, NLAY, 3, times), IBUFF, BUFF);
}

void UBDSV4(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const std::string> AUXTXT, int NCOL, int NROW, int NLAY,
            const BudgetTimes& times, std::span<const std::int32_t> cells,
            std::span<const double> values) {
    write_listing_line(files, channel, "UBDSV4", TEXT, KSTP, KPER);
    // Each cell owns AUXTXT.size() + 1 values in a row: with two names, cells[1] goes with
    // values[3] to values[5].
    write_budget_aux_list(budget_output(files, channel),
                          compact_budget_record(KSTP, KPER, TEXT, NCOL, NROW, NLAY, 5, times),
                          AUXTXT, cells, values);
}

} // namespace gw
