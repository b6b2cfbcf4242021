/*
 * Turns a command line into a sound rendered whole in memory, then saves it and, if asked, an
 * answer key. Parsing throws BadArguments at the first fault, so rendering starts only once the
 * options, their combinations and the output's extension have passed; a contest's name is looked
 * up later, when the contests are loaded. Whether --callers and --contest were given picks one of
 * four renderers. Signals are watched from the end of parsing, and asked about after the rendering
 * and during the save. The key is written last, so it never exists beside a sound that failed to
 * save.
 */
#include "app/cli/band_sample_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>
#include <utility>

#include "band/band_sample.h"
#include "app/cli/contest_sample.h"
#include "app/cli/contests_command.h"
#include "band/band_settings.h"
#include "app/cli/option_number.h"
#include "app/cli/stop_on_signals.h"
#include "pileup/pileup_sample.h"
#include "soundfile/save_sound_file.h"
#include "soundfile/sound_writer.h"

namespace {

// The help is in two parts because the list of extensions, known only at run time, is printed
// between them; this part must therefore end where the list can follow.
const char* const kUsage =
    "Usage: dashwren --band-sample OUT [--seconds N] [--qsb off|slow|fast] [--flutter]\n"
    "                [--qrn 0..3] [--qrm] [--snr DB] [--bandwidth HZ] [--rit HZ]\n"
    "                [--pitch HZ] [--wpm N] [--seed N] [--agc fast|slow|off]\n"
    "                [--callers N [--lids P] [--answers KEY.csv] [--slowest D]\n"
    "                [--fastest D] [--cq TEXT]] [--contest NAME]\n"
    "\n"
    "Renders stations calling CQ in the live band, or with --callers a pile-up answering\n"
    "the operator's CQ, as the operator hears them through the receiver, and saves the\n"
    "sound in OUT, whose extension chooses the format:";

const char* const kUsageEnd =
    "  --seconds N     length, 1..3600 (default 30)\n"
    "  --qsb Q         fading: off, slow or fast (default slow)\n"
    "  --flutter       a quarter of the stations flutter\n"
    "  --qrn L         static, 0 (none) to 3 (heavy) (default 0)\n"
    "  --qrm           now and then another station interferes\n"
    "  --snr DB        signal to noise in 500 Hz, -10..60 (default 15)\n"
    "  --bandwidth HZ  receiver filter, 100..600 in 50 Hz steps (default 500)\n"
    "  --rit HZ        receiver offset, -500..500 (default 0)\n"
    "  --agc A         the receiver's AGC: fast, slow or off (default fast)\n"
    "  --pitch HZ      the operator's pitch, where the filter sits, 300..1500 (default 700)\n"
    "  --wpm N         the speed, 5..75 (default 25): stations calling CQ send within\n"
    "                  3 of it; with --callers it is the operator's CQ, and each caller\n"
    "                  sends from --slowest to --fastest above it (never below 5)\n"
    "  --seed N        the band's seed: the same seed, the same samples (default 1)\n"
    "  --callers N     a pile-up instead: the operator's CQ at --wpm, then on average\n"
    "                  N callers, 1..8, answering at pitches of their own, worked as Demo\n"
    "                  works them\n"
    "  --lids P        with --callers, the share of careless callers, 0..100 % (default 0)\n"
    "  --slowest D     with --callers, the slowest caller's speed in wpm above --wpm\n"
    "                  (below it when negative), -20..20 (default -3)\n"
    "  --fastest D     with --callers, the fastest caller's, -20..20, not below --slowest\n"
    "                  (default 5)\n"
    "  --cq TEXT       with --callers, the operator's CQ, <call> standing for the call\n"
    "                  (default \"CQ TEST <call>\"; \"CQ\" is put in front when missing)\n"
    "  --contest NAME  stations of that contest (dashwren --contests lists the names),\n"
    "                  calling CQ and giving their exchanges; with --callers, the\n"
    "                  pile-up's callers are its stations and send its exchange\n"
    "  --answers KEY   with --callers, also write the answer key to KEY, a CSV file with\n"
    "                  a header and one line per caller heard: call, pitch_hz (its tone\n"
    "                  as heard in OUT), wpm, first_call_s (from the start of OUT), and\n"
    "                  with --contest exchange (what it sends when worked)\n"
    "Exit status: 0 saved, 1 output unwritable, 2 bad arguments, 128 + the signal when\n"
    "stopped by SIGINT, SIGTERM or SIGHUP (no temporary file is left).\n";

// An option's number by the command line's one rule, within [lo, hi].
template <class Number>
Number number(const std::string& option, const std::string& text, Number lo, Number hi) {
    // Callers name Number themselves, since the limits are often plain ints: number<double>(name,
    // v, 1, 3600) converts both to double, and the seed's 0 and UINT64_MAX would not agree on one
    // deduced type.
    return option_number(option, text, NumberRange<Number>{lo, hi});
}

// What the command line asked for. The optionals tell an option not given from one given its
// default value, so that --lids 0 without --callers can still be refused.
struct Options {
    std::string output;
    // Holds the conditions, speed and length for a pile-up as well; pileup_options copies them
    // from here.
    BandSampleOptions sample;
    // A pile-up answering a CQ instead of stations calling CQ.
    std::optional<int> callers;
    std::optional<int> lid_percent;
    std::optional<int> slowest, fastest;
    std::optional<std::string> cq;
    // The name as typed. Whether such a contest exists is checked in run_band_sample_command, not
    // in parse.
    std::optional<std::string> contest;
    // Where the pile-up's answer key goes.
    std::optional<std::string> answers;
};

// Reads the options in one pass, then checks how they fit together. An option given twice keeps
// its last value. A result that is returned has exactly one output whose sound format is
// available, which the saving relies on.
Options parse(const std::vector<std::string>& args) {
    Options o;
    BandConditions& c = o.sample.conditions;
    c.qsb = Qsb::slow;
    c.qrn_level = 0;
    // No option changes the spread. The contest band sample puts half of it on each side, so 10
    // lets its stations lie from -5 to +5 dB.
    c.level_spread_db = 10;
    c.seed = 1;
    std::vector<std::string> operands;
    // Starts at 1 because args[0] is --band-sample itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only a longer word starting with two dashes goes on as an option. "-x" and a bare "--"
        // are refused as unknown, while a lone "-" counts as an operand.
        if (name.rfind("--", 0) != 0 || name.size() == 2) {
            if (name.size() > 1 && name[0] == '-') throw BadArguments{"unknown option " + name};
            operands.push_back(name);
            continue;
        }
        // Splits at the first equals sign only, so --cq=A=B gives the option --cq the text "A=B".
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
        }
        // The flags are dealt with before the valued options, so that they never take the next
        // argument as a value.
        if (name == "--flutter" || name == "--qrm") {
            if (value) throw BadArguments{name + " takes no value"};
            (name == "--flutter" ? c.flutter : c.qrm) = true;
            continue;
        }
        // A valued option must be in this list as well as in the tests below: missing here it is
        // refused as unknown, missing there its value is read and ignored without a word.
        static const char* const valued[] = {"--seconds",   "--qsb",     "--qrn",   "--snr",
                                             "--bandwidth", "--rit",     "--pitch", "--wpm",
                                             "--seed",      "--callers", "--lids",
                                             "--contest",   "--answers", "--slowest",
                                             "--fastest",   "--cq",      "--agc"};
        // Comes before the value is fetched, so a mistyped option at the end of the line is called
        // unknown rather than short of a value.
        if (std::find(std::begin(valued), std::end(valued), name) == std::end(valued))
            throw BadArguments{"unknown option " + name};
        // The next argument is taken whatever it looks like, which is what lets "--rit -200" work;
        // the dash is not read as a new option.
        if (!value) {
            if (i + 1 >= args.size()) throw BadArguments{name + " needs a value"};
            value = args[++i];
        }
        const std::string& v = *value;
        if (name == "--seconds") o.sample.seconds = number<double>(name, v, 1, 3600);
        // The && calls qsb_from_name only for this option; it sets c.qsb itself and its result
        // tells whether the name was known. --agc works in the same way.
        if (name == "--qsb" && !qsb_from_name(v, c.qsb))
            throw BadArguments{"--qsb is off, slow or fast, not \"" + v + "\""};
        if (name == "--agc" && !agc_from_name(v, c.agc))
            throw BadArguments{"--agc is fast, slow or off, not \"" + v + "\""};
        if (name == "--qrn") c.qrn_level = number<int>(name, v, 0, BandConditions::max_qrn_level);
        if (name == "--snr")
            c.snr_db =
                number<double>(name, v, BandConditions::min_snr_db, BandConditions::max_snr_db);
        if (name == "--bandwidth") {
            c.bandwidth_hz = number<int>(name, v, BandConditions::min_bandwidth_hz,
                                         BandConditions::max_bandwidth_hz);
            // The range alone would let through widths between the steps: 250 leaves no remainder
            // and passes, 275 leaves 25 and is refused.
            if (c.bandwidth_hz % BandConditions::bandwidth_step_hz != 0)
                throw BadArguments{"--bandwidth goes in steps of 50 Hz, not " + v};
        }
        if (name == "--rit")
            c.rit_hz =
                number<int>(name, v, -BandConditions::max_rit_hz, BandConditions::max_rit_hz);
        if (name == "--pitch")
            c.pitch_hz =
                number<int>(name, v, BandConditions::min_pitch_hz, BandConditions::max_pitch_hz);
        if (name == "--wpm") o.sample.wpm = number<int>(name, v, 5, 75);
        // The whole unsigned 64-bit range is allowed, 0 included.
        if (name == "--seed") c.seed = number<std::uint64_t>(name, v, 0, UINT64_MAX);
        if (name == "--callers") o.callers = number<int>(name, v, 1, BandSettings::max_callers);
        if (name == "--lids") o.lid_percent = number<int>(name, v, 0, 100);
        if (name == "--contest") o.contest = v;
        // One test serves both ends of the range: the conditional picks the field to assign, and
        // both take the same limits on either side of zero.
        if (name == "--slowest" || name == "--fastest")
            (name == "--slowest" ? o.slowest : o.fastest) =
                number<int>(name, v, -CallerSpeedRange::limit, CallerSpeedRange::limit);
        if (name == "--cq") {
            // Refuses an empty text as well as one of spaces, since neither has a character that
            // is not a space.
            if (v.find_first_not_of(' ') == std::string::npos) throw BadArguments{"--cq needs a text"};
            o.cq = v;
        }
        if (name == "--answers") {
            // An empty name can come from "--answers=" or from an empty quoted argument.
            if (v.empty()) throw BadArguments{"--answers needs a file name"};
            o.answers = v;
        }
    }
    // The options that need --callers are checked after the loop, so that --callers may stand
    // before or after them.
    if (o.lid_percent && !o.callers) throw BadArguments{"--lids needs --callers"};
    if (o.answers && !o.callers) throw BadArguments{"--answers needs --callers"};
    for (const auto& [given, option] : {std::pair{o.slowest.has_value(), "--slowest"},
                                        std::pair{o.fastest.has_value(), "--fastest"},
                                        std::pair{o.cq.has_value(), "--cq"}})
        if (given && !o.callers) throw BadArguments{std::string(option) + " needs --callers"};
    // An end not given counts with its usual value, the same one pileup_options fills in. With the
    // help's defaults of -3 and 5, --slowest 6 alone is refused, because 6 is above 5.
    const CallerSpeedRange usual;
    if (o.slowest.value_or(usual.slowest) > o.fastest.value_or(usual.fastest))
        throw BadArguments{"--slowest is above --fastest"};
    if (operands.size() != 1)
        throw BadArguments{"--band-sample needs one OUT file, " + std::to_string(operands.size()) +
                           " given"};
    o.output = operands[0];
    // Refusing an unusable extension here saves rendering a sound that could not be written, and
    // lets the save read the format again without testing for an empty result.
    const std::optional<SoundFormat> format = sound_format_for_path(o.output);
    if (!format || !sound_format_available(*format))
        throw BadArguments{"OUT must end in one of " + available_sound_extensions() + ": \"" +
                           o.output + "\""};
    return o;
}

