#include "app/history/progress_charts.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

QChartView* chart_view(const QString& name, QWidget* parent) {
    auto* chart = new QChart;
    chart->setBackgroundBrush(kPanel);
    chart->setPlotAreaBackgroundBrush(kPlot);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setTitleBrush(kInk);
    chart->legend()->setLabelColor(kInk);
    // A label the legend has to cut short is shown whole under the mouse.
    chart->legend()->setShowToolTips(true);
    chart->setTitle(name);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(4);
    auto* view = new QChartView(chart, parent);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(kWindow);
    view->setObjectName(name);
    view->setAccessibleName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 220);
    return view;
}

// Takes the chart's old series and axes away before new ones are drawn.
QChart* cleared(QChartView* view) {
    QChart* chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    return chart;
}

void dress(QAbstractAxis* axis) {
    axis->setLabelsColor(kInk);
    axis->setTitleBrush(kInk);
    axis->setGridLineColor(kGrid);
    axis->setLinePenColor(kGrid);
}

QValueAxis* count_axis(const QString& title, int most) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%d"));
    // Room above the highest value: a point on the top edge is cut in half, and a
    // single one there is lost against the frame.
    if (most < 10) {
        // Few enough to count: a tick at each whole number, none between.
        axis->setRange(0, most + 1);
        axis->setTickCount(most + 2);
    } else {
        axis->setRange(0, most + std::max(1, most / 10));
        axis->applyNiceNumbers();
    }
    dress(axis);
    return axis;
}

// A line with a dot at each session.
QLineSeries* line_series(const QString& name, const QColor& colour) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setColor(colour);
    series->setPointsVisible(true);
    // A dot that stands out from the line: a single point has no line to show it.
    series->setMarkerSize(6);
    return series;
}

QDateTimeAxis* time_axis(qint64 first, qint64 last) {
    auto* x = new QDateTimeAxis;
    // A single session still gets a readable span around it.
    const qint64 day = 24LL * 3600 * 1000;
    const qint64 pad = std::max<qint64>((last - first) / 20, 3600 * 1000);
    x->setRange(QDateTime::fromMSecsSinceEpoch(first - pad),
                QDateTime::fromMSecsSinceEpoch(last + pad));
    const qint64 span = last - first + 2 * pad;
    x->setFormat(span > 3 * day ? QStringLiteral("dd MMM")
                 : span > day   ? QStringLiteral("dd MMM HH:mm")
                                : QStringLiteral("HH:mm"));
    x->setTickCount(span > 3 * day || span <= day ? 5 : 3);
    x->setTruncateLabels(false);
    dress(x);
    return x;
}

QList<QPointF> thinned(const QList<QPointF>& points, qsizetype most) {
    most = std::max<qsizetype>(most, 2);
    if (points.size() <= most) return points;
    // Runs of `run` points, each giving two: at most `most` in all.
    const qsizetype runs = most / 2;
    const qsizetype run = (points.size() + runs - 1) / runs;
    QList<QPointF> out;
    out.reserve(most);
    for (qsizetype from = 0; from < points.size(); from += run) {
        const qsizetype to = std::min(points.size(), from + run);
        qsizetype low = from, high = from;
        for (qsizetype i = from + 1; i < to; ++i) {
            if (points[i].y() < points[low].y()) low = i;
            if (points[i].y() > points[high].y()) high = i;
        }
        out.append(points[std::min(low, high)]);
        if (low != high) out.append(points[std::max(low, high)]);
    }
    return out;
}
