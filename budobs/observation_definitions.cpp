/*
 * Reads the observation definitions into flat arrays, warns of lines it passes over and echoes the
 * result to the listing file. A NAME: line opens a definition and the term lines after it belong
 * to it until the next one. The terms of all definitions lie in one vector, and first_term holds
 * where each definition begins plus one closing entry: definitions of 2 and 3 terms give 0, 2, 5.
 * Terms store places in the zone and package lists, not the numbers as written, so they are valid
 * only with the zones they were read with.
 */
#include "budobs/observation_definitions.hpp"

#include <algorithm>

#include "budobs/budobs_limits_and_units.hpp"
#include "budobs/budobs_questions.hpp"
#include "budobs/name_search.hpp"
#include "formats/line_reader.hpp"
#include "textio/field_format.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Overwrites the first occurrence with blanks, so the length of the text and the places of its
// other words stay the same.
void blank_word(std::string& text, std::string_view word) {
    const std::size_t at = text.find(word);
    if (at != std::string::npos) text.replace(at, word.size(), word.size(), ' ');
}

// Opens a definition from a line such as "name: Well1 Multiply: 2.5", which gives the name Well1
// and the factor 2.5. The name is cut from the line as written and keeps its case, while the
// keyword is looked for in the upper-case copy.
void start_definition(ObservationDefinitions& d, const std::string& line, std::size_t mark) {
    if (definition_count(d) == MAX_DEFINITIONS)
        refuse_input("more than " + std::to_string(MAX_DEFINITIONS) + " observation definitions");
    std::string written = line;
    std::string upper = upper_case_copy(line);
    written.replace(mark, 5, 5, ' ');
    upper.replace(mark, 5, 5, ' ');
    left_adjust(written);
    left_adjust(upper);
    const std::string_view name = first_word(written);
    std::string rest(after_first_word(upper));
    // The keyword has to go, because leading_number refuses a number that has a word before it.
    blank_word(rest, "MULTIPLY:");
    float factor = 1.0f;
    // Without a readable number right after the name, the flows are left unscaled.
    if (!leading_number(rest, factor)) factor = 1.0f;
    const std::string padded = blank_padded(name, OBSERVATION_NAME_LENGTH);
    // Done before the name is pushed, so the count is still the index from 0 of this definition.
    d.by_name.emplace(std::string(without_trailing_blanks(padded)), definition_count(d));
    d.DEFINITION_NAME.push_back(padded);
    d.DEFINITION_FACTOR.push_back(static_cast<double>(factor));
    // The closing entry of the definition before becomes the start of this one, and a new closing
    // entry is added; a definition without terms is thus an empty range.
    d.first_term.back() = d.terms.size();
    d.first_term.push_back(d.terms.size());
}

// Why a term line is dropped.
enum class Dropped { None, NoParty, NoZone };

