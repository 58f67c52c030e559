/*
 * Writes budget files, reads them back through the zone-flow engine and compares the resulting
 * tables with figures worked by hand or by a second calculation. A test puts records into a Model
 * with `array` and `list`, then usually calls `run`, which closes the file and drives the engine
 * through it one time step after another. When `run` returns, the last step stands in
 * `flows.previous`, where the tests look for it; a test that needs every step passes a callback,
 * which finds the closed step in `flows.current`. Reference is fed the same random values as the
 * file and sums them cell by cell, and RandomGrid holds the engine to it, then holds other thread
 * counts to the one-thread tables.
 */
#include "budobs/zone_flows.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "flowinput/budget_file_writer.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::stop_of;
using testing::WorkFolder;

// Labels as the file stores them: 16 characters, the name pushed to the right. The leading blanks
// matter, because term_flow matches a label from its first character; a plain "WELLS" would not
// find the term.
constexpr std::string_view WELLS = "           WELLS";
constexpr std::string_view CHD = "   CONSTANT HEAD";
constexpr std::string_view RIVER = "   RIVER LEAKAGE";

// A grid, its zones and a budget file written for it; the file is read through the engine as
// the extraction reads it.
struct Model {
    // Declared first, so that it exists before `out` is given the relative name model.cbc, and is
    // destroyed after the reader and the writer.
    WorkFolder folder;
    int columns;
    int rows;
    int layers;
    std::vector<std::int32_t> zones;
    int zone_count;
    BudgetFileWriter out;
    ZoneFlowState flows;
    BudgetReader reader;
    // Holds views only: the characters must live until `run` has passed them on, which literals
    // and the constants above do.
    std::optional<std::vector<std::string_view>> summed; // sum_terms_of these, when given
    unsigned threads = 1;                                // that read and sum the file

    Model(int c, int r, int l, std::vector<std::int32_t> z, int count,
          BudgetReals reals = BudgetReals::Single)
        : columns(c), rows(r), layers(l), zones(std::move(z)), zone_count(count),
          out("model.cbc", reals) {}

    // `values` has one value per cell, column fastest, then row, then layer. Every record goes
    // into stress period 1, so `ts` alone tells the steps apart.
    void array(int ts, std::string_view label, std::vector<double> values) {
        UBUDSV(out.files, out.channel, ts, 1, label, values, columns, rows, layers);
    }
    // Cells in `entries` count from 1 in grid order. A cell may occur more than once, and each
    // entry is then added by itself.
    void list(int ts, std::string_view label, std::vector<BudgetListValue> entries) {
        UBDSV2(out.files, out.channel, ts, 1, label, columns, rows, layers, {1, 1, 1}, entries);
    }

