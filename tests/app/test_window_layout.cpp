// The main window as the operator first sees it: every control with its kind, place,
// caption, font, hint, range, default and visibility, the window's own frame, and
// which control lies above which.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QValidator>

#include "ui_newmorse.h"
#include "app/widgets/radio_group.h"
#include "window_fixture.h"

namespace {

using window_test::MainWindowTest;

// Compares the freshly opened main window with tables of expected values, using the fixture's
// window `w` and its lookup by object name. One large table drives the check of place, font, hint
// and visibility, while smaller tables inside the tests cover ranges, choices and status bar
// panels. The later tests ask the running style, the fonts and grabbed images whether captions
// fit, colours are right and the intended control lies on top. Lookups go by object name, so
// renaming a control breaks its row here. Some tests change the window as they go, and the order
// of their steps then matters.
constexpr int kAny = -1;  // a size the layout leaves to the control

// Bits that can be joined in one value. A bold row has look 1: 1 & 1 demands bold, while 1 & 2 is
// 0 and demands that the font is not italic. kFixed is weaker, since it is tested when set but its
// absence does not forbid a fixed-width font.
enum Look : unsigned { kPlain = 0, kBold = 1, kItalic = 2, kFixed = 4 };

// One row describes one control. Places are relative to the parent: RadioButton3 at 16, 18 inside
// GroupBox2 at 390, 288 lies at 406, 306 in the central widget. Moving a group therefore changes
// the group's own row and leaves its children's rows alone.
struct ControlCase {
    // Looked up through all levels below the window, so a name must belong to one control only, or
    // the row may be checked against the wrong one.
    const char* name;
    const char* kind;    // the Qt class the control is, or derives from
    const char* parent;  // the control that holds it
    // Each of the four is judged by itself, so a row can fix the place and leave the size open, as
    // UpDown1 does, or fix y alone of the place, as txReply does.
    int x, y, width, height;
    const char* caption;  // nullptr: the control has no caption to check here
    // Compared with QFont::pixelSize(), which gives -1 for a font set in points, so a control's
    // font has to be set in pixels to match.
    int font_px;
    unsigned look;
    // Compared in every row; an empty text demands that the control has no hint.
    const char* hint;
    // The control's own show or hide state, not whether it can be seen now. Label1 is true here
    // although Panel1, which holds it, starts hidden.
    bool visible;
};

// clang-format off
const ControlCase kControls[] = {
    // the top bar
    {"GroupBox1", "QGroupBox", "centralwidget", 0, 0, 850, 49, "", 16, kPlain, "", true},
    {"Edit1", "QLineEdit", "GroupBox1", 8, 16, 33, 27, "20", 16, kBold, "Speed (w.p.m.)", true},
    {"UpDown1", "UpDown", "GroupBox1", 41, 16, kAny, kAny, nullptr, 16, kPlain, "", true},
    {"Edit2", "QLineEdit", "GroupBox1", 96, 15, 41, 27, "700", 16, kBold, "CW Pitch", true},
    {"UpDown2", "UpDown", "GroupBox1", 137, 15, kAny, kAny, nullptr, 16, kPlain, "Pitch Control", true},
    {"sePitch", "QSpinBox", "GroupBox1", 158, 17, kAny, kAny, nullptr, 16, kPlain, "CW Pitch", false},
    {"Button17", "QPushButton", "GroupBox1", 186, 15, 71, 25, "Change>", 16, kPlain, "Change the mode after started", true},
    {"seSpeed", "QSpinBox", "GroupBox1", 208, 17, kAny, kAny, nullptr, 16, kBold, "Code speed, w.p.m.", false},
    {"cbMode", "QComboBox", "GroupBox1", 263, 15, 121, kAny, nullptr, 16, kPlain, "Simulator / Practice Mode", true},
    {"cbSpacing", "QComboBox", "GroupBox1", 412, 15, 121, kAny, nullptr, 16, kPlain, "Spacing between characters", true},
    {"tbVolume", "QSlider", "GroupBox1", 539, 15, 148, 25, nullptr, 16, kPlain, "Volume Control", true},
    {"CheckBox2", "QCheckBox", "GroupBox1", 589, 18, kAny, kAny, "Code Practice", 16, kBold, "Check for Code Practice Mode", false},
    {"edUrCall", "QLineEdit", "GroupBox1", 730, 15, 110, 24, "QX0DAH", 16, kFixed, "Your Call Sign", true},
    // the main area
    {"lbLog", "QListWidget", "centralwidget", 8, 64, 480, 218, nullptr, 16, kFixed, "", true},
    {"Memo1", "QPlainTextEdit", "centralwidget", 494, 63, 204, 82, nullptr, 11, kPlain, "Instructions", true},
    {"ListBox1", "QListWidget", "centralwidget", 729, 60, 88, 85, nullptr, 11, kPlain, "List of multipliers/exchange for the contest selected", true},
    {"RadioGroup1", "QGroupBox", "centralwidget", 494, 156, 345, 82, "Contest Exchange", 13, kPlain, "Generic Contest, CA and TX QSO Party in and out of state exchanges.", true},
    {"RadioGroup2", "QGroupBox", "centralwidget", 494, 238, 122, 52, "CALLS", 13, kPlain, "Callsigns you can work in this contest", true},
    {"CheckBox1", "QCheckBox", "centralwidget", 633, 244, 131, 47, "Intl. && N.A. Call Signs", 16, kPlain, "Uncheck to hear N.A. Callsigns Only", true},
    {"Image2", "QLabel", "centralwidget", 633, 292, 209, 49, nullptr, 11, kPlain, "", true},
    {"GroupBox2", "QGroupBox", "centralwidget", 390, 288, 226, 56, "Radio Conditions / Effects", 13, kPlain, "", true},
    {"RadioButton3", "QRadioButton", "GroupBox2", 16, 18, 49, 17, "QRN", 13, kPlain, "Light Static", true},
    {"RadioButton1", "QRadioButton", "GroupBox2", 16, 36, 49, 17, "QRN2", 13, kPlain, "Heavy Static", true},
    {"RadioButton2", "QRadioButton", "GroupBox2", 79, 20, 49, 17, "QRM", 13, kPlain, "Adjacent Station Interference", true},
    {"RadioButton5", "QRadioButton", "GroupBox2", 79, 36, 58, 17, "QRM2", 13, kPlain, "Adjacent channel interference 2", true},
    {"RadioButton4", "QRadioButton", "GroupBox2", 153, 36, 41, 17, "OFF", 13, kPlain, "Effects OFF", true},
    {"Tune", "PictureButton", "centralwidget", 32, 287, 65, 42, "Tune F2", 16, kBold, "In S&P Mode, Tune in a new station", true},
    {"BitBtn5", "PictureButton", "centralwidget", 8, 284, 97, 63, "Tune Station  (F2)", 11, kPlain, "Find a new station", true},
    {"txReply", "QLabel", "centralwidget", kAny, 322, kAny, kAny, "Call>", 16, kItalic, "", true},
    {"edReply", "QLineEdit", "centralwidget", 199, 315, 185, 26, "", 19, kFixed, "Type the exchange without spaces the space bar quiries the contacted station", true},
    {"Button4", "QPushButton", "centralwidget", kAny, kAny, kAny, kAny, "TXcounty", 11, kPlain, "", false},
    {"Button5", "QPushButton", "centralwidget", kAny, kAny, kAny, kAny, "CAcounty", 11, kPlain, "", false},
    {"Button7", "QPushButton", "centralwidget", kAny, kAny, kAny, kAny, "Button7", 11, kPlain, "", false},
    {"Button8", "QPushButton", "centralwidget", kAny, kAny, kAny, kAny, "Button8", 11, kPlain, "", false},
    {"Button2", "QPushButton", "centralwidget", kAny, kAny, kAny, kAny, "Button2", 11, kPlain, "", false},
    {"Panel1", "QFrame", "centralwidget", 8, 52, 834, 297, nullptr, 11, kPlain, "", false},
    {"BitBtn2", "PictureButton", "centralwidget", 608, 64, 105, 62, "Load Practice Text", 11, kPlain, "Load a Text file to the Code Practice window.  This is the code practice text.", false},
    {"RadioButton6", "QRadioButton", "centralwidget", 749, 63, 65, 17, "QRN", 16, kPlain, "Light Static", false},
    {"RadioButton7", "QRadioButton", "centralwidget", 749, 91, 65, 17, "OFF", 16, kPlain, "Effects OFF", false},
    {"StatusBar1", "QStatusBar", "TCWFM", kAny, kAny, 850, 23, nullptr, 11, kPlain, "", true},
    // the code practice panel
    {"Label1", "QLabel", "Panel1", 280, 3, kAny, kAny, "Code Practice", 16, kBold, "", true},
    {"BitBtn3", "PictureButton", "Panel1", 8, 25, 81, 49, "Send", 13, kPlain, "Send the text in the box to the right as code practice", true},
    {"BitBtn4", "PictureButton", "Panel1", 8, 80, 81, 98, "Send Random QSO", 13, kPlain, "Have a QSO with the robot.", true},
    {"BitBtn1", "PictureButton", "Panel1", 10, 212, 81, 41, "Sending", 11, kPlain, "Ask the Robot to stop sending.", true},
    {"Memo2", "QPlainTextEdit", "Panel1", 103, 25, 442, 266, nullptr, 16, kPlain, "", true},
    {"CheckBox3", "QCheckBox", "Panel1", 566, 80, kAny, kAny, "Show Random QSO Text?", 13, kPlain, "", true},
    {"Memo3", "QPlainTextEdit", "Panel1", 566, 100, 250, 130, nullptr, 12, kFixed, "", false},
};
// clang-format on

QString caption_of(const QWidget* w) {
    // The four classes lie on separate branches below QWidget, so at most one cast succeeds and
    // their order does not matter. The text comes back raw, with its ampersands, which is why the
    // table spells CheckBox1's caption with "&&". A control of another kind gives an empty text.
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return {};
}

// Walks the table and checks one control per row. A missing control or parent ends the whole test,
// because the lines after it would follow a null pointer; a wrong value is noted and the walk goes
// on, so one run lists the mismatches of all rows it reaches.
TEST_F(MainWindowTest, EveryControlIsWhereTheLayoutPutsIt) {
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* control = w->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr);
        // Matching by class name through the inheritance chain lets the table name a Qt base class
        // or one of the window's own classes without including the latter's header.
        EXPECT_TRUE(control->inherits(c.kind)) << control->metaObject()->className();
        ASSERT_NE(control->parentWidget(), nullptr);
        // The table writes the window itself as "TCWFM", its object name, which is how the status
        // bar's row finds its parent.
        EXPECT_EQ(control->parentWidget()->objectName(), QLatin1String(c.parent));
        const QRect g = control->geometry();
        if (c.x != kAny) {
            EXPECT_EQ(g.x(), c.x);
        }
        if (c.y != kAny) {
            EXPECT_EQ(g.y(), c.y);
        }
        if (c.width != kAny) {
            EXPECT_EQ(g.width(), c.width);
        }
        if (c.height != kAny) {
            EXPECT_EQ(g.height(), c.height);
        }
        if (c.caption) {
            EXPECT_EQ(caption_of(control), QLatin1String(c.caption));
        }
        const QFont f = control->font();
        EXPECT_EQ(f.pixelSize(), c.font_px);
        EXPECT_EQ(f.bold(), (c.look & kBold) != 0);
        EXPECT_EQ(f.italic(), (c.look & kItalic) != 0);
        if (c.look & kFixed) {
            // The font is measured, not asked for its name, because the system may put another
            // family in place of the requested one. The message prints the family really used.
            EXPECT_TRUE(window_test::every_letter_as_wide(f)) << QFontInfo(f).family();
        }
        EXPECT_EQ(control->toolTip(), QLatin1String(c.hint));
        // isHidden() reports the control's own flag. isVisible() would also depend on the parents
        // and would fail the rows for the controls inside the hidden Panel1.
        EXPECT_EQ(!control->isHidden(), c.visible);
    }
}

