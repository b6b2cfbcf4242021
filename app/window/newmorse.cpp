// The window's frame: creation, showing, closing, the menu, hints and help.
#include "app/window/newmorse.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <cstdio>

#include "app/files/settings_file.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/balloon_hint.h"
#include "app/widgets/message_boxes.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_panel.h"
#include "app/window/contest_parts.h"
#include "app/window/cwstream.h"
#include "app/window/hint_panel_texts.h"
#include "app/window/keyer_parts.h"
#include "app/window/practice_parts.h"

TCWFM* CWFM = nullptr;
TcwstreamFm* cwstreamFm = nullptr;

namespace {
const QString kStartText = QStringLiteral(" To START: Use F2 key or click Tune button ");
}  // namespace

TCWFM::TCWFM(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TCWFM>()) {
    if (!CWFM) CWFM = this;
    ui_->setupUi(this);
    set_up_controls();
    connect_keyer_controls();
    connect_contest();
    connect_practice();
    connect_shell();
    FormCreate();
}

TCWFM::~TCWFM() {
    qApp->removeEventFilter(this);
    if (!destroyed_) FormDestroy();
    robot_relay_.attach(nullptr);
    if (cwstreamFm && cwstreamFm->parent() == this) cwstreamFm = nullptr;
    if (CWFM == this) CWFM = nullptr;
}

void TCWFM::connect_shell() {
    // The menu ticks its checkable items itself before "triggered"; the handlers
    // decide from the tick as it was, so undo Qt's flip first.
    const auto checked_item = [this](QAction* item, void (TCWFM::*handler)()) {
        connect(item, &QAction::triggered, this, [this, item, handler](bool now_checked) {
            item->setChecked(!now_checked);
            (this->*handler)();
        });
    };
    connect(ui_->EXIT2, &QAction::triggered, this, &TCWFM::EXIT2Click);
    connect(ui_->uneastation1, &QAction::triggered, this, &TCWFM::uneastation1Click);
    connect(ui_->Quiryastation1, &QAction::triggered, this, &TCWFM::Quiryastation1Click);
    connect(ui_->ClearEntry1, &QAction::triggered, this, &TCWFM::ClearEntry1Click);
    checked_item(ui_->ShowRobotText1, &TCWFM::ShowRobotText1Click);
    checked_item(ui_->ShowHideHints1, &TCWFM::ShowHideHints1Click);
    connect(ui_->About2, &QAction::triggered, this, &TCWFM::About2Click);
    connect(ui_->Help1, &QAction::triggered, this, &TCWFM::Help1Click);
    connect(ui_->BitBtn5, &QAbstractButton::clicked, this, &TCWFM::BitBtn5Click);
    for (QAction* item : findChildren<QAction*>())
        if (!item->shortcut().isEmpty()) item->setShortcutContext(Qt::WindowShortcut);
    // Help and About have no key of their own; F10 opens the menu, as on most
    // desktops, so that an operator who works by keyboard reaches them too.
    auto* menu_key = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menu_key->setObjectName(QStringLiteral("MenuKey"));
    connect(menu_key, &QShortcut::activated, this,
            [this] { ui_->MainMenu1->setActiveAction(ui_->MainMenu1->actions().value(0)); });

    connect(timer1_, &QTimer::timeout, this, &TCWFM::Timer1Timer);
    timer1_->start();
    // Key preview and the hint switch see every event of the window's controls.
    qApp->installEventFilter(this);
}

void TCWFM::set_robot_window(TcwstreamFm* robot) {
    robot_window_ = robot;
    robot_relay_.attach(robot);
    if (robot) robot->on_closed = [this] { ui_->ShowRobotText1->setChecked(false); };
}

void TCWFM::FormCreate() {
    ui_->Panel1->move(8, ui_->Panel1->y());
    ui_->Panel1->resize(ui_->Panel1->width(), 297);
    ui_->Panel1->resize(834, ui_->Panel1->height());
    ui_->Panel1->move(ui_->Panel1->x(), 52);

    SetProperties("AllComponents", "ShowHint", 0);

    // No maximise box: the window is of fixed size.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);

    ui_->cbSpacing->setCurrentIndex(0);
    sim_.mode_index = 0;
    ui_->cbMode->setCurrentIndex(sim_.mode_index);

    read_settings_into_controls();
    QCoreApplication::processEvents();
    ui_->tbVolume->setValue(1);
    ui_->edUrCall->setText(to_qstring(sim_.my_call));

    keep_settings_soon();
    start_keyer();
    sim_.start_time = clock_.now();
    open_keyer_audio();
    set_panel_text(0, kStartText);
}

