/*
 * Checks the budget writers and the layer saver by writing real files in a work folder and reading
 * them back. Budget records are compared byte for byte with a second file made by calling the
 * format's writers directly, so a wrong type number, header or argument order shows up as a
 * difference. Listing lines are compared as whole text, and the layer file is read through its own
 * reader. Files are closed before they are read back.
 */
#include "flowinput/budget_records.hpp"

#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "flowinput/binary_layer_saver.hpp"
#include "flowinput/budget_file_writer.hpp"
#include "formats/layer_array.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::WorkFolder;

// Each writer writes the record of its form through the budget-file format (whose bytes its own
// tests check field by field): the same bytes as the format's writers given the header.
TEST(BudgetRecords, EachWriterWritesTheRecordOfItsForm) {
    WorkFolder folder;
    // Six values fill both grids used below, 3 x 2 x 1 and 3 x 1 x 2.
    const std::vector<double> values = {1.5, -2.0, 0.0, 4.0, 5.0, -6.25};
    const BudgetTimes times{1.0, 2.0, 3.0};
    const BudgetListValue wells[] = {{2, -100.0}, {6, 7.5}};
    const std::int32_t layers[] = {1, 2, 1};
    // The second name is longer than the 16 characters a record holds for it, so the long-name
    // case is covered too.
    const std::string aux[] = {"IFACE", "A-VERY-LONG-AUXILIARY-NAME"};
    const std::int32_t cells[] = {4};
    // One cell with two auxiliary names needs three values: the flow -1.0, then 6.0 and 0.5.
    const double entry[] = {-1.0, 6.0, 0.5};
    // The first three values are one whole layer of the 3 x 1 x 2 grid, which is what the
    // layer-array forms take.
    const std::span<const double> layer1 = std::span(values).first(3);
    for (BudgetReals reals : {BudgetReals::Single, BudgetReals::Double}) {
        BudgetFileWriter out("writers.cbc", reals);
        UBUDSV(out.files, out.channel, 1, 2, "STORAGE", values, 3, 2, 1);
        // The label comes padded here and bare in the format's file below, so equal bytes also
        // show that both spellings give the same justified label.
        UBDSV1(out.files, out.channel, 1, 2, "   CONSTANT HEAD", values, 3, 1, 2, times);
        UBDSV2(out.files, out.channel, 1, 2, "WELLS", 3, 2, 1, times, wells);
        // NOPT 0 selects type 3, which needs the layer numbers; the next call passes 1, selects
        // type 4 and leaves them empty.
        UBDSV3(out.files, out.channel, 1, 2, "FLOW RIGHT FACE ", layer1, layers, 0, 3, 1, 2, times);
        UBDSV3(out.files, out.channel, 1, 2, "RECHARGE", layer1, {}, 1, 3, 1, 2, times);
        UBDSV4(out.files, out.channel, 1, 2, "DRAINS", aux, 3, 2, 1, times, cells, entry);
        out.close();

        UnitTable units;
        std::string bytes;
        const BudgetOutput format{
            open_unit_or_raise(units, 50, "format.cbc", FileMode::WriteBinary), reals, bytes};
        // The same records in the same order as above, with the type numbers 1, 2, 3, 4 and 5
        // written out, so that the choice made inside each writer is checked against them.
        write_budget_array(format, full_budget_record(1, 2, "STORAGE", 3, 2, 1), values);
        write_budget_array(format, compact_budget_record(1, 2, "CONSTANT HEAD", 3, 1, 2, 1, times),
                           values);
        write_budget_list(format, compact_budget_record(1, 2, "WELLS", 3, 2, 1, 2, times), wells);
        write_budget_layer_array(format,
                                 compact_budget_record(1, 2, "FLOW RIGHT FACE ", 3, 1, 2, 3, times),
                                 layers, layer1);
        write_budget_array(format, compact_budget_record(1, 2, "RECHARGE", 3, 1, 2, 4, times),
                           layer1);
        write_budget_aux_list(format, compact_budget_record(1, 2, "DRAINS", 3, 2, 1, 5, times), aux,
                              cells, entry);
        close_unit(units, 50);
        // Compared inside the loop because the second precision writes to the same two names.
        EXPECT_EQ(folder.read("writers.cbc"), folder.read("format.cbc"));
    }
}