// Reads the values as Qt properties by name, so one loop serves the spin boxes, the slider and the
// UpDown controls without casting to each class. A property that a control lacked would read as 0,
// which is no row's maximum, step or value.
TEST_F(MainWindowTest, RangesAndDefaults) {
    struct RangeCase {
        const char* name;
        int minimum, maximum, step, value;
    } cases[] = {
        {"UpDown1", 5, 65, 1, 20}, {"UpDown2", 600, 900, 10, 700}, {"sePitch", 600, 900, 10, 700},
        {"seSpeed", 5, 75, 1, 20}, {"tbVolume", 0, 10, 1, 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = child<QWidget>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->property("minimum").toInt(), c.minimum);
        EXPECT_EQ(control->property("maximum").toInt(), c.maximum);
        EXPECT_EQ(control->property("singleStep").toInt(), c.step);
        EXPECT_EQ(control->property("value").toInt(), c.value);
    }
}

// Drop-down boxes and radio groups share one table. Each name is tried first as a QComboBox and
// then as a QGroupBox, and both ways fill the same list and index for the comparison at the end.
TEST_F(MainWindowTest, ChoicesAndTheirFirstSelection) {
    struct ListCase {
        const char* name;
        QStringList items;
        int selected;
    } cases[] = {
        {"cbMode", {"Run", "S&P", "Demo", "Code Practice"}, 0},
        {"cbSpacing", {"Normal", "Medium", "Long"}, 0},
        {"RadioGroup1",
         {"RST and Serial No.", "TXCounty/Serial No.", "CACounty/Serial No.",
          "TXCounty-State/Serial No.", "CACounty-State/Serial No.", "User Defined"},
         0},
        {"RadioGroup2", {"Intern", "5's", "6's", "USA"}, 0},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList items;
        // Not -1, since that is what a combo box reports when nothing is selected. If a name fits
        // neither kind of control, -2 and the empty list remain and both comparisons fail.
        int selected = -2;
        if (auto* box = w->findChild<QComboBox*>(QLatin1String(c.name))) {
            for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
            selected = box->currentIndex();
            EXPECT_TRUE(box->isEnabled());
        } else if (auto* group = w->findChild<QGroupBox*>(QLatin1String(c.name))) {
            for (int i = 0; i < radio_group_count(group); ++i) items << radio_group_item(group, i);
            selected = radio_group_index(group);
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(MainWindowTest, RadioGroupsHaveTwoColumns) {
    for (const char* name : {"RadioGroup1", "RadioGroup2"}) {
        SCOPED_TRACE(name);
        auto* group = child<QGroupBox>(name);
        const int count = radio_group_count(group);
        // Rounded up, so an odd count would put the extra item in the first column. Six items give
        // (6 + 1) / 2 = 3 rows, and item 3 is the first of the second column; four items give 2
        // rows.
        const int rows = (count + 1) / 2;
        // The left edge of item 0 stands for the first column. The loop compares both ways: an
        // item of the first column must not lie to its right, and an item of the second must.
        QAbstractButton* first = radio_group_buttons(group)->button(0);
        for (int i = 0; i < count; ++i) {
            QAbstractButton* item = radio_group_buttons(group)->button(i);
            // Filled down the first column, then the second.
            const bool second_column = i >= rows;
            EXPECT_EQ(item->x() > first->x(), second_column) << i;
            EXPECT_TRUE(group->rect().contains(item->geometry())) << i;
        }
    }
}

// A caption cut off at its control's edge cannot be read: every one-line radio
// button and check box is wide enough for its caption in the font it has.
TEST_F(MainWindowTest, CaptionsFitTheirControls) {
    // Both kinds are gathered as QAbstractButton so that one loop can measure them. A WrapCheckBox
    // is left out because the width of its whole caption on one line is not the measure for it.
    QList<QAbstractButton*> buttons;
    for (QRadioButton* radio : w->findChildren<QRadioButton*>()) buttons << radio;
    for (QCheckBox* box : w->findChildren<QCheckBox*>())
        if (!box->inherits("WrapCheckBox")) buttons << box;
    // Without a lower limit the loop below would pass with nothing to measure if the lookups came
    // back empty.
    ASSERT_GT(buttons.size(), 15);
    for (QAbstractButton* b : buttons) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
        // The style gives the room left for the caption once the round or square mark and its
        // spacing are taken off. The control's full width would be too generous, and the mark's
        // size differs between styles.
        const QRect room = b->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, b);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), room.width())
            << b->objectName() << " " << b->text();
    }
}

