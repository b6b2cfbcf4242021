#pragma once
// The Progress window: the operator's sessions, rates and copy statistics from the
// history, as charts. Non-modal and resizable; it reads the history again each
// time it is shown and whenever a filter or the chosen session changes, a slice at a
// time between its events, so that a history of thousands of sessions and a million
// contacts never holds the window (or the main window's sending) for long.
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/history/drill_queries.h"
#include "app/history/history_queries.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ContestRules;
class QStackedWidget;
class QTabWidget;
class DrillProgress;
class SendingProgress;
class QTimer;
class HistoryStore;

// How much the window reads at a turn of its event loop: the rows of a slice, and
// about how long it goes on reading slices (one at least).
struct ProgressSlices {
    qint64 sessions = SessionReader::kSliceRows;
    qint64 contacts = ContactTotals::kSliceRows;
    int ms = 30;
};

// Finds a contest definition by its name as the program finds them now; null when
// there is none by that name.
using ContestFinder = std::function<std::shared_ptr<const ContestRules>(const std::string& name)>;

class ProgressWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ProgressWindow(HistoryStore& store, QWidget* parent = nullptr,
                            const ProgressSlices& slices = {});
    ~ProgressWindow() override;

    void refresh();
    // Where the score of a session worked with a contest definition finds the
    // definition; without one, no definition is found.
    void set_contest_finder(ContestFinder finder) { find_contest_ = std::move(finder); }
    // False while the sessions or the charts' totals are still being read.
    bool charts_ready() const;
    // False while the sessions of the filters chosen are still being read or shown:
    // the window then says "Loading..." and shows what it showed before.
    bool sessions_ready() const { return !sessions_; }
    // Writes the CSV files into folder, after asking whether files already there
    // may be replaced, behind a progress dialog with Cancel; a message box says
    // what happened. True when the files were written.
    bool export_to(const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    HistoryFilter current_filter() const;
    void read_sessions();
    // Shows a part of what the sessions just read give: the session box, the rate
    // chart, the other pages, the charts' totals.
    void show_part(int part);
    static constexpr int kParts = 4;
    void fill_sessions(const QList<SessionPoint>& sessions);
    void show_rates(const QList<SessionPoint>& sessions, const PracticeTotals& practice);
    void show_session();
    // The chosen session's score by its contest definition, shown only for a session
    // worked with one.
    void show_contest_score(qint64 session_id);
    ContactTotals& totals_for(const HistoryFilter& filter);
    void gather_totals();
    void show_seconds(const ContactTotals& totals);
    void show_misses(const ContactTotals& totals);
    void export_clicked();
    bool confirm_replacing(const QString& folder);

    HistoryStore& store_;
    QComboBox* mode_filter_ = nullptr;
    QComboBox* contest_filter_ = nullptr;
    QComboBox* session_choice_ = nullptr;
    QPushButton* export_button_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    DrillProgress* drills_ = nullptr;
    SendingProgress* sending_ = nullptr;
    QLabel* loading_ = nullptr;
    QLabel* empty_text_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* summary_ = nullptr;
    QChartView* rate_view_ = nullptr;
    QChartView* ten_minute_view_ = nullptr;
    QChartView* seconds_view_ = nullptr;
    QChartView* miss_view_ = nullptr;
    QListWidget* queried_calls_ = nullptr;
    QLabel* contest_caption_ = nullptr;
    QPlainTextEdit* contest_score_ = nullptr;
    ContestFinder find_contest_;
    bool filling_ = false;
    // The chart totals of each filter chosen so far, kept up to date as the history
    // grows, and the timer that reads the next slice of them.
    std::map<std::pair<int, int>, std::unique_ptr<ContactTotals>> totals_;
    QTimer* gathering_ = nullptr;
    // The sessions of the filters chosen last, while they are read; a later choice
    // takes the place of one still being read.
    std::unique_ptr<SessionReader> sessions_;
    QTimer* reading_ = nullptr;
    int part_ = 0;  // the next part to show once the sessions are read
    PracticeTotals practice_;
    QList<SendingPoint> sending_points_;
    ProgressSlices slices_;
};

// What the window says while it reads the history for the first time.
extern const char* const kProgressLoading;

// What the window shows when there is nothing to chart yet.
extern const char* const kProgressGettingStarted;
