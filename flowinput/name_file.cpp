/*
 * Turns the name of a run's name file into open units: it finds the file on disk, opens it, then
 * opens what its entries list. Control passes from locate_name_file to open_name_file to
 * SGWF2BAS7OPEN, which reads one entry per line and records the result in the caller's FlowFiles.
 * The listing entry has to come first, because reports on the later entries are written to it. A
 * basic or package file that cannot be opened ends the run, while a data file that cannot be
 * opened is only noted in files.absent.
 */
#include "flowinput/name_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "flowinput/words.hpp"
#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The position in the table is the meaning: index k here is slot k + 1 in file_type_slot and index
// k in PACKAGE_UNITS. DIS at index 23 is therefore slot 24, and moving an entry moves the place
// where its unit is found. Positions without a type keep four blanks, which the search skips.
constexpr FileTypeTable make_file_types() {
    FileTypeTable t{};
    for (auto& entry : t) entry = "    ";
    t[0] = "BCF6";
    t[1] = "WEL ";
    t[2] = "DRN ";
    t[3] = "RIV ";
    t[4] = "EVT ";
    t[6] = "GHB ";
    t[7] = "RCH ";
    t[8] = "SIP ";
    t[9] = "DE4 ";
    t[11] = "OC  ";
    t[12] = "PCG ";
    t[13] = "lmg ";
    t[14] = "gwt ";
    t[15] = "FHB ";
    t[16] = "RES ";
    t[17] = "STR ";
    t[18] = "IBS ";
    t[19] = "CHD ";
    t[20] = "HFB6";
    t[21] = "LAK ";
    t[22] = "LPF ";
    t[23] = "DIS ";
    t[25] = "PVAL";
    t[27] = "HOB ";
    t[30] = "ZONE";
    t[31] = "MULT";
    t[32] = "DROB";
    t[33] = "RVOB";
    t[34] = "GBOB";
    t[35] = "STOB";
    t[36] = "HUF2";
    t[37] = "CHOB";
    t[38] = "ETS ";
    t[39] = "DRT ";
    t[41] = "GMG ";
    t[42] = "HYD ";
    t[43] = "SFR ";
    t[45] = "GAGE";
    t[46] = "LVDA";
    t[48] = "LMT6";
    t[49] = "MNW2";
    t[50] = "MNWI";
    t[51] = "MNW1";
    t[52] = "KDEP";
    t[53] = "SUB ";
    t[54] = "UZF ";
    t[55] = "gwm ";
    t[56] = "SWT ";
    t[57] = "cfp ";
    t[62] = "nrs ";
    return t;
}