// Measures each item and not just the selected one, because any of them can become the text shown
// in the closed box.
TEST_F(MainWindowTest, EveryChoiceFitsItsDropDownBox) {
    for (const char* name : {"cbMode", "cbSpacing"}) {
        auto* box = child<QComboBox>(name);
        QStyleOptionComboBox option;
        option.initFrom(box);
        // These two settings are part of what the style needs to work out the text field. They
        // describe a framed box that cannot be typed in, so the room returned is what remains
        // beside the arrow and inside the frame.
        option.editable = false;
        option.frame = true;
        const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i)
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), room.width())
                << name << " " << box->itemText(i);
    }
}

// Nothing is selected among the effects at the start, not even the two buttons captioned OFF, and
// all of them can be clicked. The log and the multiplier list start empty.
TEST_F(MainWindowTest, StartStateOfChecksAndEffects) {
    EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckBox3")->isChecked());
    for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                             "RadioButton5", "RadioButton6", "RadioButton7"}) {
        auto* b = child<QRadioButton>(name);
        EXPECT_FALSE(b->isChecked()) << name;
        EXPECT_TRUE(b->isEnabled()) << name;
    }
    EXPECT_EQ(child<QListWidget>("lbLog")->count(), 0);
    EXPECT_EQ(child<QListWidget>("ListBox1")->count(), 0);
    EXPECT_TRUE(child<QPlainTextEdit>("Memo3")->toPlainText().isEmpty());
    // The call box and the entry take capitals only, whatever is typed.
    for (const char* name : {"edUrCall", "edReply"}) {
        auto* edit = child<QLineEdit>(name);
        ASSERT_NE(edit->validator(), nullptr) << name;
        // Mixes small letters, digits and a slash, so the result shows that letters are raised and
        // the other characters come through unchanged.
        QString typed = QStringLiteral("qx0dah/p");
        int pos = 0;
        // The validator is called directly, without key events. It receives the text by reference
        // and may rewrite it, so the result is read from `typed`, and a null validator must have
        // been ruled out before this call.
        edit->validator()->validate(typed, pos);
        EXPECT_EQ(typed, QStringLiteral("QX0DAH/P")) << name;
    }
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>("edReply"));
}

