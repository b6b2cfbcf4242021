#include "app/history/window_recording.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolTip>

#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "history/recorder.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/batched_text.h"
#include "app/window/contest_parts.h"
#include "app/window/keyer_parts.h"
#include "app/window/newmorse.h"
#include "app/window/practice_parts.h"

namespace {
const QString kProgressHint = QStringLiteral("Your sessions, rates and copy statistics");
}

ProgressHistory::ProgressHistory(TCWFM& window, const QString& path)
    : window_(window), store_(std::make_unique<HistoryStore>(path)) {
    ContestParts& contest = window.contest_parts();
    PracticeParts& practice = window.practice_parts();
    recorder_ = std::make_unique<HistoryRecorder>(window.simulator_state(), contest.view,
                                                  window.keyer_state(), window.clock(), *store_);
    contest.tuning.set_observer(recorder_.get());
    contest.engine.set_observer(recorder_.get());
    practice.sender.set_observer(recorder_.get());

    Ui::TCWFM& ui = *window.form();
    // A mode chosen in the box ends the session at once, not at the next Tune.
    connect(ui.cbMode, &QComboBox::activated, this,
            [this](int index) { recorder_->mode_chosen(index); });
    // Open... loads the practice box from a file: a text sent unchanged from
    // there is a loaded text, not one typed. A long one is still going into the box
    // when the click ends; its whole text counts.
    auto before_open = std::make_shared<QString>();
    connect(ui.BitBtn2, &QAbstractButton::pressed, this,
            [&ui, before_open] { *before_open = whole_text(ui.Memo2); });
    connect(ui.BitBtn2, &QAbstractButton::clicked, this, [this, &ui, &practice, before_open] {
        if (whole_text(ui.Memo2) != *before_open)
            recorder_->practice_text_loaded(practice.view.practice_text());
    });
    // Closing the program ends the session; the window itself is still whole then.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ProgressHistory::close_session);

    action_ = new QAction(QStringLiteral("Progress..."), &window);
    action_->setObjectName(QStringLiteral("Progress1"));
    action_->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setToolTip(kProgressHint);
    action_->setStatusTip(kProgressHint);
    ui.Tools1->addAction(action_);
    window.addAction(action_);
    connect(action_, &QAction::triggered, this, [this] { open_progress_window(); });
    // Like the window's controls, the item shows its hint only while hints are on.
    connect(action_, &QAction::hovered, this, [this, &ui] {
        if (window_.hints_on()) QToolTip::showText(QCursor::pos(), action_->toolTip(), ui.Tools1);
    });

    store_->on_trouble = [this](const QString&) { show_notice(); };
    // Said where the trouble was said, and the hints are as before.
    store_->on_resumed = [this](const QString& notice) {
        window_.set_panel_text(1, QStringLiteral("  ") + notice);
        if (auto* panel = window_.findChild<QLabel*>(QStringLiteral("StatusPanel1")))
            panel->setToolTip(notice);
        action_->setToolTip(kProgressHint);
    };
    if (!store_->notice().isEmpty()) show_notice();
}

ProgressHistory::~ProgressHistory() {
    close_session();
    ContestParts& contest = window_.contest_parts();
    contest.tuning.set_observer(nullptr);
    contest.engine.set_observer(nullptr);
    window_.practice_parts().sender.set_observer(nullptr);
    delete progress_window_.data();
    if (action_) {
        window_.form()->Tools1->removeAction(action_);
        window_.removeAction(action_);
        delete action_;
    }
}

ProgressWindow* ProgressHistory::progress_window() const {
    return progress_window_;
}

void ProgressHistory::close_session() {
    recorder_->close();
}

ProgressWindow* ProgressHistory::open_progress_window() {
    if (!progress_window_) {
        progress_window_ = new ProgressWindow(*store_, &window_);
        progress_window_->set_contest_finder(find_contest_);
    }
    // Showing it reads the history; one already open is read again here instead.
    const bool open = progress_window_->isVisible();
    progress_window_->show();
    progress_window_->raise();
    progress_window_->activateWindow();
    if (open) progress_window_->refresh();
    return progress_window_;
}

void ProgressHistory::set_contest_finder(ContestFinder finder) {
    find_contest_ = std::move(finder);
    if (progress_window_) progress_window_->set_contest_finder(find_contest_);
}

void ProgressHistory::show_notice() {
    // Said once, without stopping anything: in the hints panel, in brief, and whole
    // (the system's reason too) in its tool-tip and on the item.
    const QString notice = store_->notice();
    window_.set_panel_text(1, QStringLiteral("  ") + store_->brief_notice());
    if (auto* panel = window_.findChild<QLabel*>(QStringLiteral("StatusPanel1")))
        panel->setToolTip(notice);
    action_->setToolTip(kProgressHint + QStringLiteral(". ") + notice);
}
