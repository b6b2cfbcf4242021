// The operating modes through the real window: the mode box, "Change>", the practice
// switch with its panel, and the latch.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "practice_window_fixture.h"
#include "app/widgets/radio_group.h"

namespace practice_test {
namespace {

class Modes : public PracticeWindow {
  protected:
    void SetUp() override {
        PracticeWindow::SetUp();
        contest_panel_ = w->panel_text(2);
    }
    // The contest's name in the status bar, as at start; it comes back after practice.
    QString contest_panel_;
    // What the practice switch shows and hides, all at once.
    // The contest panel is checked only where the switch has changed.
    void expect_practice_panel(bool on, const char* when, bool switched = true) {
        SCOPED_TRACE(when);
        EXPECT_EQ(child<QCheckBox>("CheckBox2")->isChecked(), on);
        EXPECT_EQ(child<QWidget>("Panel1")->isVisible(), on);
        EXPECT_EQ(child<QWidget>("BitBtn2")->isVisible(), on);
        EXPECT_EQ(child<QWidget>("RadioButton6")->isVisible(), on);
        EXPECT_EQ(child<QWidget>("RadioButton7")->isVisible(), on);
        EXPECT_EQ(child<QWidget>("BitBtn5")->isVisible(), !on);
        EXPECT_EQ(child<QPlainTextEdit>("Memo1")->verticalScrollBarPolicy(),
                  on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        if (switched) {
            EXPECT_EQ(w->panel_text(2), on ? QStringLiteral(" Code Practice ") : contest_panel_);
        }
    }
    QComboBox* mode_box() { return child<QComboBox>("cbMode"); }
    void click(const char* name) { click_from_code(child<QAbstractButton>(name)); }
};

TEST_F(Modes, AtStart) {
    EXPECT_EQ(mode_box()->currentText(), QStringLiteral("Run"));
    EXPECT_TRUE(mode_box()->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_FALSE(child<QWidget>("Panel1")->isVisible());
    EXPECT_TRUE(child<QWidget>("BitBtn5")->isVisible());
    // "Change>" before anything was started changes nothing.
    click("Button17");
    EXPECT_TRUE(mode_box()->isEnabled());
    EXPECT_FALSE(child<QWidget>("Panel1")->isVisible());
}

TEST_F(Modes, TuneLatchesAndChangeUnlocks) {
    click("Tune");
    EXPECT_FALSE(mode_box()->isEnabled());
    click("Button17");
    EXPECT_TRUE(mode_box()->isEnabled());
    // Choosing S&P starts nothing and leaves the box open until the next tuning.
    choose_mode(1);
    EXPECT_TRUE(mode_box()->isEnabled());
    expect_practice_panel(false, "S&P chosen", false);
    click("Tune");
    EXPECT_FALSE(mode_box()->isEnabled());
}

TEST_F(Modes, CodePracticeInAndOut) {
    // Not blank at start, so that its coming back after practice shows.
    EXPECT_FALSE(contest_panel_.trimmed().isEmpty());
    robot->append_robot_text(u"OLD");
    choose_mode(3);
    EXPECT_EQ(robot->robot_text(), QString());
    expect_practice_panel(true, "Code Practice chosen");
    EXPECT_TRUE(mode_box()->isEnabled());  // nothing latched until Send
    child<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("eeeeeeeeeeeeeeeeeeee"));
    click("BitBtn3");
    EXPECT_FALSE(mode_box()->isEnabled());
    w->Timer1Timer();
    ASSERT_TRUE(pump_until([&] { return !robot->robot_text().isEmpty(); }, 3000));
    click("Button17");
    choose_mode(0);
    expect_practice_panel(false, "Run chosen");
    EXPECT_TRUE(mode_box()->isEnabled());
    // Leaving practice stopped the sending.
    const QString at_leaving = robot->robot_text();
    pump(300);
    EXPECT_EQ(robot->robot_text(), at_leaving);
    // Choosing Code Practice again while it is on switches it off.
    choose_mode(3);
    expect_practice_panel(true, "Code Practice again");
    choose_mode(3);
    expect_practice_panel(false, "Code Practice a second time");
}

TEST_F(Modes, DemoWhilePracticing) {
    choose_mode(3);
    ModalCloser boxes;
    choose_mode(2);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0],
              QStringLiteral("To switch to code practice while in  DEMO mode you must first exit "
                             "DEMO mode (Change button and select RUN); then wait for the CW "
                             "buffer to exhaust itself.  Then select Code Practice again."));
    // The switch is off, the panel and its companions stay, and the demonstration
    // has started: tuning latched the mode.
    EXPECT_FALSE(child<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(child<QWidget>("Panel1")->isVisible());
    EXPECT_FALSE(child<QWidget>("BitBtn5")->isVisible());
    EXPECT_EQ(w->panel_text(2), QStringLiteral(" Code Practice "));
    EXPECT_FALSE(mode_box()->isEnabled());
    // Code Practice again turns the switch on; the panel was shown all along.
    click("Button17");
    boxes.clear();
    choose_mode(3);
    EXPECT_TRUE(boxes.texts().isEmpty());
    expect_practice_panel(true, "back to Code Practice");
}

TEST_F(Modes, DemoFromRunStartsAtOnce) {
    ModalCloser boxes;
    choose_mode(2);
    EXPECT_TRUE(boxes.texts().isEmpty());  // the switch was off already: no message
    EXPECT_FALSE(mode_box()->isEnabled());
    expect_practice_panel(false, "Demo", false);
}

TEST_F(Modes, EffectStaysWhenLeavingPractice) {
    choose_mode(3);
    child<QRadioButton>("RadioButton6")->click();
    choose_mode(3);
    expect_practice_panel(false, "left");
    EXPECT_TRUE(child<QRadioButton>("RadioButton6")->isChecked());
}

}  // namespace
}  // namespace practice_test
