// A handler that silences the keyer (Tune, Send, Send Random QSO) waits for it with
// the events running. Whatever else arrives in that wait, the one-second tick or a
// second press, must not tune or send: the waiting handler is about to choose what
// comes next. The tick that fell due runs once the handler has finished.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "practice_rig.h"

namespace {

struct Handler {
    const char* name;
    std::function<void(PracticeRig&)> press;
    // What the first tick after the handler sends.
    std::function<Text(PracticeRig&)> sent_next;
};

const Handler kHandlers[] = {
    {"Tune", [](PracticeRig& r) { r.core.tuning.tune(); },
     [](PracticeRig& r) { return r.core.sim.station_msg; }},
    {"Send", [](PracticeRig& r) { r.sender.send(); }, [](PracticeRig&) { return Text(u"VVV"); }},
    {"Send Random QSO", [](PracticeRig& r) { r.sender.send_random_qso(); },
     [](PracticeRig& r) { return r.view.random_qso_text; }},
};

// A Run contact has been logged and the station's sign-off is playing, held at the
// device; the engine tunes the next station at the first tick after it has played.
void sign_off_playing(PracticeRig& r) {
    r.core.calls = {u"K5ZZ", u"W1XYZ", u"N6ABC"};
    r.view.practice = u"vvv";
    r.core.sim.qso_state = 5;
    r.core.keyer.send_text = u"TU GL";
    r.core.keyer.send_pos = 1;
    r.core.keyer.start_keying();
    ASSERT_EQ(r.core.device.pending, 1);
}

TEST(HandlerWaits, TickDuringTheWaitRunsAfterTheHandler) {
    for (const Handler& h : kHandlers) {
        SCOPED_TRACE(h.name);
        PracticeRig r;
        sign_off_playing(r);
        // Each buffer the device gives back comes with a tick of the timer.
        int ticks = 0;
        r.core.pump.on_idle = [&r, &ticks] {
            if (!r.core.device.complete_one()) return;
            r.core.pump.post([&r, &ticks] {
                ++ticks;
                r.core.engine.tick();
            });
        };
        const std::size_t draws_before = r.core.draws.size();
        h.press(r);
        ASSERT_GT(ticks, 0) << "no tick came during the wait";
        // Nothing was tuned or started behind the handler's back.
        EXPECT_EQ(r.core.draws.size(), draws_before + (std::string(h.name) == "Tune" ? 1 : 0));
        EXPECT_FALSE(r.core.keyer.key_down) << text_to_utf8(r.core.keyer.send_text);
        EXPECT_EQ(r.core.device.pending, 0);
        EXPECT_EQ(r.core.sim.qso_state, 3);
        // The tick that was put off runs next and sends what the handler chose.
        r.core.pump.on_idle = nullptr;
        r.core.pump.process_events();
        EXPECT_TRUE(r.core.keyer.key_down);
        EXPECT_EQ(text_to_utf8(r.core.keyer.send_text), text_to_utf8(h.sent_next(r)));
        EXPECT_EQ(r.core.sim.qso_state, 0);
    }
}

TEST(HandlerWaits, SecondPressDuringTheWaitChangesNothing) {
    for (const Handler& first : kHandlers) {
        for (const Handler& second : kHandlers) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            PracticeRig r;
            sign_off_playing(r);
            int presses = 0;
            r.core.pump.on_idle = [&] {
                if (!r.core.device.complete_one()) return;
                r.core.pump.post([&] {
                    ++presses;
                    r.view.practice = u"second";
                    second.press(r);
                });
            };
            first.press(r);
            ASSERT_GT(presses, 0) << "no press came during the wait";
            EXPECT_EQ(r.core.draws.size(), std::string(first.name) == "Tune" ? 1u : 0u);
            EXPECT_EQ(r.view.random_qso_shows,
                      std::string(first.name) == "Send Random QSO" ? 1 : 0);
            EXPECT_FALSE(r.core.keyer.key_down);
            // The handler that waited queued its own text, read after the wait.
            if (std::string(first.name) == "Send") {
                EXPECT_EQ(r.core.sim.station_msg, u"SECOND");
            }
            if (std::string(first.name) == "Tune") {
                EXPECT_EQ(r.core.sim.station_call, u"K5ZZ");
            }
        }
    }
}

}  // namespace
