#pragma once
// What tuning, the QSO engine and the contest set-up read and write on the main
// window, beyond the controls practice sending shares (controls_view.h). The window
// implements it over its widgets; tests use a plain fake.
#include <vector>

#include "contest/controls_view.h"
#include "keyer/text.h"

class ContestView : public virtual ControlsView {
  public:
    // The reply box edReply, where the operator types the call or the exchange.
    virtual Text entry_text() const = 0;
    virtual void set_entry_text(const Text& text) = 0;
    // Caret after the last character, nothing selected.
    virtual void move_entry_caret_to_end() = 0;
    virtual void focus_entry() = 0;

    // The label left of the entry: "Call >", "Exchange >" or empty.
    virtual void set_reply_caption(const Text& caption) = 0;

    // The log list lbLog.
    virtual int log_count() const = 0;
    virtual void add_log_line(const Text& line) = 0;
    // Scrolls so that the line with this index (from 0) is the first one shown.
    virtual void set_log_top_index(int index) = 0;

    // Status bar panels.
    virtual void set_progress_text(const Text& text) = 0;
    virtual void set_contest_panel_text(const Text& text) = 0;

    // The "Contest Exchange" and "CALLS" groups; -1 when nothing is selected.
    virtual int contest_type() const = 0;
    // Selects an item without running the group's click handler.
    virtual void set_contest_type(int index) = 0;
    virtual int pool_choice() const = 0;
    virtual void set_pool_choice(int index) = 0;
    virtual void set_international_calls(bool on) = 0;  // CheckBox1

    // ListBox1, the multipliers of the contest. Taken by value: a list may have
    // hundreds of thousands of lines, and the window keeps them until shown.
    virtual void set_county_list(std::vector<Text> lines) = 0;

    // The practice switch: on while Code Practice mode is on.
    virtual bool practice_switch_on() const = 0;

    // The time of day of t (a day count, see clock.h) in the system's short time
    // format, for the log.
    virtual Text short_time(double t) const = 0;

    virtual void show_error(const Text& message) = 0;
    virtual void show_info(const Text& message) = 0;

    // The end of the contest period: no more ticks, and the window closes.
    virtual void stop_timer() = 0;
    virtual void close_window() = 0;
};
