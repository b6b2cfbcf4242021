/*
 * Answers questions about the SQLite history, either in one go through free functions or piecemeal
 * through two classes that keep their place between calls. The classes walk the tables by id in
 * slices until a time budget is spent, so a caller repeats the call until it returns true. Both
 * ways build their filter SQL with the same helpers, which append conditions and their values side
 * by side, because values are bound by position. A query that fails adds nothing to the result and
 * is not reported to the caller.
 */
#include "app/history/history_queries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <map>

#include "contest/simulator_state.h"
#include "history/confusion.h"
#include "app/history/history_store.h"
#include "app/qt_text.h"

namespace {

// Zero is a real mode or contest type, so only a negative value means no restriction.
bool filtered(const HistoryFilter& filter) {
    return filter.mode >= 0 || filter.contest_type >= 0;
}

// The filter as SQL on the sessions table `s`, with its values to bind in order.
QString where_sessions(const HistoryFilter& filter, QVariantList* values) {
    // WHERE 1 holds for each row, so conditions here and in the callers can simply be appended
    // with AND.
    QString sql = QStringLiteral(" WHERE 1");
    if (filter.mode >= 0) {
        // Each mark added to the text needs its value appended at the same moment. A caller with
        // marks of its own must put them, and their values, after these.
        sql += QStringLiteral(" AND s.mode = ?");
        *values << mode_name(filter.mode);
    }
    // The contest type is stored as its number, whereas the mode is stored as the text mode_name()
    // gives.
    if (filter.contest_type >= 0) {
        sql += QStringLiteral(" AND s.contest_type = ?");
        *values << filter.contest_type;
    }
    return sql;
}

// The contacts `c` of the sessions the filter takes in; with no filter, all of
// them without a look at the sessions.
QString filtered_contacts(const HistoryFilter& filter, QVariantList* values) {
    // This form also names the table c and ends in a WHERE, so callers append the same conditions
    // to either.
    if (!filtered(filter)) return QStringLiteral(" FROM contacts c WHERE 1");
    return QStringLiteral(" FROM sessions s JOIN contacts c ON c.session_id = s.id") +
           where_sessions(filter, values);
}

bool run(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    // Set before the query runs, this spares Qt from caching rows already passed. Callers may
    // therefore only step onward with next().
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : values) q.addBindValue(v);
    return q.exec();
}

// The stored text carries no zone, so it is read as local time. Text that does not parse gives an
// invalid QDateTime.
QDateTime time_of(const QVariant& v) {
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

// Per sent character of the calls: what it was taken for, how often (0: left out).
using TakenFor = std::map<char16_t, std::map<char16_t, int>>;

// A miss without a sent character has nothing to be counted under and is passed over. A typed 0 is
// kept, since it marks a character left out.
void count_misses(const QString& typed, const QString& sent, TakenFor& taken_for) {
    for (const CharMiss& m : call_misses(to_text(typed), to_text(sent)))
        if (m.sent != 0) ++taken_for[m.sent][m.typed];
}

// Adds up the misses of each sent character and picks its most frequent mistake. With H taken for
// nothing twice, for 5 twice and for S once, misses is 5 and as is empty: only a larger count
// replaces the first one found, and the map puts 0 first.
QList<CharacterMisses> misses_from(const TakenFor& taken_for) {
    QList<CharacterMisses> result;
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
    // The list arrives in character order from the map, and a stable sort keeps that order among
    // equal counts.
    std::stable_sort(
        result.begin(), result.end(),
        [](const CharacterMisses& a, const CharacterMisses& b) { return a.misses > b.misses; });
    return result;
}

}  // namespace

QList<SessionPoint> history_sessions(const QSqlDatabase& db, const HistoryFilter& filter) {
    // With a slice this wide, the whole id range is normally read by a single query.
    SessionReader reader(filter, std::numeric_limits<qint64>::max() / 2);
    while (!reader.read(db, std::numeric_limits<int>::max())) {
    }
    return reader.sessions();
}

// A slice of less than one row would never move done_ forward, so read() could not finish.
SessionReader::SessionReader(const HistoryFilter& filter, qint64 slice_rows)
    : filter_(filter), slice_rows_(std::max<qint64>(1, slice_rows)) {}

