// What every program that writes a file does when its output is not an ordinary file: a
// symbolic link is followed and its target written (the link stays), a device is written
// directly (a full one is the write error), and a file the user may not write is refused with
// the open error before anything is written. Each program runs with its default answers on
// the example inputs (binary head files are made here); a first run in an ordinary folder
// gives the bytes every other run must write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::file_names;
using gw::testing::ProgramRun;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;
using gw::testing::write_file;

const fs::path EXAMPLES = fs::path(__FILE__).parent_path().parent_path() / "examples";

struct Program {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files; // input files: name, bytes
    std::string answers;
    std::string output; // the output under test, the first the program writes
    int unit;           // its unit
    bool in_place;      // the output is one of the inputs, rewritten
};

std::pair<std::string, std::string> example(const std::string& name) {
    return {name, read_file(EXAMPLES / name)};
}

std::vector<Program> programs() {
    const gw::testing::HeadRecord layer1{3, 2, 1, {1, 2, 3, 4, 5, 6}};
    const gw::testing::HeadRecord layer2{3, 2, 2, {6, 5, 4, 3, 2, 1}};
    const std::string grid_3x3 = "NCOL= 3\nDX= 100.0\nNROW= 3\nDY= 100.0\n";
    const std::string grid_3x2 = "NCOL= 3\nDX= 10.0\nNROW= 2\nDY= 10.0\n";
    return {
        {"obsshift",
         {example("Pcomp_YF52-KW.WL.ins.txt"), example("Pcomp_YF52-KW.WLmeasured_PLUS.txt"),
          example("Pcomp_YF52-KW.WLsimulated.txt")},
         "\n\n\n",
         "Pcomp_YF52-KW.WLsimulated.txt",
         12,
         true},
        {"obstrim",
         {example("Pcomp_HSKT.WL.ins.txt"), example("Pcomp_HSKT.WLmeasured.txt"),
          example("Pcomp_HSKT.WLsimulated.txt")},
         "\n\n\n\n",
         "Pcomp_HSKT.WLsimulated.txt",
         12,
         true},
        {"obsdiff",
         {example("Pcomp_JP8-11_.WL.ins.txt"), example("Pcomp_JP8-11_.WLsimulated.txt"),
          example("Pcomp_JP8-11_.WLdiffOBSdefine.txt")},
         "\n\n\n\n",
         "Pcomp_JP8-11_.WL-DIFFsimulated.txt",
         13,
         false},
        {"conarc",
         {{"INPUT_HSKT.gr2.txt", grid_3x3}, {"HSKT.dat", "M1\n10 10 10\n10 0 10\n10 10 10\n"}},
         "\nfree\ndat\ny\n",
         "M1_dat.ci",
         69,
         false},
        {"confill",
         {{"INPUT_WXLM.gr2.txt", grid_3x2}, {"WXLM.dat", "M1\n1 2 3\n4 5 6\n"}},
         "\nfree\ndat\n\ny\n",
         "M1_dat.ci",
         69,
         false},
        {"headsplit",
         {{"heads.bin", gw::testing::head_file_bytes({layer1, layer2})}},
         "H\n.dat\nheads.bin\n",
         "H01.dat",
         20,
         false},
        {"hsuarrays",
         {example("hsu_codes.txt")},
         "hsu_codes.txt\n\nhsu_extent_\n.txt\n",
         "hsu_extent_0001.txt",
         20,
         false},
        {"postobs",
         {example("Get_post.PP-K1.txt"), example("PEST_HSKT.Hcond01.PP.txt"),
          example("pest_hskt.res")},
         "\n\n\n",
         "l001_sp0001.res.txt",
         20,
         false},
    };
}

std::string program_path(const Program& p) {
    return std::string(TOOLKIT_BIN_DIR) + "/" + p.name;
}

void put_inputs(const TempDir& dir, const Program& p) {
    for (const auto& [name, bytes] : p.files) write_file(dir / name, bytes);
}

