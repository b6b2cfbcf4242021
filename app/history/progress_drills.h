#pragma once
// The drills' page of the Progress window: the Koch lesson reached over time, the
// call-sign scores over time, and each character's accuracy and answer time day by
// day as a table coloured like a heat map.
#include <QSqlDatabase>
#include <QWidget>

class QChartView;
class QLabel;
class QTableWidget;

class DrillProgress : public QWidget {
    Q_OBJECT

  public:
    explicit DrillProgress(QWidget* parent = nullptr);
    void refresh(const QSqlDatabase& db);

  private:
    QChartView* lessons_view_ = nullptr;
    QChartView* calls_view_ = nullptr;
    QTableWidget* characters_ = nullptr;
    QLabel* empty_ = nullptr;
};

// Whether the history holds any drill round yet.
bool history_has_drills(const QSqlDatabase& db);
