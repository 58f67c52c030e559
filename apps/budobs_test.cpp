// Program tests of budobs: small model runs whose budget files are written by the model's own
// budget writers, the answers on standard input, the output file and blocks of the listing
// file compared byte for byte with what the observation rules give by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/budobs_run_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace {

using gw::BudgetListValue;
using gw::BudgetReals;
using gw::testing::ba6_text;
using gw::testing::dis_text;
using gw::testing::GridBudgetFile;
using gw::testing::name_file_text;
using gw::testing::PeriodSpec;
using gw::testing::ProgramRun;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;

const std::string PROGRAM = TOOLKIT_PROGRAM;

// Answers after the name-file question: reference time, zone modifier, definitions, series,
// output.
std::string answers(const std::string& reference = "01/01/2000 00:00:00",
                    const std::string& zones = "zones.txt") {
    return reference + "\n" + zones + "\ndefs.txt\nseries.txt\nout.txt\n";
}

std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// An output line: A32,1X,A20 and the value as G20.12 gives it (its text passed in).
std::string out_line(const std::string& name, const std::string& date, const std::string& value) {
    return padded(name, 32) + " " + padded(date, 20) + value + "\n";
}
const std::string NOFLOW = "  -999.000000000    ";

// ---- A transient run in single precision with compact records ------------------------------
//
// One layer of 2 rows by 3 columns; IBOUND 1 1 2 / -1 1 2, so zone 1 is columns 1 and 2 (the
// constant-head cell of row 2 included) and zone 2 column 3. The name file lists WEL and RIV.
// One transient period of 3 days in 3 steps from 01/01/2000: the steps end on days 1, 2, 3.
// In step s the right faces carry 10 s (row 1) and s (row 2) from zone 1 into zone 2, and the
// wells take 100 s out of zone 2 and put 5 into zone 1.

struct TransientRun {
    TempDir dir;
    TransientRun() {
        dir.write("run.nam", name_file_text("run.cbc", "WEL 13 run.wel\nRIV 14 run.riv\n"));
        dir.write("run.dis", dis_text(1, 2, 3, {{"3.", 3, "1.0", false}}));
        dir.write("run.ba6", ba6_text({{"1 1 2", "-1 1 2"}}));
        dir.write("run.wel", "");
        dir.write("run.riv", "");
        GridBudgetFile cbc((dir / "run.cbc").string(), BudgetReals::Single, 3, 2, 1);
        for (int s = 1; s <= 3; ++s) {
            const std::vector<double> storage{-1.0 * s, 0, 0, 0, 0, 0};
            const std::vector<double> ch{0, 0, 0, 1, 0, 0};
            const std::vector<double> right{7, 10.0 * s, 0, 2, 1.0 * s, 0};
            const std::vector<double> front{3, 0, 4, 0, 0, 0};
            const std::vector<BudgetListValue> wells{{3, -100.0 * s}, {1, 5.0}};
            cbc.compact(s, 1, "STORAGE", storage);
            cbc.compact(s, 1, "CONSTANT HEAD", ch);
            cbc.compact(s, 1, "FLOW RIGHT FACE ", right);
            cbc.compact(s, 1, "FLOW FRONT FACE ", front);
            cbc.list(s, 1, "WELLS", wells);
        }
        cbc.close();
        dir.write("defs.txt", "# budget observations\n"
                              "NAME: FLOW_1_TO_2 MULTIPLY: 0.5\n"
                              "1 2 IN\n"
                              "NAME: WELL_OUT_Z2\n"
                              "WEL 2 OUT\n"
                              "NAME: NET_Z1 in units 0.5\n"
                              "2 1\n"
                              "W 1        ! the first package type beginning with W\n"
                              "NAME: Q10 MULTIPLY: 2\n"
                              "1 2 IN\n"
                              "NAME: Q1\n"
                              "WEL 2 OUT\n"
                              "<END>\n"
                              "NAME: NOT_READ\n");
        dir.write("series.txt", "# measured flows, not in date order\n"
                                "FLOW_1_TO_2  01/02/2000 12:00:00  7.5\n"
                                "WELL_OUT_Z2  01/01/2000 06:00:00  -90\n"
                                "NET_Z1       1/3/2000 5.0\n"
                                "FLOW_1_TO_2  12/31/1999 23:00:00\n"
                                "WELL_OUT_Z2  01/05/2000\n"
                                "NOT_DEFINED  01/02/2000 1.0\n"
                                "FLOW_1_TO_2  01/03/2000 18:00:00\n"
                                "Q1           01/01/2000 06:00:00\n");
    }
    ProgramRun run(const std::string& input) {
        return run_program_in(dir.path, PROGRAM, input, {"run.nam"});
    }
};

