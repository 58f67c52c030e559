/*
 * Runs the name-file code on small name files in a work folder and checks what it leaves behind:
 * unit numbers, listing text, console text and exit status. open_run chains the two calls a run
 * needs, and stop_of hands back the stop of a failing run with its texts. Where a listing is read
 * back, FlowFiles lives in an inner scope that ends first. The last two tests take the name-file
 * search and the banner lines by themselves.
 */
#include "flowinput/name_file.hpp"

#include <sstream>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::expected_text;
using testing::stop_of;
using testing::WorkFolder;

// The unit returned by the first call is the input of the second, so the name file must be open
// before anything it lists.
void open_run(FlowFiles& files, std::string_view name_file = "run.nam") {
    UnitFile& in = open_name_file(files, name_file);
    SGWF2BAS7OPEN(files, in, FILE_TYPE_NAMES, FLOW_VERSION_TEXT, FLOW_MODEL_SUFFIX);
}

TEST(NameFile, OpensEveryListedFileAndWritesTheListingHeader) {
    WorkFolder work;
    work.write("run.nam", "# before the LIST line\n"
                          "\n"
                          "LIST 6 run.lst\n"
                          "# after the LIST line\n"
                          "   \n"
                          "bas6 1 'my basic.ba6'\n"
                          "DIS,11,model.dis\n"
                          "DATA(BINARY) 50 budget.cbc REPLACE\n"
                          "data 51 missing.dat old\n"
                          "OC 30 first.oc\n"
                          "ZONE 30 second.zon extra words\n");
    work.write("my basic.ba6", "basic\n");
    work.write("model.dis", "dis\n");
    // The same three bytes are looked for after the run, which shows that the word REPLACE on its
    // line has not emptied the file.
    work.write("budget.cbc", std::string("\x01\x02\x03", 3));
    work.write("first.oc", "oc\n");
    work.write("second.zon", "zone\n");
    work.write("run.lst", "the model's own listing\n");
    {
        FlowFiles files;
        open_run(files);
        EXPECT_EQ(files.LIST_UNIT, 6);
        EXPECT_EQ(files.BASIC_UNIT, 1);
        EXPECT_EQ(package_unit(files, SLOT_DIS), 11);
        // OC and ZONE both name unit 30. The later line takes the unit over, yet the OC slot keeps
        // its number, so a slot's number alone does not tell which file is behind it.
        EXPECT_EQ(package_unit(files, SLOT_OC), 30); // now the zone file's unit
        EXPECT_EQ(package_unit(files, SLOT_ZONE), 30);
        EXPECT_EQ(find_unit(files.units, 30)->name, "second.zon");
        EXPECT_EQ(find_unit(files.units, 50)->mode, FileMode::ReadBinary);
        EXPECT_EQ(find_unit(files.own, NAME_FILE_UNIT), nullptr); // the name file is closed
        // The data file that is not there is not created; reading it is the open error.
        const gw::testing::Stop stop = stop_of([&] { input_file(files, 51); });
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("missing.dat"), std::string::npos);
    }
    EXPECT_EQ(work.read("ZZZ_run.lst"), expected_text("name_file/listing.txt"));
    EXPECT_EQ(work.read("run.lst"), "the model's own listing\n");
    EXPECT_EQ(work.read("budget.cbc"), std::string("\x01\x02\x03", 3));
    EXPECT_FALSE(std::filesystem::exists("missing.dat"));
}

