// The command line as a whole: what each use of it is taken for, and what the program
// itself says and returns for each, run as a user would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/command_line.h"

namespace {

TEST(CommandLine, WhatTheArgumentsAskFor) {
    struct Case {
        std::vector<std::string> args;
        CommandUse use;
        const char* reason;
    } cases[] = {
        {{}, CommandUse::kWindow, ""},
        {{"--self-check"}, CommandUse::kSelfCheck, ""},
        {{"--render", "in.txt", "out.wav", "--wpm", "30"}, CommandUse::kRender, ""},
        {{"--version"}, CommandUse::kVersion, ""},
        {{"--wpm", "30", "--help"}, CommandUse::kHelp, ""},
        {{"-h"}, CommandUse::kHelp, ""},
        // Qt's own options, with one or two dashes, their values apart or after "=".
        {{"-style", "fusion"}, CommandUse::kWindow, ""},
        {{"-style=fusion", "-reverse"}, CommandUse::kWindow, ""},
        {{"--platform", "offscreen", "--self-check"}, CommandUse::kSelfCheck, ""},
        {{"-session", "1a2b3c"}, CommandUse::kWindow, ""},
        // What is not the program's nor Qt's.
        {{"--wpm", "30"}, CommandUse::kBad, "unknown option --wpm"},
        {{"file.txt"}, CommandUse::kBad, "unexpected argument \"file.txt\""},
        {{"--self-check", "now"}, CommandUse::kBad, "unexpected argument \"now\""},
        {{"-style"}, CommandUse::kBad, "-style needs a value"},
        {{"-reverse=yes"}, CommandUse::kBad, "unknown option -reverse=yes"},
        {{"--self-check", "--render", "a", "b"}, CommandUse::kBad, "--render comes first"},
        {{"-"}, CommandUse::kBad, "unexpected argument \"-\""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const CommandChoice choice = choose_command(c.args);
        EXPECT_EQ(choice.use, c.use);
        EXPECT_EQ(choice.reason.rfind(c.reason, 0), 0u) << choice.reason;
    }
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program run by a shell with `env` before it; its status, output and error text.
struct ProgramRun {
    int status;
    std::string out, err;
};
ProgramRun run_program(const std::string& env, const std::string& args) {
    QTemporaryDir dir;
    const std::string out = dir.filePath(QStringLiteral("out")).toStdString();
    const std::string err = dir.filePath(QStringLiteral("err")).toStdString();
    const std::string cmd = "cd '" + dir.path().toStdString() + "' && env " + env + " '" +
                            std::string(DW_RUN_DIR) + "/dashwren' " + args + " > '" + out +
                            "' 2> '" + err + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), read_file(out),
            read_file(err)};
}

TEST(CommandLine, TheProgramsAnswers) {
    // A display number nothing listens on, for a display that cannot be reached.
    int unused = 987;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
    const std::string none = "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb";
    const std::string offscreen = "QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy";
    const std::string unreachable =
        "-u WAYLAND_DISPLAY DISPLAY=:" + std::to_string(unused) + " QT_QPA_PLATFORM=xcb";
    struct Case {
        const char* name;
        std::string env, args;
        int status;
        std::string out;        // the whole output, or (with '*' last) how it begins
        std::string err_first;  // how the first line of the error text begins
        bool usage_follows;     // the usage after that line
    } cases[] = {
        {"unknown option", offscreen, "--wpm 30", 2, "", "dashwren: unknown option --wpm\n", true},
        {"stray argument", offscreen, "file.txt", 2, "",
         "dashwren: unexpected argument \"file.txt\"\n", true},
        {"self-check with a stray argument", offscreen, "--self-check now", 2, "",
         "dashwren: unexpected argument \"now\"\n", true},
        {"version", offscreen, "--version", 0, "dashwren 1.02\n", "", false},
        {"version beside Qt's options", none, "-style fusion --version", 0, "dashwren 1.02\n", "",
         false},
        {"help", offscreen, "--help", 0, "Usage: dashwren*", "", false},
        {"the window without a display", none, "", 1, "",
         "dashwren: no display to open the window on", false},
        {"the self-check without a display", none, "--self-check", 1, "",
         "dashwren: no display to open the window on", false},
        {"a display that cannot be reached", unreachable, "", 1, "",
         "dashwren: cannot open the window: the display \":" + std::to_string(unused) + "\"",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = run_program(c.env, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (!c.out.empty() && c.out.back() == '*')
            EXPECT_EQ(r.out.rfind(c.out.substr(0, c.out.size() - 1), 0), 0u) << r.out;
        else
            EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err.rfind(c.err_first, 0), 0u) << r.err;
        const auto lines = std::count(r.err.begin(), r.err.end(), '\n');
        if (c.usage_follows) {
            EXPECT_NE(r.err.find("\nUsage: dashwren"), std::string::npos) << r.err;
        } else if (!c.err_first.empty()) {
            EXPECT_EQ(lines, 1) << "one line, not Qt's own words: " << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

}  // namespace