void TCWFM::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (first_show_done_) return;
    first_show_done_ = true;
    FormShow();
}

void TCWFM::FormShow() {
    // A settings file without a speed or pitch line leaves the text empty; the boxes
    // then keep what start-up put there instead of going blank.
    if (!sim_.speed_text.empty()) ui_->Edit1->setText(to_qstring(sim_.speed_text));
    if (!sim_.pitch_text.empty()) ui_->Edit2->setText(to_qstring(sim_.pitch_text));
    QCoreApplication::processEvents();
    activateWindow();
    ui_->edReply->setFocus();
}

bool TCWFM::FormCloseQuery() {
    keyer().stop_sending();
    return true;
}

bool TCWFM::FormClose() {
    keyer().stop_sending();
    settings_saved_ = true;
    click_from_code(ui_->Button2);
    if (!settings_saved_) return false;
    QCoreApplication::processEvents();
    show_info_box(this, QStringLiteral("Settings are being saved."),
                  QStringLiteral("Contest / Practice Over."));
    return true;
}

void TCWFM::closeEvent(QCloseEvent* event) {
    // A second close while the first one waits for the keyer or shows its box is
    // the same close: ignore it.
    if (closing_) {
        event->ignore();
        return;
    }
    closing_ = true;
    // No more ticks once closing has begun: a tick could make the engine start
    // sending again while closing waits for the keyer to fall silent.
    timer1_->stop();
    if (!FormCloseQuery() || !FormClose()) {
        closing_ = false;
        timer1_->start();
        event->ignore();
        return;
    }
    if (robot_window_) robot_window_->hide();
    event->accept();
}

