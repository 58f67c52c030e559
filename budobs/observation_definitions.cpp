#include "budobs/observation_definitions.hpp"

#include "budobs/budobs_questions.hpp"
#include "budobs/budobs_settings.hpp"
#include "budobs/name_search.hpp"
#include "common/field_format.hpp"
#include "common/free_form.hpp"
#include "common/layout.hpp"
#include "common/line_reader.hpp"
#include "common/number_list.hpp"
#include "common/text_helpers.hpp"

namespace gw::budobs {

namespace {

void blank_word(std::string& text, std::string_view word) {
    const std::size_t at = text.find(word);
    if (at != std::string::npos) text.replace(at, word.size(), word.size(), ' ');
}

void start_definition(ObservationDefinitions& d, const std::string& line, std::size_t mark) {
    if (definition_count(d) == MAX_DEFINITIONS)
        stop_refused("more than " + std::to_string(MAX_DEFINITIONS) + " observation definitions");
    std::string written = line;
    std::string upper = upper_case_copy(line);
    written.replace(mark, 5, 5, ' ');
    upper.replace(mark, 5, 5, ' ');
    left_adjust(written);
    left_adjust(upper);
    const std::string_view name = first_word(written);
    std::string rest(after_first_word(upper));
    blank_word(rest, "MULTIPLY:");
    float factor = 1.0f;
    if (!leading_number(rest, factor)) factor = 1.0f;
    const std::string padded = blank_padded(name, OBSERVATION_NAME_LENGTH);
    d.by_name.emplace(std::string(without_trailing_blanks(padded)), definition_count(d));
    d.DEFINITION_NAME.push_back(padded);
    d.DEFINITION_FACTOR.push_back(static_cast<double>(factor));
    d.first_term.back() = d.terms.size();
    d.first_term.push_back(d.terms.size());
}

// A term line; false when it is dropped.
bool read_term(std::string_view line, const ZoneArray& zones, FlowTerm& term) {
    std::string upper = upper_case_copy(line);
    left_adjust(upper);
    const int z = zones.BUDGET_ZONE_COUNT;
    const std::span<const std::int32_t> zone_numbers(zones.ZONE_NUMBERS.data(),
                                                     static_cast<std::size_t>(z));
    const std::string party = blank_padded(first_word(upper), PACKAGE_TYPE_LENGTH);
    if (const std::size_t p = find_name(party, zones.PACKAGE_TYPE); p != 0) {
        term.first = z + static_cast<int>(p);
    } else {
        float number = 0.0f;
        float found[1] = {0.0f};
        if (parse_number_list(found, party).missing != 0) return false;
        number = found[0];
        term.first = static_cast<int>(find_integer(nearest_int(number), zone_numbers));
    }
    const std::string_view rest = after_first_word(upper);
    float zone = 0.0f;
    if (!leading_number(rest, zone)) return false;
    term.zone = static_cast<int>(find_integer(nearest_int(zone), zone_numbers));
    if (rest.find("OUT") != std::string_view::npos)
        term.direction = FLOW_OUT;
    else if (rest.find("IN") != std::string_view::npos)
        term.direction = FLOW_IN;
    else
        term.direction = FLOW_NET;
    return true;
}

} // namespace

void read_definition_lines(Console& console, UnitFile& file, const ZoneArray& zones,
                           ObservationDefinitions& definitions) {
    definitions = ObservationDefinitions{};
    definitions.first_term.push_back(0);
    LineReader reader(console, file, budobs_reader_options());
    std::string line;
    std::string upper;
    while (read_input_line(reader, line) == LINE_OK) {
        upper = upper_case_copy(line);
        if (const std::size_t mark = upper.find("NAME:"); mark != std::string::npos) {
            start_definition(definitions, line, mark);
            continue;
        }
        FlowTerm term;
        if (definition_count(definitions) == 0 || !read_term(line, zones, term)) continue;
        if (definitions.terms.size() == MAX_FLOW_TERMS)
            stop_refused("more than " + std::to_string(MAX_FLOW_TERMS) +
                         " flow terms in the observation definitions");
        definitions.terms.push_back(term);
        definitions.first_term.back() = definitions.terms.size();
    }
}

void read_observation_definitions(Console& console, flow::FlowFiles& files, const ZoneArray& zones,
                                  ObservationDefinitions& definitions) {
    UnitTable units;
    std::string name;
    UnitFile& file = ask_until_open(console, "Enter name of Observation definition file:",
                                    DEFAULT_DEFINITION_FILE, units, DEFINITION_UNIT, name);
    flow::write_listing(files, "\n\n" + file_heading(" The Observation definition file is:", name) +
                                   " ___________________Observations ____________\n\n");
    read_definition_lines(console, file, zones, definitions);
    close_unit(units, DEFINITION_UNIT);
    flow::write_listing(files, definition_echo(definitions, zones));
}

std::string definition_echo(const ObservationDefinitions& definitions, const ZoneArray& zones) {
    const int z = zones.BUDGET_ZONE_COUNT;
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

std::ptrdiff_t find_definition(const ObservationDefinitions& definitions, std::string_view name) {
    const std::string_view wanted = without_trailing_blanks(name);
    if (wanted.empty()) return -1;
    const auto found = definitions.by_name.find(std::string(wanted));
    return found == definitions.by_name.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

} // namespace gw::budobs
