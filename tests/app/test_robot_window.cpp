// The robot text window: its frame, showing and hiding it with Ctrl+R and its own
// close button, and the text it keeps.
#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include "ui_newmorse.h"
#include "window_fixture.h"

namespace {

using window_test::MainWindowTest;
using window_test::press_key;
using window_test::pump;

TEST_F(MainWindowTest, RobotWindowFrame) {
    EXPECT_EQ(robot->windowTitle(), QStringLiteral("Robot CW"));
    EXPECT_TRUE(robot->isWindow());
    EXPECT_EQ(robot->windowType(), Qt::Tool);
    EXPECT_TRUE(robot->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(robot->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(robot->size(), QSize(508, 33));
    EXPECT_EQ(robot->minimumSize(), robot->maximumSize());
    EXPECT_EQ(robot->pos(), QPoint(0, 0));
    EXPECT_FALSE(robot->isVisible());

    QLabel* label = robot->label();
    EXPECT_EQ(label->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(label->geometry(), QRect(8, 8, 489, 16));
    EXPECT_FALSE(label->wordWrap());
    EXPECT_TRUE(label->alignment().testFlag(Qt::AlignLeft));
    EXPECT_EQ(label->font().pixelSize(), 16);
    EXPECT_TRUE(window_test::every_letter_as_wide(label->font()));
    EXPECT_EQ(robot->robot_text(), QString());
}

TEST_F(MainWindowTest, CtrlRShowsAndHidesTheRobotWindow) {
    auto* item = w->form()->ShowRobotText1;
    auto* entry = w->form()->edReply;
    EXPECT_FALSE(item->isChecked());
    robot->append_robot_text(u"CQ");
    struct Step {
        bool shown;
    } steps[] = {{true}, {false}, {true}, {false}};
    entry->setFocus();
    for (const Step& s : steps) {
        press_key(Qt::Key_R, Qt::ControlModifier);
        pump(5);
        EXPECT_EQ(robot->isVisible(), s.shown);
        EXPECT_EQ(item->isChecked(), s.shown);
        EXPECT_EQ(robot->robot_text(), QStringLiteral("CQ"));
        // The operator goes on typing where he was.
        EXPECT_TRUE(w->isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), entry);
    }
}

TEST_F(MainWindowTest, ClosingTheRobotWindowUnticksTheMenuAndKeepsTheText) {
    auto* item = w->form()->ShowRobotText1;
    item->trigger();
    ASSERT_TRUE(robot->isVisible());
    robot->append_robot_text(u"CQTEST");
    // The window system's close button.
    robot->windowHandle()->close();
    pump(10);
    EXPECT_FALSE(robot->isVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(robot->robot_text(), QStringLiteral("CQTEST"));
    // It was hidden, not destroyed: the text is added to while hidden, and the next
    // Ctrl+R shows all of it.
    robot->append_robot_text(u"DE");
    QApplication::setActiveWindow(w.get());
    w->form()->edReply->setFocus();
    press_key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(robot->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(robot->label()->text(), QStringLiteral("CQTESTDE"));
    // The main window's own close hides it too.
    ModalCloser closer;
    w->close();
    pump(10);
    EXPECT_FALSE(robot->isVisible());
}

TEST_F(MainWindowTest, RobotTextRunsTogetherUntilCleared) {
    struct Step {
        const char16_t* append;  // nullptr: clear
        const char* expected;
    } steps[] = {
        {u"C", "C"},
        {u"Q", "CQ"},
        {u"", "CQ"},
        {u"TEST", "CQTEST"},
        {u"SK", "CQTESTSK"},
        {nullptr, ""},
        {u"<b>K</b>", "<b>K</b>"},
        {nullptr, ""},
    };
    for (const Step& s : steps) {
        if (s.append)
            robot->append_robot_text(s.append);
        else
            robot->clear_robot_text();
        EXPECT_EQ(robot->robot_text(), QLatin1String(s.expected));
        // A screen reader gets the text as it is now.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(robot->label());
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), QLatin1String(s.expected));
    }
}

TEST_F(MainWindowTest, LongRobotTextIsKeptWholeButCutAtTheEdge) {
    robot->show();
    pump(10);
    const QImage empty = robot->grab().toImage();
    QString sent;
    for (int i = 0; i < 60; ++i) {
        robot->append_robot_text(u"CQ TEST ");
        sent += QStringLiteral("CQ TEST ");
    }
    pump(10);
    EXPECT_EQ(robot->robot_text(), sent);
    EXPECT_EQ(robot->label()->geometry(), QRect(8, 8, 489, 16));
    EXPECT_EQ(robot->size(), QSize(508, 33));
    // The line is filled; what comes later does not change what is seen.
    const QImage full = robot->grab().toImage();
    EXPECT_NE(full, empty);
    robot->append_robot_text(u"DE QX0DAH QX0DAH QX0DAH K");
    pump(10);
    EXPECT_EQ(robot->grab().toImage(), full);
    robot->clear_robot_text();
    pump(10);
    EXPECT_EQ(robot->grab().toImage(), empty);
}

}  // namespace
