// What a screen reader finds in the window: a name and a description for every
// control, names that follow changing captions, and a Tab order that reads the
// window as it is laid out.
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "ui_newmorse.h"
#include "window_fixture.h"

namespace {

using window_test::MainWindowTest;
using window_test::press_key;
using window_test::pump;

QString spoken(QWidget* w, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(what) : QStringLiteral("<no interface>");
}

QString caption_of(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    else if (auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull())
        text = l->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Every control of the layout, the items of the radio groups included.
QList<QWidget*> controls_of(TCWFM* w) {
    QList<QWidget*> out;
    for (QWidget* c : w->centralWidget()->findChildren<QWidget*>())
        if (c->property("ShowHint").isValid() || c->parentWidget()->inherits("QGroupBox")) out << c;
    out << w->statusBar();
    return out;
}

TEST_F(MainWindowTest, EveryControlHasANameAndItsHintAsDescription) {
    const QList<QWidget*> controls = controls_of(w.get());
    ASSERT_GT(controls.size(), 50);
    for (QWidget* c : controls) {
        SCOPED_TRACE(c->objectName().toStdString());
        const QString name = spoken(c, QAccessible::Name);
        const QString description = spoken(c, QAccessible::Description);
        EXPECT_FALSE(name.trimmed().isEmpty());
        const QString caption = caption_of(c);
        // A radio group's items carry the group's hint.
        QString hint = c->toolTip();
        if (hint.isEmpty() &&
            c->parentWidget()->objectName().startsWith(QLatin1String("RadioGroup")))
            hint = c->parentWidget()->toolTip();
        if (auto* box = qobject_cast<QComboBox*>(c)) {
            // Qt on Linux names a drop-down box by its selected item; the hint is
            // its description.
            EXPECT_EQ(name, box->currentText());
        } else if (!caption.isEmpty()) {
            EXPECT_EQ(name, caption);
        } else if (!hint.isEmpty()) {
            EXPECT_EQ(name, hint);
        }
        if (!hint.isEmpty()) {
            EXPECT_EQ(description, hint);
        }
    }
}

TEST_F(MainWindowTest, SpokenNamesFollowChangingCaptions) {
    struct Case {
        const char* control;
        QString caption;
    } cases[] = {
        {"txReply", "Exchange >"},
        {"txReply", "Call >"},
        {"BitBtn1", "Stopped"},
        {"CheckBox1", "Intl. && N.A. Call Signs"},
    };
    for (const Case& c : cases) {
        QWidget* control = child<QWidget>(c.control);
        if (auto* label = qobject_cast<QLabel*>(control)) label->setText(c.caption);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(c.caption);
        EXPECT_EQ(spoken(control, QAccessible::Name), caption_of(control)) << c.control;
    }
    // The status bar's panels read out what they show.
    w->set_panel_text(0, QStringLiteral("1 contacts. Rate: 60/hr. 59 mins."));
    const auto panels =
        w->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(spoken(panels[0], QAccessible::Name),
              QStringLiteral("1 contacts. Rate: 60/hr. 59 mins."));
    EXPECT_EQ(spoken(panels[1], QAccessible::Name), QStringLiteral("  Hints OFF"));
}

// The controls Tab reaches, in order, starting from the first one of the top bar.
QStringList tab_order(TCWFM* w, QWidget* first) {
    first->setFocus();
    pump(5);
    QStringList order;
    for (int i = 0; i < 80; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) break;
        if (!order.isEmpty() && focus == first) break;
        order << focus->objectName();
        press_key(Qt::Key_Tab);
        pump(2);
    }
    (void)w;
    return order;
}

// Reading order: along a row from left to right, then down to the next row.
void expect_reading_order(TCWFM* w, const QStringList& order) {
    QWidget* central = w->centralWidget();
    const int row = 12;  // tops closer than this are one row
    for (qsizetype i = 1; i < order.size(); ++i) {
        auto* a = w->findChild<QWidget*>(order[i - 1]);
        auto* b = w->findChild<QWidget*>(order[i]);
        const QPoint pa = a->mapTo(central, QPoint(0, 0)), pb = b->mapTo(central, QPoint(0, 0));
        const bool next_row = pb.y() >= pa.y() + row;
        const bool along_row = std::abs(pb.y() - pa.y()) < row && pb.x() > pa.x();
        EXPECT_TRUE(next_row || along_row) << order[i - 1] << " then " << order[i];
    }
}

TEST_F(MainWindowTest, TabFollowsTheLayout) {
    const QStringList order = tab_order(w.get(), child<QWidget>("Edit1"));
    expect_reading_order(w.get(), order);
    // Everything the operator can use is reached, and nothing lying beneath another control.
    for (const char* name :
         {"Edit1", "Edit2", "Button17", "cbMode", "cbSpacing", "tbVolume", "edUrCall", "lbLog",
          "Memo1", "ListBox1", "RadioGroup1_0", "RadioGroup2_0", "CheckBox1", "BitBtn5", "edReply"})
        EXPECT_TRUE(order.contains(QLatin1String(name))) << name << " in " << order.join(' ');
    EXPECT_FALSE(order.contains(QStringLiteral("Tune"))) << order.join(' ');
    EXPECT_TRUE(order.contains(QStringLiteral("RadioButton3")) ||
                order.contains(QStringLiteral("RadioButton4")))
        << order.join(' ');
}

TEST_F(MainWindowTest, TabSkipsWhatThePracticePanelCovers) {
    // The practice panel as code practice shows it.
    child<QWidget>("BitBtn5")->hide();
    for (const char* shown : {"Panel1", "BitBtn2", "RadioButton6", "RadioButton7"})
        child<QWidget>(shown)->show();
    pump(5);
    const QStringList order = tab_order(w.get(), child<QWidget>("Edit1"));
    for (const char* covered : {"lbLog", "Memo1", "ListBox1", "RadioGroup1_0", "RadioGroup2_0",
                                "CheckBox1", "Tune", "edReply", "RadioButton3", "RadioButton4"})
        EXPECT_FALSE(order.contains(QLatin1String(covered)))
            << covered << " in " << order.join(' ');
    for (const char* name :
         {"Edit1", "edUrCall", "BitBtn3", "BitBtn4", "BitBtn1", "Memo2", "BitBtn2", "CheckBox3"})
        EXPECT_TRUE(order.contains(QLatin1String(name))) << name << " in " << order.join(' ');
    // The panel reads its left column of buttons, the text, then the right side.
    const auto at = [&](const char* name) { return order.indexOf(QLatin1String(name)); };
    EXPECT_LT(at("BitBtn3"), at("BitBtn4"));
    EXPECT_LT(at("BitBtn4"), at("BitBtn1"));
    EXPECT_LT(at("BitBtn1"), at("Memo2"));
    EXPECT_LT(at("Memo2"), at("BitBtn2"));
    EXPECT_LT(at("BitBtn2"), at("CheckBox3"));

    // Back to the contest: the covered controls are reached again.
    for (const char* hidden : {"Panel1", "BitBtn2", "RadioButton6", "RadioButton7"})
        child<QWidget>(hidden)->hide();
    child<QWidget>("BitBtn5")->show();
    pump(5);
    const QStringList again = tab_order(w.get(), child<QWidget>("Edit1"));
    for (const char* name : {"lbLog", "Memo1", "edReply", "BitBtn5"})
        EXPECT_TRUE(again.contains(QLatin1String(name))) << name << " in " << again.join(' ');
    EXPECT_FALSE(again.contains(QStringLiteral("Tune")));
}

}  // namespace