    // Reads every record; `at_step_end` sees the tables after each step is closed.
    void run(const std::function<void(int ts)>& at_step_end = {}) {
        // The file has to be complete on disk before the reader opens it. A Model can be run again
        // with another thread count: the file is opened anew and the tables are made anew.
        out.close();
        ASSERT_TRUE(open_budget_file(reader, "model.cbc", 50));
        // Precision and dimensions are taken from what was written, before the first header is
        // read, so a test does not depend on their being detected from the file.
        reader.precision = out.channel.reals == BudgetReals::Double ? BudgetPrecision::Double
                                                                    : BudgetPrecision::Single;
        reader.dimensions = {columns, rows, layers};
        start_zone_flows(flows, columns, rows, layers, zones, zone_count, threads);
        // Has to follow start_zone_flows, which sets the engine back to summing every term.
        if (summed) sum_terms_of(flows, *summed);
        // Local to `run`, so its destructor ends the threads on every way out, an exception
        // included, while `flows` and `reader`, which the threads use, are still alive in the
        // Model.
        ZoneFlowWorkers workers;
        start_workers(workers, flows, reader, threads);
        BudgetRecord record;
        // Steps are numbered from 1, so 0 means that no step is open and there is nothing to close
        // yet.
        int ts = 0;
        for (;;) {
            // The step change is tested before `more`, so that the last step is closed too. This
            // relies on the failed read at the end of the file leaving a TS other than `ts`;
            // without it the last step would stay in `current` and the tests would find the wrong
            // tables in `previous`.
            const bool more = read_budget_header(reader, record);
            if (record.TS != ts) {
                if (ts > 0) {
                    // Workers may still be summing records of this step. Closing copies each (P,
                    // Q) into (Q, P), so a record that arrived afterwards would be in one half of
                    // the pairs only.
                    finish_records(workers);
                    close_time_step(flows);
                    // Called before the tables move on: `current` is the step just closed and
                    // `previous` the one before it.
                    if (at_step_end) at_step_end(ts);
                }
                start_time_step(flows);
                ts = record.TS;
            }
            if (!more) break;
            accumulate_record(flows, reader, record, workers);
        }
    }
    double zone_term(int F, int B, int D) const { return term_flow(flows.previous, F, B, D, {}); }
    // Any F above zone_count stands for a package, and the term is then found by the label, so
    // zone_count + 1 serves for every package here.
    double package_term(std::string_view label, int B, int D) const {
        return term_flow(flows.previous, zone_count + 1, B, D, label);
    }
};

// A positive face value flows from its cell to the next one, here 5 from zone 1 to zone 2. Closing
// the step gives element (2, 1) its in of 5 from the out of (1, 2). term_flow takes the side of B
// and signs the outflow, so zone 1 loses -5 to zone 2, and the net is the sum of the signed parts.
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

// Whichever zone comes first in the grid, the flow is booked from the side of the smaller zone.
// With zones {2, 1} and a right face of -3, water moves from the second cell (zone 1) into the
// first (zone 2): element (1, 2) has out 3. With +4 it moves the other way and gives in 4.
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
        // The mirrored element comes from close_time_step: what leaves P for Q is what enters Q
        // from P.
        EXPECT_EQ(zone_pair(m.flows.previous, c.q, c.p).in, c.out);
    }
}

TEST(ZoneFlows, ConstantHeadCellsGiveTheirTermThroughTheFaces) {
    // Cells 1 and 2 are constant heads of zones 3 and 4; cell 3 (zone 1) and cell 4 (zone 2)
    // are not.
    Model m(4, 1, 1, {3, 4, 1, 2}, 4);
    // Any value other than 0, of either sign, marks a constant-head cell. The values are marks and
    // not flows: the 1 in zone 3 does not show up in that zone's term. The record stands before
    // the face record, whose summing needs the marks.
    m.array(1, CHD, {1, -1, 0, 0});
    // The 7 lies between two constant heads and counts nowhere. The 2 runs from cell 2 (zone 4) to
    // cell 3 (zone 1): it is an inflow of zone 1 from zone 4, and also an inflow of the
    // constant-head term of zone 4, since that cell supplies it.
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
    // Being listed is what marks the cell; its flow of 0.0 does not unmark it.
    m.list(1, CHD, {{2, 0.0}});
    // The 4 enters the middle cell from the row above and the -1.5 enters it from the row below,
    // so the term's outflow is 4 + 1.5 = 5.5. Rows two and three share zone 2, so the 1.5 is
    // missing from the zone pairs but still belongs to the constant-head term.
    m.array(1, "FLOW FRONT FACE ", {4, -1.5, 0});
    m.run();
    const ZoneFlowTables& t = m.flows.previous;
    EXPECT_EQ(zone_pair(t, 1, 2).out, 4);
    EXPECT_EQ(term_pair(t, 1, 2).out, 5.5);
    EXPECT_EQ(term_pair(t, 1, 2).in, 0);
}

