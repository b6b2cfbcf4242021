#include "history/history_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimeZone>
#include <QVariant>
#include <cmath>

#include "contest/simulator_state.h"
#include "qt_text.h"

namespace {

// Each step takes the schema from the version before it to its own.
const char* const kVersion1[] = {
    "CREATE TABLE sessions (id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT NOT NULL,"
    " mode TEXT NOT NULL, contest_type INTEGER NOT NULL, call_pool INTEGER NOT NULL,"
    " my_call TEXT NOT NULL, speed INTEGER NOT NULL, pitch INTEGER NOT NULL,"
    " contacts INTEGER NOT NULL DEFAULT 0, final_rate INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE contacts (id INTEGER PRIMARY KEY,"
    " session_id INTEGER NOT NULL REFERENCES sessions(id), number INTEGER NOT NULL,"
    " logged TEXT NOT NULL, session_seconds REAL NOT NULL, call TEXT NOT NULL,"
    " exchange TEXT NOT NULL, station_wpm INTEGER NOT NULL, seconds_to_log REAL NOT NULL,"
    " call_queries INTEGER NOT NULL, exchange_queries INTEGER NOT NULL)",
    "CREATE TABLE practice (id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT NOT NULL,"
    " kind TEXT NOT NULL, characters INTEGER NOT NULL, speed INTEGER NOT NULL)",
};
// The first history kept neither the spacing, why a session ended, nor the wrong
// entries behind the copy statistics; and the Progress window wants its indexes.
const char* const kVersion2[] = {
    "ALTER TABLE sessions ADD COLUMN spacing INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE sessions ADD COLUMN end_reason TEXT NOT NULL DEFAULT ''",
    "CREATE TABLE wrong_entries (id INTEGER PRIMARY KEY,"
    " contact_id INTEGER NOT NULL REFERENCES contacts(id), part TEXT NOT NULL,"
    " typed TEXT NOT NULL, sent TEXT NOT NULL)",
    // Each also covers a chart's question, so that it reads no table at all.
    "CREATE INDEX contacts_by_session ON contacts(session_id, seconds_to_log)",
    "CREATE INDEX contacts_queried ON contacts(call, call_queries, exchange_queries)"
    " WHERE call_queries + exchange_queries > 0",
    "CREATE INDEX contacts_by_seconds ON contacts(seconds_to_log)",
    "CREATE INDEX sessions_by_start ON sessions(started)",
    "CREATE INDEX wrong_entries_by_contact ON wrong_entries(contact_id, part, typed, sent)",
};

// The drills: every answer (what was sent, what was typed, how long it took) and
// every round, kind 0 Koch, 1 instant recognition, 2 call signs.
const char* const kVersion3[] = {
    "CREATE TABLE drill_answers (id INTEGER PRIMARY KEY, at TEXT NOT NULL,"
    " kind INTEGER NOT NULL, sent TEXT NOT NULL, typed TEXT NOT NULL, seconds REAL NOT NULL,"
    " wpm INTEGER NOT NULL)",
    "CREATE TABLE drill_rounds (id INTEGER PRIMARY KEY, started TEXT NOT NULL,"
    " ended TEXT NOT NULL, kind INTEGER NOT NULL, lesson INTEGER NOT NULL,"
    " percent INTEGER NOT NULL, score INTEGER NOT NULL, wpm INTEGER NOT NULL)",
    "CREATE INDEX drill_rounds_by_kind ON drill_rounds(kind, ended, score)",
    "CREATE INDEX drill_answers_by_day ON drill_answers(substr(at, 1, 10))",
};

struct Step {
    const char* const* statements;
    std::size_t count;
};
const Step kSteps[] = {
    {kVersion1, std::size(kVersion1)},
    {kVersion2, std::size(kVersion2)},
    {kVersion3, std::size(kVersion3)},
};
static_assert(std::size(kSteps) == HistoryStore::kDrillsSchemaVersion);

bool exec(QSqlDatabase& db, const QString& sql, QString* error) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    if (error) *error = q.lastError().text();
    return false;
}