// The checks depend on whether the listing is open when the run stops. Before that, the message
// goes to the console and the reason to standard error; afterwards the message ends the listing,
// and standard error names ZZZ_run.lst. An empty listing_end selects the first kind.
TEST(NameFile, Failures) {
    struct Case {
        const char* what;
        std::string name_file;
        std::string console;
        std::string listing_end; // the end of ZZZ_run.lst; empty: no listing file
        std::string error = {};  // standard error when there is no listing file
    };
    const std::string list = "LIST 6 run.lst\n";
    // The conversion messages repeat the input line padded to 300 characters: "LIST 1a run.lst"
    // has 15, so 285 blanks follow, and "BAS6 x b.ba6" has 12, so 288 follow.
    const Case cases[] = {
        {"only comments", "# a\n\n# b\n", "  NAME FILE IS EMPTY.\n", "",
         "run.nam: the name file lists no file"},
        {"first entry not LIST", "# c\nBAS6 1 b.ba6\n",
         "  FIRST ENTRY IN NAME FILE MUST BE \"LIST\".\n", "",
         "run.nam, line 2: the first entry is of type BAS6, not LIST (the listing file)"},
        {"unit word of the LIST line", "LIST 1a run.lst\n",
         " \n FILE UNIT   99 : ERROR CONVERTING \"1a\" TO AN INTEGER IN LINE:\n LIST 1a run.lst" +
             std::string(285, ' ') + "\n",
         "", "run.nam (unit 99), line 1: cannot read \"1a\" as an integer"},
        {"unit word of a later line", list + "BAS6 x b.ba6\n", "",
         " \n FILE UNIT   99 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:\n BAS6 x b.ba6" +
             std::string(288, ' ') + "\n"},
        {"lower-case table entry", list + "gwt 3 t.gwt\n", "",
         " ILLEGAL FILE TYPE IN NAME FILE: GWT\n"},
        {"second LIST line", list + "LIST 7 other.lst\n", "",
         " ILLEGAL FILE TYPE IN NAME FILE: LIST\n"},
        {"no BAS6 line", list + "DIS 11 model.dis\n", "",
         "  BAS PACKAGE FILE HAS NOT BEEN OPENED.\n"},
    };
    for (const Case& c : cases) {
        WorkFolder work;
        work.write("run.nam", c.name_file);
        // Present so that the last case gets past its DIS line and stops for want of BAS6.
        work.write("model.dis", "");
        gw::testing::Stop stop;
        {
            FlowFiles files;
            stop = stop_of([&] { open_run(files); });
        }
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.what;
        EXPECT_EQ(stop.console_text, c.console) << c.what;
        if (c.listing_end.empty()) {
            EXPECT_FALSE(std::filesystem::exists("ZZZ_run.lst")) << c.what;
            EXPECT_EQ(stop.error_text, c.error) << c.what;
        } else {
            const std::string listing = work.read("ZZZ_run.lst");
            // Guards the subtraction below: for a listing shorter than the expected end the
            // unsigned difference would wrap and substr would throw.
            ASSERT_GE(listing.size(), c.listing_end.size()) << c.what;
            EXPECT_EQ(listing.substr(listing.size() - c.listing_end.size()), c.listing_end)
                << c.what;
            EXPECT_NE(stop.error_text.find("ZZZ_run.lst"), std::string::npos) << c.what;
        }
    }
}

// Unlike a missing data file, a missing package file stops the run while the name file is read.
// The report must reach both the console and the end of the listing, with its blanks: the status
// is padded to 7 characters, the other three texts to 20.
TEST(NameFile, APackageFileThatIsNotThereIsTheOpenErrorReport) {
    WorkFolder work;
    work.write("run.nam", "LIST 6 run.lst\nBAS6 1 absent.ba6\n");
    gw::testing::Stop stop;
    {
        FlowFiles files;
        stop = stop_of([&] { open_run(files); });
    }
    const std::string report = "\n *** ERROR OPENING FILE \"absent.ba6\" ON UNIT     1\n"
                               "       SPECIFIED FILE STATUS: OLD    \n"
                               "       SPECIFIED FILE FORMAT: FORMATTED           \n"
                               "       SPECIFIED FILE ACCESS: SEQUENTIAL          \n"
                               "       SPECIFIED FILE ACTION: READ                \n"
                               "  -- STOP EXECUTION (SGWF2BAS7OPEN)\n";
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.console_text, report);
    EXPECT_NE(stop.error_text.find("absent.ba6"), std::string::npos);
    const std::string listing = work.read("ZZZ_run.lst");
    EXPECT_EQ(listing.substr(listing.size() - report.size()), report);
}

