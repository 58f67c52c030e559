/*
 * Turns a layered grid and a list of period times into the text files a flow model reads. Small
 * files are built whole as strings, while the one with the grid arrays is appended to a writer
 * that empties its buffer to disk as it fills. write_model_files drives both kinds on one unit,
 * which is free again after each file because write_text_file closes it, and writes the name file
 * last.
 */
#include "gridbuild/model_files.hpp"

#include <cstdint>

#include "gridbuild/command_text.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "gridbuild/staged_file.hpp"
#include "textio/field_format.hpp"
#include "textio/layout.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

constexpr std::string_view ARRAY_FORMAT = "(500G14.6)";
constexpr std::string_view DUMMY_ENTRY = "#  DUMMY ENTRY";

std::string line_of(std::string_view text, std::size_t columns) {
    return blank_padded(text, columns) + '\n';
}

// The control record of an internal array and the array's rows, (500G14.6) each.
void append_internal_array(TextFileWriter& writer, const Layout& rows,
                           std::span<const float> values, std::size_t per_row) {
    std::string& out = writer.text;
    out += "INTERNAL  ";
    append_fixed_field(out, 1.0, 9, 2);
    out += ' ';
    out += blank_padded(ARRAY_FORMAT, 20);
    out += '\n';
    // values.size() must be a multiple of per_row, since subspan may not reach past the end; a
    // per_row of zero would never advance i.
    for (std::size_t i = 0; i < values.size(); i += per_row) {
        format_singles(rows, values.subspan(i, per_row), out);
        // Called after each row so that the buffer stays bounded for large arrays. It clears the
        // string in place, which keeps the reference valid.
        write_pending(writer);
    }
}

std::string bas6_text(const Grid3D& grid, float noflow_head) {
    std::string out = line_of(DUMMY_ENTRY, 32) + line_of(DUMMY_ENTRY, 32) + "\n";
    for (int k = 1; k <= grid.NLAY; ++k) {
        out += "CONSTANT  ";
        append_integer_field(out, k, 4, 4);
        out += '\n';
    }
    // The model reads the no-flow head from columns 1 to 10 (F10.0): G14.6 would leave the
    // exponent of 1.0E30 in columns 11 to 14 and make it 0.1, so the value is written G10.3.
    append_general_field(out, noflow_head, 10, 3);
    out += '\n';
    for (int k = 1; k <= grid.NLAY; ++k) {
        out += "CONSTANT  ";
        append_fixed_field(out, 0.0, 10, 3);
        out += '\n';
    }
    return out;
}

void write_dis(TextFileWriter& writer, const Grid3D& grid, const ModelPeriods& periods) {
    const Layout flags = compile_layout("(40I2)");
    const Layout rows = compile_layout(ARRAY_FORMAT);
    const std::size_t ncol = static_cast<std::size_t>(grid.NCOL);
    // Cells of a single layer: the arrays hold layer after layer, so the bottoms of layer index k
    // start at k * ncell.
    const std::size_t ncell = cell_count(grid);
    std::string& out = writer.text;
    for (const int n : {grid.NLAY, grid.NROW, grid.NCOL, periods.NPER, 4, 0})
        append_integer_field(out, n, 5);
    out += line_of("  NLAY,NROW,NCOL,NPER,ITMUNI,LENUNI", 64);
    // One zero per layer, 40 to a line: 45 layers give a line of 40 and a line of 5.
    format_integers(flags, std::vector<std::int32_t>(static_cast<std::size_t>(grid.NLAY), 0), out);
    append_internal_array(writer, rows, grid.DX, ncol);
    append_internal_array(writer, rows, grid.DY, static_cast<std::size_t>(grid.NROW));
    // Only the first layer's tops are written; the layers below are given by their bottoms.
    append_internal_array(writer, rows, std::span<const float>(grid.ZTOP.data(), ncell), ncol);
    for (int k = 0; k < grid.NLAY; ++k)
        append_internal_array(
            writer, rows,
            std::span<const float>(grid.ZBOT.data() + static_cast<std::size_t>(k) * ncell, ncell),
            ncol);
    // TIME must hold NPER + 1 values, as each length is the difference of two neighbours: 0, 1, 2,
    // 3 give three periods of length 1.
    for (int p = 1; p <= periods.NPER; ++p) {
        append_general_field(out,
                             periods.TIME[static_cast<std::size_t>(p)] -
                                 periods.TIME[static_cast<std::size_t>(p - 1)],
                             10, 3);
        append_integer_field(out, 1, 10);
        append_fixed_field(out, 1.0, 10, 3);
        out += "     TR\n";
    }
}

