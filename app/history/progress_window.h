#pragma once
// The Progress window: the operator's sessions, rates and copy statistics from the
// history, as charts. Non-modal and resizable; it reads the history again each
// time it is shown and whenever a filter or the chosen session changes.
#include <QDialog>
#include <map>
#include <memory>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class DrillProgress;
class QTimer;
class ContactTotals;
class HistoryStore;
struct HistoryFilter;
struct PracticeTotals;
struct SessionPoint;

class ProgressWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ProgressWindow(HistoryStore& store, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    void refresh();
    // False while the charts' totals are still being read, a slice at a time.
    bool charts_ready() const;
    // Writes the CSV files into folder, after asking whether files already there
    // may be replaced, behind a progress dialog with Cancel; a message box says
    // what happened. True when the files were written.
    bool export_to(const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    HistoryFilter current_filter() const;
    void fill_sessions(const QList<SessionPoint>& sessions);
    void show_rates(const QList<SessionPoint>& sessions, const PracticeTotals& practice);
    void show_session();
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
    QLabel* empty_text_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* summary_ = nullptr;
    QChartView* rate_view_ = nullptr;
    QChartView* ten_minute_view_ = nullptr;
    QChartView* seconds_view_ = nullptr;
    QChartView* miss_view_ = nullptr;
    QListWidget* queried_calls_ = nullptr;
    bool filling_ = false;
    // The chart totals of each filter chosen so far, kept up to date as the history
    // grows, and the timer that reads the next slice of them.
    std::map<std::pair<int, int>, std::unique_ptr<ContactTotals>> totals_;
    QTimer* gathering_ = nullptr;
};

// What the window shows when there is nothing to chart yet.
extern const char* const kProgressGettingStarted;
