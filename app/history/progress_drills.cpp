/*
 * Draws the drills' page: two line charts over time beside a table of characters by day. The
 * constructor only builds empty widgets; refresh() then queries the database it is given and
 * replaces what the charts and the table showed. Both charts go through one helper, which throws
 * the old series and axes away and makes new ones. The table's rows and columns are worked out
 * from the cells the query returns, and each filled cell is coloured by its share of right
 * answers.
 */
#include "app/history/progress_drills.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "app/history/drill_queries.h"
#include "app/history/progress_charts.h"

namespace {

constexpr int kDaysShown = 14;

// A line over time with a dot at each round.
void time_line(QChartView* view, const QString& name, const QString& y_title,
               const QList<DrillPoint>& points) {
    // The old axes are deleted here, so no pointer to an axis may be kept from one refresh to the
    // next.
    QChart* chart = cleared(view);
    QLineSeries* series = line_series(name, kBrass);
    int most = 0;
    qint64 first = 0, last = 0;
    for (const DrillPoint& p : points) {
        const qint64 at = p.when.toMSecsSinceEpoch();
        // The first point is known by the series still being empty. The span runs from the first
        // point to the last in the list, so the points must come in order of time; an empty list
        // leaves both at 0 and still gets a valid axis.
        if (series->count() == 0) first = at;
        last = at;
        series->append(at, p.value);
        most = std::max(most, p.value);
    }
    // A series can be attached to an axis only when both already belong to the chart, hence add
    // first and attach afterwards.
    chart->addSeries(series);
    QAbstractAxis* x = time_axis(first, last);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // A highest value of 7 gives an axis from 0 to 8 with nine ticks.
    QValueAxis* y = count_axis(y_title, most);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setVisible(false);
}

// Red for a character mostly missed, through amber, to green for one copied
// every time: dark enough that the cream figures stay readable.
QColor accuracy_colour(double right) {
    const QColor missed(0x8a, 0x2a, 0x1a), middle(0x8a, 0x6a, 0x1a), known(0x3a, 0x6a, 0x2a);
    const auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    // Each half of the range is stretched to 0..1 for its own pair of colours: 0.25 lies halfway
    // from missed to middle, 0.75 halfway from middle to known. At 0.5 the second mix starts at
    // exactly middle, so the colours meet without a jump.
    return right < 0.5 ? mix(missed, middle, right * 2) : mix(middle, known, right * 2 - 1);
}

}  // namespace

// A query that fails, as when an older file has no such table, answers false just as an empty
// table does.
bool history_has_drills(const QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1 FROM drill_rounds LIMIT 1")) && q.next();
}

DrillProgress::DrillProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DrillProgress"));
    lessons_view_ = chart_view(QStringLiteral("Koch lessons reached"), this);
    calls_view_ = chart_view(QStringLiteral("Call-sign scores"), this);
    characters_ = new QTableWidget(this);
    characters_->setObjectName(QStringLiteral("CharactersOverTime"));
    characters_->setAccessibleName(
        QStringLiteral("Accuracy and answer time of each character by day"));
    characters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    characters_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    characters_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    empty_ = new QLabel(QStringLiteral("No drills yet: Tools > Drills... starts the first."), this);
    empty_->setObjectName(QStringLiteral("NoDrills"));
    auto* caption = new QLabel(QStringLiteral("&Characters by day (right, answer time):"), this);
    // The caption's Alt+C moves the focus to the table, since a label cannot take it itself.
    caption->setBuddy(characters_);
    auto* side = new QVBoxLayout;
    side->addWidget(caption);
    side->addWidget(characters_, 1);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lessons_view_, 0, 0);
    grid->addWidget(calls_view_, 1, 0);
    // The table's side spans both chart rows; the label for an empty history gets a row of its own
    // below, across both columns.
    grid->addLayout(side, 0, 1, 2, 1);
    grid->addWidget(empty_, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Can be called again at any time, as nothing from the previous call is built upon.
void DrillProgress::refresh(const QSqlDatabase& db) {
    time_line(lessons_view_, QStringLiteral("Lesson"), QStringLiteral("lesson"),
              koch_lessons_over_time(db));
    time_line(calls_view_, QStringLiteral("Score"), QStringLiteral("points"),
              call_scores_over_time(db));
    empty_->setVisible(!history_has_drills(db));

    const QList<CharacterDay> cells = character_days(db, kDaysShown);
    // Each day and character is listed once, however many cells name it. These lists give the
    // table its columns and rows, and the cells are placed by looking them up again below.
    QList<QDate> days;
    QList<QChar> characters;
    for (const CharacterDay& c : cells) {
        if (!days.contains(c.day)) days.append(c.day);
        if (!characters.contains(c.character)) characters.append(c.character);
    }
    // Columns run from the oldest day to the newest, whatever order the cells came in; the
    // characters keep the order in which they first appear.
    std::sort(days.begin(), days.end());
    // clear() drops the items and headers but keeps the table's size, so both counts are set anew
    // before the headers go in.
    characters_->clear();
    characters_->setRowCount(static_cast<int>(characters.size()));
    characters_->setColumnCount(static_cast<int>(days.size()));
    for (int d = 0; d < days.size(); ++d)
        characters_->setHorizontalHeaderItem(
            d, new QTableWidgetItem(days[d].toString(QStringLiteral("dd MMM"))));
    for (int r = 0; r < characters.size(); ++r)
        characters_->setVerticalHeaderItem(r, new QTableWidgetItem(QString(characters[r])));
    for (const CharacterDay& c : cells) {
        // Avoids dividing by zero below; the cell stays blank rather than showing 0 %.
        if (c.copies == 0) continue;
        const double right = static_cast<double>(c.right) / c.copies;
        // With 17 of 20 right this reads "85 %", and an answer time of 1.24 adds "1.2 s". The time
        // is left out when no answer was timed.
        QString text = QStringLiteral("%1 %").arg(qRound(right * 100));
        if (c.timed > 0) text += QStringLiteral("  %1 s").arg(c.seconds, 0, 'f', 1);
        auto* item = new QTableWidgetItem(text);
        item->setBackground(accuracy_colour(right));
        item->setForeground(kInk);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(QStringLiteral("%1 on %2: %3 of %4 right")
                             .arg(c.character)
                             .arg(c.day.toString(Qt::ISODate))
                             .arg(c.right)
                             .arg(c.copies));
        // Both lookups succeed because the lists were filled from these same cells. The table
        // takes ownership of the item.
        characters_->setItem(static_cast<int>(characters.indexOf(c.character)),
                             static_cast<int>(days.indexOf(c.day)), item);
    }
}
