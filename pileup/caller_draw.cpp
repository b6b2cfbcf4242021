/*
 * Builds one caller in a single pass: call, pitch, speed, loudness, habits, a possible mistake,
 * then the exchange and the reply. The mistake is drawn before the exchange because it decides
 * which serial or report goes into it. A contest definition takes over the call and the exchange
 * and returns early, leaving the county and the carried-over county alone. All draws come from one
 * random source, so adding or moving one changes everything drawn after it.
 */
#include "pileup/caller_draw.h"

#include <algorithm>
#include <cmath>

#include "band/pitch_spread.h"

namespace {

// One digit of the serial changed: the kind of slip a tired operator makes.
Text slipped_serial(RandomSource& random, const Text& serial) {
    Text s = serial;
    // With no digit to change, a serial is made up.
    if (s.empty()) return u"1";
    const std::size_t at = random.random_below(static_cast<std::uint32_t>(s.size()));
    const int digit = s[at] >= u'0' && s[at] <= u'9' ? s[at] - u'0' : 0;
    // Adds 1 to 9 modulo 10, so the digit always changes: 7 with a draw of 4 gives 12, sent as 2.
    // A character that is not a digit counts as 0.
    s[at] =
        static_cast<char16_t>(u'0' + (digit + 1 + static_cast<int>(random.random_below(9))) % 10);
    return s;
}

// The report in an exchange as sent: "599" or "5NN" in the RST forms and both Texas
// forms. Cut numbers in the serial ("5NN TNT") stay as they are.
Text with_report(const Text& exchange, const Text& report) {
    for (const Text& usual : {Text(u"599"), Text(u"5NN")}) {
        const std::size_t at = exchange.find(usual);
        // Only the first match is replaced, and 3 is the length of both forms: " 599 042" with 579
        // becomes " 579 042". An exchange with neither form comes back unchanged.
        if (at != Text::npos) return exchange.substr(0, at) + report + exchange.substr(at + 3);
    }
    return exchange;
}

}  // namespace

std::vector<LidMistake> possible_mistakes(int contest_type, bool defined) {
    std::vector<LidMistake> out;
    const bool serial_sent = !defined && (contest_type == kRstSerial || contest_type == kCaCounty ||
                                          contest_type == kCaCountyState);
    const bool report_sent = !defined && (contest_type == kRstSerial || contest_type == kTxCounty ||
                                          contest_type == kTxCountyState);
    if (serial_sent) out.push_back(LidMistake::kWrongSerial);
    if (report_sent) out.push_back(LidMistake::kOddReport);
    // These two are added for every type, so the list is not empty and draw_caller can pick from
    // it by index.
    out.push_back(LidMistake::kOutOfTurn);
    out.push_back(LidMistake::kTakesNearMiss);
    return out;
}

double draw_caller_offset(RandomSource& random) {
    // The half step keeps u strictly between 0 and 1: the lowest draw gives 0.5/65536, the highest
    // 65535.5/65536.
    const double u = (static_cast<double>(random.random_below(kCallerOffsetSteps)) + 0.5) /
                     static_cast<double>(kCallerOffsetSteps);
    return std::clamp(offset_at(u, kZeroBeatShare), -double{kCallerPitchSpreadHz},
                      double{kCallerPitchSpreadHz});
}

PileupCaller draw_caller(RandomSource& random, const CallerDrawContext& ctx,
                         const CallDrawer& draw_call, const std::vector<double>&,
                         Text& previous_county, int id) {
    PileupCaller c;
    c.id = id;
    // The tries are limited so that a pool whose calls are all taken cannot hang the draw; the
    // last call drawn is then kept although it is taken.
    for (int attempt = 0; attempt < 32; ++attempt) {
        c.call = ctx.defined ? ctx.defined->draw_call(random, ctx.pool_choice, ctx.my_call)
                             : draw_call(random, ctx.pool_choice, ctx.contest_type, ctx.my_call);
        if (!ctx.call_taken || !ctx.call_taken(c.call)) break;
    }
    c.voice.pitch_offset_hz = draw_caller_offset(random);
    const CallerSpeedRange speeds = held_inside(ctx.speeds);
    // Both ends of the range can be drawn, hence the + 1: at 25 wpm with limits of -5 and 5 there
    // are 11 values, 20 to 30. The result is held to at least 5 wpm.
    c.voice.wpm = std::max(
        5, ctx.wpm + speeds.slowest +
               static_cast<int>(random.random_below(
                   static_cast<std::uint32_t>(speeds.fastest - speeds.slowest + 1))));
    // Loudness is drawn in tenths of a decibel and only downwards: a spread of 12 gives 0 to 120
    // tenths, so 0 to -12.0 dB. The clamp keeps a negative spread from wrapping in the unsigned
    // cast.
    const std::uint32_t spread_tenths =
        static_cast<std::uint32_t>(std::lround(std::clamp(ctx.level_spread_db, 0.0, 40.0) * 10));
    c.voice.level_db = -static_cast<double>(random.random_below(spread_tenths + 1)) / 10.0;
    // Every caller fades as the band's QSB setting says, its fading running on from
    // one call to the next; a share of them flutter when the band's flutter is on.
    c.voice.fading = true;
    c.voice.flutters = random.random_below(20) < kCallerFlutterTwentieths;
    c.voice.fading_key = static_cast<std::uint64_t>(id) + 1;
    c.sends_twice = random.random_below(3) == 0;
    c.max_tries = 3 + static_cast<int>(random.random_below(3));
    // The draw is 0 to 99, so 0 percent makes no caller careless and 100 makes every one so.
    if (static_cast<int>(random.random_below(100)) < ctx.lid_percent) {
        const std::vector<LidMistake> kinds = possible_mistakes(ctx.contest_type, ctx.defined != nullptr);
        c.lid = kinds[random.random_below(static_cast<std::uint32_t>(kinds.size()))];
    }

    c.serial = draw_serial(random, ctx.serial_intervals);
    // serial is what the station means, sent_serial what it keys; they differ only for a caller
    // with the wrong-serial mistake.
    c.sent_serial = c.lid == LidMistake::kWrongSerial ? slipped_serial(random, c.serial) : c.serial;
    if (ctx.defined) {
        // A leading blank as the contest types' exchanges have: a short pause first.
        c.exchange = u" " + ctx.defined->draw_exchange(random, c.call, c.serial);
        c.reply = compose_reply(random, ctx.my_call, c.exchange);
        return c;
    }
    static const SimulatorState no_tables;
    StationExchange ex = draw_exchange(random, ctx.tables ? *ctx.tables : no_tables, c.call,
                                       c.sent_serial, previous_county, ctx.contest_type);
    // Handed back so that the next caller's draw can carry this county over.
    previous_county = ex.county;
    c.county = ex.county;
    c.exchange = ex.exchange;
    if (c.lid == LidMistake::kOddReport) {
        static const Text kReports[] = {u"579", u"589", u"559", u"569", u"479"};
        c.report = kReports[random.random_below(5)];
        // Done before the reply is composed, so the exchange and the reply hold the same odd
        // report.
        c.exchange = with_report(c.exchange, c.report);
    }
    c.reply = compose_reply(random, ctx.my_call, c.exchange);
    // The exchange carries the slipped serial and the reply ends with the right one: 047 goes out,
    // then "NR 042" corrects it.
    if (c.lid == LidMistake::kWrongSerial) c.reply += u" NR " + c.serial;
    return c;
}
