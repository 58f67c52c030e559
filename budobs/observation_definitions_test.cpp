/*
 * Checks how the text of a definition file becomes names, factors and flow terms, and how these
 * are found by name and echoed on the listing. The cases share one set of zones and packages, and
 * most go through a helper that writes the text to a file and reads it back. The last one instead
 * answers the question for the file name from a prepared console. Expected parties are ordinals,
 * not the zone numbers typed in the text.
 */
#include "budobs/observation_definitions.hpp"

#include <gtest/gtest.h>

#include "testsupport/budobs_fixture.hpp"

namespace gw {
namespace {

using testing::ListingFolder;
using testing::TextConsole;

// Zones 5, 7 and 3 (ordinals 1 to 3) and the packages RIV, RCH and WEL (4 to 6).
ZoneArray three_zones() {
    ZoneArray zones;
    zones.ZONE_NUMBERS = {5, 7, 3, 8, 9, 10};
    // The count of 3 ends the zones, so a package's party is 3 plus its place from 1: RCH, the
    // second, is 5.
    zones.BUDGET_ZONE_COUNT = 3;
    for (const char* type : {"RIV ", "RCH ", "WEL "}) {
        zones.packages.push_back({type, package_label(type)});
        zones.PACKAGE_TYPE.push_back(type);
    }
    return zones;
}

// Reads `text` as a definition file without asking for a name. The folder and the unit end with
// the call; the definitions own their strings and can be returned.
ObservationDefinitions read_text(const std::string& text, const ZoneArray& zones) {
    ListingFolder folder;
    folder.work.write("defs.txt", text);
    UnitTable units;
    UnitFile& file = open_unit_or_raise(units, 41, "defs.txt", FileMode::ReadText);
    TextConsole console;
    ObservationDefinitions definitions;
    read_definition_lines(console.console, file, zones, definitions);
    return definitions;
}

TEST(ObservationDefinitions, TermLinesGiveTheirPartiesZoneAndDirection) {
    const struct {
        const char* line;
        int first, zone, direction; // first -1: the line is dropped
    } cases[] = {
        {"RIV 3 IN", 4, 3, FLOW_IN},
        {"riv 3 in", 4, 3, FLOW_IN},
        {"5 7 OUTFLOW", 1, 2, FLOW_OUT},
        {"5 7 INFLOW", 1, 2, FLOW_IN},
        {"5 7", 1, 2, FLOW_NET},
        {"  7 5 OUT IN", 2, 1, FLOW_OUT}, // OUT wins
        {"5", -1, 0, 0},                  // no zone
        {"5 units 7", -1, 0, 0},          // a word before the zone
        {"ZZ 5", -1, 0, 0},               // neither a package nor a number
        {"12345 7", 0, 2, FLOW_NET},      // zone 1234 (four columns): not a zone
        {"0 5 IN", 0, 1, FLOW_IN},        // the cells without a zone
        {"5 99", 1, 0, FLOW_NET},         // zone 99 is no zone
        {"R 5", 4, 1, FLOW_NET},          // the first type beginning with R
        {"RC 5", 5, 1, FLOW_NET},
        {"WEL 3 OUT ! wells", 6, 3, FLOW_OUT},
    };
    const ZoneArray zones = three_zones();
    for (const auto& c : cases) {
        // Each line gets a NAME line above it, since a term before any NAME line belongs to no
        // definition.
        const ObservationDefinitions d = read_text(std::string("NAME: A\n") + c.line + "\n", zones);
        ASSERT_EQ(definition_count(d), 1u);
        // A dropped line leaves its definition in place, without terms.
        if (c.first < 0) {
            EXPECT_TRUE(d.terms.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(d.terms.size(), 1u) << c.line;
        EXPECT_EQ(d.terms[0].first, c.first) << c.line;
        EXPECT_EQ(d.terms[0].zone, c.zone) << c.line;
        EXPECT_EQ(d.terms[0].direction, c.direction) << c.line;
    }
}

TEST(ObservationDefinitions, NameLinesGiveNamesAndFactors) {
    const ObservationDefinitions d =
        read_text("5 7 IN\n" // before any NAME line: belongs to no definition
                  "NAME: RIV_Z3 MULTIPLY: 0.5\n"
                  "RIV 3 IN\n"
                  "name: MixedCase 2.5E-1\n"
                  "NAME: units in units 0.5\n"
                  "NAME: ThisNameIsLongerThanThirtyTwoCharacters\n"
                  "5 7\n3 5 OUT\n"
                  "<END>\n"
                  "NAME: after_the_end\n",
                  three_zones());
    ASSERT_EQ(definition_count(d), 4u);
    EXPECT_EQ(d.DEFINITION_NAME[0], "RIV_Z3" + std::string(26, ' '));
    EXPECT_EQ(d.DEFINITION_FACTOR[0], 0.5);
    EXPECT_EQ(d.DEFINITION_NAME[1], "MixedCase" + std::string(23, ' '));
    EXPECT_EQ(d.DEFINITION_FACTOR[1], 0.25);
    // The word after the name keeps 0.5 from being read as the factor, which stays 1.
    EXPECT_EQ(d.DEFINITION_FACTOR[2], 1.0);
    EXPECT_EQ(d.DEFINITION_NAME[3], "ThisNameIsLongerThanThirtyTwoCha");
    // One offset more than definitions: 0 to 1 holds the RIV term, the equal offsets give
    // definitions 1 and 2 no terms, and 1 to 3 holds the last two. Storing the stray first line
    // would have shifted them.
    EXPECT_EQ(d.first_term, (std::vector<std::size_t>{0, 1, 1, 1, 3}));
}

// Q10 stands before Q1, so a search by beginnings would give 0 for Q1. The second Q1, definition
// 2, is not reached by its name, and a query's case counts.
TEST(ObservationDefinitions, AnObservationNameFindsItsWholeNameOnly) {
    const ObservationDefinitions d =
        read_text("NAME: Q10\n5 7\nNAME: Q1\n5 3\nNAME: Q1\n7 3\n", three_zones());
    EXPECT_EQ(find_definition(d, "Q1                              "), 1);
    EXPECT_EQ(find_definition(d, "Q10"), 0);
    EXPECT_EQ(find_definition(d, "Q"), -1);
    EXPECT_EQ(find_definition(d, "q1"), -1);
    EXPECT_EQ(find_definition(d, "   "), -1);
}

// Covers a package party and a zone party; 0 and 99 are both no zone and both print as 0000.
TEST(ObservationDefinitions, EchoOfSitesAndTerms) {
    const ZoneArray zones = three_zones();
    const ObservationDefinitions d =
        read_text("NAME: RIV_Z3 MULTIPLY: 0.5\nRIV 3 IN\n0 99 OUT\nNAME: B -2\n", zones);
    auto line = [](std::string text) {
        text.resize(140, ' ');
        return text + "\n";
    };
    // The negative factor gives up its leading zero, so -.20E+01 is as wide as 0.50E+00.
    EXPECT_EQ(definition_echo(d, zones),
              line("Site: RIV_Z3                          is observation site 00001, model flow "
                   "rates are multiplied by 0.50E+00 to convert to observation units") +
                  line("    FlowIN  from zone 0003  to Term RIV  or CBC flag '   RIVER LEAKAGE'") +
                  line("    FlowOUT from zone 0000  to Zone 0000") +
                  line("Site: B                               is observation site 00002, model "
                       "flow rates are multiplied by -.20E+01 to convert to observation units") +
                  " _________________________________________\n\n");
}

// Three answers, three questions: a name that does not open, an empty answer and one that opens.
TEST(ObservationDefinitions, TheQuestionIsAskedUntilAFileOpens) {
    ListingFolder folder;
    folder.work.write("defs.txt", "NAME: A\n5 7\n");
    TextConsole console("missing.txt\n\ndefs.txt\n");
    ObservationDefinitions d;
    read_observation_definitions(console.console, folder.files, three_zones(), d);
    EXPECT_EQ(definition_count(d), 1u);
    const std::string question = " Enter name of Observation definition file:\n";
    EXPECT_EQ(console.out.str(), question + question + question);
    EXPECT_TRUE(folder.listing().starts_with("\n\n  The Observation definition file is:\n"
                                             "defs.txt    "));
}

} // namespace
} // namespace gw
