// Every program against input that never ends or one line that hardly does: each run must stop
// with its refusal or run-time error within seconds and within a fixed address space, since no
// read holds more than its buffer (and no line is read beyond the line ceiling).

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "testsupport/program_runner.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define HOSTILE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTILE_UNDER_ASAN 1
#endif
#endif

namespace gw {
namespace {

using testing::ProgramRun;
using testing::RunLimits;
using testing::TempDir;

// The address space a program gets: ample for any of them, far below what one unbounded
// read of the hostile files would take. AddressSanitizer reserves terabytes of shadow memory
// and cannot run under such a limit, so its builds check the stops and the time only.
// The time limit only tells a run that never ends from one that ends: the sanitizers' builds
// read the 100 MB line many times slower, and a busy machine slower still.
#ifdef HOSTILE_UNDER_ASAN
constexpr std::size_t ADDRESS_SPACE = 0;
constexpr double SECONDS = 300.0;
#else
constexpr std::size_t ADDRESS_SPACE = std::size_t{256} << 20;
constexpr double SECONDS = 60.0;
#endif

// The long line: 100 MB of free-form numbers, with no line end.
constexpr std::size_t LONG_LINE_BYTES = 100'000'000;
// An answer far longer than any question keeps, but below the line ceiling.
constexpr std::size_t LONG_ANSWER_BYTES = 5'000'000;

void write_repeated(const std::filesystem::path& path, std::string_view piece, std::size_t bytes,
                    std::string_view tail = {}) {
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) block += piece;
    std::ofstream out(path, std::ios::binary);
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    out << tail;
    ASSERT_TRUE(out.good()) << path;
}

struct HostileCase {
    const char* what;
    const char* program;
    const char* folder;     // "" for the folder of fixtures, "def" for the one with contour.def
    const char* answers;    // standard input, unless `stdin_file` is given
    const char* stdin_file; // a file of the folder or a device
    int status;
    const char* message; // a fragment of standard error
};

const char* const CEILING = "longer than 67108864 characters";

const HostileCase CASES[] = {
    // Endless sources.
    {"grid file redirected to an endless device", "conarc", "", "grid_zero.txt\n", nullptr, 1,
     "file /dev/zero, line 1: longer than 2048 characters"},
    {"endless measurement file", "obsshift", "", "ins.txt\n/dev/zero\nsim.txt\n", nullptr, 1,
     CEILING},
    {"endless observation file", "obsdiff", "", "ins.txt\n/dev/zero\n", nullptr, 1, CEILING},
    {"endless coordinates file", "postobs", "", "post.txt\n/dev/zero\n", nullptr, 1, CEILING},
    {"endless code file", "hsuarrays", "", "/dev/zero\n", nullptr, 1, CEILING},
    {"endless contour.def", "conarc", "def", "grid.txt\nfree\nmatrix.txt\ny\n", nullptr, 1,
     "file contour.def, line 1: longer than 8192 characters"},
    {"endless name file", "budobs", "", "/dev/zero\n", nullptr, 1, CEILING},
    {"endless head series", "gridbuild", "", "Z\n", nullptr, 1, CEILING},
    {"endless grid file", "gridbuild", "", "Y\n", nullptr, 1,
     "file Y.GR3.txt, line 1: longer than 2048 characters"},
    {"endless plot file", "plotview", "", "/dev/zero\n", nullptr, 1,
     "file /dev/zero, line 1: longer than 4096 characters"},
    {"endless standard input", "headsplit", "", "", "/dev/zero", 1,
     "standard input: an answer longer than 67108864 characters"},
    {"endless standard input", "obstrim", "", "", "/dev/zero", 1,
     "standard input: an answer longer than"},
    // One long line without a line end.
    {"long measurement line", "obsshift", "", "ins.txt\nlong.txt\nsim.txt\n", nullptr, 1,
     "file long.txt, line 1: longer than 67108864"},
    {"long instruction header", "obsshift", "", "long.txt\n", nullptr, 1,
     "file long.txt, line 1: longer than 67108864"},
    {"long simulated line", "obsshift", "", "ins.txt\nmeasured.txt\nlong.txt\n", nullptr, 1,
     "file long.txt, line 1: longer than 67108864"},
    {"long definition line", "obsdiff", "", "ins.txt\nobservations.txt\nlong.txt\nout.txt\n",
     nullptr, 1, "file long.txt, line 1: longer than 2048 characters"},
    {"long matrix line (line reader)", "conarc", "", "grid.txt\nfree\nlong.txt\ny\n", nullptr, 1,
     "file long.txt, line 1: longer than 2048 characters"},
    {"long matrix line (confill)", "confill", "", "grid.txt\nfree\nlong.txt\n\ny\n", nullptr, 1,
     "file long.txt, line 1: longer than 2048 characters"},
    {"long coordinates line", "postobs", "", "post.txt\nlong.txt\n", nullptr, 1,
     "file long.txt, line 1: longer than 67108864"},
    {"long free-form line", "hsuarrays", "", "long.txt\n", nullptr, 1,
     "file long.txt, line 1: longer than 67108864"},
    {"long answer", "headsplit", "", "", "long.txt", 1, "standard input: an answer longer than"},
    {"long name-file line", "budobs", "", "long.txt\n", nullptr, 1,
     "file long.txt, line 1: longer than 67108864"},
    {"long head-series line", "gridbuild", "", "L\n", nullptr, 1,
     "file L1, line 1: longer than 67108864"},
    {"long plot-file line", "plotview", "", "long.txt\n", nullptr, 1,
     "file long.txt, line 1: longer than 4096 characters"},
    // An answer below the ceiling is cut; the next question meets the end of input.
    {"long answer, then end of input", "headsplit", "", "", "answer.txt", 2,
     "end of file on unit 5, file standard input"},
};

TEST(HostileInput, EveryRunStopsQuicklyInBoundedMemory) {
    TempDir dir;
    dir.write("ins.txt", "pif @\nl1 [HEAD01]21:40\n");
    dir.write("measured.txt", std::string(20, ' ') + "101.5" + std::string(15, ' ') + "DIFFER\n");
    dir.write("observations.txt", "WELL1" + std::string(15, ' ') + "101.5\n");
    dir.write("sim.txt", std::string(20, ' ') + "100.0\n");
    dir.write("post.txt", "1.0\n"); // postobs' instructions: one period, every default
    dir.write("grid.txt", "NCOL= 3\nDX= 100.0\nNROW= 3\nDY= 100.0\n");
    dir.write("grid_zero.txt", "REDIRECT:/dev/zero\n");
    dir.write("matrix.txt", "m1\n1 2 3\n4 5 6\n7 8 9\n");
    std::filesystem::create_directory(dir / "def");
    dir.write("def/grid.txt", "NCOL= 3\nDX= 100.0\nNROW= 3\nDY= 100.0\n");
    dir.write("def/matrix.txt", "m1\n1 2 3\n4 5 6\n7 8 9\n");
    std::filesystem::create_symlink("/dev/zero", dir / "def" / "contour.def");
    write_repeated(dir / "long.txt", "1 ", LONG_LINE_BYTES);
    write_repeated(dir / "answer.txt", "a", LONG_ANSWER_BYTES, "\n");
    // gridbuild: head series and grid files of the roots Z, Y and L.
    std::filesystem::create_symlink("/dev/zero", dir / "Z1");
    std::filesystem::create_symlink("/dev/zero", dir / "Y.GR3.txt");
    std::filesystem::create_symlink(dir / "long.txt", dir / "L1");

    for (const HostileCase& c : CASES) {
        SCOPED_TRACE(std::string(c.program) + ": " + c.what);
        RunLimits limits;
        limits.address_space_bytes = ADDRESS_SPACE;
        limits.seconds = SECONDS;
        if (c.stdin_file != nullptr) {
            limits.input_file =
                c.stdin_file[0] == '/' ? std::string(c.stdin_file) : (dir / c.stdin_file).string();
        }
        const ProgramRun run = testing::run_program_limited(
            c.folder[0] != 0 ? dir / c.folder : dir.path,
            std::string(TOOLKIT_BIN_DIR) + "/" + c.program, c.answers, limits);
        EXPECT_FALSE(run.timed_out) << "still running after " << SECONDS << " s";
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // One line on standard error, naming the file.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

} // namespace
} // namespace gw
