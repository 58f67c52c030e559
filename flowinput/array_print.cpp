#include "flowinput/array_print.hpp"

#include <algorithm>
#include <vector>

#include "common/text_helpers.hpp"

namespace gw::flow {

namespace {

// Rows are handed to the listing file when this much text has been formatted.
constexpr std::size_t PRINT_BLOCK_BYTES = 1 << 20;

// The text of a page header is a variable of this many characters.
constexpr std::size_t PAGE_TEXT_LENGTH = 16;

struct PrintLayout {
    const char* text;
    int blanks_before; // of the header; -1: no header
    int per_line;
    int chars;
};

const PrintLayout INTEGER_LAYOUTS[9] = {
    {"(1X,I3,1X,60(1X,I1):/(5X,60(1X,I1)))", 4, 60, 2},
    {"(1X,I3,1X,40(1X,I2):/(5X,40(1X,I2)))", 4, 40, 3},
    {"(1X,I3,1X,30(1X,I3):/(5X,30(1X,I3)))", 4, 30, 4},
    {"(1X,I3,1X,25(1X,I4):/(5X,25(1X,I4)))", 4, 25, 5},
    {"(1X,I3,1X,20(1X,I5):/(5X,20(1X,I5)))", 4, 20, 6},
    {"(1X,I3,1X,10(1X,I11):/(5X,10(1X,I11)))", 4, 10, 12},
    {"(1X,I3,1X,25(1X,I2):/(5X,25(1X,I2)))", 4, 25, 3},
    {"(1X,I3,1X,15(1X,I4):/(5X,10(1X,I4)))", 4, 15, 5},
    {"(1X,I3,1X,10(1X,I6):/(5X,10(1X,I6)))", 4, 10, 7},
};

const PrintLayout REAL_LAYOUTS[22] = {
    {"(1X,I3,2X,1P,G10.3,10(1X,G10.3):/(5X,11(1X,G10.3)))", 0, 11, 11},
    {"(1X,I3,2X,1P,G13.6,8(1X,G13.6):/(5X,9(1X,G13.6)))", 0, 9, 14},
    {"(1X,I3,1X,15(1X,F7.1):/(5X,15(1X,F7.1)))", 3, 15, 8},
    {"(1X,I3,1X,15(1X,F7.2):/(5X,15(1X,F7.2)))", 3, 15, 8},
    {"(1X,I3,1X,15(1X,F7.3):/(5X,15(1X,F7.3)))", 3, 15, 8},
    {"(1X,I3,1X,15(1X,F7.4):/(5X,15(1X,F7.4)))", 3, 15, 8},
    {"(1X,I3,1X,20(1X,F5.0):/(5X,20(1X,F5.0)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.1):/(5X,20(1X,F5.1)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.2):/(5X,20(1X,F5.2)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.3):/(5X,20(1X,F5.3)))", 3, 20, 6},
    {"(1X,I3,1X,20(1X,F5.4):/(5X,20(1X,F5.4)))", 3, 20, 6},
    {"(1X,I3,2X,1P,G11.4,9(1X,G11.4):/(5X,10(1X,G11.4)))", 0, 10, 12},
    {"(1X,I3,1X,10(1X,F6.0):/(5X,10(1X,F6.0)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.1):/(5X,10(1X,F6.1)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.2):/(5X,10(1X,F6.2)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.3):/(5X,10(1X,F6.3)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.4):/(5X,10(1X,F6.4)))", 3, 10, 7},
    {"(1X,I3,1X,10(1X,F6.5):/(5X,10(1X,F6.5)))", 3, 10, 7},
    {"(1X,I3,2X,1P,G12.5,4(1X,G12.5):/(5X,5(1X,G12.5)))", 0, 5, 13},
    {"(1X,I3,2X,1P,G11.4,5(1X,G11.4):/(5X,6(1X,G11.4)))", 0, 6, 12},
    {"(1X,I3,2X,1P,G9.2,6(1X,G9.2):/(5X,7(1X,G9.2)))", 0, 7, 10},
    {"(500(A1,G14.7))", -1, 0, 0},
};

// The compiled layouts, made once.
struct CompiledLayouts {
    std::vector<Layout> integer;
    std::vector<Layout> real;
    CompiledLayouts() {
        for (const PrintLayout& p : INTEGER_LAYOUTS) integer.push_back(compile_layout(p.text));
        for (const PrintLayout& p : REAL_LAYOUTS) real.push_back(compile_layout(p.text));
    }
};

const CompiledLayouts& compiled() {
    static const CompiledLayouts layouts;
    return layouts;
}

// Hands formatted text to the file when a block is full, and at the end.
struct BlockWriter {
    FlowFiles& files;
    int unit;
    std::string text;
    void flush_if_full() {
        if (text.size() >= PRINT_BLOCK_BYTES) flush();
    }
    void flush() {
        write_on_unit(files, unit, text);
        text.clear();
    }
};

} // namespace

std::string column_header_text(int first, int last, int blanks_before, int per_line,
                               int chars_per_column) {
    std::string out = " \n";
    const int n = last - first + 1;
    const int m = std::min(n, per_line);
    const int w = blanks_before + m * chars_per_column;
    if (w <= 130 && n > 0 && per_line > 0) {
        char buffer[131];
        for (int start = first; start <= last; start += per_line) {
            std::fill(buffer, buffer + 131, ' ');
            int pos = blanks_before;
            for (int j = start; j <= std::min(last, start + per_line - 1); ++j) {
                pos += chars_per_column;
                int units = j % 10;
                int tens = j / 10;
                buffer[pos] = static_cast<char>('0' + units);
                if (tens == 0) continue;
                int hundreds = tens / 10;
                buffer[pos - 1] = static_cast<char>('0' + tens % 10);
                if (hundreds == 0) continue;
                const int thousands = hundreds / 10;
                buffer[pos - 2] = static_cast<char>('0' + hundreds % 10);
                if (thousands == 0) continue;
                buffer[pos - 3] = thousands > 9 ? 'X' : static_cast<char>('0' + thousands);
            }
            out.push_back(' ');
            out.append(buffer + 1, static_cast<std::size_t>(pos));
            out.push_back('\n');
        }
    }
    out.push_back(' ');
    out.append(static_cast<std::size_t>(std::clamp(w, 0, 130)), '.');
    out.push_back('\n');
    return out;
}

void print_column_header(FlowFiles& files, int first, int last, int blanks_before, int per_line,
                         int chars_per_column, int unit) {
    write_on_unit(files, unit,
                  column_header_text(first, last, blanks_before, per_line, chars_per_column));
}

int integer_print_layout(int print_code) {
    return print_code <= 0 || print_code > 9 ? 6 : print_code;
}

int real_print_layout(int print_code) {
    return print_code <= 0 || print_code > 22 ? 12 : print_code;
}

void print_integer_array(FlowFiles& files, std::span<const std::int32_t> values, int rows, int cols,
                         int print_code, int unit) {
    const int code = integer_print_layout(print_code);
    const PrintLayout& p = INTEGER_LAYOUTS[code - 1];
    const Layout& layout = compiled().integer[static_cast<std::size_t>(code - 1)];
    BlockWriter out{files, unit, column_header_text(1, cols, p.blanks_before, p.per_line, p.chars)};
    std::vector<std::int32_t> row(static_cast<std::size_t>(cols) + 1);
    for (int i = 0; i < rows; ++i) {
        row[0] = i + 1;
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(i) * cols, cols, row.begin() + 1);
        format_integers(layout, row, out.text);
        out.flush_if_full();
    }
    out.flush();
}

