// The Drills window's Sending page in the whole program: its controls are named for
// screen readers, Left Ctrl (the dit paddle of the common adapters) keys the keyer
// while the page runs and the decoded text shows in "Decoded", the session goes into
// the history; a program that loses the focus lets a held paddle go; the key's keys
// never reach a shortcut.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/window_fixture.h"
#include "app/drills/drills_item.h"
#include "app/drills/drills_window.h"
#include "app/drills/sending_history.h"
#include "app/drills/sending_page.h"
#include "app/history/history_store.h"
#include "app/history/window_recording.h"

namespace {

// X11's codes of the two Ctrl keys, as the adapters send them.
constexpr quint32 left_ctrl = 0xffe3;
constexpr quint32 right_ctrl = 0xffe4;

void send_key(QWidget* to, QEvent::Type type, quint32 native, bool repeat = false) {
    QKeyEvent e(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier,
                0, native, 0, QString(), repeat);
    QApplication::sendEvent(to, &e);
}

bool wait_until(const std::function<bool()>& done, int seconds = 60) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > seconds * 1000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pump_for(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct SendingFixture {
    window_test::WholeProgram program;
    SendingPage* page = nullptr;
    QPushButton* start = nullptr;
    QPushButton* finish = nullptr;
    QPlainTextEdit* decoded = nullptr;

    SendingFixture() {
        DrillsWindow* w = program->drills->open_drills_window();
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("DrillTabs"));
        page = w->findChild<SendingPage*>();
        if (!tabs || !page) return;
        tabs->setCurrentWidget(page);
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            if (b->accessibleName() == QLatin1String("Start")) start = b;
            if (b->accessibleName() == QLatin1String("Finish")) finish = b;
        }
        for (QPlainTextEdit* t : page->findChildren<QPlainTextEdit*>())
            if (t->accessibleName() == QLatin1String("Decoded")) decoded = t;
    }
};

}  // namespace

TEST(SendingPage, LeftCtrlKeysADitThatIsDecodedShownAndRecorded) {
    SendingFixture f;
    ASSERT_NE(f.page, nullptr);
    EXPECT_EQ(f.page->accessibleName(), QStringLiteral("Sending"));
    ASSERT_NE(f.start, nullptr);
    ASSERT_NE(f.finish, nullptr);
    ASSERT_NE(f.decoded, nullptr);
    f.start->click();
    ASSERT_TRUE(f.program->key->keying());
    // A tap of the dit paddle, with the auto-repeat a held key makes in between: one dit.
    send_key(f.decoded, QEvent::KeyPress, left_ctrl);
    send_key(f.decoded, QEvent::KeyRelease, left_ctrl, true);
    send_key(f.decoded, QEvent::KeyPress, left_ctrl, true);
    send_key(f.decoded, QEvent::KeyRelease, left_ctrl);
    ASSERT_TRUE(wait_until([&] { return !f.decoded->toPlainText().trimmed().isEmpty(); }))
        << "nothing decoded";
    EXPECT_EQ(f.decoded->toPlainText().trimmed(), QStringLiteral("E"));
    f.finish->click();
    EXPECT_FALSE(f.program->key->keying());
    QSqlQuery q(f.program->history->store().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT decoded, dit_mean, tally FROM sending_sessions")));
    ASSERT_TRUE(q.next()) << "the session is in the history";
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1.0) << "the keyer's dit is exactly one dit";
}

TEST(SendingPage, LosingTheFocusLetsAHeldPaddleGo) {
    SendingFixture f;
    ASSERT_NE(f.start, nullptr);
    f.start->click();
    // The dah paddle held down, then the program loses the focus before the key-up.
    send_key(f.decoded, QEvent::KeyPress, right_ctrl);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    ASSERT_TRUE(wait_until([&] { return !f.decoded->toPlainText().trimmed().isEmpty(); }));
    // Long enough for several more dahs, had the paddle stayed down.
    pump_for(1500);
    EXPECT_EQ(f.decoded->toPlainText().trimmed(), QStringLiteral("T"));
    EXPECT_FALSE(f.program->key->engine().sounding());
    f.finish->click();
}

TEST(SendingPage, TheKeysKeysReachNoShortcutWhileKeying) {
    SendingFixture f;
    ASSERT_NE(f.start, nullptr);
    f.start->click();
    QKeyEvent override_event(QEvent::ShortcutOverride, Qt::Key_Control, Qt::ControlModifier, 0,
                             left_ctrl, 0);
    override_event.ignore();
    QApplication::sendEvent(f.decoded, &override_event);
    EXPECT_TRUE(override_event.isAccepted()) << "taken for the key, so no shortcut fires";
    f.finish->click();
    // Keying off: the same key is the window's again.
    QKeyEvent after(QEvent::ShortcutOverride, Qt::Key_Control, Qt::ControlModifier, 0, left_ctrl, 0);
    after.ignore();
    QApplication::sendEvent(f.page, &after);
    EXPECT_FALSE(after.isAccepted());
}

// Beside the weakest copied characters, the characters sent worst over the sessions
// kept, ranked as the copied ones are; a session just finished counts at once.
TEST(SendingPage, TheCharactersSentWorstStandBesideTheWeakestCopied) {
    SendingFixture f;
    ASSERT_NE(f.start, nullptr);
    DrillsWindow* w = f.program->drills->open_drills_window();
    auto* worst = w->findChild<QTreeWidget*>(QStringLiteral("WorstSentCharacters"));
    ASSERT_NE(worst, nullptr);
    EXPECT_TRUE(worst->isVisibleTo(w));
    EXPECT_EQ(worst->topLevelItemCount(), 0) << "nothing sent yet";

    HistoryStore& store = f.program->history->store();
    for (const char* tally : {"A 4 3;B 10 0;C 2 1", "A 2 1;D 1 1"}) {
        SendingRecord r;
        r.asked = u"ABCD";
        r.tally = tally;
        ASSERT_TRUE(record_sending(store, r));
    }
    w->refresh();
    QStringList listed;
    for (int i = 0; i < worst->topLevelItemCount(); ++i) listed << worst->topLevelItem(i)->text(0);
    // A wrong 4 times in 6, D in its only try, C once in 2; B never wrong.
    EXPECT_EQ(listed, QStringList({QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("C")}));
    EXPECT_EQ(worst->topLevelItem(0)->text(1), QStringLiteral("67 % of 6"));

    // A session of the page, with only a dit sent: what it asked and was not sent
    // counts in the list as soon as the session is over.
    const auto snapshot = [&] {
        QStringList rows;
        for (int i = 0; i < worst->topLevelItemCount(); ++i)
            rows << worst->topLevelItem(i)->text(0) + worst->topLevelItem(i)->text(1);
        return rows;
    };
    const QStringList before = snapshot();
    f.start->click();
    send_key(f.decoded, QEvent::KeyPress, left_ctrl);
    send_key(f.decoded, QEvent::KeyRelease, left_ctrl);
    ASSERT_TRUE(wait_until([&] { return !f.decoded->toPlainText().trimmed().isEmpty(); }));
    f.finish->click();
    EXPECT_NE(snapshot(), before);
}