TEST(Budobs, TransientRunInterpolatesBetweenStepEndsInTheOrderOfTheSeries) {
    TransientRun model;
    const ProgramRun run = model.run(answers());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Step ends: day 1, 2, 3 after 36526 (01/01/2000). FLOW_1_TO_2 is 11 s times 0.5;
    // WELL_OUT_Z2 is -100 s; NET_Z1 is 5 - 11 s (factor 1: a word precedes the number).
    const std::string expected =
        out_line("FLOW_1_TO_2", "01/02/2000 12:00:00", "   8.25000000000    ") + // (11+22)/2/2
        out_line("WELL_OUT_Z2", "01/01/2000 06:00:00", "  -100.000000000    ") + // step 1
        out_line("NET_Z1", "1/3/2000 00:00:00", "  -17.0000000000    ") +        // end of step 2
        out_line("FLOW_1_TO_2", "12/31/1999 23:00:00", NOFLOW) +                 // before start
        out_line("WELL_OUT_Z2", "01/05/2000 00:00:00", NOFLOW) +                 // after the end
        out_line("NOT_DEFINED", "01/02/2000 00:00:00", NOFLOW) +                 // no definition
        out_line("FLOW_1_TO_2", "01/03/2000 18:00:00", "   15.1250000000    ") + // .25 22+.75 33
        out_line("Q1", "01/01/2000 06:00:00", "  -100.000000000    ");           // not Q10's
    EXPECT_EQ(read_file(model.dir / "out.txt"), expected);
    // The missing zone modification file and the observation without a definition are said.
    EXPECT_EQ(run.err, "budobs: warning: zones.txt: cannot be opened (No such file or directory); "
                       "the zones are the boundary array's (IBOUND), without modification\n"
                       "budobs: warning: series.txt, line 7: NOT_DEFINED names no observation "
                       "definition; it keeps the no-flow head\n");

    const std::string dialogue =
        " Using NAME file: run.nam \n"
        " Enter reference time for simulation start as mm/dd/yyyy hh:mm:ss                \n"
        " Enter name of list style zone modifier file:\n"
        "\n"
        "            2 is the number of unique zones.\n"
        "\n"
        "            2 zones.\n"
        "    1    2\n"
        " Enter name of Observation definition file:\n"
        " Enter name of Observation time series file:\n"
        " Name of simulated budget observations output file:\n"
        "\n"
        "\n"
        "   1 layers         2 rows         3 columns\n";
    ASSERT_GE(run.out.size(), dialogue.size());
    EXPECT_EQ(run.out.substr(run.out.size() - dialogue.size()), dialogue);

    const std::string listing = read_file(model.dir / "ZZZ_run.lst");
    const std::string zone_block = "\n"
                                   "            2 is the number of unique zones.\n"
                                   "\n"
                                   " ___________________________________________\n"
                                   "    Occurence,         Zone \n"
                                   "           1           1   ZONE\n"
                                   "           2           2   ZONE\n"
                                   "           3           3   DIS \n"
                                   "           4           4   WEL \n"
                                   "           5           5   RIV \n"
                                   " _________________________________________\n"
                                   "\n"
                                   "modified IBOUND array is IZONE array\n"
                                   " Layer            1\n"
                                   "   1   1   2\n"
                                   "   1   1   2\n"
                                   " _________________________________________\n"
                                   "\n"
                                   "            2 zones.\n"
                                   "    1    2\n";
    EXPECT_NE(listing.find(zone_block), std::string::npos) << listing;
    auto site = [](const std::string& name, const std::string& k, const std::string& factor) {
        return "Site: " + padded(name, 32) + "is observation site " + k +
               ", model flow rates are multiplied by " + factor +
               " to convert to observation units\n";
    };
    auto term = [](const std::string& text) { return padded(text, 140) + "\n"; };
    const std::string definitions =
        site("FLOW_1_TO_2", "00001", "0.50E+00") +
        term("    FlowIN  from zone 0002  to Zone 0001") +
        site("WELL_OUT_Z2", "00002", "0.10E+01") +
        term("    FlowOUT from zone 0002  to Term WEL  or CBC flag '           WELLS'") +
        site("NET_Z1", "00003", "0.10E+01") + term("    FlowNET from zone 0001  to Zone 0002") +
        term("    FlowNET from zone 0001  to Term WEL  or CBC flag '           WELLS'") +
        site("Q10", "00004", "0.20E+01") + term("    FlowIN  from zone 0002  to Zone 0001") +
        site("Q1", "00005", "0.10E+01") +
        term("    FlowOUT from zone 0002  to Term WEL  or CBC flag '           WELLS'") +
        " _________________________________________\n\n";
    EXPECT_NE(listing.find(" ___________________Observations ____________\n\n" + definitions),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find(" Single precision budget file\n"), std::string::npos);
    EXPECT_NE(listing.find("NOT_DEFINED has no definition"), std::string::npos);
}

