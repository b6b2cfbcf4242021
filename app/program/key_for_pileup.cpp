/*
 * Passes what is keyed by hand to the pile-up. A timer compares the setting and the pile-up's
 * state with the hold on the key, and changes the hold when they differ. While it is held, marks
 * from the key become messages for the pile-up.
 */
#include "app/program/key_for_pileup.h"

#include <QSpinBox>
#include <QTimer>

#include "app/key/key_parts.h"
#include "app/pileup/pileup_parts.h"
#include "ui_newmorse.h"
#include "app/window/newmorse.h"

namespace {

// Often enough that keying is on soon after the band or the mode changes.
constexpr int kCheckMs = 200;
// Beyond the message's end as the key's clock has it, for the pile-up's clock.
constexpr double kHoldMarginSeconds = 0.1;

}  // namespace

KeyForPileup::KeyForPileup(KeyParts& key, PileupParts& pileup, TCWFM& window)
    : key_(key), pileup_(pileup), window_(window) {
    timer_ = new QTimer(this);
    timer_->setInterval(kCheckMs);
    connect(timer_, &QTimer::timeout, this, &KeyForPileup::check);
    timer_->start();
    connect(&key_, &KeyParts::keyed, this, &KeyForPileup::keyed);
}

KeyForPileup::~KeyForPileup() {
    timer_->stop();
    if (holding_) key_.hold_keying(false);
}

void KeyForPileup::check() {
    const bool want = key_.settings().pileup && pileup_.takes_key();
    // Only a change goes further: repeating the steps below at every tick would discard a message
    // half keyed.
    if (want == holding_) return;
    holding_ = want;
    if (want) {
        // Each hold starts with an empty message at the speed box's present value.
        messages_ = key::KeyedMessages(window_.form()->seSpeed->value());
        key_.set_wpm(window_.form()->seSpeed->value());
    }
    key_.hold_keying(want);
}

void KeyForPileup::keyed(const std::vector<key::Mark>& marks, qint64 now) {
    if (!holding_) return;
    const key::KeyedMessages::Heard heard = messages_.take(marks, now, key_.engine().sounding());
    // The samples left are turned into seconds: half of sample_rate still to go gives 0.5 + 0.1 =
    // 0.6.
    if (heard.keying && messages_.open())
        pileup_.keying_by_hand(static_cast<double>(messages_.ends_at() - now) / key::sample_rate +
                               kHoldMarginSeconds);
    for (const std::u16string& message : heard.messages) pileup_.send_keyed(message);
}
