#include "contest/station_tuning.h"

#include <cmath>
#include <string>

namespace {

Text decimal(std::int64_t v) {
    std::string s = std::to_string(v);
    return Text(s.begin(), s.end());
}

bool contains(const Text& s, char16_t c) {
    return s.find(c) != Text::npos;
}

// The letters stand for digits the way operators send cut numbers: 0 as T, 9 as N.
Text cut_numbers(Text exchange) {
    for (std::size_t i = 5; i < 8 && i < exchange.size(); ++i)
        if (exchange[i] == u'0') exchange[i] = u'T';
    for (std::size_t i = 5; i < 8 && i < exchange.size(); ++i)
        if (exchange[i] == u'9') exchange[i] = u'N';
    return exchange;
}

// Texas forms: the county and 599; no serial number is sent.
Text texas_form(RandomSource& random, const Text& county) {
    return random.random_below(2) == 0 ? county + u" " + u" 599 " : u" 599  " + county;
}

// California forms: the county and the serial number.
Text california_form(RandomSource& random, const Text& county, const Text& serial) {
    return random.random_below(2) == 0 ? county + u" " + serial : serial + u" " + county;
}

}  // namespace

Text opening_message(RandomSource& random, int mode_index, const Text& call, const Text& my_call) {
    if (mode_index == kModeSnp) {
        switch (random.random_below(6)) {
            case 0:
                return u"TEST " + call + u" " + call;
            case 1:
                return u"CQ TEST " + call + u" " + call;
            case 2:
                return call + u" " + call + u" TEST";
            case 3:
                return u"TEST " + call;
            case 4:
                return u"TEST " + call + u" " + call + u" TEST";
            default:
                return u"CQ CQ TEST " + call + u" " + call;
        }
    }
    std::uint32_t draw = random.random_below(7);
    if (draw <= 3) return call;
    if (draw <= 5) return call + u" " + call;
    return my_call + u" de " + call + u" " + call + u" K";
}

std::int64_t elapsed_whole_units(DateTime now, DateTime start_time, double units_per_day) {
    return static_cast<std::int64_t>(std::trunc((now - start_time) * units_per_day + 1e-6));
}

std::int64_t contest_minutes_left(DateTime now, DateTime start_time) {
    return 60 - elapsed_whole_units(now, start_time, 1440.0);
}

std::int64_t serial_intervals(DateTime now, DateTime start_time) {
    return elapsed_whole_units(now, start_time, 8640.0);
}

Text draw_serial(RandomSource& random, std::int64_t intervals) {
    // A clock set back since the start gives no intervals rather than a wrapped count.
    std::uint32_t k = intervals <= 0           ? 0
                      : intervals > 0xFFFFFFF0 ? 0xFFFFFFF0u
                                               : static_cast<std::uint32_t>(intervals);
    std::int64_t v = 1001 + static_cast<std::int64_t>(random.random_below(k));
    // The digits after the first, six at most: the leading 1 only gives the zeros.
    return decimal(v).substr(1, 6);
}

StationExchange draw_exchange(RandomSource& random, const SimulatorState& tables, const Text& call,
                              const Text& serial, const Text& previous_county, int contest_type) {
    StationExchange out{{}, previous_county};
    switch (contest_type) {
        case kRstSerial: {
            std::uint32_t form = random.random_below(3);
            if (form == 0)
                out.exchange = u" 599 " + serial;
            else if (form == 1)
                out.exchange = u" 5NN " + serial;
            else
                out.exchange = cut_numbers(u" 5NN " + serial);
            return out;
        }
        case kTxCounty: {
            // One draw in 254 lies past the table and keeps the previous county.
            std::uint32_t n = random.random_below(254);
            if (n < tables.tx_counties.size()) out.county = tables.tx_counties[n];
            out.exchange = texas_form(random, out.county);
            return out;
        }
        case kCaCounty: {
            std::uint32_t n = random.random_below(63);
            if (n < tables.ca_counties.size()) out.county = tables.ca_counties[n];
            out.exchange = california_form(random, out.county, serial);
            return out;
        }
        case kTxCountyState: {
            // Fifth-district stations are in Texas and send a county; the others a state.
            std::uint32_t n =
                contains(call, u'5') ? random.random_below(252) : 253 + random.random_below(49);
            out.county = tables.tx_county_states[n];
            out.exchange = texas_form(random, out.county);
            return out;
        }
        case kCaCountyState: {
            std::uint32_t n =
                contains(call, u'6') ? random.random_below(57) : 58 + random.random_below(49);
            out.county = tables.ca_county_states[n];
            out.exchange = california_form(random, out.county, serial);
            return out;
        }
        default:
            return out;  // no exchange of its own
    }
}