// Terms get their numbers in the order of the records: storage 1, constant head 2, wells 3, drains
// 4. The three face records between them take no number, and the constant-head record takes one
// although it marks no cell.
TEST(ZoneFlows, BoundaryTermsAreEnteredInRecordOrder) {
    Model m(2, 1, 2, {0, 3, 1, 2}, 3);
    m.array(1, "STORAGE", {1, 2, -3, 0});
    m.array(1, CHD, {0, 0, 0, 0});
    m.array(1, "FLOW RIGHT FACE ", {0, 0, 0, 0});
    m.array(1, "FLOW FRONT FACE ", {0, 0, 0, 0});
    m.array(1, "FLOW LOWER FACE ", {0, 0, 0, 0});
    // Entries are not netted within a cell: cell 2 (zone 3) gives an outflow of 100 and an inflow
    // of 30, and only the net, -70, joins them. The 50 falls in cell 1, which has no zone.
    m.list(1, "WELLS", {{2, -100}, {1, 50}, {2, 30}});
    const std::string aux[] = {"IFACE"}; // a list with auxiliary values: the flow comes first
    UBDSV4(m.out.files, m.out.channel, 1, 1, "DRAINS", aux, 2, 1, 2, {1, 1, 1},
           std::vector<std::int32_t>{4, 2}, std::vector<double>{-2, 7, -1, 7});
    m.run();
    const ZoneFlowTables& t = m.flows.previous;
    ASSERT_EQ(t.term_labels.size(), 4u);
    EXPECT_EQ(std::string_view(t.term_labels[0].data(), 16), "         STORAGE");
    EXPECT_EQ(std::string_view(t.term_labels[1].data(), 16), CHD);
    EXPECT_EQ(std::string_view(t.term_labels[2].data(), 16), WELLS);
    EXPECT_EQ(t.ch_term, 2);
    EXPECT_EQ(term_pair(t, 1, 3).in, 2); // storage: zone 0 dropped
    EXPECT_EQ(term_pair(t, 1, 1).out, 3);
    EXPECT_EQ(term_pair(t, 3, 3).out, 100); // wells: zone 0 dropped
    EXPECT_EQ(term_pair(t, 3, 3).in, 30);
    EXPECT_EQ(m.package_term(WELLS, 3, 3), -70);
    EXPECT_EQ(term_pair(t, 4, 2).out, 2);
    EXPECT_EQ(term_pair(t, 4, 3).out, 1);
    EXPECT_EQ(term_pair(t, 4, 3).in, 0);
    EXPECT_EQ(m.package_term(RIVER, 3, 3), 0); // not saved in the step
    EXPECT_EQ(m.package_term(WELLS, 0, 3), 0); // no term table for zone 0
}

// Only the terms the observations can read are summed; the others are entered all the same.
TEST(ZoneFlows, OnlyTheTermsOfTheNamedPackagesAreSummed) {
    for (const bool with_chd : {false, true}) {
        Model m(2, 1, 1, {1, 2}, 2);
        m.array(1, "STORAGE", {1, -2});
        m.array(1, CHD, {1, 0});
        m.array(1, "FLOW RIGHT FACE ", {5, 0});
        m.list(1, "WELLS", {{2, -100}});
        m.list(1, "DRAINS", {{1, -4}});
        // The blank label must match nothing. Without its trailing blanks it is empty, and taken
        // as a plain prefix it would select every term.
        m.summed = std::vector<std::string_view>{WELLS, "     "};
        if (with_chd) m.summed->push_back(CHD);
        m.run();
        const ZoneFlowTables& t = m.flows.previous;
        // Terms left unsummed keep their numbers, so the drains are still term 4 and their label
        // is still there.
        ASSERT_EQ(t.term_labels.size(), 4u);
        EXPECT_EQ(std::string_view(t.term_labels[3].data(), 16), "          DRAINS");
        EXPECT_EQ(term_pair(t, 1, 1).in, 0); // storage
        EXPECT_EQ(term_pair(t, 1, 2).out, 0);
        EXPECT_EQ(term_pair(t, 4, 1).out, 0); // drains
        EXPECT_EQ(m.package_term(WELLS, 2, 2), -100);
        // Cell 1 is a constant head that sends 5 through its right face. This sum depends on the
        // constant-head label being among the named ones, while the zone pair below holds the 5
        // either way.
        EXPECT_EQ(m.package_term(CHD, 1, 1), with_chd ? 5 : 0);
        EXPECT_EQ(m.zone_term(1, 2, 1), 5); // the zone pairs as ever
    }
    // A list that is not summed is still read and checked.
    Model bad(2, 1, 1, {1, 2}, 2);
    // Cell 3 lies outside a grid of two cells. The refusal shows that entries are checked even for
    // a term whose values are not added.
    bad.list(1, "DRAINS", {{3, -4}});
    bad.summed = std::vector<std::string_view>{WELLS};
    EXPECT_EQ(stop_of([&] { bad.run(); }).status, EXIT_INPUT_STOP);
}