int user_version(QSqlDatabase& db, QString* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        if (error) *error = q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

QString end_reason_name(SessionEnd reason) {
    switch (reason) {
        case SessionEnd::kPeriod:
            return QStringLiteral("period");
        case SessionEnd::kModeChange:
            return QStringLiteral("mode change");
        case SessionEnd::kClosed:
            return QStringLiteral("closed");
        default:
            return QStringLiteral("");  // still open: empty, never NULL
    }
}

QString practice_kind_name(PracticeKind kind) {
    switch (kind) {
        case PracticeKind::kRandomQso:
            return QStringLiteral("Random QSO");
        case PracticeKind::kLoadedText:
            return QStringLiteral("Loaded text");
        default:
            return QStringLiteral("Send");
    }
}

// SQLite's own words for a file that is not a database or is damaged.
bool says_corrupt(const QString& error) {
    return error.contains(QLatin1String("not a database"), Qt::CaseInsensitive) ||
           error.contains(QLatin1String("malformed"), Qt::CaseInsensitive) ||
           error.contains(QLatin1String("corrupt"), Qt::CaseInsensitive);
}

bool says_locked(const QString& error) {
    return error.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
           error.contains(QLatin1String("busy"), Qt::CaseInsensitive);
}

// Seconds to the millisecond: the day count's rounding noise stays out of the file.
double whole_ms(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

// The file as a narrow place names it: in full, with the home folder as "~".
QString short_path(const QString& path) {
    const QString home = QDir::homePath() + QLatin1Char('/');
    const QString file = QDir::cleanPath(path);
    return QDir::toNativeSeparators(home.size() > 1 && file.startsWith(home)
                                        ? QStringLiteral("~/") + file.mid(home.size())
                                        : file);
}

int next_connection_number() {
    static int n = 0;
    return ++n;
}

}  // namespace

QString history_time(DateTime t) {
    // The day count is the clock's reading, counted on from 1899-12-30 as if every day
    // had 24 hours; the text is that reading, without a zone. It is counted in UTC,
    // where that holds: in the local zone, the offset the zone had in 1899 would come
    // in (an hour in a German summer, 8 min 50 s all year in India).
    const qint64 ms = std::llround(t * 86400000.0);
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc())
        .addMSecs(ms)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString mode_name(int mode_index) {
    switch (mode_index) {
        case kModeRun:
            return QStringLiteral("Run");
        case kModeSnp:
            return QStringLiteral("S&P");
        case kModeDemo:
            return QStringLiteral("Demo");
        default:
            return QStringLiteral("Practice");
    }
}

bool migrate_history(QSqlDatabase& db, int version, QString* error) {
    int now = user_version(db, error);
    if (now < 0) return false;
    for (; now < version && now < static_cast<int>(std::size(kSteps)); ++now) {
        if (!db.transaction()) {
            if (error) *error = db.lastError().text();
            return false;
        }
        const Step& step = kSteps[now];
        bool ok = true;
        for (std::size_t i = 0; ok && i < step.count; ++i)
            ok = exec(db, QLatin1String(step.statements[i]), error);
        ok = ok && exec(db, QStringLiteral("PRAGMA user_version = %1").arg(now + 1), error);
        if (!ok || !db.commit()) {
            if (ok && error) *error = db.lastError().text();
            db.rollback();
            return false;
        }
    }
    return true;
}

HistoryStore::HistoryStore(const QString& path)
    : path_(path), connection_(QStringLiteral("history-%1").arg(next_connection_number())) {
    QString error;
    Opened result = open_file(&error);
    if (result == Opened::kCorrupt) {
        close_connection();
        // Keep the damaged file for whoever wants to look at it; start afresh.
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        set_aside_ = path_ + QStringLiteral(".damaged-") + stamp;
        if (QFile::rename(path_, set_aside_)) {
            for (const char* extra : {"-wal", "-shm"})
                QFile::rename(path_ + QLatin1String(extra), set_aside_ + QLatin1String(extra));
            result = open_file(&error);
            if (result == Opened::kOk) {
                notice_ =
                    QStringLiteral(
                        "The history file %1 was damaged; it was kept as %2 and a "
                        "new history started.")
                        .arg(QDir::toNativeSeparators(path_), QDir::toNativeSeparators(set_aside_));
                brief_notice_ = QStringLiteral("History renewed: %1").arg(short_path(path_));
            }
        } else {
            set_aside_.clear();
            result = Opened::kFailed;
            error = QStringLiteral("it is damaged and could not be renamed");
        }
    }
    open_ = result == Opened::kOk;
    if (open_) return;
    close_connection();
    const QString file = QDir::toNativeSeparators(path_);
    notice_ = result == Opened::kLocked
                  ? QStringLiteral(
                        "History is not recorded: %1 is in use by another copy of "
                        "Dashwren.")
                        .arg(file)
                  : QStringLiteral("History is not recorded: %1 could not be opened (%2).")
                        .arg(file, error);
    brief_notice_ = (result == Opened::kLocked ? QStringLiteral("History in use: %1")
                                               : QStringLiteral("No history: %1"))
                        .arg(short_path(path_));
}

HistoryStore::~HistoryStore() {
    close_connection();
}

QSqlDatabase HistoryStore::database() const {
    return open_ ? QSqlDatabase::database(connection_, false) : QSqlDatabase();
}

HistoryStore::Opened HistoryStore::open_file(QString* error) {
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("its folder could not be made");
        return Opened::kFailed;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (!db.isValid()) {
        *error = QStringLiteral("the SQLite driver of Qt is missing");
        return Opened::kFailed;
    }
    db.setDatabaseName(path_);
    // A second copy gives up quickly rather than hang the window waiting.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    if (!db.open()) {
        *error = db.lastError().text();
        return Opened::kFailed;
    }
    // The running copy keeps the file to itself: a second one is told, not mixed in.
    if (!exec(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"), error))
        return says_corrupt(*error) ? Opened::kCorrupt : Opened::kFailed;
    QSqlQuery wal(db);
    if (!wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !wal.next()) {
        *error = wal.lastError().text();
        return says_locked(*error)    ? Opened::kLocked
               : says_corrupt(*error) ? Opened::kCorrupt
                                      : Opened::kFailed;
    }
    wal.finish();
    // A file whose header survived but whose pages did not reads as a database
    // until the first write fails; look at it once now instead.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next()) {
        *error = check.lastError().text();
        return says_locked(*error) ? Opened::kLocked : Opened::kCorrupt;
    }
    if (check.value(0).toString() != QLatin1String("ok")) {
        *error = check.value(0).toString();
        return Opened::kCorrupt;
    }
    check.finish();
    // Each commit reaches the disk before the program goes on, so that a power loss
    // too costs at most the contact in progress. A contact comes every few seconds at
    // the most, and its commit takes a few milliseconds (the history benchmark).
    exec(db, QStringLiteral("PRAGMA synchronous = FULL"), nullptr);
    exec(db, QStringLiteral("PRAGMA foreign_keys = ON"), nullptr);
    if (!migrate_history(db, kSchemaVersion, error))
        return says_locked(*error)    ? Opened::kLocked
               : says_corrupt(*error) ? Opened::kCorrupt
                                      : Opened::kFailed;
    // Take the write lock now, so that a second copy finds the file in use at once.
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE"), error) ||
        !exec(db, QStringLiteral("COMMIT"), error))
        return says_locked(*error) ? Opened::kLocked : Opened::kFailed;
    const int version = user_version(db, error);
    if (version > kDrillsSchemaVersion) {
        *error = QStringLiteral("it was written by a newer Dashwren");
        return Opened::kFailed;
    }
    return Opened::kOk;
}

