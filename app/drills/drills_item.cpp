/*
 * Ties the drills to the main window: it learns the weights from the history, adds the menu item,
 * and makes the Drills window when it is first asked for. The session is made with the item and
 * speaks to relay_, which passes its words on while a window exists, so the session does not
 * depend on one. Learning goes in timed slices, each arranging the next through a single-shot
 * timer. Settings go from the file to kept_, from there into a new window, and back through its
 * keep callback and the saver.
 */
#include "app/drills/drills_item.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

#include "contest/draw_station_call.h"
#include "app/drills/drills_window.h"
#include "app/files/settings_file.h"
#include "app/files/soon_saver.h"
#include "app/history/drill_queries.h"
#include "app/history/history_store.h"
#include "keyer/file_bytes.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/window/contest_parts.h"
#include "app/window/newmorse.h"

namespace {
// Long enough to learn a thousand contacts, short enough that the window does not stall.
constexpr int kLearnSliceMs = 30;
const QString kDrillsHint = QStringLiteral(
    "Koch lessons, instant recognition and call signs, drawn to your weak characters");
// A settings file is a few hundred bytes; anything much larger is not one.
constexpr std::size_t kMostSettingsBytes = 64 * 1024;
}  // namespace

QString drill_settings_path() {
    return QFileInfo(settings_file_path())
        .absoluteDir()
        .filePath(QString::fromLatin1(drill_settings_file_name));
}

// Between windows the target is null, and whatever the session says is dropped. The same holds for
// the three methods below.
void DrillsItem::ViewRelay::show_status(const Text& line) {
    if (to) to->show_status(line);
}
void DrillsItem::ViewRelay::show_character(char16_t ch) {
    if (to) to->show_character(ch);
}
void DrillsItem::ViewRelay::answer_wanted() {
    if (to) to->answer_wanted();
}
void DrillsItem::ViewRelay::round_over(const DrillRound& round) {
    if (to) to->round_over(round);
}

// The session holds references to the keying, the relay and the weights, so those members are
// declared before it: they are made earlier and destroyed later.
DrillsItem::DrillsItem(TCWFM& window, HistoryStore& store)
    : window_(window),
      store_(store),
      keying_(std::make_unique<DrillKeying>(window.shared_keyer())),
      session_(std::make_unique<DrillSession>(*keying_, window.random_source(), window.clock(),
                                              store, relay_, weights_)) {
    // The session learns its answers as they are made; the history's answers up to
    // now, and every contact, the learner reads, starting as the program starts.
    learner_.answers_learned_live_from_now(store_.database());
    // No interval is set, so the timer fires as soon as the event loop is free. It fires once, and
    // learn_more() starts it again while history remains.
    learning_ = new QTimer(this);
    learning_->setSingleShot(true);
    connect(learning_, &QTimer::timeout, this, [this] { learn_more(); });
    learning_->start();
    Ui::TCWFM& ui = *window.form();
    action_ = new QAction(QStringLiteral("Drills..."), &window);
    action_->setObjectName(QStringLiteral("Drills1"));
    action_->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setToolTip(kDrillsHint);
    action_->setStatusTip(kDrillsHint);
    // The program puts "Progress..." back at the end of the menu.
    ui.Tools1->addAction(action_);
    // The action belongs to the window as well as to the menu, and the destructor takes it out of
    // both before deleting it.
    window.addAction(action_);
    connect(action_, &QAction::triggered, this, [this] { open_drills_window(); });
    read_kept_settings();
    // Made after the settings are read, since reading also sets the path that the writer uses.
    settings_saver_ = new SoonSaver([this](QString* error) { return write_kept_settings(error); },
                                    this);
    // The notice is stored even when no window is open, and the next window made shows it.
    settings_saver_->on_error = [this](const QString& error) {
        settings_notice_ = QStringLiteral("The drills' settings could not be saved in %1: %2")
                               .arg(QDir::toNativeSeparators(settings_path_), error);
        if (drills_window_) drills_window_->show_status(to_text(settings_notice_));
    };
    connect(action_, &QAction::hovered, this, [this, &ui] {
        if (window_.hints_on()) QToolTip::showText(QCursor::pos(), action_->toolTip(), ui.Tools1);
    });
}

// The order counts. The relay is cut before the session stops, so that nothing more is said to a
// window about to go; the window is deleted while the session and the weights it refers to still
// exist. on_running is called from here too, so whatever it captures has to be alive still, and
// the main window has to outlive the item.
DrillsItem::~DrillsItem() {
    // A change made in the last half second is kept too.
    settings_saver_->save_now();
    relay_.to = nullptr;
    session_->stop();
    drill_running(false);
    delete drills_window_.data();
    if (action_) {
        window_.form()->Tools1->removeAction(action_);
        window_.removeAction(action_);
        delete action_;
    }
}

