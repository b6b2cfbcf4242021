#pragma once
// Engine scenarios as tables of scripted steps: each step acts (a tick, a
// play-out, typing, tuning, time passing) and then states what must hold.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "contest/contest_rig.h"

// kScript only scripts draws for the steps after it.
enum class Act { kTick, kPlayOut, kType, kTune, kSeconds, kScript };

struct Step {
    Act act;
    Text arg = {};                          // typed text, or seconds as digits
    std::vector<std::uint32_t> draws = {};  // scripted before the step
    int state = -1;                         // qso_state after the step (-1: not checked)
    // What the step started the keyer on; u"" means nothing was started.
    std::optional<Text> sent = std::nullopt;
    std::optional<Text> caption = std::nullopt;
    std::optional<Text> entry = std::nullopt;
};

// Scripts the step's draws and does its action; false for a step that only scripts
// draws for the steps after it.
inline bool do_step(ContestRig& rig, const Step& s) {
    for (auto d : s.draws) rig.random.script({d});
    switch (s.act) {
        case Act::kTick:
            rig.engine.tick();
            break;
        case Act::kPlayOut:
            rig.play_out();
            break;
        case Act::kType:
            rig.view.set_entry_text(s.arg);
            break;
        case Act::kTune:
            rig.tuning.tune();
            break;
        case Act::kSeconds:
            rig.clock.advance_seconds(std::stod(text_to_utf8(s.arg)));
            break;
        case Act::kScript:
            return false;
    }
    return true;
}

inline void run_steps(ContestRig& rig, const std::vector<Step>& steps) {
    int i = 0;
    for (const Step& s : steps) {
        ++i;
        SCOPED_TRACE("step " + std::to_string(i));
        if (!do_step(rig, s)) continue;
        ASSERT_TRUE(rig.random.used_up()) << "draws left over";
        if (s.state >= 0) {
            EXPECT_EQ(rig.sim.qso_state, s.state);
        }
        if (s.sent) {
            if (s.sent->empty()) {
                EXPECT_FALSE(rig.keyer.key_down) << text_to_utf8(rig.keyer.send_text);
            } else {
                EXPECT_TRUE(rig.keyer.key_down);
                EXPECT_EQ(text_to_utf8(rig.keyer.send_text), text_to_utf8(*s.sent));
            }
        }
        if (s.caption) {
            EXPECT_EQ(text_to_utf8(rig.view.reply_caption), text_to_utf8(*s.caption));
        }
        if (s.entry) {
            EXPECT_EQ(text_to_utf8(rig.view.entry), text_to_utf8(*s.entry));
        }
    }
}
