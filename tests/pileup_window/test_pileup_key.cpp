// A pile-up worked with the operator's key in the whole program: with "Work pile-ups
// with the key" ticked in the Key window and the band on with four callers, keying is
// on; a CQ read from the key starts the pile-up, and a caller's call keyed with the
// exchange gets that caller worked. With Callers at 1, or unticked, the key lets go.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>

#include "app/practice_window_fixture.h"
#include "app/window_fixture.h"
#include "app/band/band_window.h"
#include "key/generated_keying.h"
#include "app/key/key_parts.h"
#include "app/key/key_window.h"
#include "keyer/keyer.h"
#include "app/pileup/pileup_parts.h"
#include "app/program/key_for_pileup.h"
#include "ui_newmorse.h"

namespace {

using practice_test::pump_until;

// Generous: the machine may be loaded; nothing here measures time.
constexpr int kWaitMs = 30000;

// `text` keyed at the speed box's speed, reported as the key reports its marks, and
// then the time of a pause long enough to end it. The key's time runs on from `time`
// (the sidetone's own, unless a message given earlier went beyond it).
void key_in(Program& p, const std::u16string& text, std::int64_t& time) {
    key::KeyingStyle style;
    style.wpm = p.window->form()->seSpeed->value();
    style.jitter = 0.15;
    const std::int64_t from = std::max(time, p.key->engine().sample_time()) + key::samples_of_ms(100);
    const auto marks = key::generate_keying(text, style, from);
    time = marks.back().end() + 20 * Keyer::dot_samples_at(style.wpm);
    emit p.key->keyed(marks, marks.back().end());
    emit p.key->keyed({}, time);
}

}  // namespace

TEST(PileupWithTheKey, AKeyedCqAndAKeyedCallWorkAStation) {
    window_test::WholeProgram program;
    Program& p = *program;
    ASSERT_NE(p.key_pileup, nullptr);
    p.window->show();
    BandWindow* band_window = p.band->open_window();
    band_window->findChild<QCheckBox*>(QStringLiteral("cbBandOn"))->setChecked(true);
    band_window->findChild<QSpinBox*>(QStringLiteral("seBandCallers"))->setValue(4);
    band_window->close();
    ASSERT_TRUE(pump_until([&] { return p.band->in_sound_path(); }, kWaitMs));
    EXPECT_FALSE(p.key->keying()) << "not ticked: the key is the drills' alone";

    QCheckBox* with_key = nullptr;
    for (QCheckBox* b : p.key->open_window()->findChildren<QCheckBox*>())
        if (b->accessibleName() == QLatin1String("Pile-ups with the key")) with_key = b;
    ASSERT_NE(with_key, nullptr);
    with_key->setChecked(true);
    EXPECT_TRUE(p.key->settings().pileup);
    ASSERT_TRUE(pump_until([&] { return p.key->keying(); }, kWaitMs));

    std::int64_t time = 0;
    key_in(p, u"CQ TEST", time);
    ASSERT_TRUE(pump_until([&] { return p.pileup->running(); }, kWaitMs)) << "the keyed CQ starts it";
    const PileupEngine& engine = p.pileup->engine();
    ASSERT_TRUE(pump_until([&] {
        return engine.phase() == PileupEngine::Phase::kPicking && !engine.callers().empty() &&
               engine.quiet();
    }, kWaitMs));

    const PileupCaller target = engine.callers().front();
    key_in(p, target.call + u" 5NN 001", time);
    ASSERT_TRUE(pump_until([&] { return engine.worked() != nullptr; }, kWaitMs));
    EXPECT_EQ(engine.worked()->id, target.id);
    EXPECT_EQ(engine.his_call(), target.call);

    // One station at a time takes no key: Callers back to 1 lets it go.
    band_window = p.band->open_window();
    auto* callers = band_window->findChild<QSpinBox*>(QStringLiteral("seBandCallers"));
    callers->setValue(1);
    EXPECT_TRUE(pump_until([&] { return !p.key->keying(); }, kWaitMs));
    callers->setValue(4);
    band_window->close();
    EXPECT_TRUE(pump_until([&] { return p.key->keying(); }, kWaitMs));

    with_key->setChecked(false);
    EXPECT_TRUE(pump_until([&] { return !p.key->keying(); }, kWaitMs));
}