// Needs o.callers to be set, as it is read without a test; both calls are made only in that case.
PileupSampleOptions pileup_options(const Options& o) {
    PileupSampleOptions p;
    p.conditions = o.sample.conditions;
    p.wpm = o.sample.wpm;
    p.seconds = o.sample.seconds;
    p.volume = o.sample.volume;
    p.callers = *o.callers;
    p.lid_percent = o.lid_percent.value_or(0);
    // The right side is built before the assignment, so an end not given keeps the default that p
    // was made with.
    p.caller_speeds = {o.slowest.value_or(p.caller_speeds.slowest),
                       o.fastest.value_or(p.caller_speeds.fastest)};
    if (o.cq) p.cq_text = text_from_utf8(*o.cq);
    return p;
}

// The answer key beside the sound; a key that cannot be written is said so, and the
// sound saved stays.
bool write_answer_key(const std::string& path, const std::vector<PileupSampleCaller>& heard,
                      bool with_exchange, std::ostream& err) {
    const std::string csv = pileup_answer_key_csv(heard, with_exchange);
    // Binary mode writes the line ends exactly as the CSV text has them on every system.
    std::ofstream key(path, std::ios::binary | std::ios::trunc);
    if (key) key.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    // Closing flushes what the stream still buffers, so a full disk may show only here; the test
    // of the stream has to come after it.
    if (key) key.close();
    if (!key) {
        err << "dashwren: the answer key could not be written to " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

// Only the first place counts: --band-sample further along the line does not choose this command.
bool wants_band_sample_command(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == "--band-sample";
}

int run_band_sample_command(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
    // Looked for among all the arguments before parsing, so help is given even when the rest of
    // the line is wrong, and even where "--help" stands as another option's value.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << kUsage << ' ' << available_sound_extensions() << ".\n" << kUsageEnd << kNumberRule;
        return 0;
    }
    Options o;
    try {
        o = parse(args);
    } catch (const BadArguments& bad) {
        err << "dashwren: " << bad.what << " (see dashwren --band-sample --help)\n";
        return 2;
    }
    // From here a signal stops the command: at once while the file is written, and
    // before anything is written when it comes during the rendering.
    const StopOnSignals stop;
    std::vector<PileupSampleCaller> heard;
    std::vector<std::int16_t> sound;
    if (o.contest) {
        const ContestLibrary contests = load_contests_for_command_line();
        // The rules are held by a shared pointer because the contest pile-up keeps its own share
        // of them while it renders.
        const std::shared_ptr<const ContestRules> rules = contests.shared(*o.contest);
        if (!rules) {
            err << "dashwren: no contest named \"" << *o.contest << "\" (see dashwren --contests)\n";
            return 2;
        }
        if (o.callers) {
            // This sample brings its callers back in any case, so they are kept whether or not
            // --answers was given.
            ContestPileupSample pile = render_contest_pileup_sample(pileup_options(o), rules);
            sound = std::move(pile.sound);
            heard = std::move(pile.heard);
        } else {
            sound = render_contest_band_sample(o.sample, *rules).sound;
        }
    } else {
        // Without a contest, the callers are collected only when a key will be written.
        sound = o.callers
                    ? render_pileup_sample(pileup_options(o), nullptr, o.answers ? &heard : nullptr)
                    : render_band_sample(o.sample);
    }
    if (stop.asked()) return StopOnSignals::stopped(err, o.output);
    // How many samples have been handed over. The lambda holds it by reference, so it carries on
    // from one piece to the next.
    std::size_t at = 0;
    const SaveOutcome saved = save_sound_pieces(
        o.output, *sound_format_for_path(o.output), sound.size(),
        [&](std::vector<std::int16_t>& piece, std::size_t& done, std::size_t& total) {
            piece.clear();
            // Returning false ends the sound. An empty sound therefore ends at the first call,
            // with no piece handed over.
            if (at == sound.size()) return false;
            // The last piece is whatever remains: 20000 samples go out as 8000, 8000 and 4000.
            const std::size_t n = std::min<std::size_t>(8000, sound.size() - at);
            piece.assign(sound.begin() + static_cast<long>(at),
                         sound.begin() + static_cast<long>(at + n));
            at += n;
            done = at;
            total = sound.size();
            return true;
        },
        [&stop](std::size_t, std::size_t) { return !stop.asked(); }, false,
        o.sample.conditions.seed);
    if (saved.state == SaveOutcome::cancelled) return StopOnSignals::stopped(err, o.output);
    if (saved.state != SaveOutcome::saved) {
        err << "dashwren: " << saved.error << '\n';
        return 1;
    }
    // A key that fails gives status 1 although the sound is already saved. The exchange column is
    // asked for only with --contest.
    if (o.answers && !write_answer_key(*o.answers, heard, o.contest.has_value(), err)) return 1;
    return 0;
}
