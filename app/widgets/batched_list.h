#pragma once
// Filling a list box with many lines without holding the window: a list of a few
// thousand lines goes in at once, as before; a longer one a batch per turn of the
// event loop, each batch short enough that the window goes on answering. A new fill
// replaces one still under way.
#include <QStringList>
#include <functional>

class QListWidget;

// `lines(from, n)` gives the n lines from `from` on, when they are added: the text of
// a line is made only then.
void fill_list_in_batches(QListWidget* list, qsizetype count,
                          std::function<QStringList(qsizetype from, qsizetype n)> lines);

// Lines added in one turn: a few milliseconds of work.
inline constexpr qsizetype kListBatch = 5000;
