/*
 * Turns a command line into a sound file: the arguments become one set of options, the input
 * becomes lines and then a single text, and that text is rendered while the save writes it. Errors
 * in the arguments travel as BadArguments from the helpers up to the run function, which prints
 * them and returns 2. Signals are watched from before the input is read until the command returns,
 * and the progress callback is where a running save learns of one. The sound format is checked
 * while parsing, so the later steps rely on it without asking again.
 */
#include "app/cli/render_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "app/cli/option_number.h"
#include "app/cli/stop_on_signals.h"
#include "keyer/morse_table.h"
#include "keyer/random_source.h"
#include "practice/practice_render.h"
#include "readers/text_file.h"
#include "soundfile/save_sound_file.h"
#include "soundfile/sound_writer.h"

namespace {

// Ends in the middle of a sentence: print_usage adds the extensions that can be written and a full
// stop, then kUsageEnd.
const char* const kUsage =
    "Usage: dashwren                 the trainer's window\n"
    "       dashwren --render INPUT OUTPUT [--wpm N] [--pitch HZ]\n"
    "                [--spacing normal|medium|long] [--volume 0..10] [--seed N] [--force]\n"
    "                [--farnsworth WPM | --wordsworth WPM]\n"
    "       dashwren --band-sample OUT [options]   stations calling CQ in the live band\n"
    "                (dashwren --band-sample --help lists its options; with --callers N\n"
    "                a pile-up answering a CQ)\n"
    "       dashwren --contests      the contests it knows, NAME and title (for --contest NAME)\n"
    "       dashwren --self-check    checks that it finds its files and can save its settings\n"
    "       dashwren --help          this text\n"
    "       dashwren --version       the version\n"
    "\n"
    "--render sends the text of INPUT as the practice Send button would, without a\n"
    "window or a sound device, and saves the sound in OUTPUT. INPUT is a text file\n"
    "(UTF-8, UTF-16 with a byte-order mark, or Windows-1252), or - for standard input.\n"
    "OUTPUT's extension chooses the format:";

// The ranges and defaults in this text are typed by hand, while parse takes its limits from
// PracticeSound and lowest_effective_wpm; a change there has to be repeated here.
const char* const kUsageEnd =
    "  --wpm N        code speed, 5..75 words per minute (default 20)\n"
    "  --pitch HZ     tone, 600..900 Hz (default 700)\n"
    "  --spacing S    gap after each character: normal, medium or long (default normal)\n"
    "  --volume V     loudness, 0..10 as the volume slider (default 1)\n"
    "  --seed N       0..4294967295: the same seed, the same file, byte for byte\n"
    "                 (default: the loudness draw varies from the clock)\n"
    "  --farnsworth WPM  characters at --wpm, every gap stretched so that the text runs\n"
    "                 at WPM, 5..75 (at --wpm or above nothing is stretched); the\n"
    "                 spacing choice does not count then\n"
    "  --wordsworth WPM  characters and their gaps at --wpm, only the gaps between\n"
    "                 words stretched to WPM, 7..75\n"
    "  --force        replaces an OUTPUT that is read-only\n"
    "An OUTPUT that exists is replaced by a new file and keeps its permissions; one that\n"
    "is a symbolic link has the file it links to replaced; one that is not a regular\n"
    "file (a named pipe, a device, a folder) is refused.\n"
    "Exit status: 0 saved, 1 input unreadable or output unwritable, 2 bad arguments,\n"
    "128 + the signal when stopped by SIGINT, SIGTERM or SIGHUP.\n";

struct Options {
    std::string input, output;
    PracticeSound sound;
    // 0 is a valid seed, so "not given" needs the empty optional and cannot be a special number.
    std::optional<std::uint32_t> seed;
    bool force = false;
};

std::string lower(std::string s) {
    // tolower is undefined for a negative value, which a plain char above 127 can be; the unsigned
    // char parameter prevents that.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The ranges of the window's controls, which the options share.
constexpr NumberRange<int> kWpm{PracticeSound::min_wpm, PracticeSound::max_wpm};
constexpr NumberRange<int> kPitch{PracticeSound::min_pitch_hz, PracticeSound::max_pitch_hz};
constexpr NumberRange<int> kVolume{0, PracticeSound::max_volume};
constexpr NumberRange<std::uint32_t> kSeed{0, UINT32_MAX};

// Case does not count, so "LONG" gives 2, but the error quotes the text as it was typed.
int spacing_index(const std::string& text) {
    const std::string name = lower(text);
    if (name == "normal") return 0;
    if (name == "medium") return 1;
    if (name == "long") return 2;
    throw BadArguments{"--spacing is normal, medium or long, not \"" + text + "\""};
}

// Starts at 1 because args[0] is --render itself. Options and operands may be mixed in any order,
// and an option given twice keeps its later value, though the earlier one must be valid too.
Options parse(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> operands;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // "--wpm=25" splits at the first "=" into the name "--wpm" and the value "25"; "--seed="
        // gives an empty value, which still counts as given. A bare "--" is too short for this
        // branch and is refused by the next one.
        if (name.size() > 2 && name.rfind("--", 0) == 0) {
            if (const std::size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.erase(eq);
            }
        } else if (name.size() > 1 && name[0] == '-') {
            throw BadArguments{"unknown option " + name};
        } else {
            operands.push_back(name);  // "-" is an operand: standard input
            continue;
        }
        // "--force=x" does not pass here, and as --force is not in the list below, it ends as an
        // unknown option.
        if (name == "--force" && !value) {
            o.force = true;
            continue;
        }
        // The name is checked before the value is looked for, so a misspelt last option is
        // reported as unknown and not as lacking a value.
        if (name != "--wpm" && name != "--pitch" && name != "--spacing" && name != "--volume" &&
            name != "--seed" && name != "--farnsworth" && name != "--wordsworth")
            throw BadArguments{"unknown option " + name};
        if (!value) {
            if (i + 1 >= args.size()) throw BadArguments{name + " needs a value"};
            // The next argument is taken whatever it looks like: in "--volume -3" the "-3" reaches
            // the range check instead of being refused as an option.
            value = args[++i];
        }
        if (name == "--wpm") o.sound.wpm = option_number(name, *value, kWpm);
        if (name == "--pitch") o.sound.pitch_hz = option_number(name, *value, kPitch);
        if (name == "--volume") o.sound.volume = option_number(name, *value, kVolume);
        if (name == "--spacing") o.sound.spacing_index = spacing_index(*value);
        if (name == "--seed") o.seed = option_number(name, *value, kSeed);
        if (name == "--farnsworth" || name == "--wordsworth") {
            const StretchKind kind =
                name == "--farnsworth" ? StretchKind::kFarnsworth : StretchKind::kWordsworth;
            // Repeating the same option is allowed and its last speed counts; only a mix of the
            // two is refused.
            if (o.sound.stretch != StretchKind::kNone && o.sound.stretch != kind)
                throw BadArguments{"--farnsworth and --wordsworth cannot be used together"};
            o.sound.stretch = kind;
            // A speed like --wpm's, from the slowest whose gaps fit; at --wpm or above
            // nothing is stretched.
            const NumberRange<int> effective{lowest_effective_wpm(kind), kWpm.high};
            // The upper limit is the fixed one and not the --wpm given, because --wpm may still
            // follow later in the arguments.
            o.sound.effective_wpm = option_number(name, *value, effective);
        }
    }
    if (operands.size() != 2)
        throw BadArguments{"--render needs an INPUT and an OUTPUT file, " +
                           std::to_string(operands.size()) + " given"};
    o.input = operands[0];
    o.output = operands[1];
    // run_render_command dereferences the same lookup without a test, which holds only because a
    // path with no usable format is refused here, before any input is read.
    const std::optional<SoundFormat> format = sound_format_for_path(o.output);
    if (!format || !sound_format_available(*format))
        throw BadArguments{"OUTPUT must end in one of " + available_sound_extensions() + ": \"" +
                           o.output + "\""};
    return o;
}

// Keeps one line on a terminal up to date, as a percentage of the characters.
class ProgressLine {
  public:
    explicit ProgressLine(std::ostream& err) : err_(err) {}
    bool operator()(std::size_t done, std::size_t total) {
        // Multiplying first keeps the integer division from giving 0 until the end; it rounds
        // down, so 199 of 200 shows 99. A total of 0 counts as finished.
        const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
        // Called far more often than the percentage changes: with 5000 characters, 50 values of
        // done share one percentage and write once. True means "go on" to the save, so it is
        // returned on both paths.
        if (percent == shown_) return true;
        shown_ = percent;
        // The carriage return writes over the line before. While done grows the text never gets
        // shorter, so no old characters are left at its end.
        err_ << "\rRendering: " << percent << "% (" << done << " of " << total << " characters)"
             << std::flush;
        return true;
    }
    void end() {
        // shown_ is still -1 if nothing was reported, and then there is no line to end.
        if (shown_ >= 0) err_ << '\n' << std::flush;
    }