// BAS6 asks for unit 6, which LIST already holds; the other two texts give LIST itself the units 0
// and -3.
TEST(NameFile, TheListingUnitIsRefusedForOtherFilesAndMustBePositive) {
    for (const char* text : {"LIST 6 run.lst\nBAS6 6 b.ba6\n", "LIST 0 run.lst\nBAS6 1 b.ba6\n",
                             "LIST -3 run.lst\nBAS6 1 b.ba6\n"}) {
        WorkFolder work;
        work.write("run.nam", text);
        FlowFiles files;
        const gw::testing::Stop stop = stop_of([&] { open_run(files); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << text;
        EXPECT_NE(stop.error_text.find("listing file"), std::string::npos) << stop.error_text;
    }
}

// Both failures carry the run-time status, not the input stop of a missing package file. ZZZ_ goes
// in front of the whole path, so the second one looks for a folder ZZZ_no.
TEST(NameFile, TheNameFileOrTheListingThatDoesNotOpenIsARunTimeError) {
    WorkFolder work;
    FlowFiles files;
    gw::testing::Stop stop = stop_of([&] { open_name_file(files, "absent.nam"); });
    EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
    EXPECT_NE(stop.error_text.find("absent.nam"), std::string::npos);
    work.write("run.nam", "LIST 6 no/such/folder.lst\n");
    stop = stop_of([&] { open_run(files); });
    EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
    EXPECT_NE(stop.error_text.find("ZZZ_no/such/folder.lst"), std::string::npos);
}

TEST(LocateNameFile, ArgumentAnswerDefaultAndTheNamRetry) {
    WorkFolder work;
    work.write("INPUT_QT.NAME.txt", "");
    work.write("model.nam", "");
    // Feeds the answers as console input. The calls with an argument pass no answers, so they
    // would end in a stop if the console were read.
    auto locate = [](std::string answers, std::optional<std::string_view> argument,
                     std::string* shown = nullptr) {
        std::istringstream in(answers);
        std::ostringstream out;
        Console console{in, out};
        const std::string path = locate_name_file(console, argument);
        if (shown != nullptr) *shown = out.str();
        return path;
    };
    std::string shown;
    // The answer x and an empty line both lead to the default name. Of the third answer only the
    // first word, model, is used, and the .nam form is the one found.
    EXPECT_EQ(locate("x\n", std::nullopt, &shown), "INPUT_QT.NAME.txt");
    EXPECT_EQ(shown, " Enter the name of the NAME FILE: \n");
    EXPECT_EQ(locate("\n", std::nullopt), "INPUT_QT.NAME.txt");
    EXPECT_EQ(locate("   model  other words\n", std::nullopt), "model.nam");
    EXPECT_EQ(locate("''\nmodel.nam\n", std::nullopt), "model.nam"); // a blank word: asked again
    EXPECT_EQ(locate("", std::string_view("model")), "model.nam");
    EXPECT_EQ(locate("", std::string_view("INPUT_QT.NAME.txt")), "INPUT_QT.NAME.txt");

    gw::testing::Stop stop = stop_of([&] { locate("absent\n", std::nullopt); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.console_text, " Can't find name file absent or absent.nam\n");
    EXPECT_EQ(stop.error_text, "absent: no such name file, nor absent.nam");
    stop = stop_of([&] { locate("", std::nullopt); }); // no answer at all
    EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
}

TEST(Banners, CentredVersionAndTheNameFileLine) {
    // With an empty suffix ten blanks still follow the name, so trailing blanks are part of the
    // expected text.
    EXPECT_EQ(model_banner("", "1.0"),
              "\n" + std::string(34, ' ') + "VELDRAK" + std::string(10, ' ') +
                  "\n    ORVANTIS MODULAR FINITE-DIFFERENCE GROUND-WATER FLOW MODEL\n" +
                  std::string(29, ' ') + "Version 1.0\n\n");
    EXPECT_EQ(using_name_file_line("run.nam"), " Using NAME file: run.nam \n");
}

} // namespace
} // namespace gw
