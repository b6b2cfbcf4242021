// Numbers on the command line: --render and --band-sample read them by one rule and
// refuse a value outside an option's range with a line that names that range; --help
// states the rule.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/band_sample_command.h"
#include "app/cli/render_command.h"

namespace {

// Runs the two commands inside the test process, with string streams in place of input, output and
// error text, so that exit code and wording can be compared without starting the program. Each
// argument list goes through run(), which picks the command from the first argument and hands back
// a Said. One test feeds in bad values and expects refusals that name the range; the other reads
// the help texts.
struct Said {
    int code;
    std::string out, err;
};

// The list must not be empty, as its first entry is read unchecked. Whatever is not
// "--band-sample" goes to the render command, which is how a bare "--help" gets its answer.
Said run(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = args[0] == "--band-sample"
                         ? run_band_sample_command(args, out, err)
                         : run_render_command(args, in, out, err, false);
    return {code, out.str(), err.str()};
}

TEST(CommandNumbers, BothCommandsRefuseAValueOutsideTheRangeAndNameIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string text = dir.filePath("in.txt").toStdString();
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before a command reads it.
    std::ofstream(text) << "tu 73";
    const std::string wav = dir.filePath("out.wav").toStdString();
    const std::vector<std::string> render = {"--render", text, wav};
    const std::vector<std::string> band = {"--band-sample", wav};
    struct Case {
        const std::vector<std::string>* command;
        std::vector<std::string> option;
        std::string says;
    } cases[] = {
        {&band, {"--seconds", "0"}, "--seconds needs a number from 1 to 3600; \"0\" is out of range"},
        {&band, {"--seconds", "ten"}, "--seconds needs a number, not \"ten\""},
        {&band, {"--snr", "-10.5"}, "--snr needs a number from -10 to 60; \"-10.5\" is out of range"},
        {&band, {"--seed", "-1"},
         "--seed needs a whole number from 0 to 18446744073709551615; \"-1\" is out of range"},
        {&band, {"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615; "
         "\"18446744073709551616\" is out of range"},
        {&band, {"--wpm", "80"}, "--wpm needs a whole number from 5 to 75; \"80\" is out of range"},
        {&band, {"--wpm=+20"}, "--wpm needs a whole number, not \"+20\""},
        {&render, {"--wpm", "80"}, "--wpm needs a whole number from 5 to 75; \"80\" is out of range"},
        {&render, {"--wpm", "99999999999999999999"},
         "--wpm needs a whole number from 5 to 75; \"99999999999999999999\" is out of range"},
        {&render, {"--wpm=+20"}, "--wpm needs a whole number, not \"+20\""},
        {&render, {"--pitch", "10"},
         "--pitch needs a whole number from 600 to 900; \"10\" is out of range"},
        {&render, {"--volume=11"},
         "--volume needs a whole number from 0 to 10; \"11\" is out of range"},
        {&render, {"--seed", "-1"},
         "--seed needs a whole number from 0 to 4294967295; \"-1\" is out of range"},
        {&render, {"--farnsworth", "1"},
         "--farnsworth needs a whole number from 5 to 75; \"1\" is out of range"},
        {&render, {"--wordsworth", "6"},
         "--wordsworth needs a whole number from 7 to 75; \"6\" is out of range"},
    };
    for (const Case& c : cases) {
        // A copy, because several cases share the list pointed to; the option goes last, as in
        // --render, in.txt, out.wav, --pitch, 10.
        std::vector<std::string> args = *c.command;
        args.insert(args.end(), c.option.begin(), c.option.end());
        SCOPED_TRACE(args[0] + " " + c.option[0]);
        const Said said = run(args);
        EXPECT_EQ(said.code, 2);
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the message begins this way; what follows "(see dashwren " is left free.
        EXPECT_EQ(said.err.rfind("dashwren: " + c.says + " (see dashwren ", 0), 0u) << said.err;
        EXPECT_EQ(std::count(said.err.begin(), said.err.end(), '\n'), 1) << said.err;
        // All cases name the same output path, so a file left by one would fail the later ones
        // too.
        EXPECT_FALSE(std::filesystem::exists(wav));
    }
}

TEST(CommandNumbers, HelpStatesTheRuleOnce) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--band-sample", "--help"}}) {
        const Said said = run(args);
        EXPECT_EQ(said.code, 0);
        // The line break is part of the match: wrapping the help text elsewhere fails this test.
        const std::string rule = "a value outside an option's range is\nrefused";
        const std::size_t at = said.out.find(rule);
        EXPECT_NE(at, std::string::npos) << said.out;
        // If the rule was not found, at + 1 wraps round to 0 and this search finds nothing either,
        // so just the check above fails.
        EXPECT_EQ(said.out.find(rule, at + 1), std::string::npos) << said.out;
        EXPECT_EQ(said.out.find("held at the nearer end"), std::string::npos) << said.out;
    }
}

}  // namespace