void compose_exchange(RandomSource& random, SimulatorState& sim, int contest_type) {
    if (contest_type < kRstSerial || contest_type > kCaCountyState)
        return;  // the previous one stays
    StationExchange drawn =
        draw_exchange(random, sim, sim.station_call, sim.serial_no, sim.county, contest_type);
    sim.station_exchange = std::move(drawn.exchange);
    sim.county = std::move(drawn.county);
}

Text compose_reply(RandomSource& random, const Text& me, const Text& x) {
    switch (random.random_below(12)) {
        case 0:
            return u"RR" + x + x;
        case 1:
            return u"TU" + x + x;
        case 2:
            return me + u" RR" + x + x;
        case 3:
            return me + u" TU" + x + x;
        case 4:
            return me + u" RR" + x + x + u" BK";
        case 5:
            return me + x + x;
        case 6:
            return me + x + x + u" #";
        default:
            return x;
    }
}

StationTuning::StationTuning(SimulatorState& sim, Keyer& keyer, ContestView& view,
                             RandomSource& random, const Clock& clock, CallDrawer draw_call)
    : sim_(sim),
      keyer_(keyer),
      view_(view),
      random_(random),
      clock_(clock),
      draw_call_(std::move(draw_call)) {}

void StationTuning::tune() {
    // A second Tune while the first waits for the keyer: the first one is already
    // bringing in the next station. Once the contest period is over, none comes.
    if (keyer_.waiting() || sim_.period_over) return;
    keyer_.stop_sending();
    view_.clear_robot_text();

    if (view_.mode_box_enabled()) {
        sim_.mode_index = view_.mode_box_index();
        view_.set_mode_box_enabled(false);
    }

    keyer_.f = view_.pitch_setting() - 49 + static_cast<int>(random_.random_below(100));
    int wpm = view_.speed_setting() - 1 + static_cast<int>(random_.random_below(3));
    keyer_.build_sine_table();
    // The speed box never goes below 5; a station at least keeps a sendable speed.
    keyer_.dot_samples = Keyer::dot_samples_at(wpm);

    view_.focus_entry();

    const Text me = view_.call_box_text();
    sim_.station_call = defined_ ? defined_->draw_call(random_, view_.pool_choice(), me)
                                 : draw_call_(random_, view_.pool_choice(), view_.contest_type(), me);
    sim_.station_msg = opening_message(random_, sim_.mode_index, sim_.station_call, me);
    sim_.serial_no = draw_serial(random_, serial_intervals(clock_.now(), sim_.start_time));
    sim_.station_reply = me;
    if (defined_)
        // A leading blank as the contest types' exchanges have: a short pause first.
        sim_.station_exchange = u" " + defined_->draw_exchange(random_, sim_.station_call, sim_.serial_no);
    else
        compose_exchange(random_, sim_, view_.contest_type());
    sim_.station_reply = compose_reply(random_, sim_.station_reply, sim_.station_exchange);

    sim_.qso_state = 3;
    view_.set_reply_caption(u"Call >");
    sim_.wait_ticks = 0;
    observer_->station_tuned();
}