TEST_F(MainWindowTest, WindowFrame) {
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Dashwren - CW Contest Simulation and Practice      Version 1.02"));
    EXPECT_EQ(w->objectName(), QStringLiteral("TCWFM"));
    // Client area 850 x 370 below the menu, the status bar included; fixed size.
    const QWidget* central = w->centralWidget();
    EXPECT_EQ(central->width(), 850);
    // The two heights are summed, so the central widget gets what the status bar leaves: with the
    // bar at the 23 pixels of the table above, 370 - 23 = 347.
    EXPECT_EQ(central->height() + w->statusBar()->height(), 370);
    // QRect::bottom() is the last row inside the rectangle, so the first row below the menu is one
    // more.
    EXPECT_EQ(central->y(), w->menuBar()->geometry().bottom() + 1);
    // Equal smallest and largest sizes are what keep the window from being resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(w->statusBar()->isSizeGripEnabled());
    EXPECT_EQ(w->font().pixelSize(), 11);
    // Centred on the screen.
    const QRect screen = w->screen()->availableGeometry();
    // Uses the frame, title bar included, and allows 2 pixels for the rounding of the centres to
    // whole numbers.
    EXPECT_LE(std::abs(w->frameGeometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(w->frameGeometry().center().y() - screen.center().y()), 2);
    EXPECT_FALSE(w->windowIcon().isNull());
}

TEST_F(MainWindowTest, StatusBarPanels) {
    struct PanelCase {
        int index;
        int width;  // kAny: the rest of the bar
        const char* text;
    } cases[] = {
        {0, 350, " To START: Use F2 key or click Tune button "},
        {1, 275, "  Hints OFF"},
        {2, kAny, "International Contest"},
    };
    // Takes labels lying directly in the bar, so a label nested deeper would not shift the panel
    // numbers.
    const auto panels =
        w->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Must stop the test on a wrong count, since the loop indexes this list with 0 to 2.
    ASSERT_EQ(panels.size(), 3);
    int right = 0;
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(w->panel_text(c.index), QLatin1String(c.text));
        QLabel* panel = panels[c.index];
        EXPECT_EQ(panel->text(), QLatin1String(c.text));
        if (c.width != kAny) {
            EXPECT_EQ(panel->width(), c.width);
        }
        // QRect::right() is the last column inside a panel. A first panel 350 wide starting at 0
        // ends at 349, so the next may start at 349 or later. With `right` still 0, the first
        // panel needs an x of at least 0.
        EXPECT_GT(panel->x(), right - 1);  // left to right
        right = panel->geometry().right();
    }
    // The last panel takes the rest of the bar.
    EXPECT_GE(right, w->statusBar()->width() - 8);
    // A single blank is kept as it is and not trimmed to an empty text.
    w->set_panel_text(2, QStringLiteral(" "));
    EXPECT_EQ(w->panel_text(2), QStringLiteral(" "));
    // A panel that does not exist is passed over.
    w->set_panel_text(3, QStringLiteral("lost"));
    // Together with the call before it this tries both sides of the valid range 0 to 2. Reading a
    // panel outside it gives an empty text.
    w->set_panel_text(-1, QStringLiteral("lost"));
    EXPECT_EQ(w->panel_text(3), QString());
}

