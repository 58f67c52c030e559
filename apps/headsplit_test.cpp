// Program tests of headsplit: the answers go on standard input, the text arrays it writes are
// compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::file_names;
using gw::testing::HeadRecord;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;
using gw::testing::write_file;
using gw::testing::write_head_file;

const std::string QUESTIONS = "   Enter Output Prefix ........\n"
                              "   Enter Output Suffix ........\n"
                              "   Enter BINARY  file ........\n";

// The (300G15.7) text of the values the fixtures use.
const std::string ONE = "   1.000000    ";
const std::string TWO = "   2.000000    ";
const std::string TEN = "   10.00000    ";
const std::string ZERO = "   0.000000    ";
const std::string HUNDRED_MILLION = "  0.1000000E+09";
const std::string MINUS_TWO_AND_HALF = "  -2.500000    ";
const std::string HEAD = "   123.4567    ";
const std::string THOUSANDTH = "  0.1000000E-02";

// A 3-column, 2-row array filled with one value.
HeadRecord filled(std::int32_t layer, float value) {
    return HeadRecord{3, 2, layer, std::vector<float>(6, value)};
}

std::string rows_of(const std::string& field, int ncol, int nrow) {
    std::string row;
    for (int c = 0; c < ncol; ++c) row += field;
    row += '\n';
    std::string text;
    for (int r = 0; r < nrow; ++r) text += row;
    return text;
}

std::string answers(const std::string& prefix, const std::string& suffix,
                    const std::string& binary) {
    return prefix + "\n" + suffix + "\n" + binary + "\n";
}

TEST(Headsplit, OneLayerAtThreeTimesGoesIntoOneFileInTimeOrder) {
    TempDir dir;
    HeadRecord t1 = filled(1, 1.0f), t2 = filled(1, 2.0f), t3 = filled(1, 10.0f);
    t2.ts = 2;
    t3.ts = 3;
    write_head_file(dir / "heads.bin", {t1, t2, t3});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"heads.bin", "H01.dat"}));
    EXPECT_EQ(read_file(dir / "H01.dat"),
              rows_of(ONE, 3, 2) + rows_of(TWO, 3, 2) + rows_of(TEN, 3, 2));
}

TEST(Headsplit, SeveralLayersAtSeveralTimesKeepOnlyTheLastArrayOfEachLayer) {
    TempDir dir;
    HeadRecord l1t2 = filled(1, 2.0f), l2t2 = filled(2, 10.0f);
    l1t2.ts = l2t2.ts = 2;
    write_head_file(dir / "heads.bin", {filled(1, 1.0f), filled(2, 0.0f), l1t2, l2t2});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of(TWO, 3, 2));
    EXPECT_EQ(read_file(dir / "H02.dat"), rows_of(TEN, 3, 2));
}

TEST(Headsplit, LongRowsContinueOnLinesOfThreeHundredValues) {
    TempDir dir;
    // Two rows of 650 values: 1, 2, 10, 1, 2, 10, ...
    const float cycle[3] = {1.0f, 2.0f, 10.0f};
    const std::string cycle_text[3] = {ONE, TWO, TEN};
    HeadRecord wide{650, 2, 5, {}};
    std::string row_text;
    for (int c = 0; c < 650; ++c) {
        wide.values.push_back(cycle[c % 3]);
        row_text += cycle_text[c % 3];
        if (c == 299 || c == 599 || c == 649) row_text += '\n';
    }
    wide.values.insert(wide.values.end(), wide.values.begin(), wide.values.end());
    write_head_file(dir / "heads.bin", {wide});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string text = read_file(dir / "H05.dat");
    EXPECT_EQ(text, row_text + row_text);
    EXPECT_EQ(text.find('\n'), 300u * 15u);
}

