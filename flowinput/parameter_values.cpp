/*
 * Reads the parameter values that take precedence over those in the package files, and later finds
 * the ones no package claimed. The tables are created first, then the PVAL file is read, then the
 * packages define their parameters, and the check comes last. The link between these stages is the
 * type: entries made here have a blank type, and a package definition fills it in. Errors are
 * written to the listing before the run stops.
 */
#include "flowinput/parameter_values.hpp"

#include "cli/program_stop.hpp"
#include "flowinput/words.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

// Assigning a fresh value also resets the counters, so earlier definitions are dropped and
// instance positions start from 1 again.
void create_parameter_tables(ParameterTables& tables) {
    tables = ParameterTables{}; // every table grows with its entries, up to its capacity
}

void read_parameter_values(FlowFiles& files, ParameterTables& tables, int pval_unit) {
    static const Layout INPUT =
        compile_layout("1X,/1X,'PARAMETER VALUE INPUT FILE,  INPUT READ FROM UNIT ',I4");
    static const Layout COUNT = compile_layout(
        "1X,/1X,'NUMBER OF PARAMETER VALUES TO BE READ FROM',' PARAMETER VALUE FILE:',I5");
    static const Layout HEADING = compile_layout(
        "/,' INFORMATION ON PARAMETERS LISTED IN PARAMETER FILE',/,13X,'  VALUE IN',/,'    "
        "NAME     PARAMETER FILE',/,' ----------  --------------'");
    static const Layout ENTRY = compile_layout("1X,A10,2X,G12.5");
    static const Layout TWICE = compile_layout(
        "' PARAMETER \"',A10,'\" IS LISTED MORE THAN ONCE IN PARAMETER FILE',/,' -- STOP "
        "EXECUTION'");
    static const Layout CLOSING = compile_layout(
        "' FOR THE PARAMETERS LISTED IN THE TABLE ABOVE,',' PARAMETER VALUES IN INDIVIDUAL',/,"
        "' PACKAGE INPUT FILES ARE REPLACED BY THE VALUES FROM',' THE PARAMETER INPUT FILE.'");
    static const Layout FOUND = compile_layout(
        "/,' ERROR FOUND IN PARAMETER INPUT FILE.  SEARCH ABOVE',/,' FOR \"STOP EXECUTION\"'");
    // With NPVAL at 0 the later check has no entries to look at.
    if (pval_unit <= 0) {
        tables.NPVAL = 0;
        return;
    }
    write_listing(files, layout_lines(INPUT, {int_value(pval_unit)}));
    std::string line;
    skip_comment_lines(files, pval_unit, files.LIST_UNIT, line);
    int cursor = 1;
    tables.NPVAL =
        next_word(files, line, cursor, WordCode::Integer, files.LIST_UNIT, pval_unit).integer;
    write_listing(files, layout_lines(COUNT, {int_value(tables.NPVAL)}));
    if (tables.NPVAL <= 0) {
        write_listing(files, " NPVAL IN PARAMETER INPUT FILE MUST BE > 0 -- STOP EXECUTION\n");
        refuse_with_message(files, "");
    }
    // Later definitions look through the first `defined` entries and add new ones after them, so
    // the PVAL entries have to be counted as defined from the start.
    tables.defined = tables.NPVAL;
    if (tables.NPVAL > MXPAR) {
        write_listing(
            files, free_form_line({text_value(" PARAMETER FILE CONTAINS"), int_value(tables.NPVAL),
                                   text_value(" VALUES, BUT THE MAXIMUM NUMBER OF "
                                              "PARAMETERS IS"),
                                   int_value(MXPAR)}));
        refuse_with_message(files, "");
    }
    const std::size_t entries = static_cast<std::size_t>(tables.NPVAL);
    // The five tables run in parallel, entry i being parameter i + 1, so they must keep the same
    // length. The blank type marks an entry that no package has defined yet.
    tables.names.assign(entries, std::string(NAME_LENGTH, ' '));
    tables.types.assign(entries, std::string(4, ' '));
    tables.values.assign(entries, 0.0f);
    tables.locations.assign(entries, {0, 0, 0, 0});
    tables.states.assign(entries, 0);
    write_listing(files, layout_lines(HEADING));
    UnitFile& file = input_file(files, pval_unit);
    const IoPlace place = place_of(file);
    const LineSource next_line = [&](std::string& text) { return read_text_line(file, text); };
    bool error = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(tables.NPVAL); ++i) {
        std::string name(NAME_LENGTH, ' ');
        float value = 0.0f;
        const FieldTarget targets[] = {text_target(name, NAME_LENGTH), single_target(value)};
        const ReadStatus status = read_free_form_to_a_word(next_line, targets, place);
        // A value that is not a number is reported in the listing, while a file with fewer than
        // NPVAL entries ends in an end-of-file error instead.
        if (status == ReadStatus::NotANumber) {
            write_listing(files, " \n ERROR ENCOUNTERED IN READING PARAMETER INPUT FILE\n -- STOP "
                                 "EXECUTION\n");
            refuse_with_message(files, "");
        }
        if (status == ReadStatus::End) raise_io_error(IoErrorKind::EndOfFile, place);
        tables.names[i] = name;
        tables.values[i] = value;
        write_listing(files, layout_lines(ENTRY, {text_value(name), single_value(value)}));
        // Names are compared in upper case but stored as written, so "hk_1" after "HK_1" counts as
        // a repeat. Each earlier match gives its own message: a name listed three times gives one
        // message at its second entry and two at its third.
        std::string key = name;
        to_upper_case(key);
        for (std::size_t j = 0; j < i; ++j) {
            std::string earlier = tables.names[j];
            to_upper_case(earlier);
            if (earlier == key) {
                write_listing(files, layout_lines(TWICE, {text_value(name)}));
                // Only a flag is set here, so that the whole table and every repeated name are
                // listed before the run stops.
                error = true;
            }
        }
    }
    write_listing(files, " " + std::string(77, '-') + "\n");
    write_listing(files, layout_lines(CLOSING));
    if (error) {
        write_listing(files, layout_lines(FOUND));
        refuse_with_message(files, "");
    }
    close_unit(files.units, pval_unit);
}

// Call this only after all package files have been read, since an entry counts as undefined as
// long as its type is blank. The first NPVAL entries are enough, because entries added by packages
// follow them and get their type when they are made.
void check_parameter_values_defined(FlowFiles& files, const ParameterTables& tables) {
    static const Layout UNDEFINED =
        compile_layout("1X,/1X,'PARAMETER \"',A10,'\" IN PARAMETER INPUT FILE HAS NOT BEEN "
                       "DEFINED',/,' -- STOP EXECUTION'");
    bool undefined = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(tables.NPVAL); ++i) {
        if (tables.types[i].find_first_not_of(' ') != std::string::npos) continue;
        write_listing(files, layout_lines(UNDEFINED, {text_value(tables.names[i])}));
        undefined = true;
    }
    // Stopping after the loop lets one run report every undefined parameter.
    if (undefined) refuse_with_message(files, "");
}

} // namespace gw
