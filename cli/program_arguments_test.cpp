/*
 * Feeds argument lists to the stream overload and compares the status and both outputs with exact
 * texts. String streams stand in for the console, so the tests neither write to nor depend on the
 * process's own streams.
 */
#include "cli/program_arguments.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const gw::ProgramHelp HELP{"tool", "[--help | --version]", "Does one thing.\n"};

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Puts a program name in front of `arguments`, because the search skips element 0; without it the
// first argument under test would never be looked at.
Answer answer(std::vector<const char*> arguments, gw::ArgumentUse use) {
    arguments.insert(arguments.begin(), "tool");
    std::ostringstream out;
    std::ostringstream err;
    Answer a;
    a.status = gw::answer_program_arguments(HELP, static_cast<int>(arguments.size()),
                                            arguments.data(), use, out, err);
    a.out = out.str();
    a.err = err.str();
    return a;
}

// Both texts follow from HELP and the toolkit version: a change of TOOLKIT_VERSION or of the
// answer's layout must be made here too.
const std::string HELP_TEXT = "usage: tool [--help | --version]\n\nDoes one thing.\n";
const std::string VERSION_TEXT = "tool (groundwater model toolkit) 1.0\n";

TEST(ProgramArguments, AnswersHelpAndVersionOrGoesOn) {
    struct Case {
        std::vector<const char*> arguments;
        gw::ArgumentUse use;
        std::optional<int> status;
        std::string out;
    };
    using gw::ArgumentUse;
    // An empty optional means that the program goes on to its dialogue, which differs from status
    // 0, where the run is over. The cases with several arguments show that under Own an option is
    // found behind other arguments.
    const std::vector<Case> cases = {
        {{}, ArgumentUse::None, std::nullopt, ""},
        {{}, ArgumentUse::Own, std::nullopt, ""},
        {{"--help"}, ArgumentUse::None, 0, HELP_TEXT},
        {{"-h"}, ArgumentUse::None, 0, HELP_TEXT},
        {{"-h"}, ArgumentUse::Own, 0, HELP_TEXT},
        {{"--version"}, ArgumentUse::None, 0, VERSION_TEXT},
        {{"name.nam"}, ArgumentUse::Own, std::nullopt, ""},
        {{"a.ci", "--version"}, ArgumentUse::Own, 0, VERSION_TEXT},
        {{"-o", "x.svg", "--help", "a.ci"}, ArgumentUse::Own, 0, HELP_TEXT},
        // After "--" a file may be named like an option.
        {{"--", "--help"}, ArgumentUse::Own, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const Answer a = answer(c.arguments, c.use);
        // The label guards against front() on an empty list.
        const std::string first = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(a.status, c.status) << first;
        EXPECT_EQ(a.out, c.out) << first;
        EXPECT_EQ(a.err, "") << first;
    }
}

TEST(ProgramArguments, RefusesAnArgumentTheProgramDoesNotTake) {
    // Near misses: matching is by the whole argument and by case, so "-H" and "--helpx" are
    // unknown. "--" has a meaning only under Own and is refused here like any other word.
    for (const char* argument : {"x", "-H", "--helpx", "--"}) {
        const Answer a = answer({argument}, gw::ArgumentUse::None);
        EXPECT_EQ(a.status, 1) << argument;
        EXPECT_EQ(a.out, "") << argument;
        EXPECT_EQ(a.err, std::string("tool: unknown argument \"") + argument +
                             "\" (the program asks its questions on the console); "
                             "usage: tool [--help | --version]\n");
    }
    // The first argument decides: a refused one is not followed by the help.
    EXPECT_EQ(answer({"x", "--help"}, gw::ArgumentUse::None).status, 1);
}

TEST(ProgramArguments, AFailedWriteOfTheAnswerIsARunTimeError) {
    std::ostringstream out;
    std::ostringstream err;
    // With badbit set beforehand each insertion fails, so the stream still tests false after the
    // flush and the status is 2 instead of 0.
    out.setstate(std::ios::badbit);
    const char* arguments[] = {"tool", "--help"};
    EXPECT_EQ(gw::answer_program_arguments(HELP, 2, arguments, gw::ArgumentUse::None, out, err), 2);
}

} // namespace