void print_real_array(FlowFiles& files, std::span<const float> values, std::string_view text,
                      int time_step, int period, int cols, int rows, int k, int print_code,
                      int unit) {
    static const Layout LAYER_PAGE = compile_layout(
        "'1'/2X,A,' IN LAYER ',I3,' AT END OF TIME STEP ',I3,' IN STRESS PERIOD ',I4/2X,75('-')");
    static const Layout SECTION_PAGE =
        compile_layout("'1'/1X,A,' FOR CROSS SECTION AT END OF TIME STEP',I3,' IN STRESS PERIOD "
                       "',I4/1X,79('-')");
    BlockWriter out{files, unit, {}};
    const std::string title = blank_padded(text, PAGE_TEXT_LENGTH); // the text's 16 columns
    if (k > 0)
        out.text = layout_lines(
            LAYER_PAGE, {text_value(title), int_value(k), int_value(time_step), int_value(period)});
    else if (k < 0)
        out.text = layout_lines(SECTION_PAGE,
                                {text_value(title), int_value(time_step), int_value(period)});
    const int code = real_print_layout(print_code);
    const PrintLayout& p = REAL_LAYOUTS[code - 1];
    const Layout& layout = compiled().real[static_cast<std::size_t>(code - 1)];
    if (p.blanks_before >= 0)
        out.text += column_header_text(1, cols, p.blanks_before, p.per_line, p.chars);
    if (code == 22) {
        std::vector<FieldValue> row(2 * static_cast<std::size_t>(cols));
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) {
                row[2 * static_cast<std::size_t>(j)] = text_value("\t");
                row[2 * static_cast<std::size_t>(j) + 1] =
                    single_value(values[static_cast<std::size_t>(i) * cols + j]);
            }
            format_values(layout, row, out.text);
            out.flush_if_full();
        }
    } else {
        std::vector<float> row(static_cast<std::size_t>(cols) + 1);
        for (int i = 0; i < rows; ++i) {
            row[0] = static_cast<float>(i + 1);
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(i) * cols, cols,
                        row.begin() + 1);
            format_singles(layout, row, out.text);
            out.flush_if_full();
        }
    }
    out.flush();
}

