#pragma once
// The Progress window's look, shared by its pages: the colours taken from the Auric
// panels and the pieces every chart is made of.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QAbstractAxis;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
class QWidget;

// The window's own colours, taken from the Auric panels: walnut behind, cream ink,
// brass and amber for the data.
inline const QColor kWindow(0x3b, 0x2a, 0x1e);
inline const QColor kPanel(0x2a, 0x1d, 0x14);
inline const QColor kPlot(0x1e, 0x14, 0x0c);
inline const QColor kInk(0xf4, 0xe6, 0xc4);
inline const QColor kGrid(0x6b, 0x4f, 0x22);
inline const QColor kBrass(0xd9, 0xa9, 0x3f);
inline const QColor kGreen(0x9c, 0xc8, 0x6a);

// An empty chart in the window's colours, named for screen readers and tests.
QChartView* chart_view(const QString& name, QWidget* parent);
// Takes the chart's old series and axes away before new ones are drawn.
QChart* cleared(QChartView* view);
void dress(QAbstractAxis* axis);
// A count axis from 0 to a little above most, a tick at each whole number while
// there are few.
QValueAxis* count_axis(const QString& title, int most);
// A line with a dot at each point.
QLineSeries* line_series(const QString& name, const QColor& colour);
// A time axis over first..last (milliseconds since the epoch), padded so that a
// single point still gets a readable span, its labels as fine as the span needs.
QDateTimeAxis* time_axis(qint64 first, qint64 last);

// A long line (points in order of x) cut down to at most `most` points (`most` at
// least 2) for drawing: each run of neighbouring points is drawn by its lowest and its
// highest, in their order, so that every peak and dip stays where it was. A line of
// thousands of sessions then draws as quickly as one of hundreds and looks the same.
QList<QPointF> thinned(const QList<QPointF>& points, qsizetype most);
