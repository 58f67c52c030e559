#include "budobs/zone_flows.hpp"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "flowinput/budget_file_writer.hpp"
#include "flowinput/flow_test_support.hpp"

namespace gw::budobs {
namespace {

using flow::BudgetFileWriter;
using flow::BudgetListValue;
using flow::BudgetReals;
using flow::testing::stop_of;
using flow::testing::WorkFolder;

constexpr std::string_view WELLS = "           WELLS";
constexpr std::string_view CHD = "   CONSTANT HEAD";
constexpr std::string_view RIVER = "   RIVER LEAKAGE";

// A grid, its zones and a budget file written for it; the file is read through the engine as
// the extraction reads it.
struct Model {
    WorkFolder folder;
    int columns;
    int rows;
    int layers;
    std::vector<std::int32_t> zones;
    int zone_count;
    BudgetFileWriter out{"model.cbc", BudgetReals::Single};
    ZoneFlowState flows;
    BudgetReader reader;

    Model(int c, int r, int l, std::vector<std::int32_t> z, int count)
        : columns(c), rows(r), layers(l), zones(std::move(z)), zone_count(count) {}

    void array(int ts, std::string_view label, std::vector<double> values) {
        UBUDSV(out.files, out.channel, ts, 1, label, values, columns, rows, layers);
    }
    void list(int ts, std::string_view label, std::vector<BudgetListValue> entries) {
        UBDSV2(out.files, out.channel, ts, 1, label, columns, rows, layers, {1, 1, 1}, entries);
    }

