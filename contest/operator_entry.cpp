/*
 * Turns key presses into entry edits, a Tune click or a swallowed key-down.
 */
#include "contest/operator_entry.h"

char16_t entry_key_press(char16_t key) {
    if (key == u' ') return u'?';
    if (key == u'\r') return 0;
    return key;
}

bool form_key_down_cancelled(int key_code, bool practice_switch_on) {
    return practice_switch_on && (key_code == 32 || key_code == 13);
}

OperatorEntry::OperatorEntry(ContestView& view, std::function<void()> click_tune)
    : view_(view), click_tune_(std::move(click_tune)) {}

void OperatorEntry::tune_shortcut() {
    if (view_.practice_switch_on()) return;
    click_tune_();
    view_.focus_entry();
}

void OperatorEntry::clear_entry() {
    view_.set_entry_text({});
    view_.focus_entry();
}

// Only adds the mark; the engine finds it when a tick checks the entry, takes it out and has the
// station repeat.
void OperatorEntry::query_station() {
    view_.set_entry_text(view_.entry_text() + u"?");
}
