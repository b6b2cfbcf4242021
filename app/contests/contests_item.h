#pragma once
// Tools > "Contests..." and what stands behind it: the contest definitions found (the
// shipped ones and the user's), the Contests window, and the definition in use. While
// one is in use the one-station simulator's Run, S&P and Demo work its exchange;
// choosing an item of the "Contest Exchange" group, or "Use the Contest Exchange" in
// the window, gives the group's choices back exactly as they were.
#include <QObject>
#include <QPointer>
#include <future>
#include <memory>

#include "contests/contest_library.h"
#include "contests/defined_contest.h"

class QAction;
class TCWFM;
class ContestsWindow;

class ContestsItem : public QObject {
    Q_OBJECT

  public:
    // folders: where definitions are looked for; lists: hamradio-files' folder. The
    // definitions and the lists are read on a thread of their own, so that start-up
    // does not wait for them; the first use waits until they are read.
    ContestsItem(TCWFM& window, std::vector<std::string> folders, DataFolders list_folders,
                 std::string lists_folder);
    ~ContestsItem() override;

    QAction* action() const { return action_; }
    const ContestLibrary& library() const;
    ContestsWindow* open_contests_window();
    ContestsWindow* contests_window() const;

    // The definition `id` in use from now on, with the operator's own values; false
    // when there is none by that name.
    bool use(const std::string& id, std::vector<FieldValue> my_values);
    // Back to the "Contest Exchange" group's choice.
    void stop_using();
    const DefinedContest* in_use() const { return in_use_.get(); }
    const std::vector<FieldValue>& my_values() const { return my_values_; }
    // The operator's call as the main window has it.
    std::string my_call() const;

  private:
    void hook(DefinedExchange* defined);

    TCWFM& window_;
    mutable std::future<ContestLibrary> reading_;
    mutable ContestLibrary library_;
    std::unique_ptr<DefinedContest> in_use_;
    std::vector<FieldValue> my_values_;
    QAction* action_ = nullptr;
    QPointer<ContestsWindow> window_ui_;
};

// The folders the program looks for definitions in, and the data folders for their
// list files.
std::vector<std::string> program_contest_folders();
std::unique_ptr<ContestsItem> attach_contests(TCWFM& window);