TEST_F(MainWindowTest, TimerAndOpenDialog) {
    EXPECT_EQ(w->timer1().interval(), 1000);
    EXPECT_EQ(w->timer1().objectName(), QStringLiteral("Timer1"));
    QFileDialog& dialog = w->open_text_file_dialog();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("OpenTextFileDialog1"));
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Text files (*.txt)")});
    // Only the end of the path is compared, because the folders above it depend on the machine.
    EXPECT_TRUE(dialog.directory().absolutePath().endsWith(QStringLiteral("/MorseFiles")))
        << dialog.directory().absolutePath().toStdString();
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(&dialog, &w->open_text_file_dialog());  // one dialog, kept
}

// What lies above what: a point inside a covered control belongs to the control on top.
TEST_F(MainWindowTest, Stacking) {
    QWidget* central = w->centralWidget();
    // Names the direct child of the central widget that owns the middle of a control. For Tune
    // that point is 64, 307, inside BitBtn5, which spans 8 to 104 across and 284 to 346 down.
    const auto top_at = [central](const QWidget* control) {
        const QPoint p = control->mapTo(central, control->rect().center());
        // childAt() passes over hidden widgets and returns the innermost one at the point, such as
        // a list's viewport. The loop climbs from there to the level just below the central widget
        // so that the names can be compared; where nothing lies at the point, the name is empty.
        QWidget* hit = central->childAt(p);
        while (hit && hit->parentWidget() != central) hit = hit->parentWidget();
        return hit ? hit->objectName() : QString();
    };
    EXPECT_EQ(top_at(child<QWidget>("Tune")), QStringLiteral("BitBtn5"));

    // The practice panel as code practice shows it: the panel, the load button and
    // the practice pair of effect buttons shown, the tuning button hidden.
    child<QWidget>("BitBtn5")->hide();
    // All four have to be shown by name because the load button and the two effect buttons are
    // siblings of the panel, not its children.
    for (const char* shown : {"Panel1", "BitBtn2", "RadioButton6", "RadioButton7"})
        child<QWidget>(shown)->show();
    // A covered control's middle may belong to the panel or to one of the three controls above it.
    // The middle of ListBox1 is 772, 102, which falls inside RadioButton7 (749 to 813 across, 91
    // to 107 down).
    const QStringList on_top = {"Panel1", "BitBtn2", "RadioButton6", "RadioButton7"};
    for (const char* covered : {"lbLog", "Memo1", "ListBox1", "RadioGroup1", "RadioGroup2",
                                "CheckBox1", "Image2", "GroupBox2", "Tune", "txReply", "edReply"})
        EXPECT_TRUE(on_top.contains(top_at(child<QWidget>(covered))))
            << covered << " under " << top_at(child<QWidget>(covered));
    for (const char* above : {"BitBtn2", "RadioButton6", "RadioButton7"})
        EXPECT_EQ(top_at(child<QWidget>(above)), QLatin1String(above)) << above;
    // The panel is still shown here, and yet the tuning button comes out on top of it. That is why
    // showing the panel has to go with hiding this button.
    child<QWidget>("BitBtn5")->show();
    EXPECT_EQ(top_at(child<QWidget>("BitBtn5")), QStringLiteral("BitBtn5"));
}

