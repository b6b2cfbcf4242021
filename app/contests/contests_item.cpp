/*
 * Connects contests from definition files to the main window: a thread reads the library, a menu
 * item opens the contests window, and use() puts a chosen contest into the window's tuning and
 * engine. Those two are given a plain pointer to the contest that in_use_ owns, so it is always
 * unhooked or replaced there before it is freed. The exchange values given are held in kept_,
 * filled from a file at construction, and a saver writes them back after a change.
 */
#include "app/contests/contests_item.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include "app/contests/contests_window.h"
#include "app/files/app_paths.h"
#include "app/files/settings_file.h"
#include "app/files/soon_saver.h"
#include "keyer/file_bytes.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/radio_group.h"
#include "app/window/contest_parts.h"
#include "app/window/newmorse.h"

namespace {
// Far more than any operator's exchanges for every contest.
constexpr std::size_t kMostExchangeBytes = 64 * 1024;

const QString kContestsHint =
    QStringLiteral("Contests from definition files: their exchanges, calls and scores");
}

// The reading starts here and runs beside the rest of the start-up; library() collects the result.
// The thread owns its moved copies of the folders, so it needs neither the caller's arguments nor
// this object.
ContestsItem::ContestsItem(TCWFM& window, std::vector<std::string> folders, DataFolders list_folders,
                           std::string lists_folder, QString exchanges_path)
    : window_(window),
      reading_(std::async(std::launch::async,
                          [folders = std::move(folders), list_folders = std::move(list_folders),
                           lists_folder = std::move(lists_folder)] {
                              // Only what the thread makes itself is touched here.
                              return load_contest_library(
                                  folders, list_folders,
                                  std::make_shared<ReferenceData>(ReferenceData::load(lists_folder)));
                          })),
      exchanges_path_(std::move(exchanges_path)) {
    // Fills kept_ directly and not through keep_value, so reading the file does not ask for a
    // save.
    read_kept_exchanges();
    saver_ = new SoonSaver([this](QString* error) { return write_kept_exchanges(error); }, this);
    saver_->on_error = [this](const QString& error) {
        exchanges_notice_ = QStringLiteral("Your exchanges could not be saved in %1: %2")
                                .arg(QDir::toNativeSeparators(exchanges_path_), error);
        // The contests window may not have been opened yet; the notice then waits for the refresh
        // that opening it does.
        if (window_ui_) window_ui_->refresh();
    };
    Ui::TCWFM& ui = *window.form();
    action_ = new QAction(QStringLiteral("Contests..."), &window);
    action_->setObjectName(QStringLiteral("Contests1"));
    action_->setToolTip(kContestsHint);
    action_->setStatusTip(kContestsHint);
    // The program puts "Progress..." back at the end of the menu.
    ui.Tools1->addAction(action_);
    connect(action_, &QAction::triggered, this, [this] { open_contests_window(); });
    // A choice in the "Contest Exchange" group is the group's again.
    on_radio_group_click(ui.RadioGroup1, this, [this] {
        if (in_use_) {
            // Unhooked first: after the reset the tuning and the engine would hold a pointer to a
            // freed contest.
            hook(nullptr);
            in_use_.reset();
            if (window_ui_) window_ui_->refresh();
        }
    });
}

const ContestLibrary& ContestsItem::library() const {
    // The first call waits for the thread if it is still reading. get() leaves the future invalid,
    // so later calls go straight to library_. Nothing is locked, so the calls belong on one
    // thread.
    if (reading_.valid()) library_ = reading_.get();
    return library_;
}

// The window must still be alive here, since the hook and the menu are reached through it.
ContestsItem::~ContestsItem() {
    // A value given in the last half second is kept too.
    saver_->save_now();
    // in_use_ is freed only after this body, so the pointers to it are taken back in time.
    hook(nullptr, true);
    // The contests window was given a reference to this item, so it may not outlive it.
    delete window_ui_.data();
    if (action_) {
        window_.form()->Tools1->removeAction(action_);
        delete action_;
    }
}

// Tuning and engine are switched together, so that they never work from different contests;
// nullptr takes the defined contest out of both.
void ContestsItem::hook(DefinedExchange* defined, bool closing) {
    ContestParts& parts = window_.contest_parts();
    parts.tuning.set_defined_exchange(defined);
    parts.engine.set_defined_exchange(defined);
    if (on_hook) on_hook(defined, closing);
}

bool ContestsItem::use(const std::string& id, std::vector<FieldValue> my_values) {
    std::shared_ptr<const ContestRules> rules = library().shared(id);
    // An unknown id leaves before anything is changed, and the contest in use goes on.
    if (!rules) return false;
    auto next = std::make_unique<DefinedContest>(
        rules, [this] { return to_text(window_.form()->edUrCall->text()); });
    next->on_logged = [this] {
        if (window_ui_) window_ui_->refresh();
    };
    // The pile-up's operator sends them.
    next->set_my_values(my_values);
    // The new contest is hooked before the next line frees the old one, so no pointer to a freed
    // contest is left in between.
    hook(next.get());
    in_use_ = std::move(next);
    my_values_ = std::move(my_values);
    // Only values that differ from the kept ones lead to a save.
    for (const FieldValue& v : my_values_) keep_value(id, v.name, v.value);
    ContestView& view = window_.contest_parts().view;
    view.set_contest_panel_text(in_use_->panel_text());
    if (window_ui_) window_ui_->refresh();
    return true;
}