bool SessionReader::read(const QSqlDatabase& db, int budget_ms) {
    QElapsedTimer clock;
    clock.start();
    // The goal is fixed at the first call, so sessions added later are left out. An empty table
    // gives 0, which already equals done_, and the reading ends at once.
    if (end_ < 0) {
        QSqlQuery q(db);
        end_ = run(q, QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM sessions"), {}) && q.next()
                   ? q.value(0).toLongLong()
                   : 0;
    }
    // Calls after the end stop here, so the finished list is neither sorted nor filled again.
    if (done_ >= end_) return true;
    // The clock is looked at only after a slice, so even a budget of 0 makes progress.
    do {
        // With 600 ids and slices of 250 the ends are 250, 500 and 600. Comparing the distance
        // first means the sum is formed only when it stays below end_, so it cannot overflow.
        const qint64 to = end_ - done_ > slice_rows_ ? done_ + slice_rows_ : end_;
        read_slice(db, to);
        done_ = to;
    } while (done_ < end_ && clock.elapsed() < budget_ms);
    // Until the last slice is in, the rows wait in read_ and sessions() stays empty, since a later
    // id may have an earlier start.
    if (done_ < end_) return false;
    // Ordered as the file has the starts (ISO texts sort as they read), then by id.
    std::stable_sort(read_.begin(), read_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.id < b.second.id;
    });
    sessions_.reserve(read_.size());
    for (auto& [start, point] : read_) sessions_.append(std::move(point));
    read_.clear();
    return true;
}

// Reads the ids above done_ up to and including to. The caller moves done_ only afterwards, so
// neighbouring slices neither overlap nor leave a gap.
void SessionReader::read_slice(const QSqlDatabase& db, qint64 to) {
    QVariantList values;
    QSqlQuery q(db);
    // The contest name comes from a subquery so that a session without one stays in: it yields
    // NULL, which reads as an empty string.
    const QString sql = QStringLiteral(
                            "SELECT s.id, s.started, s.ended, s.mode, s.contest_type, s.contacts,"
                            " s.final_rate, s.speed, s.band <> '',"
                            " (SELECT k.contest FROM contest_sessions k WHERE k.session_id = s.id)"
                            " FROM sessions s") +
                        where_sessions(filter_, &values) +
                        QStringLiteral(" AND s.id > ? AND s.id <= ?");
    values << done_ << to;
    if (!run(q, sql, values)) return;
    while (q.next()) {
        const QString started = q.value(1).toString();
        // The values fill SessionPoint by position, so the SELECT's columns and the struct's
        // fields must keep the same order.
        read_.append(
            {started,
             {q.value(0).toLongLong(), time_of(started), time_of(q.value(2)), q.value(3).toString(),
              q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt(),
              q.value(8).toBool(), q.value(9).toString()}});
    }
}

// Returns an empty list for an unknown session. A known one has its empty stretches as zeros.
QList<int> contacts_per_ten_minutes(const QSqlDatabase& db, qint64 session_id) {
    QList<int> counts;
    QSqlQuery span(db);
    if (!run(span, QStringLiteral("SELECT started, ended FROM sessions WHERE id = ?"),
             {session_id}) ||
        !span.next())
        return counts;
    const qint64 seconds = time_of(span.value(0)).secsTo(time_of(span.value(1)));
    // A session of 1500 seconds gets 1500 / 600 + 1 = 3 counts. One whose end lies before its
    // start still gets one.
    counts.fill(0, static_cast<int>(std::max<qint64>(0, seconds) / 600 + 1));
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT CAST(session_seconds / 600 AS INTEGER) AS b, COUNT(*)"
                            " FROM contacts WHERE session_id = ? GROUP BY b"),
             {session_id}))
        return counts;
    while (q.next()) {
        const int b = std::max(0, q.value(0).toInt());
        // A contact logged past the recorded end lengthens the list: stretch 4 on a list of 3
        // makes it 5 long, with zeros between.
        if (b >= counts.size()) counts.resize(b + 1, 0);
        counts[b] += q.value(1).toInt();
    }
    return counts;
}