TEST_F(MainWindowTest, InstructionsText) {
    const QStringList lines =
        child<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 95);
    // The sections open in this order.
    const char* openings[] = {"1) Select Code Speed",
                              "2) Change Code Pitch if you like",
                              "3) Select operating mode.  ",
                              "4) Type your call in the box to",
                              "5) START  the contest by using ",
                              "6) HOW TO PLAY:",
                              "7)  Check the Intl.& N.A check box ",
                              "MORE REALISTIC?",
                              "CODE PRACTICE?",
                              "73,",
                              "Tavrin, QX0DAH"};
    // The search for each opening starts just after the line where the last one was found, which
    // is what enforces the order. A missing line gives -1, fails the check and leaves `from`
    // alone, so the remaining openings are still looked for. Whole lines are compared, trailing
    // blanks included.
    qsizetype from = 0;
    for (const char* opening : openings) {
        const qsizetype at = lines.indexOf(QLatin1String(opening), from);
        EXPECT_GE(at, from) << opening;
        if (at >= 0) from = at + 1;
    }
    EXPECT_EQ(lines.last(), QStringLiteral("Tavrin, QX0DAH"));
    // Each line fits the narrow box without a horizontal scroll bar.
    auto* memo = child<QPlainTextEdit>("Memo1");
    // The document keeps its margin on both sides of the text, so it is taken off the viewport
    // twice.
    const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
    for (const QString& line : lines)
        EXPECT_LE(memo->fontMetrics().horizontalAdvance(line), room) << line.toStdString();
}