// A term line. Zone numbers that are not zones of the model (0 excepted, which names the
// cells without a zone) are added to `unknown`.
Dropped read_term(std::string_view line, const ZoneArray& zones, FlowTerm& term,
                  std::vector<std::int32_t>& unknown) {
    std::string upper = upper_case_copy(line);
    left_adjust(upper);
    const int z = zones.BUDGET_ZONE_COUNT;
    // Only the first z entries are searched, since the vector may be longer than the number of
    // budget zones.
    const std::span<const std::int32_t> zone_numbers(zones.ZONE_NUMBERS.data(),
                                                     static_cast<std::size_t>(z));
    // Turns a zone number into its place from 1. Zone 0 and unknown numbers both give 0, but only
    // the unknown ones are recorded.
    auto ordinal_of = [&](float number) {
        const std::int32_t zone = nearest_int(number);
        const std::size_t ordinal = find_integer(zone, zone_numbers);
        if (ordinal == 0 && zone != 0) unknown.push_back(zone);
        return static_cast<int>(ordinal);
    };
    const std::string party = blank_padded(first_word(upper), PACKAGE_TYPE_LENGTH);
    float first_zone = 0.0f;
    // The first word is tried as a package type before it is read as a number. The search compares
    // prefixes, so a shortened type finds the first type that begins with it.
    const std::size_t p = find_name(party, zones.PACKAGE_TYPE);
    if (p == 0) {
        float found[1] = {0.0f};
        if (find_numbers_in_line(found, party).missing != 0) return Dropped::NoParty;
        first_zone = found[0];
    }
    const std::string_view rest = after_first_word(upper);
    float zone = 0.0f;
    if (!leading_number(rest, zone)) return Dropped::NoZone;
    // Both numbers are looked up only after the line has passed its checks, so a dropped line
    // reports no unknown zones. With zones 5, 8 and 9 and WEL as the second package, "WEL 8 OUT"
    // gives first = 3 + 2 = 5 and zone = 2.
    term.first = p != 0 ? z + static_cast<int>(p) : ordinal_of(first_zone);
    term.zone = ordinal_of(zone);
    // OUT is tested first and wins when both words are present; a line with neither measures the
    // net flow.
    if (rest.find("OUT") != std::string_view::npos)
        term.direction = FLOW_OUT;
    else if (rest.find("IN") != std::string_view::npos)
        term.direction = FLOW_IN;
    else
        term.direction = FLOW_NET;
    return Dropped::None;
}

// Lines of one kind that are said once at the end: the place of the first and their count.
struct LinesOfAKind {
    std::string first;
    long count = 0;
    // Only the first place is kept, so a file with many such lines still gives one warning.
    void add(const UnitFile& from) {
        if (count++ == 0) first = from.name + ", line " + std::to_string(from.lines_read);
    }
    void say(Console& console, std::string_view what) const {
        if (count == 0) return;
        warn(console, first + ": " + std::string(what) +
                          (count > 1 ? " (" + std::to_string(count) + " such lines)" : ""));
    }
};

} // namespace

void read_definition_lines(Console& console, UnitFile& file, const ZoneArray& zones,
                           ObservationDefinitions& definitions) {
    // Starts afresh, so nothing of an earlier reading remains. The single 0 is the closing entry
    // that start_definition expects to find at the back.
    definitions = ObservationDefinitions{};
    definitions.first_term.push_back(0);
    LineReader reader(shown_on(console), file, budobs_reader_options());
    std::string line;
    std::string upper;
    LinesOfAKind before_name;
    LinesOfAKind no_party;
    LinesOfAKind no_zone;
    std::vector<std::int32_t> unknown;
    std::vector<std::int32_t> said; // the unknown zone numbers warned of
    while (read_input_line(reader, line) == LineStatus::Ok) {
        upper = upper_case_copy(line);
        // The mark counts anywhere in the line and in any case, and it is tested first, so such a
        // line is never read as a term.
        if (const std::size_t mark = upper.find("NAME:"); mark != std::string::npos) {
            start_definition(definitions, line, mark);
            continue;
        }
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        const UnitFile& from = current_input(reader);
        if (definition_count(definitions) == 0) {
            before_name.add(from);
            continue;
        }
        FlowTerm term;
        // Cleared for each line; `said` lives through the whole file, so a zone number is warned
        // of once however many terms use it.
        unknown.clear();
        const Dropped dropped = read_term(line, zones, term, unknown);
        if (dropped == Dropped::NoParty) no_party.add(from);
        if (dropped == Dropped::NoZone) no_zone.add(from);
        if (dropped != Dropped::None) continue;
        for (const std::int32_t zone : unknown) {
            if (std::find(said.begin(), said.end(), zone) != said.end()) continue;
            said.push_back(zone);
            warn(console, from.name + ", line " + std::to_string(from.lines_read) +
                              ": no cell has zone " + std::to_string(zone) +
                              "; the term takes it for the cells without a zone");
        }
        // Tested before the term is added, so exactly MAX_FLOW_TERMS terms are still accepted.
        if (definitions.terms.size() == MAX_FLOW_TERMS)
            refuse_input("more than " + std::to_string(MAX_FLOW_TERMS) +
                         " flow terms in the observation definitions");
        definitions.terms.push_back(term);
        // Moving the closing entry after each term keeps the ranges complete at every point, so
        // nothing is left to finish after the last line.
        definitions.first_term.back() = definitions.terms.size();
    }
    before_name.say(console, "a term line before the first NAME: line belongs to no definition "
                             "and is passed over");
    no_party.say(console, "a term line whose first word is neither a package type of the name "
                          "file nor a zone number is passed over");
    no_zone.say(console, "a term line whose second word is not the number of the zone it measures "
                         "is passed over");
}