// Both steps have the same face flow of 5 from cell 2 to cell 3. In step 1 both cells are constant
// heads and the face is ignored; step 2 has no such record, so the flow must count again. Marks
// carried over from step 1 would leave the second zone flow at 0.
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

// Wells are term 2 in step 1 and term 3 in step 2, because the river record comes before them.
// Looking up step 1 with the labels of step 2 would miss the -10, and would find a river term that
// step 1 does not have.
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
    // Exactly fifty terms are accepted and the face record does not make it fifty-one. The term of
    // step 2 then shows that the count begins again with each step.
    for (int k = 1; k <= MAX_BUDGET_TERMS; ++k) m.array(1, "TERM" + std::to_string(k), {1});
    m.array(1, "FLOW RIGHT FACE ", {1}); // faces do not count
    m.array(2, "STORAGE", {1});
    m.run();
    EXPECT_EQ(m.flows.previous.term_labels.size(), 1u);

    Model over(1, 1, 1, {1}, 1);
    for (int k = 1; k <= MAX_BUDGET_TERMS + 1; ++k) over.array(1, "TERM" + std::to_string(k), {1});
    const gw::testing::Stop stop = stop_of([&] { over.run(); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, "budget file model.cbc: more than 50 budget terms in time step 1 "
                               "of stress period 1 (record \"          TERM51\")");
}

// The tables of one step computed cell by cell, straight from the rules of the engine.
struct Reference {
    // Filled by position in an aggregate initializer, so the order of these members is part of how
    // the struct is used.
    int columns, rows, layers, zones;
    std::vector<std::int32_t> zone;
    std::vector<std::uint8_t> ch;
    std::vector<FlowPair> pairs;
    std::vector<FlowPair> terms; // term t (0 ..) x zones
    int terms_entered = 0;
    int ch_term = 0;

    // Has to be called before each step: it sizes the tables and drops the marks and term numbers
    // of the step before.
    void start() {
        ch.assign(zone.size(), 0);
        pairs.assign(static_cast<std::size_t>((zones + 1) * (zones + 1)), FlowPair{});
        terms.assign(static_cast<std::size_t>(MAX_BUDGET_TERMS * zones), FlowPair{});
        terms_entered = 0;
        ch_term = 0;
    }
    FlowPair& pair(int p, int q) { return pairs[static_cast<std::size_t>(p * (zones + 1) + q)]; }
    // Takes t and z from 1, though the rows are stored from 0. With four zones, term 2 of zone 3
    // is element 1 x 4 + 2 = 6.
    FlowPair& term(int t, int z) {
        return terms[static_cast<std::size_t>((t - 1) * zones + z - 1)];
    }

