#pragma once
// The history added to the main window from outside: the store, the recorder
// watching the window's contest and practice parts, and "Progress..." at the end
// of the Tools menu, which opens the Progress window. Made after the main window
// and gone before it: on its way out it ends the session in progress.
#include <QObject>
#include <QPointer>
#include <memory>

#include "app/history/progress_window.h"

class QAction;
class TCWFM;
class HistoryStore;
class HistoryRecorder;

class ProgressHistory : public QObject {
    Q_OBJECT

  public:
    ProgressHistory(TCWFM& window, const QString& path);
    ~ProgressHistory() override;

    HistoryStore& store() const { return *store_; }
    HistoryRecorder& recorder() const { return *recorder_; }
    QAction* action() const { return action_; }
    // The Progress window, opened (and made) as the menu item does.
    ProgressWindow* open_progress_window();
    ProgressWindow* progress_window() const;
    // Ends the session in progress, as closing the program does.
    void close_session();
    // Where the Progress window finds the contest definitions sessions were worked with.
    void set_contest_finder(ContestFinder finder);

  private:
    void show_notice();

    TCWFM& window_;
    std::unique_ptr<HistoryStore> store_;
    std::unique_ptr<HistoryRecorder> recorder_;
    QAction* action_ = nullptr;
    QPointer<ProgressWindow> progress_window_;
    ContestFinder find_contest_;
};
