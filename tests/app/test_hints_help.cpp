// Hints switched on and off from the Tools menu, the balloon and the ordinary
// tool-tip, and the Help and About boxes.
#include <QHelpEvent>
#include <QToolTip>

#include "ui_newmorse.h"
#include "app/widgets/balloon_hint.h"
#include "window_fixture.h"

namespace {

using window_test::MainWindowTest;
using window_test::press_key;
using window_test::pump;

// Tells which window brought the hint up: the BalloonHint widget or Qt's own shared QToolTip. The
// test compares this as well as the words, so the right text in the wrong kind of window fails.
enum class HintKind { Balloon, ToolTip };

// One row of the table below. The control is an object name looked up with child<QWidget>, and the
// hint is compared as a whole text, so a hint reworded in the window has to be reworded here too.
struct HintCase {
    const char* control;
    HintKind kind;
    const char* hint;
};

// The visible controls that carry a hint.
const HintCase kHints[] = {
    {"Edit1", HintKind::Balloon, "Speed (w.p.m.)"},
    {"Edit2", HintKind::Balloon, "CW Pitch"},
    {"UpDown2", HintKind::Balloon, "Pitch Control"},
    {"Button17", HintKind::Balloon, "Change the mode after started"},
    {"cbMode", HintKind::ToolTip, "Simulator / Practice Mode"},
    {"cbSpacing", HintKind::ToolTip, "Spacing between characters"},
    {"tbVolume", HintKind::Balloon, "Volume Control"},
    {"edUrCall", HintKind::Balloon, "Your Call Sign"},
    {"Memo1", HintKind::ToolTip, "Instructions"},
    {"ListBox1", HintKind::Balloon, "List of multipliers/exchange for the contest selected"},
    {"RadioGroup1", HintKind::Balloon,
     "Generic Contest, CA and TX QSO Party in and out of state exchanges."},
    {"RadioGroup1_4", HintKind::Balloon,
     "Generic Contest, CA and TX QSO Party in and out of state exchanges."},
    {"RadioGroup2", HintKind::Balloon, "Callsigns you can work in this contest"},
    {"CheckBox1", HintKind::Balloon, "Uncheck to hear N.A. Callsigns Only"},
    {"BitBtn5", HintKind::Balloon, "Find a new station"},
    {"Tune", HintKind::ToolTip, "In S&P Mode, Tune in a new station"},
    {"edReply", HintKind::Balloon,
     "Type the exchange without spaces the space bar quiries the contacted station"},
    {"RadioButton3", HintKind::Balloon, "Light Static"},
    {"RadioButton1", HintKind::Balloon, "Heavy Static"},
    {"RadioButton2", HintKind::Balloon, "Adjacent Station Interference"},
    {"RadioButton5", HintKind::Balloon, "Adjacent channel interference 2"},
    {"RadioButton4", HintKind::Balloon, "Effects OFF"},
};

// Adds hint_shown to the main window's fixture. It delivers the tool-tip event itself, so no test
// depends on the real mouse or on Qt's hover delay.
class Hints : public MainWindowTest {
  protected:
    // What shows when the mouse rests on the control: "" for nothing.
    QString hint_shown(QWidget* control, HintKind* kind = nullptr) {
        // A tool-tip lingers a moment after it is told to go.
        QToolTip::hideText();
        // Both kinds are cleared before the event is sent, so that whatever is visible afterwards
        // belongs to this control and not to the previous one in the loop.
        balloon()->hide_hint();
        QElapsedTimer gone;
        gone.start();
        while (QToolTip::isVisible() && gone.elapsed() < 2000) pump(10);
        // A memo takes the mouse in its viewport; the hint is the memo's all the same.
        QWidget* target = control;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) target = area->viewport();
        const QPoint local = target->rect().center();
        // The event carries the same point twice, in the target's own coordinates and in the
        // screen's. sendEvent handles it before returning, and the short pump after it lets any
        // queued work finish.
        QHelpEvent rest(QEvent::ToolTip, local, target->mapToGlobal(local));
        QApplication::sendEvent(target, &rest);
        pump(5);
        // The balloon is looked at first, so it is the one reported should both be up.
        if (balloon()->isVisible()) {
            if (kind) *kind = HintKind::Balloon;
            return balloon()->text();
        }
        if (QToolTip::isVisible()) {
            if (kind) *kind = HintKind::ToolTip;
            return QToolTip::text();
        }
        // Nothing came up: the text is empty and kind keeps whatever the caller put in it.
        return {};
    }
    // Found by object name, which gives null when there is no such child. hint_shown dereferences
    // the result, which is why the test below first asserts that it is there.
    BalloonHint* balloon() { return w->findChild<BalloonHint*>(QStringLiteral("BalloonHint1")); }
};

