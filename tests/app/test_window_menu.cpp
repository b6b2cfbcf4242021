// The main menu and its shortcuts, the three ways to close the window, and setting
// a property on the controls by name.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

#include "ui_newmorse.h"
#include "window_fixture.h"

namespace {

using window_test::MainWindowTest;
using window_test::press_key;
using window_test::pump;

// Drives the main window through its menu bar, its shortcut keys and its ways of closing, and then
// through SetProperties, which sets a property on controls picked by class name. The menu table
// lists what each menu must hold, and the key tests count how often an action fires when its key
// is pressed. The closing test opens a window for each way of closing and reads back the message
// box it brought up. The property tests compare the controls that changed with those that should
// have, and check that unsuitable names and types change nothing.
struct MenuItemCase {
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
};

// Rows of one menu must stand in the order the menu shows them, because they are collected into a
// list and compared in order.
const MenuItemCase kMenu[] = {
    {"EXIT", "EXIT2", "EXIT", "Ctrl+Q"},
    {"ShortCuts", "uneastation1", "Tune a station", "F2"},
    {"ShortCuts", "Quiryastation1", "Quiry a station (?)", "F4"},
    {"ShortCuts", "ClearEntry1", "Clear Entry", "F3"},
    {"Tools", "ShowRobotText1", "Show Robot Text", "Ctrl+R"},
    {"Tools", "ShowHideHints1", "Show/Hide Hints", "Ctrl+H"},
    {"About", "About2", "About", ""},
    {"About", "Help1", "Help", ""},
};

TEST_F(MainWindowTest, MenuItemsAndShortcuts) {
    QStringList menus;
    for (QAction* top : w->menuBar()->actions()) menus << top->text();
    EXPECT_EQ(menus, (QStringList{"EXIT", "ShortCuts", "Tools", "About"}));

    // A QMap sorts its keys, so the order of the menus themselves is checked by the separate list
    // above; the items inside each menu keep their order here.
    QMap<QString, QStringList> items_of;
    for (QAction* top : w->menuBar()->actions())
        for (QAction* item : top->menu()->actions()) items_of[top->text()] << item->objectName();
    QMap<QString, QStringList> expected;
    for (const MenuItemCase& c : kMenu) {
        SCOPED_TRACE(c.name);
        expected[QLatin1String(c.menu)] << QLatin1String(c.name);
        auto* item = w->findChild<QAction*>(QLatin1String(c.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QLatin1String(c.caption));
        EXPECT_EQ(item->shortcut(), QKeySequence(QLatin1String(c.shortcut)));
        EXPECT_FALSE(item->isChecked());
    }
    EXPECT_EQ(items_of, expected);
}

// Each shortcut works from anywhere in the window, whichever control has the focus.
TEST_F(MainWindowTest, ShortcutsReachTheirItemsFromAnyControl) {
    // Ctrl+Q is left out because it closes the window, which would end the round; the closing test
    // covers it.
    struct KeyCase {
        const char* item;
        int key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {"uneastation1", Qt::Key_F2, Qt::NoModifier},
        {"Quiryastation1", Qt::Key_F4, Qt::NoModifier},
        {"ClearEntry1", Qt::Key_F3, Qt::NoModifier},
        {"ShowRobotText1", Qt::Key_R, Qt::ControlModifier},
        {"ShowHideHints1", Qt::Key_H, Qt::ControlModifier},
    };
    ModalCloser boxes;
    // The set mixes text entries, lists, a drop-down box and a button, as each handles keys in its
    // own way. cbMode is a telling case, since a combo box itself opens on F4.
    for (const char* focus : {"edReply", "edUrCall", "Memo1", "lbLog", "cbMode", "Button17"}) {
        for (const KeyCase& k : keys) {
            SCOPED_TRACE(std::string(focus) + " " + k.item);
            auto* item = child<QAction>(k.item);
            int triggered = 0;
            // The handler refers to the local counter, so it is disconnected before the counter
            // goes out of scope. A count of exactly 1 rules out both a key swallowed by the
            // focused control and an action fired twice.
            auto counting = QObject::connect(item, &QAction::triggered, [&] { ++triggered; });
            child<QWidget>(focus)->setFocus();
            pump(5);
            press_key(k.key, k.mods);
            QObject::disconnect(counting);
            EXPECT_EQ(triggered, 1);
        }
    }
}

// Help and About have no shortcut: F10 opens the menu for the keyboard.
TEST_F(MainWindowTest, F10OpensTheMenu) {
    w->form()->edReply->setFocus();
    pump(5);
    press_key(Qt::Key_F10);
    pump(20);
    // The cast gives null both when no popup is open and when the popup is not a menu, so the one
    // check after it covers both.
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title(), QStringLiteral("EXIT"));
    // The popup would otherwise stay open and keep taking the keyboard.
    open->close();
    pump(20);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Ctrl+Q, the menu and the title bar's close button all close the same way: the
// settings are written, then the closing box, then the window goes.
TEST_F(MainWindowTest, EveryWayOfClosingShowsTheClosingBox) {
    // Each way of closing is a function that is handed the window, because the window it acts on
    // is opened later, inside the loop.
    struct CloseCase {
        const char* how;
        std::function<void(TCWFM*)> close;
    } cases[] = {
        {"Ctrl+Q",
         [](TCWFM* window) {
             window->form()->edReply->setFocus();
             press_key(Qt::Key_Q, Qt::ControlModifier);
         }},
        {"EXIT menu", [](TCWFM* window) { window->form()->EXIT2->trigger(); }},
        // What the window system does when the title bar's close button is pressed.
        {"title bar", [](TCWFM* window) { window->windowHandle()->close(); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.how);
        // The round before left its window closed, so each way needs a window of its own. The
        // counter below is connected after this call for the same reason.
        open_window();
        // Clicks of Button2 stand for the saving of the settings. The layout keeps that button
        // hidden, so the click counted here comes from the closing code.
        int saved = 0;
        QObject::connect(child<QPushButton>("Button2"), &QAbstractButton::clicked,
                         [&] { ++saved; });
        // The robot window has to be open beforehand, or finding it hidden after the close would
        // prove nothing.
        w->form()->ShowRobotText1->trigger();
        ASSERT_TRUE(robot->isVisible());
        // Must exist before the close, since the box comes up during it. What it recorded is read
        // afterwards.
        ModalCloser closer;
        c.close(w.get());
        pump(20);
        EXPECT_EQ(closer.texts(), QStringList{"Contest / Practice Over."});
        EXPECT_EQ(closer.titles(), QStringList{"Settings are being saved."});
        // The two checks after this take element 0, so an empty list has to end the test here.
        ASSERT_EQ(closer.icons().size(), 1);
        EXPECT_EQ(closer.icons()[0], QMessageBox::Information);
        EXPECT_EQ(closer.buttons()[0], QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(saved, 1);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(robot->isVisible());
        EXPECT_FALSE(w->timer1().isActive());
        // Closing again, as the program's end does, asks nothing more.
        w->close();
        pump(20);
        EXPECT_EQ(closer.texts().size(), 1);
    }
}

TEST_F(MainWindowTest, SetPropertiesByClassNameAndPropertyName) {
    // Having a ShowHint property is what marks a control of the layout; inner widgets that Qt
    // creates for itself lack it and are left out.
    QList<QWidget*> controls;
    for (QWidget* widget : w->findChildren<QWidget*>())
        if (widget->property("ShowHint").isValid()) controls << widget;
    // Every control of the layout carries the hint switch; the window does not.
    for (const char* name :
         {"GroupBox1", "Edit1",       "UpDown1",   "sePitch",   "edUrCall",     "lbLog",
          "Memo1",     "RadioGroup1", "Image2",    "GroupBox2", "RadioButton4", "Tune",
          "BitBtn5",   "txReply",     "Button2",   "Panel1",    "Label1",       "BitBtn1",
          "Memo3",     "CheckBox3",   "StatusBar1"})
        EXPECT_TRUE(child<QWidget>(name)->property("ShowHint").isValid()) << name;
    EXPECT_FALSE(w->property("ShowHint").isValid());

    const auto hints_shown = [&] {
        QStringList names;
        for (QWidget* c : controls)
            if (c->property("ShowHint").toBool()) names << c->objectName();
        return names;
    };
    // Compares the exact class name and not the inheritance, so a WrapCheckBox is not counted as a
    // QCheckBox.
    const auto names_of_class = [&](const char* cls) {
        QStringList names;
        for (QWidget* c : controls)
            if (qstrcmp(c->metaObject()->className(), cls) == 0) names << c->objectName();
        return names;
    };
    QStringList all;
    for (QWidget* c : controls) all << c->objectName();

    struct HintCase {
        const char* class_name;
        const char* property;
        int value;
        QStringList shown;  // the controls showing hints afterwards
    } cases[] = {
        {"AllComponents", "ShowHint", 1, all},
        {"AllComponents", "ShowHint", 0, {}},
        {"QLineEdit", "ShowHint", 1, {"Edit1", "Edit2", "edUrCall", "edReply"}},
        {"qlineedit", "ShowHint", 1, {}},  // the class name's case counts
        {"WrapCheckBox", "ShowHint", 1, {"CheckBox1"}},
        {"QCheckBox", "ShowHint", 1, names_of_class("QCheckBox")},
        {"allcomponents", "ShowHint", 1, {}},
        {"AllComponents", "NoSuchProperty", 1, {}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(std::string(c.class_name) + " " + c.property);
        // Switches all hints off before each row, so that what one row turned on cannot pass for
        // the result of the next.
        w->SetProperties("AllComponents", "ShowHint", 0);
        w->SetProperties(c.class_name, c.property, c.value);
        QStringList shown = hints_shown(), expected = c.shown;
        // Both lists are sorted because the controls come in the order of the widget tree, while
        // the table names them in its own order.
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(w->property("ShowHint").isValid());
        // QObject::setProperty() creates a dynamic property when the class does not declare the
        // name, so this makes sure that an unknown name leaves no such trace on a control.
        for (QWidget* control : controls)
            EXPECT_FALSE(control->property("NoSuchProperty").isValid()) << control->objectName();
    }
    // The QCheckBox row above builds its expectation from the class names; this pins that list to
    // two controls, with CheckBox1 outside it.
    EXPECT_EQ(names_of_class("QCheckBox"), (QStringList{"CheckBox2", "CheckBox3"}));
}

TEST_F(MainWindowTest, SetPropertiesTakesWholeNumbersFlagsAndEnumerationsOnly) {
    auto* memo1 = child<QPlainTextEdit>("Memo1");
    auto* memo2 = child<QPlainTextEdit>("Memo2");
    auto* volume = child<QSlider>("tbVolume");
    auto* call = child<QLineEdit>("edUrCall");
    const QString hint = call->toolTip();

    // An enumeration is passed as its whole number. Setting one mode and then the other shows a
    // change whichever mode the boxes started with.
    w->SetProperties("QPlainTextEdit", "lineWrapMode", QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    w->SetProperties("QPlainTextEdit", "lineWrapMode", QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo1->lineWrapMode(), QPlainTextEdit::NoWrap);

    // 7 lies inside the slider's range of 0 to 10 and differs from its starting value of 1.
    w->SetProperties("QSlider", "value", 7);
    EXPECT_EQ(volume->value(), 7);

    w->SetProperties("QLineEdit", "readOnly", 1);
    EXPECT_TRUE(call->isReadOnly());
    w->SetProperties("QLineEdit", "readOnly", 0);
    EXPECT_FALSE(call->isReadOnly());

    // A text property is not a number: passed over.
    w->SetProperties("AllComponents", "toolTip", 5);
    // Qt would readily convert the number 5 to the text "5", so an unchanged hint shows that
    // SetProperties looks at the property's type before setting it.
    EXPECT_EQ(call->toolTip(), hint);
    w->SetProperties("QLineEdit", "text", 5);
    EXPECT_NE(call->text(), QStringLiteral("5"));
}

}  // namespace