void DrillsItem::read_kept_settings() {
    settings_path_ = drill_settings_path();
    // No file yet is the ordinary first run: the defaults stand and no notice is given.
    if (!QFile::exists(settings_path_)) return;
    const FileBytes file = read_file_bytes(QFile::encodeName(settings_path_).toStdString(),
                                           kMostSettingsBytes);
    const QString name = QFileInfo(settings_path_).fileName();
    if (file.outcome != FileBytes::Outcome::kRead) {
        const QString why = file.outcome == FileBytes::Outcome::kTooBig
                                ? QStringLiteral("it is too large to be a settings file")
                                : QString::fromStdString(file.reason);
        settings_notice_ =
            QStringLiteral("%1 was not read (%2); the drills start from their defaults.")
                .arg(name, why);
        return;
    }
    std::vector<std::string> problems;
    // What could be parsed is taken even when there were problems. Of several problems, the notice
    // names the first only.
    kept_ = parse_drill_settings(file.bytes, &problems);
    if (!problems.empty())
        settings_notice_ = QStringLiteral("%1, %2; the default stands for it.")
                               .arg(name, QString::fromStdString(problems.front()));
}

bool DrillsItem::write_kept_settings(QString* error) {
    const QString folder = QFileInfo(settings_path_).absolutePath();
    // The configuration folder is made at the first save, as for morse.cfg.
    if (!QFileInfo(folder).isDir() && settings_location().make_folder) QDir().mkpath(folder);
    return write_file_whole(settings_path_, format_drill_settings(kept_), error);
}

DrillsWindow* DrillsItem::drills_window() const {
    return drills_window_;
}

void DrillsItem::read_history() {
    // A history opened for reading only is read as any other.
    const QSqlDatabase db = store_.database();
    if (!db.isValid()) return;
    // While a drill runs, the lesson reached and the scores are left alone, so opening the window
    // again does not change them under the session.
    if (!session_->running()) {
        session_->set_lesson_reached(koch_lesson_reached(db));
        // Filled from nothing and then put in place of the session's list. Adding to that list
        // instead would enter the same scores again at each opening.
        BestScores best;
        for (int score : best_call_scores(db, static_cast<int>(BestScores::kKept))) best.add(score);
        session_->best_scores() = best;
    }
    learn_more();
}

// Learns for one slice. While learn() reports that more remains, the timer is started again, so a
// backlog of 100 ms takes about four slices with the window's events handled between them. A call
// from read_history() with the timer already waiting merely restarts that timer, so two chains
// never run side by side. The weakest list is painted once all is learned.
void DrillsItem::learn_more() {
    const QSqlDatabase db = store_.database();
    if (!db.isValid()) return;
    if (!learner_.learn(db, weights_, kLearnSliceMs)) {
        learning_->start();
        return;
    }
    if (drills_window_) drills_window_->show_weakest();
}

DrillsWindow* DrillsItem::open_drills_window() {
    read_history();
    if (!drills_window_) {
        DrillsSetup setup;
        // Speed, pitch and call pool are passed as functions, so each is read from the main window
        // when it is wanted and not when the Drills window is made.
        setup.speed = [this] { return window_.form()->seSpeed->value(); };
        setup.pitch = [this] { return window_.form()->sePitch->value(); };
        setup.call_pool = [this] {
            // The pool the operator chose for the contest.
            const ContestView& view = window_.contest_parts().view;
            return call_pool(view.pool_choice(), view.contest_type());
        };
        setup.running_changed = [this](bool running) { drill_running(running); };
        setup.kept = kept_;
        // kept_ changes at once and the file a little later, so a window made in between still
        // starts from the newest settings.
        setup.keep = [this](const DrillSettings& s) {
            kept_ = s;
            settings_saver_->changed();
        };
        setup.notice = settings_notice_;
        drills_window_ = new DrillsWindow(*session_, weights_, std::move(setup), &window_);
        relay_.to = drills_window_;
        // Without this the relay would go on pointing at a deleted window, and the session's next
        // word would go there.
        connect(drills_window_, &QObject::destroyed, this, [this] { relay_.to = nullptr; });
        if (on_window_made) on_window_made(*drills_window_);
    }
    // Runs at each opening, not only the first, to show what read_history() has just brought in.
    drills_window_->refresh();
    drills_window_->show();
    drills_window_->raise();
    drills_window_->activateWindow();
    return drills_window_;
}

// Starts the tick again only if it was stopped here. A tick that was idle before the drill stays
// idle after it, and a repeated call changes nothing: a second true finds the tick stopped and
// leaves tick_held_ set, a second false finds tick_held_ cleared.
void DrillsItem::drill_running(bool running) {
    if (on_running) on_running(running);
    QTimer& tick = window_.timer1();
    if (running && tick.isActive()) {
        tick.stop();
        tick_held_ = true;
    } else if (!running && tick_held_) {
        tick_held_ = false;
        tick.start();
    }
}

std::unique_ptr<DrillsItem> attach_drills(TCWFM& window, HistoryStore& store) {
    return std::make_unique<DrillsItem>(window, store);
}