void ContestsItem::stop_using() {
    if (!in_use_) return;
    // The same order as for a click in the group: unhook, then free.
    hook(nullptr);
    in_use_.reset();
    // As choosing the group's item again: its list, pool, check box and panel text.
    window_.RadioGroup1Click();
    if (window_ui_) window_ui_->refresh();
}

ContestsWindow* ContestsItem::contests_window() const {
    return window_ui_;
}

void ContestsItem::read_kept_exchanges() {
    // No file is the normal case until something has been saved, so there is no notice.
    if (exchanges_path_.isEmpty() || !QFile::exists(exchanges_path_)) return;
    const FileBytes file = read_file_bytes(QFile::encodeName(exchanges_path_).toStdString(), kMostExchangeBytes);
    const QString name = QFileInfo(exchanges_path_).fileName();
    if (file.outcome != FileBytes::Outcome::kRead) {
        // Without this, the next save would replace a file whose contents were never read.
        may_write_ = false;
        const QString why = file.outcome == FileBytes::Outcome::kTooBig
                                ? QStringLiteral("it is too large to be a settings file")
                                : QString::fromStdString(file.reason);
        exchanges_notice_ = QStringLiteral("%1 was not read (%2); the exchanges you give are not kept "
                                           "this time, and the file is left as it is.")
                                .arg(name, why);
        return;
    }
    std::vector<std::string> problems;
    kept_ = parse_my_exchanges(file.bytes, &problems);
    if (!problems.empty())
        exchanges_notice_ = QStringLiteral("%1, %2; it stays in the file, and the definition's "
                                           "default stands for it.")
                                .arg(name, QString::fromStdString(problems.front()));
}

bool ContestsItem::write_kept_exchanges(QString* error) const {
    // Reports success although nothing is written, so that the saver does not raise an error over
    // a choice already explained in the notice.
    if (!may_write_ || exchanges_path_.isEmpty()) return true;
    const QString folder = QFileInfo(exchanges_path_).absolutePath();
    // The configuration folder is made at the first save, as for morse.cfg.
    if (!QFileInfo(folder).isDir() && settings_location().make_folder) QDir().mkpath(folder);
    // What the file holds besides the values (comments, a line not understood) stays.
    const FileBytes before = read_file_bytes(QFile::encodeName(exchanges_path_).toStdString(), kMostExchangeBytes);
    return write_file_whole(exchanges_path_,
                            format_my_exchanges(kept_, before.outcome == FileBytes::Outcome::kRead
                                                           ? std::string_view(before.bytes)
                                                           : std::string_view()),
                            error);
}

// A contest never kept and a field never kept both give an empty string. find is used because []
// would add entries, which a const method cannot do.
std::string ContestsItem::kept_value(const std::string& id, const std::string& field) const {
    const auto contest = kept_.find(id);
    if (contest == kept_.end()) return {};
    const auto value = contest->second.find(field);
    return value == contest->second.end() ? std::string() : value->second;
}

void ContestsItem::keep_value(const std::string& id, const std::string& field, const std::string& value) {
    std::map<std::string, std::string>& fields = kept_[id];
    const auto it = fields.find(field);
    // Nothing new: the same value, or none given where none was kept.
    if (it == fields.end() ? value.empty() : it->second == value) return;
    // An empty value over a kept "5" does get here and is stored, so clearing a field is
    // remembered; an empty one where none was kept does not.
    fields[field] = value;
    saver_->changed();
}

std::string ContestsItem::my_call() const {
    return window_.form()->edUrCall->text().toStdString();
}

ContestsWindow* ContestsItem::open_contests_window() {
    // Made at the first opening and used again after that.
    if (!window_ui_) window_ui_ = new ContestsWindow(*this, &window_);
    window_ui_->refresh();
    window_ui_->show();
    window_ui_->raise();
    window_ui_->activateWindow();
    return window_ui_;
}

std::vector<std::string> program_contest_folders() {
    // The user's data folder is where the history lives: beside a portable copy's
    // program, else ~/.local/share/dashwren.
    const QString history_folder = QFileInfo(history_file_path()).absolutePath();
    return contest_folders(data_folders(), history_folder.toStdString());
}

// The caller owns the item and has to destroy it before the window.
std::unique_ptr<ContestsItem> attach_contests(TCWFM& window) {
    return std::make_unique<ContestsItem>(window, program_contest_folders(), data_folders(),
                                          kHamradioFilesFolder, my_exchanges_path());
}

QString my_exchanges_path() {
    return QFileInfo(settings_file_path()).absoluteDir().filePath(QString::fromLatin1(kMyExchangesFileName));
}
