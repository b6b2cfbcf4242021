#pragma once
// The practice sender on the contest core's rig: the same simulator state, keyer and
// QSO engine the window uses, with the practice box and Memo3 as plain fields.
#include <vector>

#include "contest/contest_rig.h"
#include "practice/practice_sender.h"

class FakePracticeView final : public PracticeView {
  public:
    explicit FakePracticeView(FakeContestView& shared) : shared_(shared) {}
    Text practice;         // Memo2, line breaks as CR LF
    Text random_qso_text;  // Memo3
    int random_qso_shows = 0;

    Text practice_text() const override { return practice; }
    void show_random_qso_text(const Text& text) override {
        random_qso_text = text;
        ++random_qso_shows;
    }
    // The call box, mode box, spin boxes and robot line are the window's own, which
    // the contest core sees too.
    Text call_box_text() const override { return shared_.my_call; }
    bool mode_box_enabled() const override { return shared_.mode_enabled; }
    void set_mode_box_enabled(bool enabled) override { shared_.mode_enabled = enabled; }
    int mode_box_index() const override { return shared_.mode_index; }
    int speed_setting() const override { return shared_.speed; }
    int pitch_setting() const override { return shared_.pitch; }
    void clear_robot_text() override { shared_.clear_robot_text(); }

  private:
    FakeContestView& shared_;
};

struct PracticeRig {
    ContestRig core;
    FakePracticeView view{core.view};
    std::vector<int> pauses;
    PracticeSender sender{core.sim, core.keyer, view, core.random,
                          [this](int ms) { pauses.push_back(ms); }};

    PracticeRig() {
        core.view.mode_index = kModePractice;
        core.view.practice_on = true;
    }
    // Plays one character's buffer and handles its completion.
    void play_one() {
        core.device.complete_one();
        core.pump.process_events();
    }
};