TEST(Budobs, StopsEarlyLeaveAnExistingOutputAsItWasAndCreateNone) {
    struct Stop {
        const char* what;
        std::string answers;
        int status;
        std::string out_end; // the end of standard output
        std::string err_part;
    };
    const std::vector<Stop> stops = {
        {"end of standard input at a question", "01/01/2000\n\ndefs.txt\n", 2, "",
         "end of file on unit 5"},
        {"a cell outside the grid", answers("01/01/2000", "cells.txt"), 1, "",
         "cells.txt, line 3: the cell of layer 1, row 3, column 1 is outside the grid"},
        {"a cell line before any ZONE: line", answers("01/01/2000", "early.txt"), 1, "",
         "early.txt, line 1: a cell line before any ZONE: line"},
    };
    for (const Stop& stop : stops) {
        for (const bool existing : {false, true}) {
            TransientRun model;
            model.dir.write("cells.txt", "ZONE: 4\n1 2 3\n1 3 1\n");
            model.dir.write("early.txt", "1 1 1\nZONE: 4\n");
            if (existing) model.dir.write("out.txt", "earlier\n");
            const ProgramRun run = model.run(stop.answers);
            EXPECT_EQ(run.status, stop.status) << stop.what << run.out << run.err;
            EXPECT_NE(run.err.find(stop.err_part), std::string::npos) << stop.what << run.err;
            if (existing)
                EXPECT_EQ(read_file(model.dir / "out.txt"), "earlier\n") << stop.what;
            else
                EXPECT_FALSE(std::filesystem::exists(model.dir / "out.txt")) << stop.what;
        }
    }
}

// The budget file of a run replaced by `write` (3 columns, 2 rows, 1 layer unless it says).
template <typename Write>
ProgramRun run_with_budget(TransientRun& model, Write&& write) {
    write((model.dir / "run.cbc").string());
    return model.run(answers());
}