TEST(Headsplit, OutputNamesFromThePrefixSuffixAndLayer) {
    struct Case {
        std::string prefix, suffix;
        std::int32_t layer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", ".txt", 1, "01.txt"},
        {"out put", ".txt", 1, "out01.txt"},
        {" H", ".txt", 1, "01.txt"},
        {"L", ".txt", 3, "L03.txt"},
        {"L", "", 0, "L00"},
        {"L", ".a b", 99, "L99.a"},
        {"H", ".dat", 100, "H100.dat"},
        {"H", ".dat", 12345, "H12345.dat"},
        // An answer is cut to 128 characters, a prefix or suffix to 127.
        {std::string(130, 'p'), ".txt", 1, std::string(127, 'p') + "01.txt"},
        {"H", "." + std::string(126, 's') + "xyz", 2, "H02." + std::string(126, 's')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TempDir dir;
        write_head_file(dir / "heads.bin", {filled(c.layer, 1.0f)});
        const auto run =
            run_program_in(dir.path, TOOLKIT_PROGRAM, answers(c.prefix, c.suffix, "heads.bin"));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"heads.bin", c.expected}));
        EXPECT_EQ(read_file(dir / c.expected), rows_of(ONE, 3, 2));
    }
}

TEST(Headsplit, BinaryFileIsAskedForAgainAtATerminalUntilOneOpens) {
    TempDir dir;
    write_head_file(dir / "heads.bin", {filled(1, 1.0f)});
    fs::create_directory(dir / "folder");
    // A missing file, a folder, an empty answer, then the file with trailing blanks.
    const gw::testing::TerminalRun run = gw::testing::run_program_at_terminal(
        dir.path, TOOLKIT_PROGRAM, "H\n.dat\nmissing.bin\nfolder\n\nheads.bin   \n");
    EXPECT_EQ(run.status, 0) << run.screen;
    // (The progress line follows, shown on a terminal only.)
    EXPECT_TRUE(run.screen.starts_with(QUESTIONS + "   Enter BINARY  file ........\n"
                                                   "   Enter BINARY  file ........\n"
                                                   "   Enter BINARY  file ........\n\r"))
        << run.screen;
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of(ONE, 3, 2));
}

TEST(Headsplit, BinaryFileThatDoesNotOpenStopsAPipedRun) {
    struct Case {
        std::string answer;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"missing.bin", "headsplit: missing.bin: cannot be opened (No such file or directory)\n"},
        {"folder", "headsplit: folder: cannot be opened (Is a directory)\n"},
        {"", "headsplit: the file named by an empty answer: cannot be opened (No such file or "
             "directory)\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        write_head_file(dir / "heads.bin", {filled(1, 1.0f)});
        fs::create_directory(dir / "folder");
        // The next answer is not taken for the file name.
        const auto run =
            run_program_in(dir.path, TOOLKIT_PROGRAM, "H\n.dat\n" + c.answer + "\nheads.bin\n");
        EXPECT_EQ(run.status, 1) << c.answer;
        EXPECT_EQ(run.out, QUESTIONS);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"folder", "heads.bin"}));
    }
}

TEST(Headsplit, EndOfInputAtEachQuestionIsARunTimeError) {
    const std::vector<std::string> inputs = {"", "H\n", "H\n.dat\n"};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        TempDir dir;
        const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, input);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("end of file"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("standard input"), std::string::npos) << run.err;
        EXPECT_EQ(file_names(dir.path), std::set<std::string>{});
    }
}

TEST(Headsplit, EmptyFileAndTruncatedHeaderEndNormallyWithAWarning) {
    TempDir dir;
    write_file(dir / "empty.bin", "");
    auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "empty.bin"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, QUESTIONS);
    EXPECT_EQ(run.err, "headsplit: warning: empty.bin holds no record: no text array is written\n");
    EXPECT_EQ(file_names(dir.path), std::set<std::string>{"empty.bin"});

    // One record, then 20 bytes of a further header.
    write_head_file(dir / "heads.bin", {filled(1, 1.0f), filled(2, 2.0f)});
    fs::resize_file(dir / "heads.bin", 44 + 24 + 20);
    run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, QUESTIONS);
    EXPECT_EQ(run.err, "headsplit: warning: heads.bin ends with 20 bytes after its record 1, too "
                       "few for the 44-byte header of a further record; they were not read\n");
    EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"empty.bin", "heads.bin", "H01.dat"}));
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of(ONE, 3, 2));
}