void HistoryStore::close_connection() {
    if (!QSqlDatabase::contains(connection_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

void HistoryStore::fail(const QString& what, const QString& error) {
    if (!open_) return;
    open_ = false;
    notice_ = QStringLiteral("History recording stopped: %1 in %2 failed (%3).")
                  .arg(what, QDir::toNativeSeparators(path_), error);
    brief_notice_ = QStringLiteral("History stopped: %1").arg(short_path(path_));
    // The connection is closed with the store: a caller may still be holding it.
    if (on_trouble) on_trouble(notice_);
}

void HistoryStore::session_started(const SessionRecord& s) {
    if (!open_) return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO sessions (started, ended, mode, contest_type, call_pool, my_call, speed,"
        " pitch, spacing, contacts, final_rate, end_reason)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"));
    for (const QVariant& v :
         {QVariant(history_time(s.start)), QVariant(history_time(s.end)),
          QVariant(mode_name(s.mode)), QVariant(s.contest_type), QVariant(s.call_pool),
          QVariant(to_qstring(s.my_call)), QVariant(s.speed), QVariant(s.pitch),
          QVariant(s.spacing), QVariant(s.contacts), QVariant(s.final_rate)})
        q.addBindValue(v);
    if (!q.exec()) return fail(QStringLiteral("starting a session"), q.lastError().text());
    session_id_ = q.lastInsertId().toLongLong();
}

bool HistoryStore::update_session(const SessionRecord& s, QString* error) {
    QSqlQuery q(database());
    q.prepare(
        QStringLiteral("UPDATE sessions SET ended = ?, contacts = ?, final_rate = ?, end_reason = ?"
                       " WHERE id = ?"));
    q.addBindValue(history_time(s.end));
    q.addBindValue(s.contacts);
    q.addBindValue(s.final_rate);
    q.addBindValue(end_reason_name(s.end_reason));
    q.addBindValue(session_id_);
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}

void HistoryStore::contact_logged(const SessionRecord& s, const ContactRecord& c) {
    if (!open_ || session_id_ < 0) return;
    QSqlDatabase db = database();
    if (!db.transaction()) return fail(QStringLiteral("logging a contact"), db.lastError().text());
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO contacts (session_id, number, logged, session_seconds, call, exchange,"
        " station_wpm, seconds_to_log, call_queries, exchange_queries)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v :
         {QVariant(session_id_), QVariant(c.number), QVariant(history_time(c.logged)),
          QVariant(whole_ms((c.logged - s.start) * 86400.0)), QVariant(to_qstring(c.call)),
          QVariant(to_qstring(c.exchange)), QVariant(c.station_wpm),
          QVariant(whole_ms(c.seconds_to_log)), QVariant(c.call_queries),
          QVariant(c.exchange_queries)})
        q.addBindValue(v);
    bool ok = q.exec();
    const qint64 contact_id = q.lastInsertId().toLongLong();
    QString error = q.lastError().text();
    QSqlQuery e(db);
    if (ok && !c.wrong_entries.empty()) {
        ok = e.prepare(QStringLiteral(
            "INSERT INTO wrong_entries (contact_id, part, typed, sent) VALUES (?, ?, ?, ?)"));
        if (!ok) error = e.lastError().text();
    }
    for (const WrongEntry& w : c.wrong_entries) {
        if (!ok) break;
        e.addBindValue(contact_id);
        e.addBindValue(w.part == EntryPart::kCall ? QStringLiteral("call")
                                                  : QStringLiteral("exchange"));
        e.addBindValue(to_qstring(w.typed));
        e.addBindValue(to_qstring(w.sent));
        ok = e.exec();
        if (!ok) error = e.lastError().text();
    }
    ok = ok && update_session(s, &error);
    if (ok && db.commit()) return;
    if (ok) error = db.lastError().text();
    db.rollback();
    fail(QStringLiteral("logging a contact"), error);
}

void HistoryStore::session_ended(const SessionRecord& s) {
    if (!open_ || session_id_ < 0) return;
    QString error;
    if (!update_session(s, &error)) return fail(QStringLiteral("ending a session"), error);
    session_id_ = -1;
}

void HistoryStore::practice_recorded(const PracticeRecord& p) {
    if (!open_) return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO practice (started, ended, kind, characters, speed) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(history_time(p.start));
    q.addBindValue(history_time(p.end));
    q.addBindValue(practice_kind_name(p.kind));
    q.addBindValue(p.characters);
    q.addBindValue(p.speed);
    if (!q.exec()) fail(QStringLiteral("recording practice"), q.lastError().text());
}
