/*
 * Writes a finished sending session as one row of the sending_sessions table, and reads the kept
 * rows back to total up each character. The tally column joins the two: it is stored as text and
 * parsed again when counting, so its writer and add_tally_text must agree on the format.
 */
#include "app/drills/sending_history.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "app/history/history_store.h"
#include "app/history/sending_tables.h"
#include "key/sending_check.h"
#include "app/qt_text.h"

bool record_sending(HistoryStore& store, const SendingRecord& r) {
    if (!store.recording() || store.read_only()) return false;
    QSqlQuery q(store.database());
    // These run before every insert, so each statement has to bear being repeated on a store that
    // already has the tables.
    for (const char* statement : kSendingTables)
        if (!q.exec(QLatin1String(statement))) return false;
    q.prepare(QStringLiteral(
        "INSERT INTO sending_sessions (started, ended, wpm, asked, decoded, percent,"
        " dit_mean, dit_spread, dah_mean, dah_spread, element_gap_mean, element_gap_spread,"
        " char_gap_mean, char_gap_spread, word_gap_mean, word_gap_spread, dah_dit_ratio, tally)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const auto when = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    q.addBindValue(when(r.started_ms));
    q.addBindValue(when(r.ended_ms));
    q.addBindValue(r.wpm);
    q.addBindValue(to_qstring(r.asked));
    q.addBindValue(to_qstring(r.decoded));
    q.addBindValue(r.percent);
    // Placeholders fill by position: six values before this loop, five figures of two each, then
    // two more make the 18 columns. The figures must therefore stay in the column order: dit, dah,
    // element gap, character gap, word gap.
    for (const key::TimingFigure& f : r.timing.figures) {
        q.addBindValue(f.mean_dits);
        q.addBindValue(f.spread_dits);
    }
    q.addBindValue(r.timing.dah_dit_ratio);
    q.addBindValue(QString::fromStdString(r.tally));
    return q.exec();
}

std::vector<SentCount> sent_counts(HistoryStore& store) {
    std::map<char16_t, key::CharTally> total;
    QSqlQuery q(store.database());
    if (q.exec(QStringLiteral("SELECT tally FROM sending_sessions")))
        while (q.next()) key::add_tally_text(q.value(0).toString().toStdString(), total);
    std::vector<SentCount> out;
    for (const auto& [ch, t] : total) out.push_back(SentCount{ch, t.sent, t.wrong});
    return out;
}
