#include "contests/contests_item.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include "contests/contests_window.h"
#include "files/app_paths.h"
#include "qt_text.h"
#include "ui_newmorse.h"
#include "widgets/radio_group.h"
#include "window/contest_parts.h"
#include "window/newmorse.h"

namespace {
const QString kContestsHint =
    QStringLiteral("Contests from definition files: their exchanges, calls and scores");
}

ContestsItem::ContestsItem(TCWFM& window, std::vector<std::string> folders, DataFolders list_folders,
                           std::string lists_folder)
    : window_(window),
      reading_(std::async(std::launch::async,
                          [folders = std::move(folders), list_folders = std::move(list_folders),
                           lists_folder = std::move(lists_folder)] {
                              // Only what the thread makes itself is touched here.
                              return load_contest_library(
                                  folders, list_folders,
                                  std::make_shared<ReferenceData>(ReferenceData::load(lists_folder)));
                          })) {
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
            hook(nullptr);
            in_use_.reset();
            if (window_ui_) window_ui_->refresh();
        }
    });
}

const ContestLibrary& ContestsItem::library() const {
    if (reading_.valid()) library_ = reading_.get();
    return library_;
}

ContestsItem::~ContestsItem() {
    hook(nullptr);
    delete window_ui_.data();
    if (action_) {
        window_.form()->Tools1->removeAction(action_);
        delete action_;
    }
}

void ContestsItem::hook(DefinedExchange* defined) {
    ContestParts& parts = window_.contest_parts();
    parts.tuning.set_defined_exchange(defined);
    parts.engine.set_defined_exchange(defined);
}

bool ContestsItem::use(const std::string& id, std::vector<FieldValue> my_values) {
    const ContestRules* found = library().find(id);
    if (!found) return false;
    std::shared_ptr<const ContestRules> rules;
    for (const auto& c : library().contests)
        if (c.get() == found) rules = c;
    auto next = std::make_unique<DefinedContest>(
        rules, [this] { return to_text(window_.form()->edUrCall->text()); });
    next->on_logged = [this] {
        if (window_ui_) window_ui_->refresh();
    };
    hook(next.get());
    in_use_ = std::move(next);
    my_values_ = std::move(my_values);
    ContestView& view = window_.contest_parts().view;
    view.set_contest_panel_text(in_use_->panel_text());
    if (window_ui_) window_ui_->refresh();
    return true;
}

void ContestsItem::stop_using() {
    if (!in_use_) return;
    hook(nullptr);
    in_use_.reset();
    // As choosing the group's item again: its list, pool, check box and panel text.
    window_.RadioGroup1Click();
    if (window_ui_) window_ui_->refresh();
}

ContestsWindow* ContestsItem::contests_window() const {
    return window_ui_;
}

std::string ContestsItem::my_call() const {
    return window_.form()->edUrCall->text().toStdString();
}

ContestsWindow* ContestsItem::open_contests_window() {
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

std::unique_ptr<ContestsItem> attach_contests(TCWFM& window) {
    return std::make_unique<ContestsItem>(window, program_contest_folders(), data_folders(),
                                          kHamradioFilesFolder);
}