// What a run in an ordinary folder writes.
struct Reference {
    std::string output;          // the bytes of the output under test
    std::set<std::string> names; // every file in the folder after the run
};

Reference reference_run(const Program& p) {
    TempDir dir;
    put_inputs(dir, p);
    const ProgramRun run = run_program_in(dir.path, program_path(p), p.answers);
    EXPECT_EQ(run.status, 0) << p.name << ": " << run.err;
    return {read_file(dir / p.output), file_names(dir.path)};
}

bool has_temporary_file(const fs::path& folder) {
    for (const std::string& name : file_names(folder)) {
        if (name.find(".tmp") != std::string::npos) return true;
    }
    return false;
}

std::string error_text(const Program& p, const std::string& kind) {
    return kind + " on unit " + std::to_string(p.unit) + ", file " + p.output;
}

TEST(FileRewrite, LinkedOutputWritesTheLinkTargetAndTheLinkStays) {
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        const Reference expected = reference_run(p);
        TempDir dir;
        put_inputs(dir, p);
        fs::create_directory(dir / "real");
        const fs::path target = dir / "real" / p.output;
        if (p.in_place) {
            fs::rename(dir / p.output, target);
        } else {
            write_file(target, "an older version\n");
        }
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::create_symlink(fs::path("real") / p.output, dir / p.output);
        const ProgramRun run = run_program_in(dir.path, program_path(p), p.answers);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / p.output)));
        EXPECT_EQ(read_file(target), expected.output);
        EXPECT_EQ(fs::status(target).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        std::set<std::string> names = expected.names;
        names.insert("real");
        EXPECT_EQ(file_names(dir.path), names);
        EXPECT_EQ(file_names(dir / "real"), std::set<std::string>{p.output});
    }
}

// A link whose target does not exist yet creates the target, as a new output name would.
TEST(FileRewrite, DanglingLinkCreatesItsTarget) {
    for (const Program& p : programs()) {
        if (p.in_place) continue; // the output must exist to be read first
        SCOPED_TRACE(p.name);
        const Reference expected = reference_run(p);
        TempDir dir;
        put_inputs(dir, p);
        fs::create_directory(dir / "real");
        fs::create_symlink(fs::path("real") / p.output, dir / p.output);
        const ProgramRun run = run_program_in(dir.path, program_path(p), p.answers);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / p.output)));
        EXPECT_EQ(read_file(dir / "real" / p.output), expected.output);
        EXPECT_EQ(file_names(dir / "real"), std::set<std::string>{p.output});
    }
}

// Makes the output a null (minor 3) or full (minor 7) device: a node of its own in the folder
// when this process may make one (the superuser), so that a fault replaces no device of the
// system; otherwise a link to the system's, which an ordinary user cannot replace.
bool make_device(const fs::path& path, const std::string& system_name, unsigned minor) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return true;
    if (geteuid() == 0 || !fs::is_character_file("/dev/" + system_name)) return false;
    fs::create_symlink("/dev/" + system_name, path);
    return true;
}

// A device is written directly: a null one takes the output and the run ends normally, a
// full one is the write error. The device stays a device. (obsshift and obstrim read their
// output first, so a device cannot be theirs.)
TEST(FileRewrite, DeviceOutputIsWrittenDirectly) {
    for (const Program& p : programs()) {
        if (p.in_place) continue;
        SCOPED_TRACE(p.name);
        const Reference expected = reference_run(p);
        {
            TempDir dir;
            put_inputs(dir, p);
            if (!make_device(dir / p.output, "null", 3)) GTEST_SKIP() << "no null device here";
            const ProgramRun run = run_program_in(dir.path, program_path(p), p.answers);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(fs::is_character_file(dir / p.output));
            EXPECT_EQ(file_names(dir.path), expected.names);
        }
        {
            TempDir dir;
            put_inputs(dir, p);
            if (!make_device(dir / p.output, "full", 7)) GTEST_SKIP() << "no full device here";
            const ProgramRun run = run_program_in(dir.path, program_path(p), p.answers);
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(error_text(p, "write error")), std::string::npos) << run.err;
            EXPECT_TRUE(fs::is_character_file(dir / p.output));
            EXPECT_FALSE(has_temporary_file(dir.path));
        }
    }
}

