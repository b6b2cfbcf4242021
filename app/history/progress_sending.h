#pragma once
// The sending drills' page of the Progress window: each session's score over time,
// the hand's timing over time (the dah-to-dit ratio and the spreads of the elements
// and gaps), and the characters sent worst.
#include <QList>
#include <QWidget>

#include "app/history/drill_queries.h"

class QChartView;
class QLabel;
class QListWidget;

class SendingProgress : public QWidget {
    Q_OBJECT

  public:
    explicit SendingProgress(QWidget* parent = nullptr);
    void show_figures(const QList<SendingPoint>& sessions, const QList<SentCharacter>& worst);

  private:
    QChartView* scores_view_ = nullptr;
    QChartView* timing_view_ = nullptr;
    QListWidget* worst_ = nullptr;
    QLabel* empty_ = nullptr;
};

// Characters the Sending page lists at most.
constexpr int kWorstSentShown = 12;