std::string bcf6_text(const Grid3D& grid) {
    std::string out;
    for (int i = 0; i < 6; ++i) append_integer_field(out, 0, 10);
    out += line_of("  IBCFCB,HDRY,IWDFLG,WETFCT,IWETIT,IHDWET", 64);
    format_integers(compile_layout("(40I2)"),
                    std::vector<std::int32_t>(static_cast<std::size_t>(grid.NLAY), 0), out);
    // Three constants per layer, by integer division before the cast: i = 1 to 3 give 1.00, i = 4
    // gives 2.00, i = 135 gives 45.00.
    for (int i = 1; i <= 3 * grid.NLAY; ++i) {
        out += "CONSTANT  ";
        append_fixed_field(out, static_cast<double>((i - 1) / 3 + 1), 10, 2);
        out += '\n';
    }
    return out;
}

// name_unit must be the number in the name file's DATA(BINARY) entry, since the heads are saved on
// that unit.
std::string oc_text(int name_unit, const ModelPeriods& periods) {
    std::string out = "HEAD SAVE UNIT ";
    append_integer_field(out, name_unit, 4);
    out += '\n';
    for (int p = 1; p <= periods.NPER; ++p) {
        out += "PERIOD  ";
        append_integer_field(out, p, 4, 4);
        out += "  STEP ";
        append_integer_field(out, 1, 4);
        out += '\n';
        out += line_of("SAVE  HEAD", 16);
    }
    return out;
}

} // namespace

std::string name_file_entry(std::string_view type, int unit, std::string_view file) {
    std::string out = blank_padded(type, 15);
    // Four columns with at least two digits, so unit 5 becomes two blanks and 05.
    append_integer_field(out, unit, 4, 2);
    out += "  ";
    out += file.size() > 64 ? std::string(file) : blank_padded(file, 64);
    out += '\n';
    return out;
}

std::string name_file_text(std::string_view root, int name_unit) {
    const std::string r(root);
    // These names must match the ones write_model_files uses. The units 5, 6, 10, 11 and 12 are
    // fixed here, independent of the unit the files are written on.
    return name_file_entry("LIST", 6, r + ".LIST.txt") +
           name_file_entry("BAS6", 5, r + ".BAS6.txt") +
           name_file_entry("DIS", 10, r + ".DIS.txt") +
           name_file_entry("BCF6", 11, r + ".BCF6.txt") + name_file_entry("OC", 12, r + ".OC.txt") +
           name_file_entry("DATA(BINARY)", name_unit, r + std::string(HEAD_FILE_SUFFIX));
}

int write_model_files(UnitTable& units, std::string_view command, int unit, const Grid3D& grid,
                      float noflow_head, const ModelPeriods& periods) {
    const std::optional<std::string> root = command_name(command, "VDRKROOT:");
    if (!root) return 0;
    const int name_unit = unit + NAME_UNIT_OFFSET;
    const std::string& r = *root;
    // A failed write throws out of write_model_files, so the later files, the name file among
    // them, are not written; those already in place stay.
    const auto write = [&](const std::string& name, const std::string& text, int on_unit) {
        write_text_file(units, on_unit, name, [&](TextFileWriter& out) { out.text += text; });
    };
    // Written one at a time, the name file last, so that it lists only files that exist.
    write(r + ".LIST.txt", line_of(DUMMY_ENTRY, 32), unit);
    write(r + ".BAS6.txt", bas6_text(grid, noflow_head), unit);
    write_text_file(units, unit, r + ".DIS.txt",
                    [&](TextFileWriter& out) { write_dis(out, grid, periods); });
    write(r + ".BCF6.txt", bcf6_text(grid), unit);
    write(r + ".OC.txt", oc_text(name_unit, periods), unit);
    write(r + ".NAME", name_file_text(r, name_unit), name_unit);
    return name_unit;
}

} // namespace gw