void read_observation_definitions(Console& console, FlowFiles& files, const ZoneArray& zones,
                                  ObservationDefinitions& definitions) {
    // The unit table is local to this call: the definition file gets a unit apart from those of
    // the model's files and is closed once its lines are read.
    UnitTable units;
    std::string name;
    UnitFile& file = ask_until_open(console, "Enter name of Observation definition file:",
                                    DEFAULT_DEFINITION_FILE, units, DEFINITION_UNIT, name);
    // Written before the lines are read, so the heading comes ahead of the echo and does not
    // depend on the reading succeeding.
    write_listing(files, "\n\n" + file_heading(" The Observation definition file is:", name) +
                             " ___________________Observations ____________\n\n");
    read_definition_lines(console, file, zones, definitions);
    close_unit(units, DEFINITION_UNIT);
    write_listing(files, definition_echo(definitions, zones));
}

std::string definition_echo(const ObservationDefinitions& definitions, const ZoneArray& zones) {
    const int z = zones.BUDGET_ZONE_COUNT;
    // The reverse of the lookup in read_term: a place becomes the zone number again, and 0 stays
    // 0. A term with an unknown zone is therefore echoed with zone 0, as it is computed.
    auto zone_number = [&](int ordinal) -> std::int32_t {
        return ordinal >= 1 && ordinal <= z
                   ? zones.ZONE_NUMBERS[static_cast<std::size_t>(ordinal - 1)]
                   : 0;
    };
    std::string echo;
    std::string line;
    for (std::size_t k = 0; k < definition_count(definitions); ++k) {
        line = "Site: " + blank_padded(definitions.DEFINITION_NAME[k], OBSERVATION_NAME_LENGTH) +
               "is observation site ";
        append_integer_field(line, static_cast<std::int64_t>(k + 1), 5, 5);
        line += ", model flow rates are multiplied by ";
        append_exponent_field(line, definitions.DEFINITION_FACTOR[k], 8, 2);
        line += " to convert to observation units.";
        echo += blank_padded(line, ECHO_LINE_LENGTH) + "\n";
        for (std::size_t t = definitions.first_term[k]; t < definitions.first_term[k + 1]; ++t) {
            const FlowTerm& term = definitions.terms[t];
            line = "    Flow";
            line += term.direction == FLOW_IN ? "IN " : term.direction == FLOW_OUT ? "OUT" : "NET";
            line += " from zone ";
            append_integer_field(line, zone_number(term.zone), 4, 4);
            line += "  to ";
            // The same split as when the term was read: places above z count on into the package
            // list, so z + 1 is its first entry.
            if (term.first > z) {
                const PackageEntry& package =
                    zones.packages[static_cast<std::size_t>(term.first - z - 1)];
                line += "Term " + package.type + " or CBC flag '" + package.label + "'";
            } else {
                line += "Zone ";
                append_integer_field(line, zone_number(term.first), 4, 4);
            }
            echo += blank_padded(line, ECHO_LINE_LENGTH) + "\n";
        }
    }
    echo += std::string(UNDERLINE) + "\n\n";
    return echo;
}

// Looks for the whole name, case included, not for a prefix: OBS1 does not find OBS10. The result
// is an index from 0, with -1 for a blank or unknown name.
std::ptrdiff_t find_definition(const ObservationDefinitions& definitions, std::string_view name) {
    const std::string_view wanted = without_trailing_blanks(name);
    if (wanted.empty()) return -1;
    const auto found = definitions.by_name.find(std::string(wanted));
    return found == definitions.by_name.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

} // namespace gw