    void constant_heads(const std::vector<double>& v) {
        std::fill(ch.begin(), ch.end(), 0);
        for (std::size_t i = 0; i < v.size(); ++i) ch[i] = v[i] != 0.0;
        // Numbers start at 1, which leaves 0 free to mean that the step has no constant-head term.
        ch_term = ++terms_entered;
    }
    void boundary(const std::vector<double>& v) {
        const int t = ++terms_entered;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Zone 0 has no column in the term table: its index would land on the last zone of the
            // term before, or in front of the table for term 1.
            if (v[i] == 0.0 || zone[i] == 0) continue;
            if (v[i] > 0.0)
                term(t, zone[i]).in += v[i];
            else
                term(t, zone[i]).out += -v[i];
        }
    }
    // `stride` is the distance in the array to the next cell along the direction, `extent` the
    // number of cells along it. In a 9 x 7 x 3 grid the front faces have stride 9 and extent 7;
    // cell 64, counted from 0, is at position (64 / 9) % 7 = 0, the first row of the second layer.
    void face(const std::vector<double>& v, std::size_t stride, std::size_t extent) {
        const auto position = [&](std::size_t c) { return (c / stride) % extent; };
        // The first pass takes the faces leading to a lower zone, the second those leading to a
        // higher one. Both add into elements with P < Q, so the split affects only the order of
        // addition and with it the rounding.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t a = 0; a + stride < v.size(); ++a) {
                // The last cell along the direction has no neighbour there; a + stride would be a
                // cell of the next row or layer.
                if (position(a) + 1 >= extent) continue;
                const std::size_t b = a + stride;
                if (ch[a] && ch[b]) continue;
                const int za = zone[a], zb = zone[b];
                const double x = v[a];
                if (pass == 0 && zb < za) {
                    if (x >= 0)
                        pair(zb, za).in += x;
                    else
                        pair(zb, za).out += -x;
                } else if (pass == 1 && za < zb) {
                    if (x < 0)
                        pair(za, zb).in += -x;
                    else
                        pair(za, zb).out += x;
                }
            }
        }
        // Without a constant-head record there is no row to add to, and term number 0 would index
        // in front of the table.
        if (ch_term == 0) return;
        // Each marked cell is looked at from both sides. The face ahead is stored at the cell
        // itself, where a positive value leaves it and is the term's inflow; the face behind is
        // stored at the cell before, where a positive value enters it and is the outflow. Zones
        // are not compared, so faces inside one zone count here.
        for (std::size_t c = 0; c < v.size(); ++c) {
            if (!ch[c] || zone[c] == 0) continue;
            FlowPair& e = term(ch_term, zone[c]);
            if (position(c) + 1 < extent && !ch[c + stride]) {
                if (v[c] > 0) e.in += v[c];
                if (v[c] < 0) e.out += -v[c];
            }
            if (position(c) > 0 && !ch[c - stride]) {
                const double g = v[c - stride];
                if (g > 0) e.out += g;
                if (g < 0) e.in += -g;
            }
        }
    }
    // Overwrites (Q, P) with the swapped sums of (P, Q), so it belongs after the last face of the
    // step.
    void close() {
        for (int p = 0; p <= zones; ++p)
            for (int q = p + 1; q <= zones; ++q)
                pair(q, p) = FlowPair{pair(p, q).out, pair(p, q).in};
    }
};

// A grid of random zones: `keep` cells in 100 take the zone of the cell before them, so that
// runs of one zone go on over many cells. Records of a large grid take several of the
// reader's blocks, so that runs, faces and constant-head neighbours fall across pieces.
struct RandomCase {
    int columns, rows, layers, zones, keep;
    BudgetReals reals;
    bool wide;
};