TEST_F(MainWindowTest, PracticeText) {
    const QStringList expected = {
        "Code Practice",
        "",
        "You can load any text file (Notepad.exe file) with the ",
        "extention txt into this practice text area.  Use the Load ",
        "Text File button to ther right to locate an appropriate ",
        "text to be transmitted for code practice.",
        " ",
        "OR",
        "",
        "You can select text in a text file, copy it with CTRL+C ",
        "and drag it to this field",
        "",
        "",
        "It is up to you.",
    };
    // Compared line by line and exactly: a line holding one blank is not the same as an empty
    // line, and trailing blanks count.
    EXPECT_EQ(child<QPlainTextEdit>("Memo2")->toPlainText().split(QLatin1Char('\n')), expected);
}

TEST_F(MainWindowTest, LogColoursAndBanner) {
    auto* log = child<QListWidget>("lbLog");
    // The log is still empty, so the pixel in the middle shows the background and no writing.
    QImage shot = log->grab().toImage();
    // Sampled inside the frame: black paper.
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(Qt::black));
    // The writing is lime.
    log->addItem(QStringLiteral("   1 12:00 QX1ABC 599 001"));
    // An image is a snapshot, so the list has to be grabbed again before the new line can be seen
    // in it.
    shot = log->grab().toImage();
    // Counts pixels of pure lime in the top 30 rows, where the first item is drawn. Pixels blended
    // at the edges of the letters do not count, so the limit is kept low and not tied to the shape
    // of a font.
    int lime = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)) == QColor(0, 255, 0)) ++lime;
    EXPECT_GT(lime, 20);
    log->clear();
    EXPECT_FALSE(child<QLabel>("Image2")->pixmap().isNull());
}

}  // namespace
