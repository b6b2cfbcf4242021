/*
 * Records what the contest core pushes at the window and answers its questions from plain members,
 * so a test can drive both directions without a GUI. Settings such as speed and pitch have only a
 * getter here and change when a test assigns them, while the contest type and the pool are written
 * and read back through the same member. Setting the entry is the one call that can run a test's
 * own code, through entry_changed.
 */
#pragma once
// The window as the contest core sees it, held in plain fields a test can set
// and read.
#include <functional>
#include <vector>

#include "contest/contest_view.h"

class FakeContestView final : public ContestView {
  public:
    Text entry;
    std::size_t caret = 0;
    int focus_count = 0;
    Text reply_caption = u"Call>";
    std::vector<Text> log;
    int log_top = 0;
    Text progress;
    Text contest_panel = u"International Contest";
    Text my_call = u"QX0DAH";
    int speed = 20;
    int pitch = 700;
    int contest = 0;
    int pool = 0;
    bool international = true;
    std::vector<Text> county_list;
    bool mode_enabled = true;
    int mode_index = 0;
    bool practice_on = false;
    Text time_text = u"12:34";
    mutable std::vector<double> times_asked;  // the moments whose time was shown
    int robot_clears = 0;
    std::vector<Text> errors;
    std::vector<Text> infos;
    // What the contest group showed when the info box was up.
    std::vector<int> contest_during_info;
    bool timer_running = true;
    bool closed = false;
    // Called as the entry is set to another text (a test's stand-in for a signal).
    std::function<void()> entry_changed;

    Text entry_text() const override { return entry; }
    // The comparison must come before the assignment, and text and caret are both updated before
    // entry_changed runs, so the hook sees the finished entry. Setting an equal text still moves
    // the caret but fires nothing, which also ends the recursion once a hook sets the entry to a
    // settled value.
    void set_entry_text(const Text& text) override {
        const bool changed = entry != text;
        entry = text;
        caret = text.size();
        // As the window's text-changed signal does, before the setter returns.
        if (changed && entry_changed) entry_changed();
    }
    void move_entry_caret_to_end() override { caret = entry.size(); }
    void focus_entry() override { ++focus_count; }
    void set_reply_caption(const Text& caption) override { reply_caption = caption; }
    int log_count() const override { return static_cast<int>(log.size()); }
    void add_log_line(const Text& line) override { log.push_back(line); }
    void set_log_top_index(int index) override { log_top = index; }
    void set_progress_text(const Text& text) override { progress = text; }
    void set_contest_panel_text(const Text& text) override { contest_panel = text; }
    Text call_box_text() const override { return my_call; }
    int speed_setting() const override { return speed; }
    int pitch_setting() const override { return pitch; }
    int contest_type() const override { return contest; }
    void set_contest_type(int index) override { contest = index; }
    int pool_choice() const override { return pool; }
    void set_pool_choice(int index) override { pool = index; }
    void set_international_calls(bool on) override { international = on; }
    void set_county_list(std::vector<Text> lines) override { county_list = std::move(lines); }
    bool mode_box_enabled() const override { return mode_enabled; }
    void set_mode_box_enabled(bool enabled) override { mode_enabled = enabled; }
    int mode_box_index() const override { return mode_index; }
    bool practice_switch_on() const override { return practice_on; }
    // The answer is the same for every moment, so what the core asked about is checked through
    // times_asked.
    Text short_time(double t) const override {
        times_asked.push_back(t);
        return time_text;
    }
    void clear_robot_text() override { ++robot_clears; }
    void show_error(const Text& message) override { errors.push_back(message); }
    void show_info(const Text& message) override {
        // Both lists grow together: contest_during_info[i] is the contest type at the time of
        // infos[i], which shows whether a change came before or after the message.
        infos.push_back(message);
        contest_during_info.push_back(contest);
    }
    void stop_timer() override { timer_running = false; }
    // Only raises the flag; a loop that drives the core has to test closed itself.
    void close_window() override { closed = true; }
};