  private:
    std::ostream& err_;
    int shown_ = -1;
};

// Whether Send would key anything of the text: one character at least that has a
// code. Spaces, line breaks and characters without one only add silence.
bool has_morse(const Text& text) {
    // The text is put in upper case for the lookup, so one in small letters counts as well.
    for (const char16_t c : upper_ascii(text))
        if (morse::in_table(c) && !morse::morse_code(c).empty()) return true;
    return false;
}

// Standard input, with the limit and the messages of a file. A closed one (started
// with "<&-") reads as empty through the stream; the descriptor tells it apart.
TextLines read_standard_input(std::istream& in) {
    FileBytes bytes;
    // Only the real std::cin stands for the descriptor; another stream passed as `in` is read
    // without asking about it.
    if (&in == &std::cin && ::fcntl(STDIN_FILENO, F_GETFD) == -1) {
        bytes.outcome = FileBytes::Outcome::kCannotRead;
        bytes.reason = std::strerror(errno);
    } else {
        // An error flag left from before would make the ferror test below blame this read.
        std::clearerr(stdin);
        bytes = read_stream_bytes(in, kMostTextBytes);
        // To the stream a failed read looks like the end of the input. The C library's flag tells
        // them apart, and the part already read is dropped so that half a text is not sent.
        if (&in == &std::cin && bytes.outcome == FileBytes::Outcome::kRead && std::ferror(stdin)) {
            bytes.outcome = FileBytes::Outcome::kCannotRead;
            bytes.bytes.clear();
        }
    }
    return text_lines_from(std::move(bytes), "standard input", kMostTextBytes);
}

}  // namespace