TEST(BudgetRecords, EachWriterWritesItsListingLine) {
    WorkFolder folder;
    BudgetFileWriter out("lines.cbc", BudgetReals::Single, "lines.lst");
    const std::vector<double> values(2, 1.0);
    const BudgetListValue one[] = {{1, 1.0}};
    // Step 12 and period 345 show how the fields fill: the period takes four places after a
    // literal blank, which leaves two blanks before 345.
    UBUDSV(out.files, out.channel, 12, 345, "STORAGE", values, 2, 1, 1);
    UBDSV1(out.files, out.channel, 1, 1, "STORAGE", values, 2, 1, 1, {});
    UBDSV2(out.files, out.channel, 1, 1, "WELLS", 2, 1, 1, {}, one);
    UBDSV3(out.files, out.channel, 1, 1, "RECHARGE", values, {}, 1, 2, 1, 1, {});
    // Without auxiliary names each entry has just its flow, so one cell goes with one value.
    UBDSV4(out.files, out.channel, 1, 1, "DRAINS", {}, 2, 1, 1, {}, std::vector<std::int32_t>{1},
           std::vector<double>{1.0});
    out.close();
    EXPECT_EQ(
        folder.read("lines.lst"),
        " UBUDSV SAVING \"         STORAGE\" ON UNIT 50 AT TIME STEP 12, STRESS PERIOD  345\n"
        " UBDSV1 SAVING \"         STORAGE\" ON UNIT  50 AT TIME STEP  1, STRESS PERIOD   1\n"
        " UBDSV2 SAVING \"           WELLS\" ON UNIT  50 AT TIME STEP  1, STRESS PERIOD   1\n"
        " UBDSV3 SAVING \"        RECHARGE\" ON UNIT  50 AT TIME STEP  1, STRESS PERIOD   1\n"
        " UBDSV4 SAVING \"          DRAINS\" ON UNIT  50 AT TIME STEP  1, STRESS PERIOD   1\n");
}

TEST(BudgetRecords, AUnitWithoutAFileIsTheWriteError) {
    FlowFiles files;
    // The listing unit is 0, so no listing line is attempted and the stop can come only from the
    // budget unit, 77, on which nothing was opened.
    BudgetChannel channel{77, 0, BudgetReals::Single, {}};
    const gw::testing::Stop stop = testing::stop_of(
        [&] { UBUDSV(files, channel, 1, 1, "STORAGE", std::vector<double>{1.0}, 1, 1, 1); });
    EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
    EXPECT_NE(stop.error_text.find("write error on unit 77"), std::string::npos);
}

TEST(BinaryLayerSaver, SavesOneRecordOfTheLayerArrayFile) {
    WorkFolder folder;
    FlowFiles files;
    open_unit_or_raise(files.units, 30, "heads.bin", FileMode::WriteBinary);
    // Large, negative and zero values are included; they are written and read as floats, so the
    // test can ask for exact equality.
    const float heads[] = {10.5f, 11.0f, 12.25f, -999.0f, 1e30f, 0.0f};
    ULASAV(files, heads, "HEAD", 2, 3, 1.5f, 31.5f, 3, 2, 4, 30);
    // The second record differs in step, times and layer, and gives its label already padded to 16
    // characters.
    ULASAV(files, heads, "            HEAD", 3, 3, 2.5f, 32.5f, 3, 2, 5, 30);
    close_unit(files.units, 30);

    LayerArrayReader reader;
    ASSERT_TRUE(open_layer_array(reader, "heads.bin", 10, 100));
    LayerArrayRecord record;
    std::vector<float> values(6);
    ASSERT_EQ(read_layer_array_header(reader, record), LayerArrayStatus::Ok);
    EXPECT_EQ(record.TS, 2);
    EXPECT_EQ(record.SP, 3);
    EXPECT_EQ(record.SPTIME, 1.5f);
    EXPECT_EQ(record.SIMTIME, 31.5f);
    EXPECT_EQ(layer_array_label(record), "            HEAD");
    EXPECT_EQ(record.NCOL, 3);
    EXPECT_EQ(record.NROW, 2);
    EXPECT_EQ(record.LAYER, 4);
    ASSERT_EQ(read_layer_array_values(reader, record, values), LayerArrayStatus::Ok);
    EXPECT_EQ(values, std::vector<float>(std::begin(heads), std::end(heads)));
    // Finding layer 5 here shows that the second call added its record behind the first instead of
    // replacing it.
    ASSERT_EQ(read_layer_array_header(reader, record), LayerArrayStatus::Ok);
    EXPECT_EQ(record.LAYER, 5);
    ASSERT_EQ(read_layer_array_values(reader, record, values), LayerArrayStatus::Ok);
    // The end right after the second record's values shows that nothing else was written.
    EXPECT_EQ(read_layer_array_header(reader, record), LayerArrayStatus::End);
}

} // namespace
} // namespace gw
