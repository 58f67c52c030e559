/*
 * Checks the console dialogue and the ways a run stops, with string streams in place of the real
 * input and output. Where a stop is expected, the call runs inside rethrow_as_stop and the test
 * compares the status and error text of the Stop it catches. A FAIL after the call marks the case
 * where the call simply returns, which the catch block alone would let pass.
 */
#include "cli/console.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cerrno>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/program_stop.hpp"

namespace gw {
namespace {

TEST(Console, QuestionsAreFreeFormAndAnswersWholeLines) {
    std::istringstream in("first answer\r\n\nthird one is long\n");
    std::ostringstream out;
    Console console{in, out};
    // The question's own two blanks follow the one that say writes, hence three in the expected
    // output.
    EXPECT_EQ(ask(console, "  Enter Output Prefix ........"), "first answer");
    EXPECT_EQ(ask(console, "Q2"), "");
    // The cut answer is the start of "third one is long"; its remainder is read over, not left for
    // a later question.
    EXPECT_EQ(ask(console, "Q3", 5), "third");
    EXPECT_EQ(out.str(), "   Enter Output Prefix ........\n Q2\n Q3\n");
}

TEST(Console, AnswersKeepTheirLengthAndReadOnToTheLineEnd) {
    // The explicit length 3 keeps the null character in the input; built from the bare literal,
    // the string would end before it.
    std::istringstream in(std::string(100000, 'a') + "\r\nb\rc\r\r\n" + std::string("\0x\n", 3) +
                          "last\r");
    std::ostringstream out;
    Console console{in, out};
    EXPECT_EQ(read_answer(console, 3), "aaa");
    EXPECT_EQ(read_answer(console), "b\rc\r"); // only the carriage return at the end goes
    EXPECT_EQ(read_answer(console), std::string("\0x", 2));
    // The carriage return here is followed by the end of input rather than a line end, and is
    // dropped as well.
    EXPECT_EQ(read_answer(console), "last"); // the last line, without a line end
    EXPECT_THROW(gw::testing::rethrow_as_stop([&] { read_answer(console); }), gw::testing::Stop);
}

// Standard input that never ends a line (as /dev/zero), without holding it anywhere.
struct EndlessInput : std::streambuf {
    char block[4096] = {};
    // Hands out the same block again at each refill, so the stream never reports its end. The
    // expected ceiling of 67108864 characters is 16384 such blocks, and the refusal comes on the
    // character after them.
    int_type underflow() override {
        setg(block, block, block + sizeof block);
        return traits_type::to_int_type(block[0]);
    }
};

TEST(Console, AnAnswerBeyondTheLineCeilingIsRefused) {
    EndlessInput endless;
    std::istream in(&endless);
    std::ostringstream out;
    Console console{in, out};
    try {
        gw::testing::rethrow_as_stop([&] {
            read_answer(console);
            FAIL() << "no stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(stop.error_text, "standard input: an answer longer than 67108864 characters, "
                                   "the longest line that is read");
    }
}

TEST(Console, EndOfInputIsARunTimeError) {
    std::istringstream in("");
    std::ostringstream out;
    Console console{in, out};
    try {
        gw::testing::rethrow_as_stop([&] {
            // The input is empty, so the question is written and the very first read meets the
            // end.
            ask(console, "Question");
            FAIL() << "no stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_EQ(stop.error_text, "run-time error: end of file on unit 5, file standard input");
    }
}

// A file named in an answer that does not open: asked again when the answers are typed, a
// stop naming the file when they come from a file or a pipe (each later answer would shift).
TEST(Console, AFileThatDoesNotOpenIsAskedAgainOnlyAtATerminal) {
    // The input can stay empty because ask_again_or_stop reads nothing itself; asking again is
    // left to its caller.
    std::istringstream in;
    std::ostringstream out;
    Console typed{in, out};
    typed.answers_typed = true;
    EXPECT_NO_THROW(ask_again_or_stop(typed, "hsu_k002.txt", ENOENT));
    Console piped{in, out};
    piped.answers_typed = false;
    try {
        gw::testing::rethrow_as_stop([&] {
            ask_again_or_stop(piped, "hsu_k002.txt", ENOENT);
            FAIL() << "no stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(stop.error_text, "hsu_k002.txt: cannot be opened (No such file or directory)");
    }
    // Neither path writes to the dialogue: the typed case returns silently and the piped one puts
    // its message in the stop.
    EXPECT_EQ(out.str(), "");
}

TEST(Console, WarningsAreOneLineBehindTheProgramName) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream notes;
    Console console{in, out};
    // The notes pointer is still null here, so this text must not turn up in either stream checked
    // below.
    warn(console, "dropped"); // no notes stream: nothing, anywhere
    console.notes = &notes;
    console.program = "postobs";
    warn(console, "postobs.in was not found: every posting setting keeps its default");
    EXPECT_EQ(notes.str(), "postobs: warning: postobs.in was not found: every posting setting "
                           "keeps its default\n");
    EXPECT_EQ(out.str(), "");
}

TEST(Stops, StatusAndTexts) {
    // The lambdas capture nothing, which lets them convert to the plain function pointer that
    // run_program is given.
    struct Case {
        void (*stop)();
        int status;
    } cases[] = {
        {[] {}, 0},
        {[] { refuse_with_message(" message"); }, 1},
        {[] { refuse_file("a.txt", "cannot be opened"); }, 1},
        {[] { refuse_input("too many lines"); }, 1},
        {[] {
             // The one case with status 2: a failed write is a run-time error, while the refusals
             // above end with 1.
             raise_io_error(IoErrorKind::Write, IoPlace{20, "out.txt"});
         },
         2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run_program("test", c.stop), c.status);
    }
    try {
        // The loop above compares only statuses, so the wording, file name first and then the
        // reason, is compared here.
        gw::testing::rethrow_as_stop([&] { refuse_file("a.txt", "cannot be opened"); });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.error_text, "a.txt: cannot be opened");
    }
}

} // namespace
} // namespace gw