void print_usage(std::ostream& out) {
    out << kUsage << ' ' << available_sound_extensions() << ".\n" << kUsageEnd << kNumberRule;
}

bool wants_render_command(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "--render" || args[0] == "--help" || args[0] == "-h");
}

int run_render_command(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err, bool progress) {
    // --help wins wherever it stands, even among bad arguments, and gives status 0. -h counts only
    // in first place; later it is an unknown option.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        (!args.empty() && args[0] == "-h")) {
        print_usage(out);
        return 0;
    }
    Options o;
    try {
        if (args.empty() || args[0] != "--render") throw BadArguments{"expected --render"};
        o = parse(args);
    } catch (const BadArguments& bad) {
        err << "dashwren: " << bad.what << " (see dashwren --help)\n";
        return 2;
    }

    // Made before the input is read, so that Ctrl+C also ends a wait for text typed on a terminal.
    const StopOnSignals stop;
    const TextLines file = o.input == "-" ? read_standard_input(in) : read_text_lines(o.input);
    // Asked before file.ok(), because an interrupted read can look like an error or like a short
    // text; either way the status must be the signal's.
    if (stop.asked()) return StopOnSignals::stopped(err, o.output);
    if (!file.ok()) {
        err << "dashwren: " << file.error << '\n';
        return 1;
    }
    // As Send reads the practice box back after Load Practice Text: CR LF between lines.
    const Text text = join_lines(file.lines, u"\r\n");
    if (text.empty()) {
        err << "dashwren: There is no text to send in \"" << o.input << "\".\n";
        return 1;
    }
    if (!has_morse(text)) {
        err << "dashwren: There is nothing to send in \"" << o.input
            << "\": it holds only spaces and characters that have no Morse code.\n";
        return 1;
    }

    ClockSeededRandom random;
    // Replaces the seed from the clock, and has to come before the render is given the generator.
    if (o.seed) random.seed(*o.seed);
    PracticeRender render(text, o.sound, random);
    ProgressLine line(err);
    // The signal is tested first and whether or not progress is shown. As line() always returns
    // true, false here means a signal and nothing else.
    const SaveProgress report = [&](std::size_t done, std::size_t total) {
        if (stop.asked()) return false;
        return !progress || line(done, total);
    };
    // The seed goes to the save as well as to the render, since the usage text promises the same
    // file byte for byte.
    const SaveOutcome saved =
        save_sound_file(o.output, *sound_format_for_path(o.output), render, report, o.force,
                        o.seed ? std::optional<std::uint64_t>(*o.seed) : std::nullopt);
    // Comes before the messages below, which would otherwise be written on the end of the progress
    // line.
    if (progress) line.end();
    if (saved.state == SaveOutcome::cancelled) return StopOnSignals::stopped(err, o.output);
    if (saved.state != SaveOutcome::saved) {
        err << "dashwren: " << saved.error
            << (saved.read_only ? " Give --force to replace it." : "") << '\n';
        return 1;
    }
    return 0;
}
