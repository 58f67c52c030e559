/*
 * Runs the named-parameter operations on package texts given by unit number and checks the tables,
 * the built arrays and lists, and the listing. The first test follows a whole run: zone and
 * multiplier arrays and parameter values are read before the definitions, and the definitions
 * before the stress-period lines, because each step looks up what the earlier ones left in the
 * shared tables. The second test is a table of faulty inputs. Each case gets its own Model, runs
 * until the stop, and is judged by the exit status and the last lines of the listing.
 */
#include "flowinput/parameters.hpp"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "flowinput/words.hpp"
#include "testsupport/parameters_fixture.hpp"
#include "textio/text_helpers.hpp"

namespace gw {
namespace {

using testing::expected_text;
using testing::PackageFiles;
using testing::stop_of;

// The type is given with two characters although the tables hold four; the activation pads it to
// "HK  " before it compares.
const ParameterPackage LPF{"LPF", "HK"};
const ParameterPackage RIV{"RIV", "RIV"};

// Five free-format fields for each cell: layer, row and column, then the two reals named in the
// label. The scaled range holds field 5 alone, which is also the one field the tests have
// UPARLSTSUB multiply.
CellListForm river_form() {
    CellListForm form;
    form.fields = 5;
    form.label = "LAYER   ROW   COL   STAGE   COND";
    form.FREE_FORMAT = true;
    form.layers = 2;
    form.rows = 2;
    form.cols = 3;
    form.first_scaled = form.last_scaled = 5;
    return form;
}

// A model of 2 layers of 2 x 3 cells: a zone array (1 1 2 / 2 3 3), a multiplier array
// (1 2 3 / 4 5 6), a value for hk_b in the PVAL file, and an array and a list package with
// parameters and their stress-period lines.
TEST(NamedParameters, ArrayAndListParametersOverTwoStressPeriods) {
    PackageFiles p({{31, expected_text("params/run.zon")},
                    {32, expected_text("params/run.mlt")},
                    {26, expected_text("params/run.pvl")},
                    {11, expected_text("params/run.lpf")},
                    {12, expected_text("params/run.riv")}});
    ZoneMultiplierArrays arrays;
    read_zone_and_multiplier_arrays(p.files, arrays, 2, 3, 31, 32);
    // The parameter values must be read into these tables before any definition. A parameter met
    // there already has its place, so its later definition returns that place instead of a new
    // one.
    ParameterTables tables;
    create_parameter_tables(tables);
    read_parameter_values(p.files, tables, 26);

    std::string line;
    skip_comment_lines(p.files, 11, 6, line);
    const ParameterCount lpf_count = read_parameter_count(p.files, 11, line, ParameterKind::Array);
    EXPECT_EQ(lpf_count.parameters, 3);
    EXPECT_TRUE(line.starts_with("1 50 0   the next record")) << line;
    std::string type;
    // The first definition lands at 2 because the PVAL entry holds place 1. The second definition
    // is that entry and returns 1, and the third takes the next new place, 3.
    EXPECT_EQ(UPARARRRP(p.files, tables, arrays, 11, true, type), 2);
    EXPECT_EQ(type, "HK  ");
    EXPECT_EQ(UPARARRRP(p.files, tables, arrays, 11, true, type), 1); // the PVAL entry
    EXPECT_EQ(UPARARRRP(p.files, tables, arrays, 11, true, type), 3);
    // Place 1 keeps the 7 from the PVAL file. The hand-computed arrays below rest on this value.
    EXPECT_EQ(tables.values[0], 7.0f);
    EXPECT_EQ(tables.clusters_used, 5);
    // The next free instance position, counted from 1: the two instances of HK_B have taken
    // positions 1 and 2.
    EXPECT_EQ(tables.next_instance, 3);

    std::vector<float> hk(6);
    // Stress period 1: HK_A and the spring instance of HK_B.
    deactivate_parameters(tables, "HK");
    UPARARRSUB2(p.files, tables, 11, LPF);
    UPARARRSUB2(p.files, tables, 11, LPF);
    substitute_array_parameters(p.files, tables, arrays, hk, 2, 3, 1, "HK", "HYD. COND. LAYER 1");
    // HK_A gives 1.5 in every cell, and HK_B adds 7 times the multiplier in zone 2, which is the
    // third and fourth cell: 1.5 + 7 x 3 = 22.5 and 1.5 + 7 x 4 = 29.5.
    EXPECT_EQ(hk, (std::vector<float>{1.5f, 1.5f, 22.5f, 29.5f, 1.5f, 1.5f}));
    substitute_array_parameters(p.files, tables, arrays, hk, 2, 3, 2, "HK", "HYD. COND. LAYER 2");
    // In layer 2 only HK_A counts, as 1.5 times the multiplier in zones 1 and 3. The two cells of
    // zone 2 are in no active cluster and stay 0. The buffer is the one used for layer 1, so this
    // also shows that old values are cleared.
    EXPECT_EQ(hk, (std::vector<float>{1.5f, 3.0f, 0.0f, 0.0f, 7.5f, 9.0f}));
    // Stress period 2: the fall instance of HK_B, and HK_A again.
    deactivate_parameters(tables, "hk");
    UPARARRSUB2(p.files, tables, 11, LPF);
    UPARARRSUB2(p.files, tables, 11, LPF);
    // The state of an active parameter is its instance number, and fall is the second instance of
    // HK_B.
    EXPECT_EQ(tables.states[0], 2);
    substitute_array_parameters(p.files, tables, arrays, hk, 2, 3, 1, "HK", "HYD. COND. LAYER 1");
    EXPECT_EQ(hk, std::vector<float>(6, 1.5f));
    substitute_array_parameters(p.files, tables, arrays, hk, 2, 3, 2, "HK", "HYD. COND. LAYER 2");
    // The fall instance adds a plain 7 to every cell of layer 2, so the earlier 1.5 becomes 8.5
    // and the 0 in zone 2 becomes 7.
    EXPECT_EQ(hk, (std::vector<float>{8.5f, 10.0f, 7.0f, 7.0f, 14.5f, 16.0f}));
    // Neither call stops, since coverage is taken over all instances of the HK parameters and not
    // just the active ones.
    UPARARRCK(p.files, tables, arrays, 2, 3, 1, "HK");
    UPARARRCK(p.files, tables, arrays, 2, 3, 2, "HK");

    skip_comment_lines(p.files, 12, 6, line);
    const ParameterCount riv_count = read_parameter_count(p.files, 12, line, ParameterKind::List);
    EXPECT_EQ(riv_count.parameters, 2);
    EXPECT_EQ(riv_count.list_entries, 4);
    ParameterList store{5, riv_count.list_entries, 0, {}};
    const CellListForm form = river_form();
    EXPECT_EQ(UPARLSTRP(p.files, tables, 12, RIV, store, form), 4);
    EXPECT_EQ(UPARLSTRP(p.files, tables, 12, RIV, store, form), 5);
    // The store keeps the entries as read, not yet multiplied by the parameter values. It has room
    // for four entries but only three are defined, so it holds 15 reals.
    EXPECT_EQ(store.values,
              (std::vector<float>{1, 1, 1, 10, 1.5f, 1, 2, 2, 11, 1, 2, 2, 3, 12, 2}));
    ParameterList active{5, 2, 0, {}};
    deactivate_parameters(tables, "RIV");
    UPARLSTSUB(p.files, tables, 12, RIV, store, active, 5, 5);
    UPARLSTSUB(p.files, tables, 12, RIV, store, active, 5, 5);
    // Only the fifth field is multiplied: 1.5 x 2 = 3 for parameter 4 and 1 x 0.5 = 0.5 for
    // parameter 5.
    EXPECT_EQ(active.values, (std::vector<float>{1, 1, 1, 10, 3, 1, 2, 2, 11, 0.5f}));
    deactivate_parameters(tables, "RIV");
    // Deactivation changes the states only. The caller empties the active list itself, otherwise
    // the new period's entries would be added behind the old ones.
    active.used = 0;
    const ListLocation feb = UPARLSTLOC(p.files, tables, 12, RIV);
    EXPECT_EQ(feb.parameter, 5);
    // Entry 1 belongs to parameter 4 and entry 2 to the first instance of parameter 5, so its
    // second instance is the range 3 to 3.
    EXPECT_EQ(feb.entries.first, 3);
    EXPECT_EQ(feb.entries.last, 3);
    EXPECT_EQ(feb.value, 0.5f);
    UPARLSTSUB(p.files, tables, 12, RIV, store, active, 5, 5);
    EXPECT_EQ(active.used, 1);

    // VK_1 covers zone 3 only.
    const gw::testing::Stop stop =
        stop_of([&] { UPARARRCK(p.files, tables, arrays, 2, 3, 1, "VK"); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    // The listing is compared as a whole after the stop, so it covers the messages of every step
    // above as well as the cells that VK_1 leaves out.
    EXPECT_EQ(p.listing(), expected_text("params/expected.lst"));
}

// What a failure case works on: a package on unit 11, one zone array ZONES (1 2 / 3 4) and
// no multiplier array, a list store of 10 entries and an active list of 1.
struct Model {
    PackageFiles p;
    ZoneMultiplierArrays arrays;
    ParameterTables tables;
    ParameterList store{5, 10, 0, {}};
    // Room for a single entry is enough for one activation of R1.
    ParameterList active{5, 1, 0, {}};
    std::string type;
    explicit Model(std::string_view package) : p({{11, package}}) {
        arrays.ZONE_COUNT = 1;
        arrays.ZONE_NAMES = {"ZONES     "};
        arrays.ZONE_ARRAYS = {1, 2, 3, 4};
        create_parameter_tables(tables);
    }
    int array_parameter() { return UPARARRRP(p.files, tables, arrays, 11, true, type); }
    int list_parameter() { return UPARLSTRP(p.files, tables, 11, RIV, store, river_form()); }
    // The tables full: MXPAR parameters defined.
    void fill_tables() {
        // Every per-parameter vector grows together, because the operations index them all by the
        // same parameter number. Filling starts behind what is defined already, so the count ends
        // at exactly MXPAR.
        for (int i = tables.defined; i < MXPAR; ++i) {
            tables.names.push_back(blank_padded("P" + std::to_string(i), NAME_LENGTH));
            tables.types.push_back("HK  ");
            tables.values.push_back(0.0f);
            tables.locations.push_back({0, 0, 0, 0});
            tables.states.push_back(0);
        }
        tables.defined = MXPAR;
    }
};

// P1 (array, instances a and b) and R1 (list, one entry), then the stress-period lines.
const std::string USED = "P1 HK 2 1 INSTANCES 2\na\n1 NONE ALL\nb\n1 NONE ALL\nR1 RIV 3 1\n"
                         "1 1 1 5 6\n";

TEST(NamedParameters, EveryStopWithItsMessage) {
    struct Case {
        std::string package;
        std::function<void(Model&)> run;
        std::string listing_end;
    };
    // The loop has no end of its own; it reads one definition after another until one of them
    // stops the run. A case can therefore put a good definition before the faulty one.
    const auto arrays_only = [](Model& m) {
        while (true) m.array_parameter();
    };
    const auto lists_only = [](Model& m) {
        while (true) m.list_parameter();
    };
    const auto full = [](bool list) {
        return [list](Model& m) {
            m.fill_tables();
            list ? m.list_parameter() : m.array_parameter();
        };
    };
    // Defines P1 and R1, then activates from the lines that follow.
    const auto use = [](auto activate) {
        // The definitions are read in the order USED gives them, P1 as an array and R1 as a list.
        // The unit then stands at the first stress-period line.
        return [activate](Model& m) {
            m.array_parameter();
            m.list_parameter();
            while (true) activate(m);
        };
    };
    const auto sub2 = [](Model& m) { UPARARRSUB2(m.p.files, m.tables, 11, LPF); };
    const auto lstsub = [](Model& m) {
        // In the case that activates R1 twice the active list is already full at the second line.
        // The repeated activation is still what gets reported, because the state is checked before
        // the room in the list.
        UPARLSTSUB(m.p.files, m.tables, 11, RIV, m.store, m.active, 5, 5);
    };
    const auto lstloc = [](Model& m) { UPARLSTLOC(m.p.files, m.tables, 11, RIV); };
    const std::string twice =
        "\" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD\n -- STOP EXECUTION (";
    const Case cases[] = {
        {"P1 HK 1 1\n1 NONE ALL\np1 HK 2 1\n1 NONE ALL\n", arrays_only,
         " Duplicate parameter name: p1        \n"},
        {"NEW HK 1 1\n", full(false), " The number of parameters has exceeded the maximum\n"},
        {"NEW RIV 1 1\n", full(true), " Number of parameters exceeds MXPAR -- STOP EXECUTION\n"},
        {"P1 HK 1 1 INSTANCES 0\n", arrays_only,
         "\n *** ERROR: NUMINST SPECIFIED LESS THAN 1 FOR PARAMETER \"P1        \"\n"
         "            OF TYPE \"HK  \" -- STOP EXECUTION (UPARARRRP)\n"},
        {"R1 RIV 1 1 instances -1\n", lists_only,
         "\n *** ERROR: NUMINST SPECIFIED LESS THAN 1 FOR PARAMETER \"R1        \"\n"
         "            OF TYPE \"RIV \" -- STOP EXECUTION (UPARLSTRP)\n"},
        {"P1 HK 1 1 INSTANCES 2\n",
         [](Model& m) {
             // Two instances starting at position 50000 would end at 50001, the number the message
             // gives.
             m.tables.next_instance = MAX_INSTANCES; // one instance position left
             m.array_parameter();
         },
         " EXCEEDED THE MAXIMUM NUMBER OF INSTANCES:\n 50001 instances have been specified\n"
         " The maximum number of instances is50000\n"},
        {"P1 HK 1 0\n", arrays_only,
         " ERROR:  DEFINITION FOR PARAMETER \"P1        \" INCLUDES NO CLUSTERS\n"
         "   -- STOP EXECUTION (UPARARRRP)\n"},
        {"P1 HK 1 2\n",
         [](Model& m) {
             // One cluster position is left and the definition asks for two.
             m.tables.clusters_used = MAX_CLUSTERS - 1;
             m.array_parameter();
         },
         "     2 CLUSTERS WERE SPECIFIED, BUT THERE IS SPACE FOR ONLY    1\n"},
        {"P1 HK 1 1\n1 OTHER ALL\n", arrays_only, " Multiplier array has not been defined\n"},
        {"P1 HK 1 1\n1 NONE OTHER 1\n", arrays_only, " Zone array has not been defined\n"},
        {"P1 HK 1 1\n1 NONE zones 0 2\n", arrays_only,
         " There were no zone values specified in the cluster\n"
         " At least one zone must be specified\n"},
        {"R1 RIV 1 0\n", lists_only,
         " ERROR:  DEFINITION FOR PARAMETER \"R1        \" INCLUDES NO CELLS\n"
         "   -- STOP EXECUTION (UPARLSTRP)\n"},
        {"R1 RIV 1 6 INSTANCES 2\n", lists_only,
         " EXCEEDED THE MAXIMUM NUMBER OF LIST ENTRIES:\n    12 list entries have been "
         "specified\n The maximum number of list entries is   10\n"},
        {"R1 DRN 1 1\n", lists_only, " Parameter type must be:RIV in the RIV Package\n"},
        {"P1 HK 1 1 INSTANCES 2\nwet\n1 NONE ALL\nWET\n", arrays_only,
         "\n *** ERROR: \"WET       \" IS A DUPLICATE INSTANCE NAME FOR THIS PARAMETER\n"
         " -- STOP EXECUTION (UINSRP)\n"},
        {USED + "\n", use(sub2), " Blank parameter name in the LPF file.\n"},
        {USED + "P9\n", use(sub2),
         " The LPFfile specifies an undefined parameter:P9        \n Error in LPF file:\n"
         " The above parameter must be defined prior to its use\n"},
        {USED + "r1\n", use(sub2),
         " Parameter type conflict:\n Named parameter:R1         was defined as type:RIV \n"
         " However, this parameter is used in the LPF file, so it should be type:HK\n"},
        {USED + "P1\n", use(sub2),
         "\n Blank instance name in the LPF file for parameter P1        \n"},
        {USED + "P1 c\n", use(sub2),
         "\n The LPF file specifies undefined instance \"c         \" for parameter P1        \n"},
        {USED + "P1 a\np1 B\n", use(sub2),
         "\n *** ERROR: PARAMETER \"P1        " + twice + "UPARARRSUB2)\n"},
        {USED + "R1\nR1\n", use(lstsub),
         "\n *** ERROR: PARAMETER \"R1        " + twice + "UPARLSTSUB)\n"},
        {USED + "R1\nR1\n", use(lstloc),
         "\n *** ERROR: PARAMETER \"R1        " + twice + "UPARLSTLOC)\n"},
        {USED + "R1\n", use([](Model& m) {
             m.active.capacity = 0;
             UPARLSTSUB(m.p.files, m.tables, 11, RIV, m.store, m.active, 5, 5);
         }),
         " \n THE NUMBER OF ACTIVE LIST ENTRIES (     1)\n"
         " IS GREATER THAN THE MAXIMUM ALLOWED (     0)\n"},
        {USED + "R1\n", use([](Model& m) {
             // R1 is defined, but no parameter has the type DRN. That is found before the name is
             // looked up, so the message speaks of the package and not of R1.
             UPARLSTLOC(m.p.files, m.tables, 11, ParameterPackage{"DRN", "DRN"});
         }),
         " Parameter for DRN Package has not been defined\n"},
        {"", [](Model& m) { UPARARRCK(m.p.files, m.tables, m.arrays, 2, 2, 1, "  "); },
         " ERROR: BLANK PARAMETER TYPE -- STOP EXECUTION (UPARARRCK)\n"},
    };
    for (const Case& c : cases) {
        Model m(c.package);
        const gw::testing::Stop stop = stop_of([&] { c.run(m); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.listing_end;
        const std::string listing = m.p.listing();
        // Only the end is compared, since a case may have listed good definitions before the
        // fault.
        EXPECT_TRUE(listing.ends_with(c.listing_end)) << listing;
    }
}

} // namespace
} // namespace gw
