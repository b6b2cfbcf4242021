#pragma once
// Tools > "Contests..." and what stands behind it: the contest definitions found (the
// shipped ones and the user's), the Contests window, and the definition in use. While
// one is in use the one-station simulator's Run, S&P and Demo work its exchange;
// choosing an item of the "Contest Exchange" group, or "Use the Contest Exchange" in
// the window, gives the group's choices back exactly as they were.
#include <QObject>
#include <QPointer>
#include <functional>
#include <future>
#include <memory>

#include "contests/contest_library.h"
#include "contests/defined_contest.h"
#include "contests/my_exchanges.h"

class QAction;
class SoonSaver;
class TCWFM;
class ContestsWindow;

class ContestsItem : public QObject {
    Q_OBJECT

  public:
    // folders: where definitions are looked for; lists: hamradio-files' folder. The
    // definitions and the lists are read on a thread of their own, so that start-up
    // does not wait for them; the first use waits until they are read.
    // exchanges_path: the file that keeps the operator's own exchanges between runs.
    ContestsItem(TCWFM& window, std::vector<std::string> folders, DataFolders list_folders,
                 std::string lists_folder, QString exchanges_path);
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
    // The value the operator last gave the field `field` of contest `id` (kept between
    // runs); empty for none.
    std::string kept_value(const std::string& id, const std::string& field) const;
    // The operator gave it: it is kept, and written to the file soon after.
    void keep_value(const std::string& id, const std::string& field, const std::string& value);
    // What went wrong reading or writing that file, in words; empty when nothing did.
    QString exchanges_notice() const { return exchanges_notice_; }
    // The operator's call as the main window has it.
    std::string my_call() const;
    // Told of the definition in use each time it changes (null: none any more), and
    // with `closing` set as the item goes: the pile-up works it too. Whoever is told
    // outlives the item.
    std::function<void(DefinedExchange* defined, bool closing)> on_hook;

  private:
    void hook(DefinedExchange* defined, bool closing = false);
    void read_kept_exchanges();
    bool write_kept_exchanges(QString* error) const;

    TCWFM& window_;
    mutable std::future<ContestLibrary> reading_;
    mutable ContestLibrary library_;
    std::unique_ptr<DefinedContest> in_use_;
    std::vector<FieldValue> my_values_;
    QAction* action_ = nullptr;
    QPointer<ContestsWindow> window_ui_;
    QString exchanges_path_;
    MyExchanges kept_;
    // False when the file is there but could not be read: it is not written over.
    bool may_write_ = true;
    QString exchanges_notice_;
    SoonSaver* saver_ = nullptr;
};

// The folders the program looks for definitions in, and the data folders for their
// list files.
std::vector<std::string> program_contest_folders();
// Where the operator's own exchanges are kept: contests.cfg beside the settings file.
QString my_exchanges_path();
std::unique_ptr<ContestsItem> attach_contests(TCWFM& window);
