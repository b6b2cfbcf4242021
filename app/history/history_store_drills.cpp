// The drills' records in the history file, written with the rest (write_pending).
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "app/history/history_store.h"
#include "app/qt_text.h"

namespace {
// As the contacts' queue: a disk that stays full must not fill the memory too.
constexpr std::size_t kMaxUnsavedDrillRows = 100000;
}  // namespace

// With no open file the answer is dropped at once. Otherwise it joins the queue before write() is
// called, because write() takes only a description and finds the rows in the queues.
void HistoryStore::drill_answer(const DrillAnswer& a) {
    if (!open_) return;
    // Once the queue is full the newest answer is the one dropped, yet write() still runs below,
    // so that a disk with room again can take the rows waiting.
    if (unsaved_answers_.size() < kMaxUnsavedDrillRows) unsaved_answers_.push_back(a);
    write(QStringLiteral("recording a drill answer"));
}

// Works as drill_answer() does, but rounds have a queue and a limit of their own, so a flood of
// answers cannot crowd them out.
void HistoryStore::drill_round(const DrillRound& r) {
    if (!open_) return;
    if (unsaved_rounds_.size() < kMaxUnsavedDrillRows) unsaved_rounds_.push_back(r);
    write(QStringLiteral("recording a drill round"));
}

// The kind is stored as the enum's number, so renumbering its values would change what rows
// already in the file mean.
bool HistoryStore::insert_drill_answer(const DrillAnswer& a, QString* error) {
    QSqlQuery q(database());
    q.prepare(
        QStringLiteral("INSERT INTO drill_answers (at, kind, sent, typed, seconds, wpm)"
                       " VALUES (?, ?, ?, ?, ?, ?)"));
    // The values must stand in the order of the columns named above. Seconds are rounded to
    // thousandths: 1.23456 becomes 1234.56, then 1235, and is stored as 1.235.
    for (const QVariant& v : {QVariant(history_time(a.at)), QVariant(static_cast<int>(a.kind)),
                              QVariant(to_qstring(a.sent)), QVariant(to_qstring(a.typed)),
                              QVariant(std::round(a.seconds * 1000) / 1000), QVariant(a.wpm)})
        q.addBindValue(v);
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}

// Both times go through history_time(), as an answer's does, so the two tables hold their times in
// one text form.
bool HistoryStore::insert_drill_round(const DrillRound& r, QString* error) {
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO drill_rounds (started, ended, kind, lesson, percent, score, wpm)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : {QVariant(history_time(r.start)), QVariant(history_time(r.end)),
                              QVariant(static_cast<int>(r.kind)), QVariant(r.lesson),
                              QVariant(r.percent), QVariant(r.score), QVariant(r.wpm)})
        q.addBindValue(v);
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}
