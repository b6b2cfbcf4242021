/*
 * Decides from the arguments alone what the program is to do, then runs the uses that need no
 * window. choose_command changes nothing and prints nothing; a fault comes back as kBad with its
 * reason, which run_command_without_window prints. Qt's options are checked only far enough to
 * step over them and their values.
 */
#include "app/cli/command_line.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "app/cli/render_command.h"

const char* const kVersionLine = "dashwren 1.02";

namespace {

// Qt's own command-line options, with one or two dashes: those that take a value
// (also written -name=value), then those that stand alone.
constexpr std::array<std::string_view, 12> kQtOptionsWithValue = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "style",
    "stylesheet",      "session",
    "display",         "geometry"};
// These are accepted only without a value: "-sync=1" falls through to the unknown options.
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                      "sync"};

// The option's name without its dashes and any "=value"; empty for a plain argument.
std::string_view option_name(std::string_view arg) {
    // A lone "-" is too short to be an option. "--" gives an empty name too, so both end up as
    // unexpected arguments.
    if (arg.size() < 2 || arg[0] != '-') return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    // With no equals sign, find returns npos and substr keeps the whole rest: "--style=x" and
    // "-style" both give "style".
    return arg.substr(0, arg.find('='));
}

bool contains(auto& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

CommandChoice bad(std::string reason) {
    return {CommandUse::kBad, std::move(reason)};
}

}  // namespace

CommandChoice choose_command(const std::vector<std::string>& args) {
    // Comes before the search for --help, so "--render --help" is left to the rendering.
    if (!args.empty() && args[0] == "--render") return {CommandUse::kRender, {}};
    // A pass of its own, so that a bad argument earlier on the line cannot hide a request for
    // help.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") return {CommandUse::kHelp, {}};
        if (arg == "--version") return {CommandUse::kVersion, {}};
    }
    CommandChoice choice;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string_view name = option_name(arg);
        if (arg == "--self-check") {
            // The loop goes on after this, so a bad argument later still turns the choice into
            // kBad.
            choice.use = CommandUse::kSelfCheck;
        } else if (arg == "--render") {
            return bad("--render comes first: dashwren --render INPUT OUTPUT [options]");
        } else if (contains(kQtOptionsWithValue, name)) {
            // The index moves on only when the value is a separate argument, which is skipped
            // unread; reaching the end means there was none.
            if (arg.find('=') == std::string::npos && ++i == args.size())
                return bad(arg + " needs a value");
        } else if (contains(kQtFlags, name) && arg.find('=') == std::string::npos) {
            continue;
        } else if (!name.empty()) {
            return bad("unknown option " + arg);
        } else {
            return bad("unexpected argument \"" + arg + "\"");
        }
    }
    return choice;
}

int run_command_without_window(const CommandChoice& choice, const std::vector<std::string>& args,
                               std::istream& in, std::ostream& out, std::ostream& err,
                               bool progress) {
    switch (choice.use) {
        case CommandUse::kHelp:
            print_usage(out);
            return 0;
        case CommandUse::kVersion:
            out << kVersionLine << '\n';
            return 0;
        case CommandUse::kBad:
            err << "dashwren: " << choice.reason << '\n';
            print_usage(err);
            return 2;
        case CommandUse::kRender:
            return run_render_command(args, in, out, err, progress);
        default:
            // Not an exit status: it tells the caller to go on to the window or the self-check.
            return -1;
    }
}