// Takes blank-padded paths, so the padding is removed before the disk is asked. The error_code
// overloads turn a failing lookup into false instead of an exception, and a directory of the right
// name does not count.
bool is_file(std::string_view path) {
    std::error_code error;
    const std::filesystem::path p{std::string(without_trailing_blanks(path))};
    return !p.empty() && std::filesystem::exists(p, error) &&
           !std::filesystem::is_directory(p, error);
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

const FileTypeTable FILE_TYPE_NAMES = make_file_types();

// Returns a path without padding. A non-blank argument skips the question; the name is tried first
// as it stands and then with .nam, and if neither is a file the run is refused with both names in
// the message.
std::string locate_name_file(Console& console, std::optional<std::string_view> argument) {
    FlowFiles no_files; // the word parser reports nothing here
    std::string result = blank_padded(argument.value_or(""), NAME_PATH_LENGTH);
    while (is_blank(result)) {
        say(console, "Enter the name of the NAME FILE: ");
        std::string answer = blank_padded(read_answer(console, NAME_PATH_LENGTH), NAME_PATH_LENGTH);
        left_adjust(answer);
        // An empty answer takes the default name, and so does an answer of a single character.
        if (without_trailing_blanks(answer).size() < 2)
            answer = blank_padded(DEFAULT_NAME_FILE, NAME_PATH_LENGTH);
        // Only the first word of a typed answer is kept, whereas a name given as the argument is
        // used whole.
        int cursor = 1;
        const Word word = next_word(no_files, answer, cursor, WordCode::Plain, 0, 0);
        result = blank_padded(word_text(answer, word), NAME_PATH_LENGTH);
    }
    if (is_file(result)) return std::string(without_trailing_blanks(result));
    std::size_t p = result.find(' '); // 0-based column of the first blank
    if (p == std::string::npos) p = result.size();
    std::string with_nam = result;
    // The four characters go over the padding from the first blank on: for "run", p is 3 and
    // columns 3 to 6 become ".nam". The bound on p + i keeps a name that nearly fills the field
    // from being written past its end.
    for (std::size_t i = 0; i < 4 && p + i < with_nam.size(); ++i) with_nam[p + i] = ".nam"[i];
    if (is_file(with_nam)) return std::string(without_trailing_blanks(with_nam));
    static const Layout NOT_FOUND = compile_layout("1X,'Can''t find name file ',A,' or ',A");
    const std::string_view plain = std::string_view(result).substr(0, p);
    const std::string_view nam =
        std::string_view(with_nam).substr(0, std::min(p + 4, with_nam.size()));
    refuse_with_text(no_files, layout_lines(NOT_FOUND, {text_value(plain), text_value(nam)}),
                     std::string(plain) + ": no such name file, nor " + std::string(nam));
}

std::string model_banner(std::string_view suffix, std::string_view version) {
    static const Layout BANNER = compile_layout(
        "/,34X,'VELDRAK',A/4X,'ORVANTIS MODULAR FINITE-DIFFERENCE',' GROUND-WATER FLOW "
        "MODEL'/29X,'Version ',A/");
    return layout_lines(BANNER, {text_value(blank_padded(suffix, 10)), text_value(version)});
}

std::string using_name_file_line(std::string_view path) {
    // The field is one longer than the longest path so that a blank follows even a path of full
    // length. The cut keeps that blank, so "run.nam" gives "run.nam " before the line end.
    const std::string field = blank_padded(path, NAME_PATH_LENGTH + 1);
    return " Using NAME file: " + field.substr(0, field.find(' ') + 1) + "\n";
}

// The name file lives in files.own, apart from files.units, so an entry that uses the same unit
// number cannot close it while it is still being read.
UnitFile& open_name_file(FlowFiles& files, std::string_view path) {
    return open_unit_or_raise(files.own, NAME_FILE_UNIT, path, FileMode::ReadText);
}

namespace {

void write_listing_header(FlowFiles& files, std::string_view list_name, std::string_view version,
                          std::string_view suffix) {
    static const Layout BANNER = compile_layout(
        "34X,'VELDRAK',A/6X,'ORVANTIS MODULAR',' FINITE-DIFFERENCE GROUND-WATER FLOW "
        "MODEL'/A,'VERSION ',A/");
    static const Layout LIST_FILE = compile_layout("1X,'LIST FILE: ',A/25X,'UNIT ',I4");
    const std::string_view v = without_trailing_blanks(version);
    // Centres "VERSION " (8 characters) and the version text about column 40. A version of 10
    // characters gives 40 - 18 / 2 = 31 blanks; a very long one gives 0 instead of a negative
    // count.
    const int m = std::max(0, 40 - (static_cast<int>(v.size()) + 8) / 2);
    const std::string blanks(static_cast<std::size_t>(m), ' ');
    write_listing(files, layout_lines(BANNER, {text_value(blank_padded(suffix, 10)),
                                               text_value(blanks), text_value(v)}));
    write_listing(files,
                  layout_lines(LIST_FILE, {text_value(list_name), int_value(files.LIST_UNIT)}));
}

// The slot (from 1) whose entry is the type word, or 0.
int file_type_slot(const FileTypeTable& file_types, std::string_view type) {
    // Both sides lose their trailing blanks, so "DIS" matches the stored "DIS ". The comparison
    // respects case: a table entry in lower case, such as "gwt ", does not match GWT.
    const std::string_view word = without_trailing_blanks(type);
    for (int k = 1; k <= FILE_TYPE_COUNT; ++k) {
        const std::string_view entry =
            without_trailing_blanks(file_types[static_cast<std::size_t>(k - 1)]);
        // Without the test for an empty entry, a blank type word would match the first unused
        // slot.
        if (!entry.empty() && entry == word) return k;
    }
    return 0;
}

// These texts describe the opening in the listing and in the error report. They do not set the
// file mode, but the status OLD decides whether a failed open ends the run. The defaults are those
// of a DATA entry.
struct OpenAttributes {
    std::string status = "UNKNOWN"; // 7 characters
    std::string form = "FORMATTED";
    std::string access = "SEQUENTIAL";
    std::string action;
};

// Used for files that must exist. The same report goes to the listing and to the refusal, and the
// system's reason is added only to the refusal's last text.
[[noreturn]] void open_error(FlowFiles& files, std::string_view name, int unit,
                             const OpenAttributes& a, std::string_view reason) {
    static const Layout REPORT = compile_layout(
        "/,1X,'*** ERROR OPENING FILE \"',A,'\" ON UNIT ',I5,/,7X,'SPECIFIED FILE STATUS: ',A,"
        "/7X,'SPECIFIED FILE FORMAT: ',A,/7X,'SPECIFIED FILE ACCESS: ',A,/7X,'SPECIFIED FILE "
        "ACTION: ',A,/2X,'-- STOP EXECUTION (SGWF2BAS7OPEN)'");
    const std::string report = layout_lines(
        REPORT, {text_value(name), int_value(unit), text_value(blank_padded(a.status, 7)),
                 text_value(blank_padded(a.form, 20)), text_value(blank_padded(a.access, 20)),
                 text_value(blank_padded(a.action, 20))});
    write_listing(files, report);
    refuse_with_text(files, report, std::string(name) + ": " + std::string(reason));
}

} // namespace

// Expects name_file to be open in files.own and not yet read. On return LIST_UNIT and BASIC_UNIT
// are set, PACKAGE_UNITS holds 0 for each type that was not listed, and the name file is closed.
void SGWF2BAS7OPEN(FlowFiles& files, UnitFile& name_file, const FileTypeTable& file_types,
                   std::string_view version, std::string_view suffix) {
    static const Layout ILLEGAL = compile_layout("1X,'ILLEGAL FILE TYPE IN NAME FILE: ',A");
    static const Layout OPENING =
        compile_layout("1X,/1X,'OPENING ',A,/1X,'FILE TYPE:',A,'   UNIT ',I4,3X,'STATUS:',A,"
                       "/1X,'FORMAT:',A,3X,'ACCESS:',A");
    files.LIST_UNIT = 0;
    files.BASIC_UNIT = 0;
    files.PACKAGE_UNITS.fill(0);
    // Copied because the number is still needed to close the file at the end.
    const int in = name_file.unit;
    // Counts accepted entries, not lines; 0 means that the listing entry is still to come.
    int entries = 0;
    std::string line;
    while (read_buffer_line(name_file, line, NAME_LINE_LENGTH)) {
        if (is_blank(line)) continue;
        if (line[0] == '#') {
            // Comments ahead of the listing entry are dropped, as there is no listing to copy them
            // to yet.
            if (entries > 0 && files.LIST_UNIT != 0) write_listing(files, line + "\n");
            continue;
        }
        int cursor = 1;
        // Type, unit and name are taken in this order from one moving cursor, so the calls cannot
        // be swapped.
        const Word type_word = next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, in);
        const std::string type(word_text(line, type_word).substr(0, FILE_TYPE_LENGTH));
        const int unit =
            next_word(files, line, cursor, WordCode::Integer, files.LIST_UNIT, in).integer;
        const Word name_word = next_word(files, line, cursor, WordCode::Plain, files.LIST_UNIT, in);
        const std::string name(word_text(line, name_word));

        if (entries > 0 && unit == files.LIST_UNIT)
            refuse_input("name file " + name_file.name + ": the file " + name + " on unit " +
                         std::to_string(unit) + " would close the listing file on that unit");
        // A unit number listed twice goes to the later entry: the earlier file is closed, and a
        // note that it was absent is erased so that it cannot be taken for the new file's.
        close_unit(files.units, unit);
        files.absent.erase(unit);

        OpenAttributes a;
        if (entries == 0) {
            if (without_trailing_blanks(type) != "LIST")
                refuse_with_text(
                    files,
                    free_form_line({text_value(" FIRST ENTRY IN NAME FILE MUST BE \"LIST\".")}),
                    name_file.name + ", line " + std::to_string(name_file.lines_read) +
                        ": the first entry is of type " +
                        std::string(without_trailing_blanks(type)) +
                        ", not LIST (the listing file)");
            // A LIST_UNIT of 0 stands for no listing in this function.
            if (unit <= 0) // the layer's messages go to the listing unit, which must be one
                refuse_input("name file " + name_file.name + ": the listing file " + name +
                             " needs a unit above 0, not " + std::to_string(unit));
            // The unit is set before the header is written, since the header prints it. The file
            // on disk gets the prefix, so run.lst is written as ZZZ_run.lst, while the header
            // shows the name as listed.
            files.LIST_UNIT = unit;
            open_unit_or_raise(files.units, unit, "ZZZ_" + name, FileMode::WriteText);
            write_listing_header(files, name, version, suffix);
            ++entries;
            continue;
        }
        const std::string_view t = without_trailing_blanks(type);
        bool binary = false;
        if (t == "BAS6") {
            files.BASIC_UNIT = unit;
            a.status = "OLD";
            a.action = "READ";
        } else if (t == "DATA(BINARY)" || t == "DATAGLO(BINARY)") {
            a.form = "BINARY";
            binary = true;
        } else if (t == "DATA" || t == "DATAGLO") {
        } else {
            const int slot = file_type_slot(file_types, type);
            // The refusal must not return, because slot 0 would index before the start of
            // PACKAGE_UNITS. A type listed twice keeps the unit of its last entry.
            if (slot == 0) {
                write_listing(files, layout_lines(ILLEGAL, {text_value(t)}));
                refuse_with_message(files, "");
            }
            files.PACKAGE_UNITS[static_cast<std::size_t>(slot - 1)] = unit;
            a.status = "OLD";
            a.action = "READ";
        }
        if (a.status == "UNKNOWN") {
            next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, in); // REPLACE, OLD
        }
        if (a.action.empty()) a.action = "READWRITE";
        write_listing(files,
                      layout_lines(OPENING, {text_value(name), text_value(t), int_value(unit),
                                             text_value(blank_padded(a.status, 7)),
                                             text_value(blank_padded(a.form, 20)),
                                             text_value(blank_padded(a.access, 20))}));
        // Both modes read only, so a budget file left by an earlier model run keeps its contents.
        const FileMode mode = binary ? FileMode::ReadBinary : FileMode::ReadText;
        if (open_unit(files.units, unit, name, mode) == nullptr) {
            // Taken at once, before another library call can change errno.
            const std::string reason = std::strerror(errno);
            if (a.status == "OLD") open_error(files, name, unit, a, reason);
            // The name and reason are kept under the unit, so the set-up can go on without a data
            // file that it does not need.
            files.absent[unit] = AbsentFile{name, reason};
        }
        ++entries;
    }
    // Reached when the file has only blank and comment lines; no listing is open then, so the
    // message goes to the refusal alone.
    if (entries == 0)
        refuse_with_text(files, free_form_line({text_value(" NAME FILE IS EMPTY.")}),
                         name_file.name + ": the name file lists no file");
    if (files.BASIC_UNIT == 0) {
        write_listing(files,
                      free_form_line({text_value(" BAS PACKAGE FILE HAS NOT BEEN OPENED.")}));
        refuse_with_message(files, "");
    }
    // Closed last, as the messages above still use name_file.name; the caller must not read from
    // it afterwards.
    close_unit(files.own, in);
}

} // namespace gw
