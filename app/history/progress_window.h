#pragma once
// The Progress window: the operator's sessions, rates and copy statistics from the
// history, as charts. Non-modal and resizable; it reads the history again each
// time it is shown and whenever a filter or the chosen session changes.
#include <QDialog>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class DrillProgress;
class HistoryStore;
struct HistoryFilter;
struct PracticeTotals;
struct SessionPoint;

class ProgressWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ProgressWindow(HistoryStore& store, QWidget* parent = nullptr);

    void refresh();
    // Writes the CSV files into folder; the message box says what happened.
    bool export_to(const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    HistoryFilter current_filter() const;
    void fill_sessions(const QList<SessionPoint>& sessions);
    void show_rates(const QList<SessionPoint>& sessions, const PracticeTotals& practice);
    void show_session();
    void show_seconds();
    void show_misses();
    void export_clicked();

    HistoryStore& store_;
    QComboBox* mode_filter_ = nullptr;
    QComboBox* contest_filter_ = nullptr;
    QComboBox* session_choice_ = nullptr;
    QPushButton* export_button_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    DrillProgress* drills_ = nullptr;
    QLabel* empty_text_ = nullptr;
    QLabel* summary_ = nullptr;
    QChartView* rate_view_ = nullptr;
    QChartView* ten_minute_view_ = nullptr;
    QChartView* seconds_view_ = nullptr;
    QChartView* miss_view_ = nullptr;
    QListWidget* queried_calls_ = nullptr;
    bool filling_ = false;
};

// What the window shows when there is nothing to chart yet.
extern const char* const kProgressGettingStarted;
