#pragma once
#include <vector>

#include "contest/contest_view.h"
#include "contest/simulator_state.h"

// The window as a pile-up run without one needs it (a sample to a file, a benchmark):
// the operator's call, speed and pitch, the entry, and a log that only counts. The
// mode box stays on Demo, whose engine types the copies itself.
class HeadlessContestView final : public ContestView {
  public:
    HeadlessContestView(Text call, int wpm, int pitch)
        : call_(std::move(call)), wpm_(wpm), pitch_(pitch) {}
    Text entry_text() const override { return entry_; }
    void set_entry_text(const Text& text) override { entry_ = text; }
    void move_entry_caret_to_end() override {}
    void focus_entry() override {}
    void set_reply_caption(const Text&) override {}
    int log_count() const override { return log_; }
    void add_log_line(const Text&) override { ++log_; }
    void set_log_top_index(int) override {}
    void set_progress_text(const Text&) override {}
    void set_contest_panel_text(const Text&) override {}
    Text call_box_text() const override { return call_; }
    int speed_setting() const override { return wpm_; }
    int pitch_setting() const override { return pitch_; }
    int contest_type() const override { return kRstSerial; }
    void set_contest_type(int) override {}
    int pool_choice() const override { return kPoolIntern; }
    void set_pool_choice(int) override {}
    void set_international_calls(bool) override {}
    void set_county_list(std::vector<Text>) override {}
    bool mode_box_enabled() const override { return false; }
    void set_mode_box_enabled(bool) override {}
    int mode_box_index() const override { return kModeDemo; }
    bool practice_switch_on() const override { return false; }
    Text short_time(double) const override { return u"00:00"; }
    void clear_robot_text() override {}
    void show_error(const Text&) override {}
    void show_info(const Text&) override {}
    void stop_timer() override {}
    void close_window() override {}

  private:
    Text call_;
    Text entry_;
    int wpm_, pitch_;
    int log_ = 0;
};
