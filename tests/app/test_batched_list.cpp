// A long list is filled a batch at a time while the window goes on: in the end it
// holds every line in order, a short one is there at once, and a new fill started
// while one is under way replaces it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollBar>

#include "app/widgets/batched_list.h"

namespace {

std::function<QStringList(qsizetype, qsizetype)> numbered(const QString& prefix) {
    return [prefix](qsizetype from, qsizetype n) {
        QStringList l;
        for (qsizetype i = from; i < from + n; ++i) l << prefix + QString::number(i);
        return l;
    };
}

void pump_until_filled(QListWidget& list, int count) {
    QElapsedTimer t;
    t.start();
    while (list.count() < count && t.elapsed() < 30000) QApplication::processEvents();
    QApplication::processEvents();
}

TEST(BatchedList, EveryLineInOrderAndANewFillReplacesTheOld) {
    QListWidget list;
    const int many = static_cast<int>(kListBatch) * 3 + 7;
    struct Case {
        const char* name;
        int count;
        bool whole_at_once;
    } cases[] = {{"short", 300, true}, {"long", many, false}, {"empty", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill_list_in_batches(&list, c.count, numbered(QStringLiteral("C")));
        EXPECT_EQ(list.count() == c.count, c.whole_at_once) << list.count();
        pump_until_filled(list, c.count);
        ASSERT_EQ(list.count(), c.count);
        for (int i : {0, c.count / 2, c.count - 1}) {
            if (i >= 0 && i < c.count) {
                EXPECT_EQ(list.item(i)->text(), QStringLiteral("C") + QString::number(i));
            }
        }
    }
    // A second fill while the first is under way: only the second's lines remain.
    fill_list_in_batches(&list, many, numbered(QStringLiteral("A")));
    fill_list_in_batches(&list, many, numbered(QStringLiteral("B")));
    pump_until_filled(list, many);
    for (int i = 0; i < 200; ++i) QApplication::processEvents();
    ASSERT_EQ(list.count(), many);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("B0"));
    EXPECT_EQ(list.item(many - 1)->text(), QStringLiteral("B") + QString::number(many - 1));
    EXPECT_TRUE(list.findItems(QStringLiteral("A"), Qt::MatchStartsWith).isEmpty());
}

// The view lays out a long list a batch at a time too: in the end every line can be
// scrolled to, the last one included, and a short list after it is laid out at once.
TEST(BatchedList, ALongListEndsLaidOutToItsLastLine) {
    QListWidget list;
    list.resize(200, 300);
    list.show();
    const int many = static_cast<int>(kListBatch) * 3 + 7;
    for (int count : {many, 40}) {
        SCOPED_TRACE(count);
        fill_list_in_batches(&list, count, numbered(QStringLiteral("L")));
        pump_until_filled(list, count);
        for (int i = 0; i < 100; ++i) QApplication::processEvents();
        QListWidgetItem* last = list.item(count - 1);
        ASSERT_NE(last, nullptr);
        list.scrollToItem(last);
        QApplication::processEvents();
        EXPECT_TRUE(list.viewport()->rect().intersects(list.visualItemRect(last)))
            << list.verticalScrollBar()->maximum();
    }
}

}  // namespace
