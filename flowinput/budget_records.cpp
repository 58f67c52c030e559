#include "flowinput/budget_records.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "system/errors.hpp"
#include "textio/layout.hpp"
#include "textio/unit_table.hpp"

namespace gw {
namespace {

constexpr std::size_t LABEL_LENGTH = 16;
// Values are staged in pieces of this many bytes, so a large record is not held twice.
constexpr std::size_t STAGE_BYTES = std::size_t{1} << 20;

template <typename T>
void append_le(std::string& out, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

void append_int(std::string& out, std::int32_t value) {
    append_le(out, value);
}

void append_real(std::string& out, BudgetReals reals, double value) {
    if (reals == BudgetReals::Single)
        append_le(out, static_cast<float>(value));
    else
        append_le(out, value);
}

UnitFile& budget_file(FlowFiles& files, const BudgetChannel& channel) {
    UnitFile* file = find_unit(files.units, channel.IBDCHN);
    if (file == nullptr)
        raise_io_error(IoErrorKind::Write, IoPlace{channel.IBDCHN, "(no file)"},
                       "no file is open on the unit");
    return *file;
}

void flush_stage(UnitFile& file, std::string& bytes) {
    write_bytes(file, bytes.data(), bytes.size());
    bytes.clear();
}

void append_header(std::string& out, int KSTP, int KPER, std::string_view TEXT, int NCOL, int NROW,
                   int NLAY) {
    append_int(out, KSTP);
    append_int(out, KPER);
    out += budget_label(TEXT);
    append_int(out, NCOL);
    append_int(out, NROW);
    append_int(out, NLAY);
}

void append_compact_header(std::string& out, BudgetReals reals, int KSTP, int KPER,
                           std::string_view TEXT, int NCOL, int NROW, int NLAY, int type,
                           const BudgetTimes& times) {
    append_header(out, KSTP, KPER, TEXT, NCOL, NROW, -NLAY);
    append_int(out, type);
    append_real(out, reals, times.DELT);
    append_real(out, reals, times.PERTIM);
    append_real(out, reals, times.TOTIM);
}

// Appends the values, writing the staged bytes whenever they pass STAGE_BYTES.
void write_reals(UnitFile& file, BudgetChannel& channel, std::span<const double> values) {
    for (double v : values) {
        append_real(channel.bytes, channel.reals, v);
        if (channel.bytes.size() >= STAGE_BYTES) flush_stage(file, channel.bytes);
    }
}

void write_listing_line(FlowFiles& files, const BudgetChannel& channel, std::string_view writer,
                        std::string_view TEXT, int KSTP, int KPER) {
    if (channel.IOUT <= 0) return;
    static const Layout layout = compile_layout(
        "(1X,A6,' SAVING \"',A16,'\" ON UNIT',I4,' AT TIME STEP',I3,', STRESS PERIOD',I4)");
    static const Layout full_layout = compile_layout(
        "(1X,'UBUDSV SAVING \"',A16,'\" ON UNIT',I3,' AT TIME STEP',I3,', STRESS PERIOD ',I4)");
    const std::string label = budget_label(TEXT);
    std::string line;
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

std::size_t cell_count(int NCOL, int NROW, int NLAY) {
    if (NCOL <= 0 || NROW <= 0 || NLAY <= 0) return 0;
    return static_cast<std::size_t>(NCOL) * static_cast<std::size_t>(NROW) *
           static_cast<std::size_t>(NLAY);
}

// The values a writer was given must cover its record.
void require_values(const BudgetChannel& channel, std::size_t have, std::size_t need) {
    if (have < need)
        raise_io_error(IoErrorKind::Write, IoPlace{channel.IBDCHN, "budget file"},
                       "fewer values than the record holds");
}

} // namespace

std::string budget_label(std::string_view text) {
    if (text.size() >= LABEL_LENGTH) return std::string(text.substr(0, LABEL_LENGTH));
    return std::string(LABEL_LENGTH - text.size(), ' ') + std::string(text);
}

void UBUDSV(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, int NCOL, int NROW, int NLAY) {
    write_listing_line(files, channel, "UBUDSV", TEXT, KSTP, KPER);
    UnitFile& file = budget_file(files, channel);
    const std::size_t count = cell_count(NCOL, NROW, NLAY);
    require_values(channel, BUFF.size(), count);
    channel.bytes.clear();
    append_header(channel.bytes, KSTP, KPER, TEXT, NCOL, NROW, NLAY);
    write_reals(file, channel, BUFF.first(count));
    flush_stage(file, channel.bytes);
}

void UBDSV1(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, int NCOL, int NROW, int NLAY, const BudgetTimes& times) {
    write_listing_line(files, channel, "UBDSV1", TEXT, KSTP, KPER);
    UnitFile& file = budget_file(files, channel);
    const std::size_t count = cell_count(NCOL, NROW, NLAY);
    require_values(channel, BUFF.size(), count);
    channel.bytes.clear();
    append_compact_header(channel.bytes, channel.reals, KSTP, KPER, TEXT, NCOL, NROW, NLAY, 1,
                          times);
    write_reals(file, channel, BUFF.first(count));
    flush_stage(file, channel.bytes);
}

void UBDSV2(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            int NCOL, int NROW, int NLAY, const BudgetTimes& times,
            std::span<const BudgetListValue> entries) {
    write_listing_line(files, channel, "UBDSV2", TEXT, KSTP, KPER);
    UnitFile& file = budget_file(files, channel);
    channel.bytes.clear();
    append_compact_header(channel.bytes, channel.reals, KSTP, KPER, TEXT, NCOL, NROW, NLAY, 2,
                          times);
    append_int(channel.bytes, static_cast<std::int32_t>(entries.size()));
    for (const BudgetListValue& entry : entries) {
        append_int(channel.bytes, entry.cell);
        append_real(channel.bytes, channel.reals, entry.value);
        if (channel.bytes.size() >= STAGE_BYTES) flush_stage(file, channel.bytes);
    }
    flush_stage(file, channel.bytes);
}

void UBDSV3(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const double> BUFF, std::span<const std::int32_t> IBUFF, int NOPT, int NCOL,
            int NROW, int NLAY, const BudgetTimes& times) {
    write_listing_line(files, channel, "UBDSV3", TEXT, KSTP, KPER);
    UnitFile& file = budget_file(files, channel);
    const std::size_t count = cell_count(NCOL, NROW, 1);
    require_values(channel, BUFF.size(), count);
    channel.bytes.clear();
    append_compact_header(channel.bytes, channel.reals, KSTP, KPER, TEXT, NCOL, NROW, NLAY,
                          NOPT == 1 ? 4 : 3, times);
    if (NOPT != 1) {
        require_values(channel, IBUFF.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            append_int(channel.bytes, IBUFF[i]);
            if (channel.bytes.size() >= STAGE_BYTES) flush_stage(file, channel.bytes);
        }
    }
    write_reals(file, channel, BUFF.first(count));
    flush_stage(file, channel.bytes);
}

void UBDSV4(FlowFiles& files, BudgetChannel& channel, int KSTP, int KPER, std::string_view TEXT,
            std::span<const std::string> AUXTXT, int NCOL, int NROW, int NLAY,
            const BudgetTimes& times, std::span<const std::int32_t> cells,
            std::span<const double> values) {
    write_listing_line(files, channel, "UBDSV4", TEXT, KSTP, KPER);
    UnitFile& file = budget_file(files, channel);
    const std::size_t per_entry = AUXTXT.size() + 1;
    require_values(channel, values.size(), cells.size() * per_entry);
    channel.bytes.clear();
    append_compact_header(channel.bytes, channel.reals, KSTP, KPER, TEXT, NCOL, NROW, NLAY, 5,
                          times);
    append_int(channel.bytes, static_cast<std::int32_t>(per_entry));
    for (const std::string& name : AUXTXT) {
        std::string field = name.substr(0, std::min(name.size(), LABEL_LENGTH));
        field.resize(LABEL_LENGTH, ' ');
        channel.bytes += field;
    }
    append_int(channel.bytes, static_cast<std::int32_t>(cells.size()));
    for (std::size_t e = 0; e < cells.size(); ++e) {
        append_int(channel.bytes, cells[e]);
        for (std::size_t v = 0; v < per_entry; ++v)
            append_real(channel.bytes, channel.reals, values[e * per_entry + v]);
        if (channel.bytes.size() >= STAGE_BYTES) flush_stage(file, channel.bytes);
    }
    flush_stage(file, channel.bytes);
}

} // namespace gw
