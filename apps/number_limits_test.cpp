// Numbers from outside that the arithmetic of a program cannot carry: counts beyond the integer
// range or beyond a capacity, and coordinates, shifts and differences beyond single precision.
// Each is refused before anything is written; no output file holds NaN or Infinity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/layer_array.hpp"
#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_folder.hpp"

namespace {

using gw::testing::head_file_bytes;
using gw::testing::head_header;
using gw::testing::HeadRecord;

constexpr std::int32_t BIG = 2147483647;

// The header of a record of `ncol` x `nrow`, without its values.
std::string header_only(std::int32_t ncol, std::int32_t nrow, std::int32_t layer = 1) {
    std::string bytes;
    gw::append_layer_array_header(bytes, head_header(HeadRecord{ncol, nrow, layer, {}}));
    return bytes;
}

const std::string MATRIX_3X3 = "M1\n10 10 10\n10 0 10\n10 10 10\n";
const std::string MATRIX_3X2 = "M1\n1 2 3\n4 5 6\n";
const std::string CONARC_ANSWERS = "\nfree\ndat\ny\n";
const std::string CONFILL_ANSWERS = "\nfree\ndat\n\ny\n";
const std::string HEADSPLIT_ANSWERS = "H\n.dat\nheads.bin\n";
const std::string HSU_ANSWERS = "codes.txt\n\nhsu_\n.txt\n";

struct Case {
    std::string program;
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    std::string answers;
    int status;
    std::string message; // expected on standard error
    std::vector<std::string> absent;
    std::vector<std::string> unchanged = {}; // files given that must keep their bytes
};

// A line of an observation file: the name in columns 1 to 20, the value in 21 to 40, a mark.
std::string obs_line(const std::string& name, const std::string& value,
                     const std::string& mark = "") {
    std::string line = name;
    line.resize(20, ' ');
    line += std::string(20 - value.size(), ' ') + value + "  " + mark + "\n";
    return line;
}
const std::string OBS_INSTRUCTIONS = "pif #\nl1 [A]21:40\nl1 [B]21:40\n";

std::vector<Case> cases() {
    const auto conarc = [](const std::string& grid) {
        return std::vector<std::pair<std::string, std::string>>{{"INPUT_HSKT.gr2.txt", grid},
                                                                {"HSKT.dat", MATRIX_3X3}};
    };
    const auto confill = [](const std::string& grid) {
        return std::vector<std::pair<std::string, std::string>>{{"INPUT_WXLM.gr2.txt", grid},
                                                                {"WXLM.dat", MATRIX_3X2}};
    };
    const std::vector<std::string> conarc_maps = {"M1_dat.ci", "M1_dat.ARC.ci"};
    const std::vector<std::string> confill_maps = {"M1_dat.ci"};
    HeadRecord good{3, 2, 1, std::vector<float>(6, 1.0f)};
    const std::string good_then_rows = head_file_bytes({good}) + header_only(0, BIG, 2);
    return {
        // Grid coordinates beyond single precision: the sums, graded widths, reference points.
        {"conarc", conarc("NCOL= 3\nDX= 3e38\nNROW= 3\nDY= 100\n"), CONARC_ANSWERS, 1,
         "INPUT_HSKT.gr2.txt: X (columns): the east edge of column 2 is not a finite number",
         conarc_maps},
        {"confill", confill("NCOL= 3\nDX= 100\nNROW= 2 3e38 1\nDY= 1e38\n"), CONFILL_ANSWERS, 1,
         "INPUT_WXLM.gr2.txt: Y (rows): the north edge of row 1 is not a finite number",
         confill_maps},
        {"conarc", conarc("NCOL= 4 MULT\nDX= 3e38 1e38 2e38\nNROW= 3\nDY= 100\n"), CONARC_ANSWERS,
         1, "X (columns): the east edge of column 2", conarc_maps},
        // Counts beyond the integer range, quoted as the file writes them.
        {"conarc", conarc("NCOL= 2147483648\nDX= 100\nNROW= 3\nDY= 100\n"), CONARC_ANSWERS, 1,
         "NCOL = 2147483648 is more than the 419 columns", conarc_maps},
        {"confill", confill("NCOL= 3\nDX= 100\nNROW= 2147483648\nDY= 100\n"), CONFILL_ANSWERS, 1,
         "NROW = 2147483648 is more than the 550 rows", confill_maps},
        {"confill", confill("NCOL= 3 0 1e10\nDX= 100\nNROW= 2\nDY= 100\n"), CONFILL_ANSWERS, 1,
         "the reference index 1e10 lies beyond NCOL = 3", confill_maps},
        // Data near the single-precision limits, whose range overflows the contour levels.
        {"conarc",
         {{"INPUT_HSKT.gr2.txt", "NCOL= 3\nDX= 100\nNROW= 3\nDY= 100\n"},
          {"HSKT.dat", "M1\n3e38 3e38 3e38\n3e38 -3e38 3e38\n3e38 3e38 3e38\n"}},
         CONARC_ANSWERS,
         1,
         "the contour levels of the data range -3e+38 to -1e+23 are beyond the single-precision",
         conarc_maps},
        // Head-file records whose rows alone, or whose product, is beyond the record capacity.
        {"headsplit",
         {{"heads.bin", header_only(0, BIG)}},
         HEADSPLIT_ANSWERS,
         1,
         "has 0 columns by 2147483647 rows: a record may have at most 172500",
         {"H01.dat"}},
        {"headsplit",
         {{"heads.bin", good_then_rows}},
         HEADSPLIT_ANSWERS,
         1,
         "record 2 of heads.bin (layer 2) has 0 columns by 2147483647 rows",
         {"H02.dat"}},
        {"headsplit",
         {{"heads.bin", header_only(65536, 65536)}},
         HEADSPLIT_ANSWERS,
         1,
         "4294967296 values, more than the 172500",
         {"H01.dat"}},
        {"headsplit",
         {{"heads.bin", header_only(-1, 5)}},
         HEADSPLIT_ANSWERS,
         1,
         "-1 columns by 5 rows: a record cannot have a negative",
         {"H01.dat"}},
        {"conarc",
         {{"INPUT_HSKT.gr2.txt", "NCOL= 3\nDX= 100\nNROW= 3\nDY= 100\n"},
          {"HSKT.hds", header_only(0, BIG)}},
         "\nbinary\nhds\n\n",
         1,
         "has 0 columns by 2147483647 rows",
         {"l001_sp0001_ts0001_hds.ci", "l001_sp0001_ts0001_hds.ARC.ci"}},
        // Shifts and differences of finite values beyond single precision.
        {"obsshift",
         {{"obs.ins", OBS_INSTRUCTIONS},
          {"measured.txt", obs_line("A", "3e38", "SET_HEAD") + obs_line("B", "1", "DIFFER")},
          {"simulated.txt", obs_line("A", "-1e38") + obs_line("B", "-3e38")}},
         "obs.ins\nmeasured.txt\nsimulated.txt\n",
         1,
         "simulated.txt: the shifted value of line 2 is beyond the single-precision range",
         {},
         {"simulated.txt"}},
        {"obsdiff",
         {{"obs.ins", OBS_INSTRUCTIONS},
          {"simulated.txt", obs_line("A", "3e38") + obs_line("B", "-3e38")},
          {"define.txt", "DIFFERENCE OBSERVATIONS   SEPARATOR:;\ndA-B ; A ; B\n"}},
         "obs.ins\nsimulated.txt\ndefine.txt\ndiff.txt\n",
         1,
         "definition DA-B (line 2 of definition file define.txt): the difference is beyond",
         {"diff.txt"}},
        // A unit array times the multiplier beyond single precision; a cell whose code has no
        // array takes no product.
        {"hsuarrays",
         {{"codes.txt", "2 1 1\n1 2\n"}, {"k_hsu0001.txt", "3e38 5\n"}, {"mult.txt", "10 10\n"}},
         "codes.txt\nk_hsu0001.txt\n\nout_\n.txt\nmult.txt\n",
         1,
         "the unit array k_hsu0001.txt times the multiplier is beyond the single-precision range "
         "at column 1, row 1",
         {"out_0001.txt"}},
        {"hsuarrays",
         {{"codes.txt", "2 1 1\n2 1\n"}, {"k_hsu0001.txt", "3e38 5\n"}, {"mult.txt", "10 10\n"}},
         "codes.txt\nk_hsu0001.txt\n\nout_\n.txt\nmult.txt\n",
         0,
         "",
         {}},
        // Unit-code map dimensions: beyond the capacity, or beyond a 4-byte integer.
        {"hsuarrays",
         {{"codes.txt", "65536 65536 1\n1\n"}},
         HSU_ANSWERS,
         1,
         "gives NCOL = 65536: it must lie between 1 and 300",
         {"hsu_0001.txt"}},
        {"hsuarrays",
         {{"codes.txt", "2147483648 1 1\n1\n"}},
         HSU_ANSWERS,
         2,
         "conversion error on unit 10, file codes.txt (cannot read \"2147483648\")",
         {"hsu_0001.txt"}},
    };
}

TEST(NumberLimits, RefusedBeforeAnythingIsWritten) {
    for (const Case& c : cases()) {
        const std::string what = c.program + " (" + c.message + ")";
        gw::testing::ProgramFolder folder(std::string(TOOLKIT_BIN_DIR) + "/" + c.program);
        for (const auto& [name, bytes] : c.files) folder.file(name, bytes);
        folder.run(c.answers);
        for (const auto& [name, bytes] : c.files) {
            if (std::find(c.unchanged.begin(), c.unchanged.end(), name) != c.unchanged.end()) {
                EXPECT_EQ(folder.read(name), bytes) << what << ": " << name;
            }
        }
        EXPECT_EQ(folder.result.status, c.status) << what << "\n" << folder.result.err;
        EXPECT_NE(folder.result.err.find(c.message), std::string::npos) << what << "\n"
                                                                        << folder.result.err;
        for (const std::string& name : c.absent) EXPECT_FALSE(folder.exists(name)) << what << name;
        // Neither the console nor a file written holds a value that is not finite.
        std::vector<std::string> texts = {folder.result.out};
        for (const std::string& name : gw::testing::file_names(folder.dir.path)) {
            const bool given = std::any_of(c.files.begin(), c.files.end(),
                                           [&](const auto& file) { return file.first == name; });
            if (!given) texts.push_back(folder.read(name));
        }
        for (const std::string& text : texts) {
            EXPECT_EQ(text.find("Inf"), std::string::npos) << what;
            EXPECT_EQ(text.find("NaN"), std::string::npos) << what;
        }
    }
}

} // namespace