constexpr const char* NOBODY[] = {"--reuid=65534", "--regid=65534", "--clear-groups"};

// Whether the programs can run here as a user whom permissions stop: this process is not the
// superuser, or it can start them as "nobody".
bool can_run_as_ordinary_user(const std::string& program) {
    if (geteuid() != 0) return true;
    std::string probe = "setpriv";
    for (const char* option : NOBODY) probe += std::string(" ") + option;
    probe += " test -x '" + program + "' >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

ProgramRun run_as_ordinary_user(const TempDir& dir, const Program& p) {
    // The user may read every input and write in the folder.
    fs::permissions(dir.path, fs::perms::all);
    for (const std::string& name : file_names(dir.path)) {
        fs::permissions(dir / name, fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::add);
    }
    if (geteuid() != 0) return run_program_in(dir.path, program_path(p), p.answers);
    std::vector<std::string> args(std::begin(NOBODY), std::end(NOBODY));
    args.push_back(program_path(p));
    return run_program_in(dir.path, "setpriv", p.answers, args);
}

// A file that may not be written is refused before anything is written, by every program
// alike: the open error, the file as it was, no other output and no temporary file.
TEST(FileRewrite, ReadOnlyOutputIsTheOpenError) {
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        if (!can_run_as_ordinary_user(program_path(p))) {
            GTEST_SKIP() << "cannot run the programs as an unprivileged user here";
        }
        TempDir dir;
        put_inputs(dir, p);
        const fs::path output = dir / p.output;
        if (!p.in_place) write_file(output, "an older version\n");
        const std::string before = read_file(output);
        const std::set<std::string> names = file_names(dir.path);
        for (const bool through_link : {false, true}) {
            SCOPED_TRACE(through_link ? "through a link" : "the file itself");
            fs::path file = output;
            if (through_link) {
                fs::create_directory(dir / "real");
                file = dir / "real" / p.output;
                fs::rename(output, file);
                fs::create_symlink(fs::path("real") / p.output, output);
            }
            fs::permissions(file,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            const ProgramRun run = run_as_ordinary_user(dir, p);
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_NE(run.err.find(error_text(p, "open error")), std::string::npos) << run.err;
            EXPECT_EQ(read_file(file), before);
            EXPECT_EQ(fs::status(file).permissions(),
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            std::set<std::string> expected_names = names;
            if (through_link) expected_names.insert("real");
            EXPECT_EQ(file_names(dir.path), expected_names);
            if (through_link) {
                EXPECT_EQ(file_names(dir / "real"), std::set<std::string>{p.output});
            }
        }
    }
}

// conarc writes two files per matrix: a label file that may not be written is refused before
// the Arc file is touched.
TEST(FileRewrite, ConarcRefusesAReadOnlyLabelFileBeforeWritingItsArcFile) {
    const Program conarc = programs()[3];
    ASSERT_EQ(conarc.name, "conarc");
    if (!can_run_as_ordinary_user(program_path(conarc))) {
        GTEST_SKIP() << "cannot run the programs as an unprivileged user here";
    }
    TempDir dir;
    put_inputs(dir, conarc);
    write_file(dir / "M1_dat.ci", "older arcs\n");
    write_file(dir / "M1_dat.ARC.ci", "older labels\n");
    fs::permissions(dir / "M1_dat.ARC.ci",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ProgramRun run = run_as_ordinary_user(dir, conarc);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("open error on unit 70, file M1_dat.ARC.ci"), std::string::npos)
        << run.err;
    EXPECT_EQ(read_file(dir / "M1_dat.ci"), "older arcs\n");
    EXPECT_EQ(read_file(dir / "M1_dat.ARC.ci"), "older labels\n");
    EXPECT_FALSE(has_temporary_file(dir.path));
}

} // namespace