QList<SecondsBucket> seconds_per_contact(const QSqlDatabase& db, const HistoryFilter& filter) {
    QList<SecondsBucket> buckets;
    for (int i = 0; i < kSecondsBuckets; ++i) buckets.append({i * kSecondsBucketWidth, 0});
    // MIN with two arguments is SQLite's per-row minimum, not the aggregate. A contact of 47
    // seconds falls in bucket 4, and one of 237 seconds in bucket 9 instead of 23.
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
            // The last bucket, from 90 seconds, gets no upper bound and so takes in everything
            // longer.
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
    // The filter's values are filled in while the SQL argument is being built. run() takes the
    // list by reference, so it sees them whichever argument is evaluated first.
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
    // Only a filter needs the joins, to get from an entry to its session. Mistakes in the exchange
    // are left out either way.
    if (!run(q,
             filtered(filter)
                 ? QStringLiteral("SELECT w.typed, w.sent FROM sessions s"
                                  " JOIN contacts c ON c.session_id = s.id"
                                  " JOIN wrong_entries w ON w.contact_id = c.id") +
                       where_sessions(filter, &values) + QStringLiteral(" AND w.part = 'call'")
                 : QStringLiteral("SELECT typed, sent FROM wrong_entries WHERE part = 'call'"),
             values))
        return {};
    // Per sent character: its misses, and what it was taken for how often.
    TakenFor taken_for;
    while (q.next()) count_misses(q.value(0).toString(), q.value(1).toString(), taken_for);
    return misses_from(taken_for);
}

QList<CallQueries> most_queried_calls(const QSqlDatabase& db, const HistoryFilter& filter,
                                      int limit) {
    QVariantList values;
    QSqlQuery q(db);
    QList<CallQueries> result;
    // The filter's values must be in the list before the limit, because LIMIT has the last mark in
    // the statement.
    const QString from = filtered_contacts(filter, &values);
    values << limit;
    // The condition on the sum matches that of the partial index contacts_queried, which lets
    // SQLite use it. Ordering ties by call makes the cut at the limit repeatable.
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
    // TOTAL gives 0 on an empty table where SUM would give NULL. julianday counts days, so the
    // difference times 1440 is minutes.
    if (run(q,
            QStringLiteral("SELECT COUNT(*), TOTAL(characters),"
                           " TOTAL((julianday(ended) - julianday(started)) * 1440) FROM practice"),
            {}) &&
        q.next())
        totals = {q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toDouble()};
    return totals;
}

// Each slice takes the rows of an id range, read by id alone (NOT INDEXED keeps
// SQLite from scanning a whole index instead), and the sessions of a filter by
// their id: the work of a slice is the same however large the history.
ContactTotals::ContactTotals(const HistoryFilter& filter, qint64 slice_rows)
    : filter_(filter), slice_rows_(std::max<qint64>(1, slice_rows)) {}

// Also true of a new object, where all four ids are 0; that is what makes the first gather() look
// up the newest rows.
bool ContactTotals::caught_up() const {
    return contacts_done_ >= contacts_end_ && wrong_done_ >= wrong_end_;
}

// Measured in ids, not rows counted: 10000 of 20000 contacts and 0 of 5000 wrong entries give 0.4.
// With nothing known to read it is 1, which also avoids dividing by zero.
double ContactTotals::fraction() const {
    const qint64 all = contacts_end_ + wrong_end_;
    return all <= 0 ? 1.0 : static_cast<double>(contacts_done_ + wrong_done_) / all;
}

bool ContactTotals::gather(const QSqlDatabase& db, int budget_ms) {
    QElapsedTimer clock;
    clock.start();
    // The ends move only once the previous goal is reached, so a pass under way has a fixed goal.
    // If nothing was added, the loop below runs once without reading and the answer is true.
    if (caught_up()) {
        // Rows added since the last look are read too.
        QSqlQuery q(db);
        if (!run(q,
                 QStringLiteral("SELECT (SELECT IFNULL(MAX(id), 0) FROM contacts),"
                                " (SELECT IFNULL(MAX(id), 0) FROM wrong_entries)"),
                 {}) ||
            !q.next())
            return true;
        contacts_end_ = q.value(0).toLongLong();
        wrong_end_ = q.value(1).toLongLong();
    }
    do {
        // The contacts are finished before the wrong entries begin, with one slice of one table
        // per turn.
        if (contacts_done_ < contacts_end_) {
            const qint64 to = std::min(contacts_end_, contacts_done_ + slice_rows_);
            read_contacts(db, to);
            contacts_done_ = to;
        } else if (wrong_done_ < wrong_end_) {
            const qint64 to = std::min(wrong_end_, wrong_done_ + slice_rows_);
            read_wrong_entries(db, to);
            wrong_done_ = to;
        }
    } while (!caught_up() && clock.elapsed() < budget_ms);
    return caught_up();
}