TEST(Headsplit, RecordWithoutRowsCreatesTheFileButKeepsAnExistingOne) {
    TempDir dir;
    // Layer 1 has no rows; layer 2 has no rows and its file exists; layer 3 has columns but no
    // values in its rows: its rows are empty lines.
    write_head_file(dir / "heads.bin",
                    {HeadRecord{3, 0, 1, {}}, HeadRecord{4, 0, 2, {}}, HeadRecord{0, 2, 3, {}}});
    write_file(dir / "H02.dat", "earlier content\n");
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "H01.dat"), "");
    EXPECT_EQ(read_file(dir / "H02.dat"), "earlier content\n");
    EXPECT_EQ(read_file(dir / "H03.dat"), "\n\n");
}

TEST(Headsplit, RowsWrittenReplaceAnExistingFile) {
    TempDir dir;
    // An empty record for layer 1, then a run of two layer-1 records: the file holds both
    // arrays and nothing of its earlier, longer content.
    write_head_file(dir / "heads.bin", {HeadRecord{3, 0, 1, {}}, filled(1, 1.0f), filled(1, 2.0f)});
    write_file(dir / "H01.dat", std::string(1000, 'x') + "\n");
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of(ONE, 3, 2) + rows_of(TWO, 3, 2));
}

TEST(Headsplit, FileEndingInsideValuesIsAReadErrorAfterCompleteEarlierFiles) {
    TempDir dir;
    write_head_file(dir / "heads.bin", {filled(1, 1.0f), filled(1, 2.0f), filled(2, 10.0f)});
    fs::resize_file(dir / "heads.bin", 3 * (44 + 24) - 4);
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, QUESTIONS);
    EXPECT_NE(run.err.find("read error on unit 10, file heads.bin"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("record 3"), std::string::npos) << run.err;
    EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"heads.bin", "H01.dat"}));
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of(ONE, 3, 2) + rows_of(TWO, 3, 2));
}

TEST(Headsplit, NegativeLayerIsRefusedWithItsNumber) {
    TempDir dir;
    write_head_file(dir / "heads.bin", {filled(1, 1.0f), filled(-3, 2.0f)});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QUESTIONS);
    EXPECT_NE(run.err.find("layer -3"), std::string::npos) << run.err;
    EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"heads.bin", "H01.dat"}));
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of(ONE, 3, 2));
}

TEST(Headsplit, RecordOverTheCapacityIsRefusedWithItsDimensions) {
    TempDir dir;
    // 172,500 values fit; 172,501 do not.
    HeadRecord fits{300, 575, 1, std::vector<float>(172500, 0.0f)};
    HeadRecord over{172501, 1, 2, std::vector<float>(172501, 0.0f)};
    write_head_file(dir / "heads.bin", {fits, over});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("172501 columns by 1 rows"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("172500"), std::string::npos) << run.err;
    EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"heads.bin", "H01.dat"}));
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of(ZERO, 300, 575));
}

TEST(Headsplit, OutputThatCannotBeCreatedIsAnOpenError) {
    TempDir dir;
    write_head_file(dir / "heads.bin", {filled(1, 1.0f)});
    const auto run =
        run_program_in(dir.path, TOOLKIT_PROGRAM, answers("nofolder/H", ".dat", "heads.bin"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("open error on unit 20, file nofolder/H01.dat"), std::string::npos)
        << run.err;
}

TEST(Headsplit, OutputNamingTheBinaryFileIsAnOpenErrorThatKeepsIt) {
    TempDir dir;
    write_head_file(dir / "H01.dat", {filled(1, 1.0f), filled(2, 2.0f)});
    const std::string before = read_file(dir / "H01.dat");
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, answers("H", ".dat", "H01.dat"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("open error on unit 20, file H01.dat"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(dir / "H01.dat"), before);
    EXPECT_EQ(file_names(dir.path), std::set<std::string>{"H01.dat"});
}

} // namespace