void print_real_array_or_constant(FlowFiles& files, std::span<const float> values, int cols,
                                  int rows, int k, int unit, int print_code,
                                  std::string_view label) {
    static const Layout EQUAL_LAYER = compile_layout("1X,/1X,A,' =',1P,G14.6,' FOR LAYER',I4");
    static const Layout EQUAL_SECTION =
        compile_layout("1X,/1X,A,' =',1P,G14.6,' FOR CROSS SECTION'");
    static const Layout EQUAL = compile_layout("1X,/1X,A,' =',1P,G14.6");
    static const Layout TITLE_LAYER = compile_layout("1X,//11X,A,' FOR LAYER',I4");
    static const Layout TITLE_SECTION = compile_layout("1X,//11X,A,' FOR CROSS SECTION'");
    static const Layout TITLE = compile_layout("1X,//11X,A");
    const std::size_t count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    bool all_equal = count > 0;
    for (std::size_t i = 1; i < count && all_equal; ++i) all_equal = values[i] == values[0];
    if (all_equal && !(values[0] == values[0])) all_equal = false; // not a number
    if (all_equal) {
        const FieldValue v = single_value(values[0]);
        write_on_unit(files, unit,
                      k > 0   ? layout_lines(EQUAL_LAYER, {text_value(label), v, int_value(k)})
                      : k < 0 ? layout_lines(EQUAL_SECTION, {text_value(label), v})
                              : layout_lines(EQUAL, {text_value(label), v}));
        return;
    }
    write_on_unit(files, unit,
                  k > 0   ? layout_lines(TITLE_LAYER, {text_value(label), int_value(k)})
                  : k < 0 ? layout_lines(TITLE_SECTION, {text_value(label)})
                          : layout_lines(TITLE, {text_value(label)}));
    if (print_code >= 0)
        print_real_array(files, values, label, 0, 0, cols, rows, 0, print_code, unit);
}

} // namespace gw::flow