class RandomGrid : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomGrid, SumsAgreeWithACellByCellReckoning) {
    const RandomCase& rc = GetParam();
    const int C = rc.columns, R = rc.rows, L = rc.layers, Z = rc.zones;
    const std::size_t n = static_cast<std::size_t>(C) * R * L, n2 = static_cast<std::size_t>(C) * R;
    std::uint32_t seed = 12345;
    // A fixed seed makes every run use the same grid and values. Unsigned arithmetic wraps by
    // definition, and the result is taken from bit 8 upwards because the lowest bits of such a
    // generator repeat after short periods. It gives 0 to 65535.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
    std::vector<std::int32_t> zones(n);
    for (std::size_t i = 0; i < n; ++i)
        zones[i] = rc.keep > 0 && i > 0 && static_cast<int>(next() % 100) < rc.keep
                       ? zones[i - 1]
                       : static_cast<std::int32_t>(next() % (Z + 1));
    // Values that a 4-byte real holds exactly, a fifth of them 0; `wide` spreads them over
    // magnitudes from 2^-12 to 2^20, so that their sums round and show the order of addition.
    const auto field = [&](std::size_t size) {
        std::vector<double> v(size);
        for (double& x : v) {
            // Goes through a 4-byte real so that the reference adds exactly the number the file
            // can hold, in single as in double precision.
            x = next() % 5 == 0 ? 0.0
                                : static_cast<double>(static_cast<float>(
                                      (static_cast<int>(next() % 20001) - 10000) * 0.0137));
            if (rc.wide) x = static_cast<float>(std::ldexp(x, static_cast<int>(next() % 33) - 18));
        }
        return v;
    };
    Reference ref{C, R, L, Z, zones, {}, {}, {}, 0, 0};
    Model m(C, R, L, zones, Z, rc.reals);
    std::vector<std::vector<FlowPair>> expected_pairs, expected_terms;
    const BudgetTimes times{1, 1, 1};
    // Three steps make marks come, go and come again, which shows whether anything from one step
    // leaks into the next.
    for (int ts = 1; ts <= 3; ++ts) {
        ref.start();
        auto& f = m.out.files;
        auto& c = m.out.channel;
        const std::vector<double> storage = field(n);
        UBDSV1(f, c, ts, 1, "STORAGE", storage, C, R, L, times);
        ref.boundary(storage);
        if (ts != 2) { // step 2 has no constant heads
            std::vector<double> ch(n, 0.0);
            for (std::size_t i = 0; i < n; ++i) ch[i] = next() % 4 == 0 ? 1.0 : 0.0;
            UBUDSV(f, c, ts, 1, CHD, ch, C, R, L);
            ref.constant_heads(ch);
        }
        // These come to strides of 1, C and C x R with extents of C, R and L: for 9 x 7 x 3,
        // strides 1, 9, 63 and extents 9, 7, 3.
        const std::size_t strides[] = {1, n2 / static_cast<std::size_t>(R), n2},
                          extents[] = {n2 / static_cast<std::size_t>(R),
                                       n2 / static_cast<std::size_t>(C), n / n2};
        const char* faces[] = {"FLOW RIGHT FACE ", "FLOW FRONT FACE ", "FLOW LOWER FACE "};
        for (int d = 0; d < 3; ++d) {
            const std::vector<double> v = field(n);
            UBDSV1(f, c, ts, 1, faces[d], v, C, R, L, times);
            ref.face(v, strides[d], extents[d]);
        }
        std::vector<BudgetListValue> wells;
        std::vector<double> well_sum(n, 0.0);
        for (int w = 0; w < 40; ++w) {
            const std::int32_t cell = static_cast<std::int32_t>(next() % n + 1);
            const double q = static_cast<float>(-0.37 * (next() % 100));
            wells.push_back({cell, q});
        }
        UBDSV2(f, c, ts, 1, "WELLS", C, R, L, times, wells);
        { // the entries in their order, each into its own zone
            // Takes its term number by hand, since boundary() expects one value per cell, while
            // here several entries may fall in the same cell and each must be added separately.
            const int t = ++ref.terms_entered;
            for (const BudgetListValue& w : wells) {
                const int z = zones[static_cast<std::size_t>(w.cell - 1)];
                if (w.value == 0.0 || z == 0) continue;
                if (w.value > 0)
                    ref.term(t, z).in += w.value;
                else
                    ref.term(t, z).out += -w.value;
            }
        }
        const std::vector<double> recharge = field(n2);
        UBDSV3(f, c, ts, 1, "RECHARGE", recharge, {}, 1, C, R, L, times);
        // The record has one value per column and row, all for layer 1, so they fill the first n2
        // cells and the layers below stay 0.
        std::vector<double> spread(n, 0.0);
        std::copy(recharge.begin(), recharge.end(), spread.begin());
        ref.boundary(spread);
        const std::vector<double> et = field(n2);
        std::vector<std::int32_t> layer(n2);
        // The array still holds the recharge in layer 1, which would otherwise be counted again as
        // part of this term.
        std::fill(spread.begin(), spread.end(), 0.0);
        for (std::size_t i = 0; i < n2; ++i) {
            layer[i] = static_cast<std::int32_t>(next() % (L + 2)); // 0 and L + 1 are dropped
            // Layers count from 1: in the 9 x 7 x 3 grid a value at i = 5 for layer 3 goes to cell
            // 2 x 63 + 5 = 131.
            if (layer[i] >= 1 && layer[i] <= L) spread[(layer[i] - 1) * n2 + i] = et[i];
        }
        UBDSV3(f, c, ts, 1, "ET", et, layer, 0, C, R, L, times);
        ref.boundary(spread);
        ref.close();
        expected_pairs.push_back(ref.pairs);
        // Keeps the rows of the entered terms only, five in steps 1 and 3 and four in step 2, to
        // match what is copied from the engine below.
        expected_terms.push_back(
            std::vector<FlowPair>(ref.terms.begin(), ref.terms.begin() + ref.terms_entered * Z));
    }
    // Values a 4-byte real holds, of magnitudes within 2^-30 to 2^8, add up exactly in any
    // order: the blocked sums are then the cell-by-cell ones. Spread wider, they are within a
    // rounding or two of them.
    const auto agrees = [&](double got, double want) {
        if (!rc.wide) return got == want;
        // The margin is relative, so a sum expected to be 0 has to be exactly 0.
        return std::abs(got - want) <= 1e-13 * std::abs(want);
    };
    // The tables of every step, with 1 thread and then with others, bit for bit the same.
    std::vector<std::vector<FlowPair>> one_pairs, one_terms;
    // One thread must come first: its tables are checked against the reference and then kept as
    // the pattern for the other counts.
    for (const unsigned threads : {1u, 2u, 3u, 7u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        m.threads = threads;
        int steps = 0;
        m.run([&](int ts) {
            ++steps;
            const std::size_t s = static_cast<std::size_t>(ts - 1);
            const ZoneFlowTables& t = m.flows.current;
            // Copied because `current` is cleared when the next step starts, and the one-thread
            // tables are needed for the later runs.
            const std::vector<FlowPair> pairs(t.zone_flows.begin(), t.zone_flows.end());
            const std::vector<FlowPair> terms(
                t.term_flows.begin(),
                t.term_flows.begin() + static_cast<std::ptrdiff_t>(t.term_labels.size() * Z));
            if (threads == 1) {
                ASSERT_EQ(terms.size(), expected_terms[s].size());
                for (std::size_t e = 0; e < pairs.size(); ++e) {
                    EXPECT_PRED2(agrees, pairs[e].in, expected_pairs[s][e].in) << ts << " " << e;
                    EXPECT_PRED2(agrees, pairs[e].out, expected_pairs[s][e].out) << ts << " " << e;
                }
                for (std::size_t e = 0; e < terms.size(); ++e) {
                    EXPECT_PRED2(agrees, terms[e].in, expected_terms[s][e].in) << ts << " " << e;
                    EXPECT_PRED2(agrees, terms[e].out, expected_terms[s][e].out) << ts << " " << e;
                }
                one_pairs.push_back(pairs);
                one_terms.push_back(terms);
                return;
            }
            ASSERT_EQ(pairs.size(), one_pairs[s].size());
            ASSERT_EQ(terms.size(), one_terms[s].size());
            // Comparing bytes is stricter than comparing values: it also tells 0.0 from -0.0. A
            // difference in the order of addition between thread counts would show here as a
            // changed last bit.
            EXPECT_EQ(
                0, std::memcmp(pairs.data(), one_pairs[s].data(), pairs.size() * sizeof(FlowPair)));
            EXPECT_EQ(
                0, std::memcmp(terms.data(), one_terms[s].data(), terms.size() * sizeof(FlowPair)));
        });
        // The comparisons sit in the callback, so a run that stopped early would otherwise pass
        // without having compared anything.
        EXPECT_EQ(steps, 3);
    }
}

// The small grid has 189 cells and checks exact sums; the large ones have about 80,000 cells and
// wide values. Keeping 90 in 100 gives long runs of one zone, keeping 0 gives a possible change of
// zone at every cell.
INSTANTIATE_TEST_SUITE_P(
    ZoneFlows, RandomGrid,
    ::testing::Values(RandomCase{9, 7, 3, 4, 0, BudgetReals::Single, false},
                      RandomCase{9, 7, 3, 4, 0, BudgetReals::Double, false},
                      RandomCase{173, 151, 3, 4, 90, BudgetReals::Single, true},
                      RandomCase{173, 151, 3, 4, 90, BudgetReals::Double, true},
                      RandomCase{211, 97, 4, 6, 0, BudgetReals::Single, true}));

// A file that ends inside a record is the run-time read error, whether the record is read as
// it comes or by its offset beside the reading of the records.
TEST(ZoneFlows, AFileEndingInsideARecordIsTheReadErrorWithAnyThreads) {
    for (const unsigned threads : {1u, 3u}) {
        Model m(3, 2, 1, {1, 1, 2, 2, 2, 1}, 2);
        m.array(1, "STORAGE", {1, 2, 3, 4, 5, 6});
        m.array(1, "FLOW RIGHT FACE ", {1, 2, 3, 4, 5, 6});
        m.out.close();
        // Cuts one 4-byte value off the end. The storage record stays whole and the face record,
        // the last in the file, is one value short. The file is closed first so that its size is
        // final.
        std::filesystem::resize_file("model.cbc", std::filesystem::file_size("model.cbc") - 4);
        m.threads = threads;
        // With three threads a worker may be the one to meet the end of the file; its error must
        // still reach the thread that called `run`, with the same status and text.
        const gw::testing::Stop stop = stop_of([&] { m.run(); });
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR) << threads;
        EXPECT_NE(stop.error_text.find("the file ends inside the record \"FLOW RIGHT FACE \""),
                  std::string::npos)
            << stop.error_text;
    }
}

TEST(ZoneFlows, ARecordOfAnotherGridIsRefused) {
    Model m(2, 1, 1, {1, 2}, 2);
    m.array(1, "STORAGE", {1, 1});
    m.out.close();
    ASSERT_TRUE(open_budget_file(m.reader, "model.cbc", 50));
    m.reader.precision = BudgetPrecision::Single;
    // The engine gets 1 column x 2 rows where the file has 2 x 1. Both have two cells, so
    // comparing the number of cells would not tell them apart. The steps of `run` are written out
    // here because it would give the engine the file's own dimensions.
    start_zone_flows(m.flows, 1, 2, 1, std::vector<std::int32_t>{1, 2}, 2);
    BudgetRecord record;
    ASSERT_TRUE(read_budget_header(m.reader, record));
    const gw::testing::Stop stop = stop_of([&] { accumulate_record(m.flows, m.reader, record); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
}

} // namespace
} // namespace gw