void TCWFM::close_without_boxes() {
    if (destroyed_ || closing_without_boxes_) return;
    closing_without_boxes_ = true;
    closing_ = true;  // as for any close: no more ticks or keys
    timer1_->stop();
    QString error;
    const bool saved = write_settings(&error);
    if (!saved)
        std::fprintf(stderr, "dashwren: the settings could not be saved to %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(settings_file_path())), qPrintable(error));
    // Every event loop ends, a box's too, and no new one starts: main() then
    // destroys the window, which closes the sound device.
    QCoreApplication::exit(saved ? 0 : 1);
}

void TCWFM::FormDestroy() {
    destroyed_ = true;
    keyer().close_audio();
}

void TCWFM::EXIT2Click() {
    close();
}

void TCWFM::BitBtn5Click() {
    click_from_code(ui_->Tune);
}

void TCWFM::ShowRobotText1Click() {
    if (!robot_window_) return;
    if (ui_->ShowRobotText1->isChecked()) {
        robot_window_->hide();
        ui_->ShowRobotText1->setChecked(false);
    } else {
        // The robot text is only to be read: the operator goes on typing in the
        // main window, so showing it must not take the keyboard away.
        QWidget* focus = isActiveWindow() ? QApplication::focusWidget() : nullptr;
        robot_window_->show();
        ui_->ShowRobotText1->setChecked(true);
        if (focus) {
            activateWindow();
            focus->setFocus();
        }
    }
}

void TCWFM::ShowHideHints1Click() {
    if (ui_->ShowHideHints1->isChecked()) {
        SetProperties("AllComponents", "ShowHint", 0);
        ui_->ShowHideHints1->setChecked(false);
        set_panel_text(1, kHintsOff);
    } else {
        SetProperties("AllComponents", "ShowHint", 1);
        ui_->ShowHideHints1->setChecked(true);
        set_panel_text(1, kHintsOn);
    }
}

bool TCWFM::hints_on() const {
    return ui_->ShowHideHints1->isChecked();
}

void TCWFM::Help1Click() {
    const QStringList lines = {
        QStringLiteral("1 - When responding, if exchange is RST + serial, just send serial, "
                       "including leading zeros."),
        QStringLiteral("2 -There is no break-in.  The robot will not respond to what you type "
                       "until it has stopped sending. Only then will it acknowledge your "
                       "exchange."),
        QStringLiteral("3 - To ask for a repeat, type a ? mark in the box or F4 key."),
        QStringLiteral("4 - You do not send ur exchange info to the robot."),
    };
    show_info_box(this, QStringLiteral("Information"), lines.join(QStringLiteral("\n\r")));
}

void TCWFM::About2Click() {
    // The same kind of box as Help's, under the same title. Where the settings are
    // kept depends on how the program was installed; the operator looking for the
    // file finds it named here.
    const SettingsLocation settings = settings_location();
    QString where =
        QStringLiteral("Settings file: %1").arg(QDir::toNativeSeparators(settings.path));
    if (!settings.read_path.isEmpty())
        where += QStringLiteral("\n(read from %1, which cannot be written)")
                     .arg(QDir::toNativeSeparators(settings.read_path));
    show_info_box(this, QStringLiteral("Information"),
                  QStringLiteral("Dashwren 1.02\nCW Contest Simulation and Practice"), where);
}

void TCWFM::set_panel_text(int panel, const QString& text) {
    if (panel >= 0 && panel < 3) panels_[panel]->show_text(text);
}

QString TCWFM::panel_text(int panel) const {
    return panel >= 0 && panel < 3 ? panels_[panel]->text() : QString();
}

QFileDialog& TCWFM::open_text_file_dialog() {
    if (!open_dialog_) {
        open_dialog_ = new QFileDialog(this, QString(), practice_text_folder(),
                                       QStringLiteral("Text files (*.txt)"));
        open_dialog_->setObjectName(QStringLiteral("OpenTextFileDialog1"));
        open_dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        open_dialog_->setFileMode(QFileDialog::ExistingFile);
        open_dialog_->setSizeGripEnabled(true);
    }
    return *open_dialog_;
}

void TCWFM::SetProperties(const char* ClassName, const char* SomeProperty, int Value) {
    const bool every_class = qstrcmp(ClassName, "AllComponents") == 0;
    for (QWidget* control : controls()) {
        if (!every_class && qstrcmp(control->metaObject()->className(), ClassName) != 0) continue;
        const QVariant now = control->property(SomeProperty);
        if (!now.isValid()) continue;  // the control has no such property
        // Only whole-number kinds of property take a number: flags, enumerations, counts.
        switch (now.metaType().id()) {
            case QMetaType::Bool:
                control->setProperty(SomeProperty, Value != 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                control->setProperty(SomeProperty, Value);
                break;
            default:
                if (now.metaType().flags().testFlag(QMetaType::IsEnumeration))
                    control->setProperty(SomeProperty, Value);
                break;
        }
    }
}

bool TCWFM::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            balloon_->hide_hint();
            // Key preview: the window sees each key before the control that has the
            // focus, once (the event is also offered to the control's parents).
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || widget->window() != this || closing_) break;
            QWidget* focus = QApplication::focusWidget();
            if (focus ? widget != focus : widget != this) break;
            if (window_key_press(static_cast<QKeyEvent*>(event))) return true;
            break;
        }
        case QEvent::ToolTip:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
                return filter_hint(widget, static_cast<QHelpEvent*>(event)->globalPos());
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // The practice panel or the Tune Station button came or went.
            if (watched->parent() == ui_->centralwidget && !closing_) update_covered_controls();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Leave:
        case QEvent::WindowDeactivate:
            if (balloon_->isVisible() &&
                (event->type() != QEvent::Leave || watched == balloon_->control()))
                balloon_->hide_hint();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TCWFM::filter_hint(QWidget* watched, const QPoint& global_pos) {
    // The hint belongs to the nearest control: a memo's viewport or an arrow of an
    // up-down shows the hint of the control it is part of.
    QWidget* control = watched;
    while (control && control != this && !control->property("ShowHint").isValid())
        control = control->parentWidget();
    if (!control || control == this) return false;
    if (!control->property("ShowHint").toBool()) return true;      // hints off: swallow it
    if (!control->property("BalloonHint").toBool()) return false;  // an ordinary tool-tip
    const QString text = control->toolTip();
    if (text.isEmpty()) return true;
    balloon_->show_hint(control, global_pos, text);
    return true;
}
