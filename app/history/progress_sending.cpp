/*
 * Draws the sending page: a chart of score and speed, a chart of timing figures, and a list of the
 * characters sent worst. The constructor builds the empty widgets, and show_figures() fills them
 * from lists its caller has already read, so nothing here touches the database. Both charts go
 * through one helper, which is told by a small function per line which figure to take from a
 * session.
 */
#include "app/history/progress_sending.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/history/progress_charts.h"

namespace {

// `value` picks one figure out of a session, so a new line on a chart needs only another entry in
// the list passed to time_lines().
struct Line {
    QString name;
    QColor colour;
    std::function<double(const SendingPoint&)> value;
};

// One line per figure over the sessions' times, on one axis from 0.
void time_lines(QChartView* view, const QString& y_title, const char* y_format,
                const QList<SendingPoint>& sessions, const QList<Line>& lines) {
    QChart* chart = cleared(view);
    // The span is read off the two ends of the list, so the sessions must be in order of time.
    // With none, both ends are 0 and the axis still gets a span from its padding.
    const qint64 first = sessions.isEmpty() ? 0 : sessions.first().when.toMSecsSinceEpoch();
    const qint64 last = sessions.isEmpty() ? 0 : sessions.last().when.toMSecsSinceEpoch();
    QAbstractAxis* x = time_axis(first, last);
    // Both axes join the chart before any series does, since attachAxis() below works only with an
    // axis and a series the chart already holds.
    chart->addAxis(x, Qt::AlignBottom);
    auto* y = new QValueAxis;
    y->setTitleText(y_title);
    y->setLabelFormat(QLatin1String(y_format));
    dress(y);
    chart->addAxis(y, Qt::AlignLeft);
    double most = 0;
    for (const Line& line : lines) {
        QLineSeries* series = line_series(line.name, line.colour);
        QList<QPointF> points;
        for (const SendingPoint& s : sessions) {
            const double v = line.value(s);
            points.append(QPointF(static_cast<qreal>(s.when.toMSecsSinceEpoch()), v));
            // The maximum is taken over all the lines, not one by one, because they share a single
            // vertical axis.
            most = std::max(most, v);
        }
        // Hands the points over in one go, so the series reports one change instead of one for
        // each session.
        series->replace(points);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // Room above the highest point, so that a dot there is not cut by the frame.
    y->setRange(0, most > 0 ? most * 1.1 : 1);
    // A highest value of 50 gives a range of 0 to 55, which this then widens to round tick values.
    // With nothing above 0 the range starts as 0 to 1, since an axis from 0 to 0 would have no
    // height.
    y->applyNiceNumbers();
    chart->legend()->setVisible(lines.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

}  // namespace

// The charts have no axes until show_figures() first runs.
SendingProgress::SendingProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SendingProgress"));
    scores_view_ = chart_view(QStringLiteral("Sending scores"), this);
    scores_view_->setToolTip(
        QStringLiteral("Each sending session's score: the share of the text decoded right"));
    timing_view_ = chart_view(QStringLiteral("Sending timing"), this);
    timing_view_->setToolTip(QStringLiteral(
        "The dah's length over the dit's (3 is ideal), and how much the dits, dahs and gaps "
        "between characters varied (spread in dits; 0 is an even hand)"));
    worst_ = new QListWidget(this);
    worst_->setObjectName(QStringLiteral("WorstSent"));
    worst_->setAccessibleName(QStringLiteral("Characters sent worst"));
    worst_->setMaximumWidth(220);
    // A fixed-pitch font, so that the counts line up in a column.
    worst_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    empty_ = new QLabel(
        QStringLiteral("No sending sessions yet: the Drills window's Sending page starts the first."),
        this);
    empty_->setObjectName(QStringLiteral("NoSending"));
    auto* caption = new QLabel(QStringLiteral("Characters sent &worst:"), this);
    // Alt+W on the caption moves the focus to the list.
    caption->setBuddy(worst_);
    auto* side = new QVBoxLayout;
    side->addWidget(caption);
    side->addWidget(worst_, 1);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(scores_view_, 0, 0);
    grid->addWidget(timing_view_, 1, 0);
    grid->addLayout(side, 0, 1, 2, 1);
    grid->addWidget(empty_, 2, 0, 1, 2);
    // Only the charts' column stretches; the list beside them is held to its maximum width.
    grid->setColumnStretch(0, 1);
}

// Each call replaces all that was shown. The label for an empty page depends on the sessions
// alone, not on the list of characters.
void SendingProgress::show_figures(const QList<SendingPoint>& sessions,
                                   const QList<SentCharacter>& worst) {
    empty_->setVisible(sessions.isEmpty());
    // Percent and words per minute share one axis: with a best score of 90 and a top speed of 20,
    // the score sets the range, up to 99 before rounding.
    time_lines(scores_view_, QStringLiteral("% right, wpm"), "%d", sessions,
               {{QStringLiteral("Score (%)"), kBrass,
                 [](const SendingPoint& s) { return double(s.percent); }},
                {QStringLiteral("Speed (wpm)"), kGreen,
                 [](const SendingPoint& s) { return double(s.wpm); }}});
    // The gap's line uses a lighter shade of the grid's colour, as the plain one would be lost
    // among the grid lines.
    time_lines(timing_view_, QStringLiteral("dits"), "%.1f", sessions,
               {{QStringLiteral("Dah / dit"), kBrass,
                 [](const SendingPoint& s) { return s.dah_dit_ratio; }},
                {QStringLiteral("Dit spread"), kGreen,
                 [](const SendingPoint& s) { return s.dit_spread; }},
                {QStringLiteral("Dah spread"), kInk,
                 [](const SendingPoint& s) { return s.dah_spread; }},
                {QStringLiteral("Character gap spread"), kGrid.lighter(170),
                 [](const SendingPoint& s) { return s.char_gap_spread; }}});
    worst_->clear();
    // The wrong count is padded on the left to four places, so 3 and 12 end in the same column;
    // this holds up to 9999.
    for (const SentCharacter& c : worst)
        worst_->addItem(QStringLiteral("%1 %2 of %3 wrong")
                            .arg(c.character)
                            .arg(c.wrong, 4)
                            .arg(c.sent));
    // An empty list would look as if it had failed to load, so one line of text stands in; clear()
    // removes it at the next call.
    if (worst_->count() == 0) worst_->addItem(QStringLiteral("None sent wrong yet"));
}