// Walks the switch through off, on, off with the key and then on, off through the menu item. At
// each stop the check mark and the status panel must agree.
TEST_F(Hints, OffAtStartOnAndOffWithCtrlH) {
    auto* item = w->form()->ShowHideHints1;
    ASSERT_NE(balloon(), nullptr);
    // Goes through the whole table and expects no hint from any control; the word passed in tells
    // which stage failed.
    const auto expect_none = [&](const char* when) {
        for (const HintCase& c : kHints)
            EXPECT_EQ(hint_shown(child<QWidget>(c.control)), QString()) << when << " " << c.control;
    };
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(w->panel_text(1), QStringLiteral("  Hints OFF"));
    expect_none("at start");

    // The shortcut is pressed while a text field has the focus, so it must work there as well.
    w->form()->edReply->setFocus();
    press_key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(w->hints_on());
    EXPECT_EQ(w->panel_text(1), QStringLiteral("  Hints ON"));
    for (const HintCase& c : kHints) {
        SCOPED_TRACE(c.control);
        // The empty value equals Balloon, so the kind alone would pass for a balloon row that
        // showed nothing. The text comparison catches that case.
        HintKind kind{};
        EXPECT_EQ(hint_shown(child<QWidget>(c.control), &kind), QLatin1String(c.hint));
        EXPECT_EQ(kind, c.kind);
    }

    press_key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(w->panel_text(1), QStringLiteral("  Hints OFF"));
    expect_none("after the second Ctrl+H");

    // The menu item works the same way as its shortcut.
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(w->panel_text(1), QStringLiteral("  Hints ON"));
    item->trigger();
    EXPECT_EQ(w->panel_text(1), QStringLiteral("  Hints OFF"));
}

TEST_F(Hints, ControlsWithoutHintShowNothingAndABalloonGoesOnAKey) {
    // Hints are off at the start, so one call turns them on. With hints off the checks below would
    // pass for every control and prove nothing.
    w->ShowHideHints1Click();
    for (const char* name : {"lbLog", "txReply", "GroupBox2", "Image2"})
        EXPECT_EQ(hint_shown(child<QWidget>(name)), QString()) << name;
    // Does two jobs: it checks the text against the control's own property and leaves the balloon
    // on the screen for the key press that follows.
    ASSERT_EQ(hint_shown(child<QWidget>("edReply")), child<QWidget>("edReply")->toolTip());
    w->form()->edReply->setFocus();
    press_key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(balloon()->isVisible());
}

TEST_F(MainWindowTest, HelpBox) {
    ModalCloser closer;
    w->form()->Help1->trigger();
    pump(20);
    // An assertion rather than an expectation, because the lines below read element 0 of each
    // list.
    ASSERT_EQ(closer.texts().size(), 1);
    EXPECT_EQ(closer.titles()[0], QStringLiteral("Information"));
    EXPECT_EQ(closer.icons()[0], QMessageBox::Information);
    EXPECT_EQ(closer.buttons()[0], QMessageBox::StandardButtons(QMessageBox::Ok));
    const QStringList expected = {
        "1 - When responding, if exchange is RST + serial, just send serial, including leading "
        "zeros.",
        "2 -There is no break-in.  The robot will not respond to what you type until it has "
        "stopped sending. Only then will it acknowledge your exchange.",
        "3 - To ask for a repeat, type a ? mark in the box or F4 key.",
        "4 - You do not send ur exchange info to the robot.",
    };
    // Line feed then carriage return between the lines, nothing after the last.
    EXPECT_EQ(closer.texts()[0], expected.join(QStringLiteral("\n\r")));
}

// Only the first line of the box is compared, so the rest may change freely. The version is
// spelled out here and has to be changed together with the program's.
TEST_F(MainWindowTest, AboutBoxNamesTheProgramAndVersion) {
    ModalCloser closer;
    w->form()->About2->trigger();
    pump(20);
    ASSERT_EQ(closer.texts().size(), 1);
    EXPECT_EQ(closer.icons()[0], QMessageBox::Information);
    EXPECT_EQ(closer.texts()[0].split(QLatin1Char('\n')).first(), QStringLiteral("Dashwren 1.02"));
}

}  // namespace
