// The drills' records in the history file.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "history/history_store.h"
#include "qt_text.h"

void HistoryStore::drill_answer(const DrillAnswer& a) {
    if (!open_ || read_only_) return;
    QSqlQuery q(database());
    q.prepare(
        QStringLiteral("INSERT INTO drill_answers (at, kind, sent, typed, seconds, wpm)"
                       " VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : {QVariant(history_time(a.at)), QVariant(static_cast<int>(a.kind)),
                              QVariant(to_qstring(a.sent)), QVariant(to_qstring(a.typed)),
                              QVariant(std::round(a.seconds * 1000) / 1000), QVariant(a.wpm)})
        q.addBindValue(v);
    if (!q.exec()) stall(QStringLiteral("recording a drill answer"), q.lastError().text());
}

void HistoryStore::drill_round(const DrillRound& r) {
    if (!open_ || read_only_) return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO drill_rounds (started, ended, kind, lesson, percent, score, wpm)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : {QVariant(history_time(r.start)), QVariant(history_time(r.end)),
                              QVariant(static_cast<int>(r.kind)), QVariant(r.lesson),
                              QVariant(r.percent), QVariant(r.score), QVariant(r.wpm)})
        q.addBindValue(v);
    if (!q.exec()) stall(QStringLiteral("recording a drill round"), q.lastError().text());
}
