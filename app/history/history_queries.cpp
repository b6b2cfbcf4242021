#include "history/history_queries.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <map>

#include "contest/simulator_state.h"
#include "history/confusion.h"
#include "history/history_store.h"
#include "qt_text.h"

namespace {

bool filtered(const HistoryFilter& filter) {
    return filter.mode >= 0 || filter.contest_type >= 0;
}

// The filter as SQL on the sessions table `s`, with its values to bind in order.
QString where_sessions(const HistoryFilter& filter, QVariantList* values) {
    QString sql = QStringLiteral(" WHERE 1");
    if (filter.mode >= 0) {
        sql += QStringLiteral(" AND s.mode = ?");
        *values << mode_name(filter.mode);
    }
    if (filter.contest_type >= 0) {
        sql += QStringLiteral(" AND s.contest_type = ?");
        *values << filter.contest_type;
    }
    return sql;
}

// The contacts `c` of the sessions the filter takes in; with no filter, all of
// them without a look at the sessions.
QString filtered_contacts(const HistoryFilter& filter, QVariantList* values) {
    if (!filtered(filter)) return QStringLiteral(" FROM contacts c WHERE 1");
    return QStringLiteral(" FROM sessions s JOIN contacts c ON c.session_id = s.id") +
           where_sessions(filter, values);
}

bool run(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : values) q.addBindValue(v);
    return q.exec();
}

QDateTime time_of(const QVariant& v) {
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

QString csv_field(const QVariant& v) {
    QString s = v.toString();
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
        s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))) {
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

}  // namespace

QList<SessionPoint> history_sessions(const QSqlDatabase& db, const HistoryFilter& filter) {
    QList<SessionPoint> points;
    QVariantList values;
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT s.id, s.started, s.ended, s.mode, s.contest_type, s.contacts,"
                            " s.final_rate, s.speed FROM sessions s") +
                 where_sessions(filter, &values) + QStringLiteral(" ORDER BY s.started, s.id"),
             values))
        return points;
    while (q.next()) {
        points.append({q.value(0).toLongLong(), time_of(q.value(1)), time_of(q.value(2)),
                       q.value(3).toString(), q.value(4).toInt(), q.value(5).toInt(),
                       q.value(6).toInt(), q.value(7).toInt()});
    }
    return points;
}

QList<int> contacts_per_ten_minutes(const QSqlDatabase& db, qint64 session_id) {
    QList<int> counts;
    QSqlQuery span(db);
    if (!run(span, QStringLiteral("SELECT started, ended FROM sessions WHERE id = ?"),
             {session_id}) ||
        !span.next())
        return counts;
    const qint64 seconds = time_of(span.value(0)).secsTo(time_of(span.value(1)));
    counts.fill(0, static_cast<int>(std::max<qint64>(0, seconds) / 600 + 1));
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT CAST(session_seconds / 600 AS INTEGER) AS b, COUNT(*)"
                            " FROM contacts WHERE session_id = ? GROUP BY b"),
             {session_id}))
        return counts;
    while (q.next()) {
        const int b = std::max(0, q.value(0).toInt());
        if (b >= counts.size()) counts.resize(b + 1, 0);
        counts[b] += q.value(1).toInt();
    }
    return counts;
}

QList<SecondsBucket> seconds_per_contact(const QSqlDatabase& db, const HistoryFilter& filter) {
    QList<SecondsBucket> buckets;
    for (int i = 0; i < kSecondsBuckets; ++i) buckets.append({i * kSecondsBucketWidth, 0});
    const QString bucket = QStringLiteral("MIN(CAST(c.seconds_to_log / %1 AS INTEGER), %2)")
                               .arg(kSecondsBucketWidth)
                               .arg(kSecondsBuckets - 1);
    if (!filtered(filter)) {
        // Every contact: a count per bucket, each a range of an index, is far
        // quicker than sorting them all into their buckets.
        for (SecondsBucket& b : buckets) {
            QVariantList values{b.seconds};
            QString sql =
                QStringLiteral("SELECT COUNT(*) FROM contacts c WHERE c.seconds_to_log >= ?");
            if (b.seconds < (kSecondsBuckets - 1) * kSecondsBucketWidth) {
                sql += QStringLiteral(" AND c.seconds_to_log < ?");
                values << b.seconds + kSecondsBucketWidth;
            }
            QSqlQuery q(db);
            if (run(q, sql, values) && q.next()) b.contacts = q.value(0).toInt();
        }
        return buckets;
    }
    // The contacts of some sessions, found through the sessions.
    QVariantList values;
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT ") + bucket + QStringLiteral(" AS b, COUNT(*)") +
                 filtered_contacts(filter, &values) + QStringLiteral(" GROUP BY b"),
             values))
        return buckets;
    while (q.next()) {
        const int b = std::clamp(q.value(0).toInt(), 0, kSecondsBuckets - 1);
        buckets[b].contacts += q.value(1).toInt();
    }
    return buckets;
}