TEST(Budobs, BudgetFilesThatCannotBeUsedStopTheRun) {
    {
        // The first record is not STORAGE or CONSTANT HEAD: no precision fits.
        TransientRun model;
        model.dir.write("out.txt", "earlier\n");
        const ProgramRun run = run_with_budget(model, [](const std::string& path) {
            GridBudgetFile cbc(path, BudgetReals::Single, 3, 2, 1);
            cbc.compact(1, 1, "FLOW RIGHT FACE ", std::vector<double>(6, 1.0));
            cbc.compact(1, 1, "FLOW FRONT FACE ", std::vector<double>(6, 1.0));
        });
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(run.out.ends_with("file:\n Stopping because budget file is invalid\n"))
            << run.out;
        EXPECT_NE(run.err.find("budobs: budget file run.cbc: not a cell-by-cell budget file"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(read_file(model.dir / "out.txt"), "earlier\n");
    }
    {
        // A budget file of 4 columns for a grid of 3.
        TransientRun model;
        const ProgramRun run = run_with_budget(model, [](const std::string& path) {
            GridBudgetFile cbc(path, BudgetReals::Single, 4, 2, 1);
            cbc.compact(1, 1, "STORAGE", std::vector<double>(8, 0.0));
            cbc.compact(1, 1, "CONSTANT HEAD", std::vector<double>(8, 0.0));
        });
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find("run.cbc has 1 layers, 2 rows and 4 columns, the discretization 1 "
                               "layers, 2 rows and 3 columns"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(model.dir / "out.txt"));
    }
    {
        // The file ends inside the values of step 2's storage record.
        TransientRun model;
        const std::string whole = read_file(model.dir / "run.cbc");
        const std::size_t step = whole.size() / 3;
        model.dir.write("run.cbc", whole.substr(0, step + 60));
        const ProgramRun run = model.run(answers());
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.err.find("run.cbc"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(model.dir / "out.txt"));
    }
}

TEST(Budobs, ASavedStepThatTheModelDoesNotHaveIsPassedOver) {
    // Steps 1 and 5 of period 1, whose 3 steps end on days 1 to 3: step 5 is passed over, so
    // the observation of day 2 keeps the no-flow head and one of day 1 takes step 1's flow.
    TransientRun model;
    model.dir.write("series.txt", "FLOW_1_TO_2 01/02/2000\nFLOW_1_TO_2 01/03/2000\n");
    const ProgramRun run = run_with_budget(model, [](const std::string& path) {
        GridBudgetFile cbc(path, BudgetReals::Single, 3, 2, 1);
        for (int s : {1, 5}) {
            cbc.compact(s, 1, "STORAGE", std::vector<double>(6, 0.0));
            cbc.compact(s, 1, "CONSTANT HEAD", std::vector<double>(6, 0.0));
            cbc.compact(s, 1, "FLOW RIGHT FACE ", std::vector<double>{0, 4.0 * s, 0, 0, 0, 0});
        }
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(model.dir / "out.txt"),
              out_line("FLOW_1_TO_2", "01/02/2000 00:00:00", "   2.00000000000    ") +
                  out_line("FLOW_1_TO_2", "01/03/2000 00:00:00", NOFLOW));
    EXPECT_NE(read_file(model.dir / "ZZZ_run.lst")
                  .find(" Time step T0000005S0000001 of the budget file is not a step of the "
                        "model's stress periods: its observations are passed over\n"),
              std::string::npos);
    EXPECT_NE(run.err.find("budobs: warning: budget file run.cbc: time step 5 of stress period 1 "
                           "is not a step of the model's stress periods and is passed over\n"),
              std::string::npos)
        << run.err;
}

TEST(Budobs, AStopWithItsMessageInTheListingNamesTheListingOnStandardError) {
    TransientRun model;
    model.dir.write("run.dis", "1 2 3 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 100.0\n"
                               "CONSTANT 90.0\n3. 3 1.0 XX\n");
    const ProgramRun run = model.run(answers());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(read_file(model.dir / "ZZZ_run.lst").find(" SSFLAG MUST BE EITHER \"SS\" OR \"TR\""),
              std::string::npos);
    EXPECT_NE(run.err.find("ZZZ_run.lst"), std::string::npos) << run.err;
}

TEST(Budobs, ARunWithoutZonesStops) {
    TransientRun model;
    model.dir.write("run.ba6", ba6_text({{"0 0 0", "0 0 0"}}));
    const ProgramRun run = model.run(answers());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.ends_with("            0 zones.\n  Stopping because there are no zones\n"))
        << run.out;
    EXPECT_NE(run.err.find("budobs: no zones: the zone of every cell is 0"), std::string::npos)
        << run.err;
}

// ---- Steady then transient in double precision, only some steps saved ---------------------
//
// Two layers of 1 row by 2 columns; IBOUND 1 2 over 3 3. Period 1 is one steady day, period 2
// four transient days in 4 steps; the budget file holds only step 1 of period 1 (day 1) and
// step 4 of period 2 (day 5), with full records, a type-5 river list, type-4 and type-3
// recharge and a type-2 well list. The two steps enter their terms in different orders.

TEST(Budobs, SavedStepsOfTwoPeriodsInDoublePrecisionWithEveryRecordForm) {
    TempDir dir;
    dir.write("run.nam",
              name_file_text("run.cbc", "RIV 14 run.riv\nRCH 15 run.rch\nWEL 13 run.wel\n"));
    dir.write("run.dis", dis_text(2, 1, 2, {{"1.", 1, "1.0", true}, {"4.", 4, "1.0", false}}));
    dir.write("run.ba6", ba6_text({{"1 2"}, {"3 3"}}, "-999."));
    for (const char* name : {"run.riv", "run.rch", "run.wel"}) dir.write(name, "");
    {
        GridBudgetFile cbc((dir / "run.cbc").string(), BudgetReals::Double, 2, 1, 2);
        const std::vector<std::string> aux{"IFACE"};
        // Day 1: right face 4 from zone 1 into 2; lower faces 2 from 1 into 3 and 1 from 3 up
        // into 2; the river takes 6 out of zone 2; recharge 3 into zone 1 (layer 1 only).
        cbc.full(1, 1, "CONSTANT HEAD", std::vector<double>(4, 0.0));
        cbc.full(1, 1, "FLOW RIGHT FACE ", std::vector<double>{4, 0, 0, 0});
        cbc.full(1, 1, "FLOW LOWER FACE ", std::vector<double>{2, -1, 0, 0});
        cbc.list_with_aux(1, 1, "RIVER LEAKAGE", aux, std::vector<std::int32_t>{2},
                          std::vector<double>{-6, 6});
        cbc.layer_values(1, 1, "RECHARGE", std::vector<double>{3, 0}, {});
        // Day 5: storage first; the river takes 12, recharge puts 8 into layer 2 under column
        // 1 (zone 3) and 1 into column 2 of layer 1 (zone 2); the wells take 10 out of zone 3.
        cbc.compact(4, 2, "STORAGE", std::vector<double>(4, 0.5));
        cbc.compact(4, 2, "CONSTANT HEAD", std::vector<double>(4, 0.0));
        cbc.full(4, 2, "FLOW RIGHT FACE ", std::vector<double>{8, 0, 0, 0});
        cbc.full(4, 2, "FLOW LOWER FACE ", std::vector<double>{6, -3, 0, 0});
        cbc.list_with_aux(4, 2, "RIVER LEAKAGE", aux, std::vector<std::int32_t>{2},
                          std::vector<double>{-12, 6});
        cbc.layer_values(4, 2, "RECHARGE", std::vector<double>{8, 1},
                         std::vector<std::int32_t>{2, 1});
        cbc.list(4, 2, "WELLS", std::vector<BudgetListValue>{{4, -10.0}});
        cbc.close();
    }
    dir.write("defs.txt", "NAME: RIV_Z2 MULTIPLY: -1\n"
                          "RIV 2 OUT\n"
                          "NAME: RCH_ALL\n"
                          "RCH 1 IN\nRCH 3 IN\nRCH 2 IN\n"
                          "NAME: WELLS_Z3\n"
                          "WEL 3\n"
                          "NAME: DOWN_TO_3\n"
                          "1 3 IN\n"
                          "2 3\n");
    dir.write("series.txt", "RIV_Z2    01/01/2000 12:00:00\n"
                            "RCH_ALL   01/03/2000\n"
                            "WELLS_Z3  01/04/2000\n"
                            "DOWN_TO_3 01/05/2000\n"
                            "RIV_Z2    01/06/2000\n"
                            "RIV_Z2    01/07/2000\n");
    const ProgramRun run = run_program_in(dir.path, PROGRAM, "run.nam\n" + answers());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Between day 1 (t1) and day 5 (t2): w = 1/4 on 01/03, 1/2 on 01/04, 3/4 on 01/05.
    const std::string expected =
        out_line("RIV_Z2", "01/01/2000 12:00:00", "   6.00000000000    ") +    // before day 1
        out_line("RCH_ALL", "01/03/2000 00:00:00", "   4.50000000000    ") +   // 3 .75 + 9 .25
        out_line("WELLS_Z3", "01/04/2000 00:00:00", "  -5.00000000000    ") +  // 0 .5 - 10 .5
        out_line("DOWN_TO_3", "01/05/2000 00:00:00", "   2.50000000000    ") + // 1 .25 + 3 .75
        out_line("RIV_Z2", "01/06/2000 00:00:00", "   12.0000000000    ") +    // at day 5
        out_line("RIV_Z2", "01/07/2000 00:00:00", NOFLOW);                     // after it
    EXPECT_EQ(read_file(dir / "out.txt"), expected);
    EXPECT_NE(read_file(dir / "ZZZ_run.lst").find(" Double precision budget file\n"),
              std::string::npos);
}

TEST(Budobs, AllAnswersEmptyTakeTheDefaultFiles) {
    TempDir dir;
    dir.write("INPUT_QT.NAME.txt", name_file_text("run.cbc"));
    dir.write("run.dis", dis_text(1, 1, 2, {{"2.", 2, "1.0", false}}));
    dir.write("run.ba6", ba6_text({{"1 2"}}));
    {
        GridBudgetFile cbc((dir / "run.cbc").string(), BudgetReals::Single, 2, 1, 1);
        for (int s = 1; s <= 2; ++s) {
            cbc.full(s, 1, "STORAGE", std::vector<double>{0, 0});
            cbc.full(s, 1, "CONSTANT HEAD", std::vector<double>{0, 0});
            cbc.full(s, 1, "FLOW RIGHT FACE ", std::vector<double>{2.0 * s, 0});
        }
        cbc.close();
    }
    dir.write("Pcomp_QT.BudOBSzonesADD.txt", "ZONE: 7\n1 1 2\n");
    dir.write("Pcomp_QT.BudOBSdefine.txt", "NAME: INTO_7\n1 7 IN\n");
    // The default reference time is 01/01/1968 00:01:00; the steps end a day and two days
    // later. At 00:01:00 of 01/02/1968 the observation is at the end of step 1.
    dir.write("Pcomp_QT.BudOBSmeasured.txt", "INTO_7 01/02/1968 00:01:00\n"
                                             "INTO_7 01/01/1968 00:00:00\n");
    const ProgramRun run = run_program_in(dir.path, PROGRAM, "\n\n\n\n\n\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(read_file(dir / "Pcomp_QT.BudOBSsimulated.txt"),
              out_line("INTO_7", "01/02/1968 00:01:00", "   2.00000000000    ") +
                  out_line("INTO_7", "01/01/1968 00:00:00", NOFLOW));
    const std::string listing = read_file(dir / "ZZZ_run.lst");
    EXPECT_NE(listing.find("    Layer,   Row,  Column,   OldZone,   NewZone\n"
                           "         1         1         2         2         7\n"
                           " _________________________________________\n"),
              std::string::npos)
        << listing;
}

// ---- The budget file of the bundled example ----------------------------------------------
//
// examples/QT.cbc stands in for the flow model's run of the example (examples/QT.dis: 2 layers
// of 2 rows by 3 columns; period 1 steady, 10 steps; period 2 transient, 12 steps). It holds
// the compact single-precision records of three saved steps: step 10 of period 1 and steps 6
// and 12 of period 2. The cell of layer 1, row 2, column 3 is the constant-head cell; the
// flows grow by half from step to step. The test writes the file and compares it with the one
// kept; BUDOBS_WRITE_EXAMPLE=1 in the environment writes it into examples/ instead.

std::string example_budget_file(const std::filesystem::path& path) {
    {
        GridBudgetFile cbc(path.string(), BudgetReals::Single, 3, 2, 2);
        const struct {
            int ts, sp;
            double scale;
        } steps[] = {{10, 1, 1.0}, {6, 2, 1.5}, {12, 2, 2.25}};
        for (const auto& step : steps) {
            auto scaled = [&](std::vector<double> values) {
                for (double& v : values) v *= step.scale;
                return values;
            };
            if (step.sp == 2)
                cbc.compact(
                    step.ts, step.sp, "STORAGE",
                    scaled({-0.1, -0.1, -0.2, -0.1, 0, 0, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05}));
            cbc.compact(step.ts, step.sp, "CONSTANT HEAD",
                        scaled({0, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 0, 0}));
            cbc.compact(step.ts, step.sp, "FLOW RIGHT FACE ",
                        scaled({0.3, 0.8, 0, 0, 0, 0, 0.1, 0.1, 0, 0.1, 0.1, 0}));
            cbc.compact(step.ts, step.sp, "FLOW FRONT FACE ",
                        scaled({0.2, 0, -0.4, 0, 0, 0, 0.05, 0.05, 0.05, 0, 0, 0}));
            cbc.compact(step.ts, step.sp, "FLOW LOWER FACE ",
                        scaled({0.5, 0.5, 0.25, 0.5, 0, 0.75, 0, 0, 0, 0, 0, 0}));
        }
        cbc.close();
    }
    return read_file(path);
}

TEST(BudobsExample, TheBudgetFileIsTheOneItsGeneratorWrites) {
    const std::filesystem::path kept =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "QT.cbc";
    TempDir dir;
    const std::string bytes = example_budget_file(dir / "QT.cbc");
    const char* write = std::getenv("BUDOBS_WRITE_EXAMPLE");
    if (write != nullptr && std::string(write) == "1") gw::testing::write_file(kept, bytes);
    EXPECT_EQ(read_file(kept), bytes);
}

} // namespace
