/*
 * Writes file sets from small layered grids into a temporary folder and compares the text that
 * lands on disk. The roots are relative names, so each test creates its WorkFolder before it
 * writes anything. The cases cover the wrap of layer flags at 40 to a line, the three constants
 * per layer, names too long for their padded column, and a command without a root.
 */
#include "gridbuild/model_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

// A folder made the working directory for the scope.
struct WorkFolder {
    testing::TempDir dir;
    // Read while the members are initialized, before the constructor body changes the folder.
    std::filesystem::path previous = std::filesystem::current_path();
    UnitTable units;
    WorkFolder() { std::filesystem::current_path(dir.path); }
    // This body runs before the members are destroyed, so the process has left the folder by the
    // time dir goes.
    ~WorkFolder() { std::filesystem::current_path(previous); }
};

// A grid of 2 columns and 1 row with `nlay` layers 1 thick below 0.
Grid3D layered(int nlay) {
    Grid3D grid;
    grid.NCOL = 2;
    grid.NROW = 1;
    grid.NLAY = nlay;
    grid.DX = {10, 20};
    grid.DY = {5};
    for (int k = 0; k < nlay; ++k) {
        // Two values per layer, one for each cell, appended layer after layer: k = 3 gets top -3
        // and bottom -4.
        grid.ZTOP.insert(grid.ZTOP.end(), 2, static_cast<float>(-k));
        grid.ZBOT.insert(grid.ZBOT.end(), 2, static_cast<float>(-k - 1));
    }
    return grid;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The last line end starts no further line, so the size equals the number of line ends;
    // trailing blanks are kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ModelFiles, FortyFiveLayersGiveTwoFlagLinesAndFifteenGroupsOfConstants) {
    WorkFolder work;
    const std::vector<float> time{0.0f};
    EXPECT_EQ(write_model_files(work.units, "   VDRKROOT:M", 8, layered(45), 1.0e30f, {0, time}),
              18);
    std::string flags40;
    for (int i = 0; i < 40; ++i) flags40 += " 0";
    const std::vector<std::string> dis = lines_of(testing::read_file("M.DIS.txt"));
    ASSERT_GE(dis.size(), 3u);
    EXPECT_EQ(dis[1], flags40);
    EXPECT_EQ(dis[2], " 0 0 0 0 0");
    // One line of sizes, two of flags, then a control record and one row each for DX, DY, the top
    // and every bottom: 99 lines.
    EXPECT_EQ(dis.size(), 1 + 2 + 2 + 2 + 2 + 45 * 2u); // no period lines with NPER = 0
    const std::vector<std::string> bcf = lines_of(testing::read_file("M.BCF6.txt"));
    ASSERT_EQ(bcf.size(), 1 + 2 + 135u);
    EXPECT_EQ(bcf[1], flags40);
    EXPECT_EQ(bcf[2], " 0 0 0 0 0");
    EXPECT_EQ(bcf[3], "CONSTANT        1.00");
    EXPECT_EQ(bcf[6], "CONSTANT        2.00");
    // The constants start at index 3, so index 137 holds the 135th, the last of layer 45.
    EXPECT_EQ(bcf[137], "CONSTANT       45.00");
    EXPECT_EQ(testing::read_file("M.OC.txt"), "HEAD SAVE UNIT   18\n");
    const std::vector<std::string> bas = lines_of(testing::read_file("M.BAS6.txt"));
    ASSERT_EQ(bas.size(), 3 + 45 + 1 + 45u);
    EXPECT_EQ(bas[47], "CONSTANT  0045");
    // The head fills exactly ten columns, so its exponent is not cut off.
    EXPECT_EQ(bas[48], " 0.100E+31");
    EXPECT_EQ(bas[49], "CONSTANT       0.000");
}

TEST(ModelFiles, FourLayersEndTheBcfFileWithTwelveConstants) {
    WorkFolder work;
    const std::vector<float> time{0.0f, 1.0f, 2.0f, 3.0f};
    write_model_files(work.units, "   VDRKROOT:M", 8, layered(4), 1.0e30f, {3, time});
    // The six zeros take 60 columns; the label has 41 characters, and 23 blanks pad it to 64.
    const std::string head = "         0         0         0         0         0         0"
                             "  IBCFCB,HDRY,IWDFLG,WETFCT,IWETIT,IHDWET" +
                             std::string(23, ' ') + "\n 0 0 0 0\n";
    std::string constants;
    for (const char* v : {"1.00", "1.00", "1.00", "2.00", "2.00", "2.00", "3.00", "3.00", "3.00",
                          "4.00", "4.00", "4.00"})
        constants += std::string("CONSTANT        ") + v + "\n";
    EXPECT_EQ(testing::read_file("M.BCF6.txt"), head + constants);
    EXPECT_EQ(testing::read_file("M.OC.txt"), "HEAD SAVE UNIT   18\n"
                                              "PERIOD  0001  STEP    1\nSAVE  HEAD      \n"
                                              "PERIOD  0002  STEP    1\nSAVE  HEAD      \n"
                                              "PERIOD  0003  STEP    1\nSAVE  HEAD      \n");
}

TEST(ModelFiles, LongNamesAreWrittenInFull) {
    WorkFolder work;
    const std::string root(60, 'r');
    const std::vector<float> time{0.0f};
    // The root ends at the blanks, so the text after them must not show up in any file name.
    write_model_files(work.units, "   VDRKROOT:" + root + "  the rest", 8, layered(1), 1.0e30f,
                      {0, time});
    const std::vector<std::string> entries = lines_of(testing::read_file(root + ".NAME"));
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0], "LIST             06  " + root + ".LIST.txt");
    EXPECT_EQ(entries[4], "OC               12  " + root + ".OC.txt"); // 67: in full
    EXPECT_EQ(entries[5], "DATA(BINARY)     18  " + root + ".BINARY.heads");
    // The short case: 10 characters and 54 blanks make up the 64 columns.
    EXPECT_EQ(name_file_entry("DIS", 10, "EX.DIS.txt"),
              "DIS              10  EX.DIS.txt" + std::string(54, ' ') + "\n");
    for (const char* suffix : {".LIST.txt", ".BAS6.txt", ".DIS.txt", ".BCF6.txt", ".OC.txt"})
        EXPECT_TRUE(std::filesystem::exists(root + suffix)) << suffix;
}

TEST(ModelFiles, NoRootNoFiles) {
    WorkFolder work;
    const std::vector<float> time{0.0f};
    // "ROOT:" is only the tail of the keyword, and that must not count as a match.
    EXPECT_EQ(write_model_files(work.units, "   ROOT:EX", 8, layered(1), 1.0e30f, {0, time}), 0);
    EXPECT_TRUE(std::filesystem::is_empty(work.dir.path));
}

} // namespace
} // namespace gw