QList<CharacterMisses> miscopied_characters(const QSqlDatabase& db, const HistoryFilter& filter) {
    QVariantList values;
    QSqlQuery q(db);
    QList<CharacterMisses> result;
    if (!run(q,
             filtered(filter)
                 ? QStringLiteral("SELECT w.typed, w.sent FROM sessions s"
                                  " JOIN contacts c ON c.session_id = s.id"
                                  " JOIN wrong_entries w ON w.contact_id = c.id") +
                       where_sessions(filter, &values) + QStringLiteral(" AND w.part = 'call'")
                 : QStringLiteral("SELECT typed, sent FROM wrong_entries WHERE part = 'call'"),
             values))
        return result;
    // Per sent character: its misses, and what it was taken for how often.
    std::map<char16_t, std::map<char16_t, int>> taken_for;
    while (q.next()) {
        const Text typed = to_text(q.value(0).toString());
        const Text sent = to_text(q.value(1).toString());
        for (const CharMiss& m : call_misses(typed, sent))
            if (m.sent != 0) ++taken_for[m.sent][m.typed];
    }
    for (const auto& [sent, as] : taken_for) {
        CharacterMisses c{QChar(sent), 0, QString()};
        int most = 0;
        for (const auto& [typed, n] : as) {
            c.misses += n;
            if (n > most) {
                most = n;
                c.as = typed == 0 ? QString() : QString(QChar(typed));
            }
        }
        result.append(c);
    }
    std::stable_sort(
        result.begin(), result.end(),
        [](const CharacterMisses& a, const CharacterMisses& b) { return a.misses > b.misses; });
    return result;
}

QList<CallQueries> most_queried_calls(const QSqlDatabase& db, const HistoryFilter& filter,
                                      int limit) {
    QVariantList values;
    QSqlQuery q(db);
    QList<CallQueries> result;
    const QString from = filtered_contacts(filter, &values);
    values << limit;
    if (!run(q,
             QStringLiteral("SELECT c.call, SUM(c.call_queries + c.exchange_queries) AS n") + from +
                 QStringLiteral(" AND c.call_queries + c.exchange_queries > 0"
                                " GROUP BY c.call ORDER BY n DESC, c.call LIMIT ?"),
             values))
        return result;
    while (q.next()) result.append({q.value(0).toString(), q.value(1).toInt()});
    return result;
}

PracticeTotals practice_totals(const QSqlDatabase& db) {
    PracticeTotals totals;
    QSqlQuery q(db);
    if (run(q,
            QStringLiteral("SELECT COUNT(*), TOTAL(characters),"
                           " TOTAL((julianday(ended) - julianday(started)) * 1440) FROM practice"),
            {}) &&
        q.next())
        totals = {q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toDouble()};
    return totals;
}

bool export_history_csv(const QSqlDatabase& db, const QString& folder, QStringList* written,
                        QString* error) {
    for (const char* table : {"sessions", "contacts", "wrong_entries", "practice"}) {
        const QString name = QLatin1String(table);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(name))) {
            *error = q.lastError().text();
            return false;
        }
        const QString path = QDir(folder).filePath(name + QStringLiteral(".csv"));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            *error =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
        const QSqlRecord columns = q.record();
        QStringList line;
        for (int i = 0; i < columns.count(); ++i) line << columns.fieldName(i);
        file.write(line.join(QLatin1Char(',')).toUtf8() + '\n');
        while (q.next()) {
            line.clear();
            for (int i = 0; i < columns.count(); ++i) line << csv_field(q.value(i));
            file.write(line.join(QLatin1Char(',')).toUtf8() + '\n');
        }
        if (!file.commit()) {
            *error =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
        if (written) *written << path;
    }
    return true;
}