    // Reads every record; `at_step_end` sees the tables after each step is closed.
    void run(const std::function<void(int ts)>& at_step_end = {}) {
        out.close();
        ASSERT_TRUE(open_budget_file(reader, "model.cbc", 50));
        reader.precision = BudgetPrecision::Single;
        reader.dimensions = {columns, rows, layers};
        start_zone_flows(flows, columns, rows, layers, zones, zone_count);
        BudgetRecord record;
        int ts = 0;
        for (;;) {
            const bool more = read_budget_header(reader, record);
            if (record.TS != ts) {
                if (ts > 0) {
                    close_time_step(flows);
                    if (at_step_end) at_step_end(ts);
                }
                start_time_step(flows);
                ts = record.TS;
            }
            if (!more) break;
            accumulate_record(flows, reader, record);
        }
    }
    double zone_term(int F, int B, int D) const { return term_flow(flows.previous, F, B, D, {}); }
    double package_term(std::string_view label, int B, int D) const {
        return term_flow(flows.previous, zone_count + 1, B, D, label);
    }
};

TEST(ZoneFlows, ARightFaceBetweenTwoZonesIsTheirFlow) {
    Model m(2, 1, 1, {1, 2}, 2);
    m.array(1, "FLOW RIGHT FACE ", {5, 0});
    m.run();
    const ZoneFlowTables& t = m.flows.previous; // the closed step
    EXPECT_EQ(zone_pair(t, 1, 2).out, 5);
    EXPECT_EQ(zone_pair(t, 1, 2).in, 0);
    EXPECT_EQ(zone_pair(t, 2, 1).in, 5);
    EXPECT_EQ(m.zone_term(1, 2, 1), 5);
    EXPECT_EQ(m.zone_term(1, 2, 2), 0);
    EXPECT_EQ(m.zone_term(1, 2, 3), 5);
    EXPECT_EQ(m.zone_term(2, 1, 2), -5);
    EXPECT_EQ(m.zone_term(2, 1, 1), 0);
    EXPECT_TRUE(t.term_labels.empty()); // face records enter no term
}

TEST(ZoneFlows, FacesInEveryDirectionAddToTheSmallerZonesElement) {
    struct Case {
        const char* name;
        int columns, rows, layers;
        std::vector<std::int32_t> zones;
        const char* label;
        std::vector<double> values;
        int p, q; // element (P, Q) with P < Q
        double in, out;
    };
    const Case cases[] = {
        {"negative right face from the higher zone",
         2,
         1,
         1,
         {2, 1},
         "FLOW RIGHT FACE ",
         {-3, 0},
         1,
         2,
         0,
         3},
        {"positive right face from the higher zone",
         2,
         1,
         1,
         {2, 1},
         "FLOW RIGHT FACE ",
         {4, 0},
         1,
         2,
         4,
         0},
        {"front face", 1, 2, 1, {1, 2}, "FLOW FRONT FACE ", {-2, 0}, 1, 2, 2, 0},
        {"lower face", 1, 1, 2, {1, 2}, "FLOW LOWER FACE ", {3, 0}, 1, 2, 0, 3},
        {"zone 0 takes part", 2, 1, 1, {0, 1}, "FLOW RIGHT FACE ", {2, 0}, 0, 1, 0, 2},
        {"flows inside a zone are not recorded",
         3,
         1,
         1,
         {1, 1, 2},
         "FLOW RIGHT FACE ",
         {9, -1, 0},
         1,
         2,
         1,
         0},
        {"the last column has no right face",
         2,
         2,
         1,
         {1, 2, 2, 1},
         "FLOW RIGHT FACE ",
         {1, 7, 0, 0},
         1,
         2,
         0,
         1},
        {"a front face in a grid of one row is passed over",
         2,
         1,
         1,
         {1, 2},
         "FLOW FRONT FACE ",
         {4, 4},
         1,
         2,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m(c.columns, c.rows, c.layers, c.zones, 2);
        m.array(1, c.label, c.values);
        m.run();
        EXPECT_EQ(zone_pair(m.flows.previous, c.p, c.q).in, c.in);
        EXPECT_EQ(zone_pair(m.flows.previous, c.p, c.q).out, c.out);
        EXPECT_EQ(zone_pair(m.flows.previous, c.q, c.p).in, c.out);
    }
}

TEST(ZoneFlows, ConstantHeadCellsGiveTheirTermThroughTheFaces) {
    // Cells 1 and 2 are constant heads of zones 3 and 4; cell 3 (zone 1) and cell 4 (zone 2)
    // are not.
    Model m(4, 1, 1, {3, 4, 1, 2}, 4);
    m.array(1, CHD, {1, -1, 0, 0});
    m.array(1, "FLOW RIGHT FACE ", {7, 2, 0, 0});
    m.run();
    const ZoneFlowTables& t = m.flows.previous;
    ASSERT_EQ(t.ch_term, 1);
    EXPECT_EQ(zone_pair(t, 3, 4).out, 0); // the face between two constant heads is ignored
    EXPECT_EQ(zone_pair(t, 1, 4).in, 2);
    EXPECT_EQ(term_pair(t, 1, 4).in, 2);
    EXPECT_EQ(term_pair(t, 1, 4).out, 0);
    EXPECT_EQ(term_pair(t, 1, 3).in, 0);
    EXPECT_EQ(m.package_term(CHD, 4, 3), 2);
}

TEST(ZoneFlows, FlowIntoAConstantHeadCellIsItsOutflow) {
    // One column of three rows; the middle cell is a constant head of zone 2, listed.
    Model m(1, 3, 1, {1, 2, 2}, 2);
    m.list(1, CHD, {{2, 0.0}});
    m.array(1, "FLOW FRONT FACE ", {4, -1.5, 0});
    m.run();
    const ZoneFlowTables& t = m.flows.previous;
    EXPECT_EQ(zone_pair(t, 1, 2).out, 4);
    EXPECT_EQ(term_pair(t, 1, 2).out, 5.5);
    EXPECT_EQ(term_pair(t, 1, 2).in, 0);
}

TEST(ZoneFlows, BoundaryTermsAreEnteredInRecordOrder) {
    Model m(2, 1, 2, {0, 3, 1, 2}, 3);
    m.array(1, "STORAGE", {1, 2, -3, 0});
    m.array(1, CHD, {0, 0, 0, 0});
    m.array(1, "FLOW RIGHT FACE ", {0, 0, 0, 0});
    m.array(1, "FLOW FRONT FACE ", {0, 0, 0, 0});
    m.array(1, "FLOW LOWER FACE ", {0, 0, 0, 0});
    m.list(1, "WELLS", {{2, -100}, {1, 50}, {2, 30}});
    m.run();
    const ZoneFlowTables& t = m.flows.previous;
    ASSERT_EQ(t.term_labels.size(), 3u);
    EXPECT_EQ(std::string_view(t.term_labels[0].data(), 16), "         STORAGE");
    EXPECT_EQ(std::string_view(t.term_labels[1].data(), 16), CHD);
    EXPECT_EQ(std::string_view(t.term_labels[2].data(), 16), WELLS);
    EXPECT_EQ(t.ch_term, 2);
    EXPECT_EQ(term_pair(t, 1, 3).in, 2); // storage: zone 0 dropped
    EXPECT_EQ(term_pair(t, 1, 1).out, 3);
    EXPECT_EQ(term_pair(t, 3, 3).out, 100); // wells: zone 0 dropped
    EXPECT_EQ(term_pair(t, 3, 3).in, 30);
    EXPECT_EQ(m.package_term(WELLS, 3, 3), -70);
    EXPECT_EQ(m.package_term(RIVER, 3, 3), 0); // not saved in the step
    EXPECT_EQ(m.package_term(WELLS, 0, 3), 0); // no term table for zone 0
}

TEST(ZoneFlows, ConstantHeadCellsBelongToTheirStep) {
    Model m(3, 1, 1, {1, 1, 2}, 2);
    m.array(1, CHD, {0, 1, 1});
    m.array(1, "FLOW RIGHT FACE ", {0, 5, 0});
    m.array(2, "STORAGE", {0, 0, 0}); // no constant-head record in step 2
    m.array(2, "FLOW RIGHT FACE ", {0, 5, 0});
    std::vector<double> zone_out;
    std::vector<double> ch;
    m.run([&](int) {
        zone_out.push_back(zone_pair(m.flows.current, 1, 2).out);
        ch.push_back(term_flow(m.flows.current, 3, 1, 3, CHD));
    });
    EXPECT_EQ(zone_out, (std::vector<double>{0, 5}));
    EXPECT_EQ(ch, (std::vector<double>{0, 0}));
    EXPECT_EQ(m.flows.previous.ch_term, 0);
}

TEST(ZoneFlows, ThePreviousStepIsReadByItsOwnTermLabels) {
    Model m(1, 1, 1, {1}, 1);
    m.array(1, "STORAGE", {1});
    m.list(1, "WELLS", {{1, -10}});
    m.array(2, "STORAGE", {2});
    m.array(2, "RIVER LEAKAGE", {3});
    m.list(2, "WELLS", {{1, -20}});
    m.run([&](int ts) {
        if (ts != 2) return;
        EXPECT_EQ(term_flow(m.flows.current, 2, 1, 3, WELLS), -20);
        EXPECT_EQ(term_flow(m.flows.previous, 2, 1, 3, WELLS), -10);
        EXPECT_EQ(term_flow(m.flows.current, 2, 1, 1, RIVER), 3);
        EXPECT_EQ(term_flow(m.flows.previous, 2, 1, 1, RIVER), 0);
    });
}

TEST(ZoneFlows, MoreThanFiftyTermsInAStepAreRefused) {
    Model m(1, 1, 1, {1}, 1);
    for (int k = 1; k <= MAX_BUDGET_TERMS; ++k) m.array(1, "TERM" + std::to_string(k), {1});
    m.array(1, "FLOW RIGHT FACE ", {1}); // faces do not count
    m.array(2, "STORAGE", {1});
    m.run();
    EXPECT_EQ(m.flows.previous.term_labels.size(), 1u);

    Model over(1, 1, 1, {1}, 1);
    for (int k = 1; k <= MAX_BUDGET_TERMS + 1; ++k) over.array(1, "TERM" + std::to_string(k), {1});
    const ProgramStop stop = stop_of([&] { over.run(); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, "budget file model.cbc: more than 50 budget terms in time step 1 "
                               "of stress period 1 (record \"          TERM51\")");
}

TEST(ZoneFlows, ARecordOfAnotherGridIsRefused) {
    Model m(2, 1, 1, {1, 2}, 2);
    m.array(1, "STORAGE", {1, 1});
    m.out.close();
    ASSERT_TRUE(open_budget_file(m.reader, "model.cbc", 50));
    m.reader.precision = BudgetPrecision::Single;
    start_zone_flows(m.flows, 1, 2, 1, std::vector<std::int32_t>{1, 2}, 2);
    BudgetRecord record;
    ASSERT_TRUE(read_budget_header(m.reader, record));
    const ProgramStop stop = stop_of([&] { accumulate_record(m.flows, m.reader, record); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
}

} // namespace
} // namespace gw::budobs
