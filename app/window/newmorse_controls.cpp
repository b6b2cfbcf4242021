// What the layout file cannot say: pixel font sizes, pictures, the radio groups, the
// status bar panels, the hint switches and the names a screen reader speaks.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "ui_newmorse.h"
#include "app/widgets/auric_style.h"
#include "app/widgets/balloon_hint.h"
#include "app/widgets/picture_button.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_panel.h"
#include "app/widgets/up_down.h"
#include "app/widgets/upper_case_edit.h"
#include "app/widgets/wheel_guard.h"
#include "app/window/hint_panel_texts.h"
#include "app/window/newmorse.h"

namespace {

struct FontRule {
    const char* name;
    int pixels;
    bool bold;
    bool italic;
    bool fixed;  // the system's fixed-pitch font
};

// Controls that do not simply take their parent's font.
constexpr FontRule kFonts[] = {
    {"GroupBox1", 16, false, false, false},    {"Edit1", 16, true, false, false},
    {"Edit2", 16, true, false, false},         {"seSpeed", 16, true, false, false},
    {"CheckBox2", 16, true, false, false},     {"edUrCall", 16, false, false, true},
    {"lbLog", 16, false, false, true},         {"RadioGroup1", 13, false, false, false},
    {"RadioGroup2", 13, false, false, false},  {"CheckBox1", 16, false, false, false},
    {"GroupBox2", 13, false, false, false},    {"Tune", 16, true, false, false},
    {"txReply", 16, false, true, false},       {"edReply", 19, false, false, true},
    {"Label1", 16, true, false, false},        {"BitBtn3", 13, false, false, false},
    {"BitBtn4", 13, false, false, false},      {"Memo2", 16, false, false, false},
    {"CheckBox3", 13, false, false, false},    {"Memo3", 12, false, false, true},
    {"RadioButton6", 16, false, false, false}, {"RadioButton7", 16, false, false, false},
};

struct PictureRule {
    const char* name;
    const char* file;
    int size;
    PictureButton::Place place;
    bool word_wrap;
};

constexpr PictureRule kPictures[] = {
    {"BitBtn5", ":/pictures/tune.svg", 24, PictureButton::Place::Below, true},
    {"BitBtn2", ":/pictures/load.svg", 22, PictureButton::Place::Below, true},
    {"BitBtn3", ":/pictures/send.svg", 24, PictureButton::Place::Right, false},
    {"BitBtn4", ":/pictures/random_qso.svg", 34, PictureButton::Place::Above, true},
    {"BitBtn1", ":/pictures/stop.svg", 20, PictureButton::Place::Left, false},
};

// Controls whose hint shows in the balloon rather than as a plain tool-tip.
constexpr const char* kBalloonControls[] = {
    "seSpeed",      "sePitch",      "tbVolume",     "edUrCall",     "CheckBox2",
    "Button17",     "Edit1",        "Edit2",        "UpDown2",      "edReply",
    "CheckBox1",    "RadioGroup1",  "ListBox1",     "RadioGroup2",  "BitBtn1",
    "BitBtn3",      "BitBtn4",      "BitBtn5",      "RadioButton1", "RadioButton2",
    "RadioButton3", "RadioButton4", "RadioButton5", "RadioButton6", "RadioButton7",
};

// Spoken names of the controls that have neither a caption nor a hint.
constexpr const char* kSpokenNames[][2] = {
    {"lbLog", "Contest log"},
    {"UpDown1", "Speed arrows"},
    {"Image2", "Dashwren banner"},
    {"Panel1", "Code practice panel"},
    {"Memo2", "Code practice text"},
    {"Memo3", "Random QSO text"},
    {"GroupBox1", "Speed, pitch, mode, spacing, volume and call"},
    {"StatusBar1", "Status"},
};

QString caption_of(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    // "&&" shows as one "&"; a single "&" marks a shortcut letter and is not read.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

void collect(QWidget* parent, QList<QWidget*>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (w->property("radio_group_item").toBool()) continue;  // part of its group
        out << w;
        // Only containers hold controls of their own; other controls' children
        // (arrows, viewports, scroll bars) are their parts.
        if (qobject_cast<QGroupBox*>(w) || qstrcmp(w->metaObject()->className(), "QFrame") == 0)
            collect(w, out);
    }
}

const FontRule* font_rule(const QWidget* w) {
    for (const FontRule& rule : kFonts)
        if (w->objectName() == QLatin1String(rule.name)) return &rule;
    return nullptr;
}

// Every widget gets its font set outright: under an application style sheet a
// parent's font is not passed on to its children reliably.
void set_fonts(QWidget* w, const QFont& inherited) {
    QFont f = inherited;
    if (const FontRule* rule = font_rule(w)) {
        if (rule->fixed) f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPixelSize(rule->pixels);
        f.setBold(rule->bold);
        f.setItalic(rule->italic);
    }
    w->setFont(f);
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow()) set_fonts(cw, f);
}

}  // namespace

QList<QWidget*> TCWFM::controls() const {
    QList<QWidget*> out;
    collect(ui_->centralwidget, out);
    out << ui_->StatusBar1;
    return out;
}