void ContactTotals::read_contacts(const QSqlDatabase& db, qint64 to) {
    QVariantList values;
    QString sql = QStringLiteral(
        "SELECT c.seconds_to_log, c.call, c.call_queries + c.exchange_queries"
        " FROM contacts AS c NOT INDEXED");
    // SQLite keeps the written order of a CROSS JOIN, so the contacts' id range leads and each
    // session is looked up by its id.
    if (filtered(filter_)) sql += QStringLiteral(" CROSS JOIN sessions s ON s.id = c.session_id");
    // Without a filter this adds only WHERE 1, which does not mention the sessions table left
    // unjoined above.
    sql += where_sessions(filter_, &values) + QStringLiteral(" AND c.id > ? AND c.id <= ?");
    values << contacts_done_ << to;
    // Counted here rather than grouped in SQL, which would sort each slice first.
    QSqlQuery q(db);
    if (!run(q, sql, values)) return;
    while (q.next()) {
        // Clamped while still a double, since converting an out-of-range value to an integer is
        // undefined. 47.3 seconds gives 4.73 and index 4; 250 seconds gives 25, held to 9.
        const double bucket = std::clamp(q.value(0).toDouble() / kSecondsBucketWidth, 0.0,
                                         double(kSecondsBuckets - 1));
        ++seconds_[static_cast<std::size_t>(bucket)];
        if (const int queries = q.value(2).toInt(); queries > 0)
            queries_[q.value(1).toString()] += queries;
    }
}

void ContactTotals::read_wrong_entries(const QSqlDatabase& db, qint64 to) {
    QVariantList values;
    QString sql = QStringLiteral("SELECT w.typed, w.sent FROM wrong_entries AS w NOT INDEXED");
    // The contact is joined only as the link from an entry to its session.
    if (filtered(filter_))
        sql += QStringLiteral(
            " CROSS JOIN contacts c ON c.id = w.contact_id"
            " CROSS JOIN sessions s ON s.id = c.session_id");
    sql += where_sessions(filter_, &values) +
           QStringLiteral(" AND w.part = 'call' AND w.id > ? AND w.id <= ?");
    values << wrong_done_ << to;
    QSqlQuery q(db);
    if (run(q, sql, values))
        while (q.next()) count_misses(q.value(0).toString(), q.value(1).toString(), taken_for_);
}

// Runs no query, so it can be called between slices and then shows the counts so far.
QList<SecondsBucket> ContactTotals::seconds() const {
    QList<SecondsBucket> buckets;
    for (int i = 0; i < kSecondsBuckets; ++i)
        buckets.append({i * kSecondsBucketWidth, seconds_[static_cast<std::size_t>(i)]});
    return buckets;
}

QList<CharacterMisses> ContactTotals::misses() const {
    return misses_from(taken_for_);
}

QList<CallQueries> ContactTotals::most_queried(int limit) const {
    QList<CallQueries> all;
    for (auto it = queries_.cbegin(); it != queries_.cend(); ++it)
        all.append({it.key(), it.value()});
    // A QHash has no fixed order, so ties need the call to settle them. This is the order
    // most_queried_calls() asks of SQL.
    const auto first = [](const CallQueries& a, const CallQueries& b) {
        return a.queries != b.queries ? a.queries > b.queries : a.call < b.call;
    };
    // Held to the list's size so that the sort's middle stays inside it. Only the first n are put
    // in order, and the rest are dropped.
    const qsizetype n = std::min<qsizetype>(limit, all.size());
    std::partial_sort(all.begin(), all.begin() + n, all.end(), first);
    all.resize(n);
    return all;
}
