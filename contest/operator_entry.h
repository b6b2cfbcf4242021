#pragma once
// The operator's keys: the entry turns a blank into a query and drops Enter, the
// function keys tune, clear and query, and while Code Practice is on the window
// swallows Space and Enter so that they do not work the buttons.
#include <functional>

#include "contest/contest_view.h"

// What the entry receives for a typed character: '?' for a blank, nothing (0)
// for a carriage return, every other character unchanged.
char16_t entry_key_press(char16_t key);

// Whether the window cancels the key-down of this key code (32 Space, 13 Enter).
bool form_key_down_cancelled(int key_code, bool practice_switch_on);

class OperatorEntry {
  public:
    // click_tune: clicks the Tune button (tuning runs even when it is disabled).
    OperatorEntry(ContestView& view, std::function<void()> click_tune);

    void tune_shortcut();  // F2: not in Code Practice
    void clear_entry();    // F3
    void query_station();  // F4

  private:
    ContestView& view_;
    std::function<void()> click_tune_;
};