void TCWFM::set_up_controls() {
    load_program_resources();
    QFont base = font();
    base.setPixelSize(11);
    // The layout was drawn for a narrow sans font; the semi-condensed cut of the
    // default sans font keeps the captions within their boxes.
    base.setStretch(QFont::SemiCondensed);
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Condensed")))
        base.setFamily(QStringLiteral("DejaVu Sans Condensed"));
    set_fonts(this, base);
    for (const PictureRule& rule : kPictures) {
        auto* b = findChild<PictureButton*>(QLatin1String(rule.name));
        if (!b) continue;
        b->setPicture(QIcon(QString::fromLatin1(rule.file)), QSize(rule.size, rule.size),
                      rule.place);
        b->setWordWrap(rule.word_wrap);
    }
    ui_->Tune->setWordWrap(true);
    // Colours the layout fixes whatever the style: the log is lime on black, the
    // hidden practice switch and the Tune button are white.
    ui_->lbLog->setStyleSheet(
        QStringLiteral("QListWidget { background-color: black; color: lime; }"));
    ui_->CheckBox2->setStyleSheet(
        QStringLiteral("QCheckBox { color: white; background-color: grey; }"));
    ui_->Tune->setStyleSheet(QStringLiteral("QPushButton { color: white; }"));
    ui_->Image2->setPixmap(QIcon(QStringLiteral(":/pictures/banner.svg")).pixmap(QSize(209, 49)));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/dashwren.svg")));

    ui_->UpDown1->setBuddy(ui_->Edit1);
    ui_->UpDown2->setBuddy(ui_->Edit2);
    make_upper_case(ui_->edUrCall);
    make_upper_case(ui_->edReply);
    for (QComboBox* box : findChildren<QComboBox*>()) wheel_only_when_focused(box);

    for (QGroupBox* box : {ui_->RadioGroup1, ui_->RadioGroup2}) {
        for (QAbstractButton* item : box->findChildren<QAbstractButton*>())
            item->setProperty("radio_group_item", true);
        make_radio_group(box);
    }
    make_radio_group(ui_->GroupBox2);
    auto* practice_pair = new QButtonGroup(ui_->centralwidget);
    practice_pair->setObjectName(QStringLiteral("PracticeEffects"));
    practice_pair->addButton(ui_->RadioButton6);
    practice_pair->addButton(ui_->RadioButton7);

    // The status bar: progress, hints and contest panels.
    ui_->StatusBar1->setFixedHeight(23);
    ui_->StatusBar1->setSizeGripEnabled(false);
    const char* panel_names[] = {"StatusPanel0", "StatusPanel1", "StatusPanel2"};
    const char* spoken[] = {"Progress", "Hints", "Contest"};
    const QString start_texts[] = {QString(), kHintsOff, QStringLiteral("International Contest")};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new StatusPanel(start_texts[i], ui_->StatusBar1);
        panels_[i]->setObjectName(QLatin1String(panel_names[i]));
        panels_[i]->setFont(ui_->StatusBar1->font());  // made after the fonts were set
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // The panel reads out what it shows; what it is for is its description.
        panels_[i]->setAccessibleDescription(QLatin1String(spoken[i]));
        if (i < 2) panels_[i]->setFixedWidth(i == 0 ? 350 : 275);
        ui_->StatusBar1->addWidget(panels_[i], i == 2 ? 1 : 0);
    }

    // The client area is 850 x 370 below the menu, status bar included.
    ui_->MainMenu1->setNativeMenuBar(false);
    setFixedSize(850, ui_->MainMenu1->sizeHint().height() + 370);
    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    balloon_ = new BalloonHint(this);

    for (QWidget* control : controls()) {
        control->setProperty("ShowHint", false);
        // A control with a caption is named by it, and the name follows when the
        // program changes the caption ("Call >", "Exchange >"); only the others get
        // a fixed name, their hint.
        if (control->accessibleName().isEmpty() && caption_of(control).isEmpty())
            control->setAccessibleName(control->toolTip());
        if (control->accessibleDescription().isEmpty())
            control->setAccessibleDescription(control->toolTip());
    }
    for (const auto& [name, spoken_name] : kSpokenNames)
        if (auto* w = findChild<QWidget*>(QLatin1String(name)); w && w->accessibleName().isEmpty())
            w->setAccessibleName(QLatin1String(spoken_name));
    for (const char* name : kBalloonControls)
        if (auto* w = findChild<QWidget*>(QLatin1String(name))) w->setProperty("BalloonHint", true);
    // The radio group items speak their own caption and the group's hint.
    for (QGroupBox* box : {ui_->RadioGroup1, ui_->RadioGroup2})
        for (QAbstractButton* item : box->findChildren<QAbstractButton*>())
            item->setAccessibleDescription(box->toolTip());
    update_covered_controls();
}

void TCWFM::update_covered_controls() {
    // Tab must not land on a control that lies beneath another one (Tune beneath
    // the Tune Station button, the contest controls beneath the practice panel):
    // the operator could not see it, and a screen reader would speak a control
    // that cannot be used. Such controls leave the focus chain while covered.
    const char* kSaved = "focus_when_uncovered";
    const QList<QWidget*> layers = ui_->centralwidget->findChildren<QWidget*>(
        QString(), Qt::FindDirectChildrenOnly);  // bottom to top
    for (qsizetype i = 0; i < layers.size(); ++i) {
        QWidget* below = layers[i];
        bool covered = false;
        for (qsizetype j = i + 1; j < layers.size() && !covered; ++j)
            covered = !layers[j]->isHidden() && !layers[j]->isWindow() &&
                      layers[j]->geometry().contains(below->geometry());
        QList<QWidget*> parts = below->findChildren<QWidget*>();
        parts.prepend(below);
        for (QWidget* part : parts) {
            const QVariant saved = part->property(kSaved);
            if (covered && !saved.isValid() && part->focusPolicy() != Qt::NoFocus) {
                part->setProperty(kSaved, int(part->focusPolicy()));
                part->setFocusPolicy(Qt::NoFocus);
            } else if (!covered && saved.isValid()) {
                part->setFocusPolicy(Qt::FocusPolicy(saved.toInt()));
                part->setProperty(kSaved, QVariant());
            }
        }
    }
}
