#include "app/history/history_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <unistd.h>

#include "contest/simulator_state.h"
#include "app/qt_text.h"
#include "soundfile/output_file.h"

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

// Pile-ups keep, beside the numbered schema, a session's callers setting and each
// contact's truth and verdict, in tables of their own that every open adds if they
// are missing. A file from before them gains them and loses nothing; one opened by an
// older Dashwren keeps them untouched.
const char* const kPileupTables[] = {
    "CREATE TABLE IF NOT EXISTS pileup_sessions (session_id INTEGER PRIMARY KEY"
    " REFERENCES sessions(id), callers INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS pileup_contacts (contact_id INTEGER PRIMARY KEY"
    " REFERENCES contacts(id), true_call TEXT NOT NULL, true_exchange TEXT NOT NULL,"
    " verdict TEXT NOT NULL)",
};

// The drills: every answer (what was sent, what was typed, how long it took) and
// every round, kind 0 Koch, 1 instant recognition, 2 call signs. Tables of their own,
// added by every open as the pile-ups' are.
const char* const kDrillTables[] = {
    "CREATE TABLE IF NOT EXISTS drill_answers (id INTEGER PRIMARY KEY, at TEXT NOT NULL,"
    " kind INTEGER NOT NULL, sent TEXT NOT NULL, typed TEXT NOT NULL, seconds REAL NOT NULL,"
    " wpm INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS drill_rounds (id INTEGER PRIMARY KEY, started TEXT NOT NULL,"
    " ended TEXT NOT NULL, kind INTEGER NOT NULL, lesson INTEGER NOT NULL,"
    " percent INTEGER NOT NULL, score INTEGER NOT NULL, wpm INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS drill_rounds_by_kind ON drill_rounds(kind, ended, score)",
    "CREATE INDEX IF NOT EXISTS drill_answers_by_day ON drill_answers(substr(at, 1, 10))",
};

// Sessions worked with a contest definition keep its name, and each contact what
// scoring it again by the definition takes, the station's fields one row each so that
// any text survives. Tables of their own, added by every open as the pile-ups' are.
const char* const kContestTables[] = {
    "CREATE TABLE IF NOT EXISTS contest_sessions (session_id INTEGER PRIMARY KEY"
    " REFERENCES sessions(id), contest TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS contest_contacts (contact_id INTEGER PRIMARY KEY"
    " REFERENCES contacts(id), logged_call TEXT NOT NULL, true_call TEXT NOT NULL,"
    " copy TEXT NOT NULL, utc TEXT NOT NULL, sent TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS contest_fields (contact_id INTEGER NOT NULL"
    " REFERENCES contacts(id), position INTEGER NOT NULL, name TEXT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (contact_id, position))",
};

// How the log check scored a contact, as the history names it.
QString verdict_name(int verdict) {
    switch (verdict) {
        case 1:
            return QStringLiteral("busted call");
        case 2:
            return QStringLiteral("wrong exchange");
        case 3:
            return QStringLiteral("not in their log");
        default:
            return QStringLiteral("correct");
    }
}

struct Step {
    const char* const* statements;
    std::size_t count;
};
const Step kSteps[] = {
    {kVersion1, std::size(kVersion1)},
    {kVersion2, std::size(kVersion2)},
};
static_assert(std::size(kSteps) == HistoryStore::kSchemaVersion);

// Additions made after the numbered versions, each by a name of its own: a step runs
// once, in its own transaction, and its name is then kept in schema_steps. They only
// add (a column with a default, a table, an index), so the order they run in does not
// matter and several can be made side by side without taking each other's number.
struct NamedStep {
    const char* name;
    const char* const* statements;
    std::size_t count;
};
// The live band's conditions with each session; empty when the band was off.
const char* const kBandConditions[] = {
    "ALTER TABLE sessions ADD COLUMN band TEXT NOT NULL DEFAULT ''",
};
const NamedStep kAdditions[] = {
    {"sessions.band", kBandConditions, std::size(kBandConditions)},
};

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

// Anything kept while the file takes no writes is capped: a disk that stays full
// for days must not fill the memory too.
constexpr std::size_t kMaxUnsaved = 100000;

// Why an existing history may not be written, or empty when it may. Its permission
// bits count even for a user who may write anywhere: its owner made it read-only.
QString unwritable_reason(const QString& path) {
    const OutputFile file = inspect_output(QFile::encodeName(path).toStdString());
    if (!file.exists) return {};
    const QByteArray target = QByteArray::fromStdString(file.target);
    if (file.read_only) {
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 && errno != EACCES)
            return QStringLiteral("cannot be written (%1)").arg(qt_error_string(errno));
        return QStringLiteral("is read-only");
    }
    // Beside the file SQLite keeps its log of the writes in progress.
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) != 0)
        return QStringLiteral("is in a folder that cannot be written (%1)")
            .arg(qt_error_string(errno));
    return {};
}

const QString kNewerVersion = QStringLiteral("it was written by a newer Dashwren");

// A file of an earlier layout, opened for reading only, is read through what it lacks:
// each table it does not have is an empty one and each column a view over its table
// with the column's default, both in the connection's own temporary schema (which
// comes first in every query), so that every query reads every layout alike and the
// file itself is never written.
bool fill_in_older_layout(QSqlDatabase& db, QString* error) {
    QStringList tables;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table'"))) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next()) tables << q.value(0).toString();
    }
    const QRegularExpression create(
        QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?(\\w+) (.*)$"));
    const QRegularExpression add(
        QStringLiteral("^ALTER TABLE (\\w+) ADD COLUMN (\\w+) .* DEFAULT (.+)$"));
    std::map<QString, QStringList> missing_columns;  // table -> "default AS column"
    const auto look_at = [&](const char* const* statements, std::size_t count) {
        bool ok = true;
        for (std::size_t i = 0; ok && i < count; ++i) {
            const QString sql = QLatin1String(statements[i]);
            if (const auto m = create.match(sql); m.hasMatch() && !tables.contains(m.captured(1))) {
                ok = exec(db,
                          QStringLiteral("CREATE TEMP TABLE ") + m.captured(1) + QLatin1Char(' ') +
                              m.captured(2),
                          error);
            } else if (const auto a = add.match(sql);
                       a.hasMatch() && tables.contains(a.captured(1))) {
                QSqlQuery q(db);
                bool there = false;
                if (q.exec(QStringLiteral("PRAGMA main.table_info(%1)").arg(a.captured(1))))
                    while (q.next()) there = there || q.value(1).toString() == a.captured(2);
                if (!there)
                    missing_columns[a.captured(1)]
                        << a.captured(3) + QStringLiteral(" AS ") + a.captured(2);
            }
        }
        return ok;
    };
    bool ok = true;
    for (const Step& step : kSteps) ok = ok && look_at(step.statements, step.count);
    for (const NamedStep& step : kAdditions) ok = ok && look_at(step.statements, step.count);
    ok = ok && look_at(kPileupTables, std::size(kPileupTables)) &&
         look_at(kDrillTables, std::size(kDrillTables)) &&
         look_at(kContestTables, std::size(kContestTables));
    for (const auto& [table, columns] : missing_columns)
        ok = ok && exec(db,
                        QStringLiteral("CREATE TEMP VIEW %1 AS SELECT *, %2 FROM main.%1")
                            .arg(table, columns.join(QStringLiteral(", "))),
                        error);
    return ok;
}

QString read_only_uri(const QString& path, bool immutable) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           (immutable ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro"));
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

// The named additions not made yet, on a file at the last numbered version.
static bool add_named_steps(QSqlDatabase& db, QString* error) {
    if (!exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_steps (name TEXT PRIMARY KEY)"),
              error))
        return false;
    for (const NamedStep& step : kAdditions) {
        QSqlQuery done(db);
        done.prepare(QStringLiteral("SELECT 1 FROM schema_steps WHERE name = ?"));
        done.addBindValue(QLatin1String(step.name));
        if (!done.exec()) {
            if (error) *error = done.lastError().text();
            return false;
        }
        if (done.next()) continue;
        done.finish();
        if (!db.transaction()) {
            if (error) *error = db.lastError().text();
            return false;
        }
        bool ok = true;
        for (std::size_t i = 0; ok && i < step.count; ++i)
            ok = exec(db, QLatin1String(step.statements[i]), error);
        if (ok) {
            QSqlQuery mark(db);
            mark.prepare(QStringLiteral("INSERT INTO schema_steps (name) VALUES (?)"));
            mark.addBindValue(QLatin1String(step.name));
            ok = mark.exec();
            if (!ok && error) *error = mark.lastError().text();
        }
        if (!ok || !db.commit()) {
            if (ok && error) *error = db.lastError().text();
            db.rollback();
            return false;
        }
    }
    return true;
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
    return now < static_cast<int>(std::size(kSteps)) || add_named_steps(db, error);
}

HistoryStore::HistoryStore(const QString& path, qint64 check_up_to_bytes)
    : path_(path),
      connection_(QStringLiteral("history-%1").arg(next_connection_number())),
      check_up_to_bytes_(check_up_to_bytes) {
    // Never written at all, rather than a first write that fails or a read-only
    // file taken for a damaged one.
    const QString unwritable = unwritable_reason(path_);
    if (!unwritable.isEmpty()) {
        open_read_only(unwritable);
        return;
    }
    QString error;
    Opened result = open_file(&error);
    if (result == Opened::kCorrupt) result = start_afresh(&error);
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

HistoryStore::Opened HistoryStore::start_afresh(QString* error) {
    close_connection();
    // Keep the damaged file for whoever wants to look at it; start afresh.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    set_aside_ = path_ + QStringLiteral(".damaged-") + stamp;
    if (!QFile::rename(path_, set_aside_)) {
        set_aside_.clear();
        *error = QStringLiteral("it is damaged and could not be renamed");
        return Opened::kFailed;
    }
    for (const char* extra : {"-wal", "-shm"})
        QFile::rename(path_ + QLatin1String(extra), set_aside_ + QLatin1String(extra));
    const Opened result = open_file(error);
    if (result == Opened::kOk) {
        notice_ = QStringLiteral(
                      "The history file %1 was damaged; it was kept as %2 and a "
                      "new history started.")
                      .arg(QDir::toNativeSeparators(path_), QDir::toNativeSeparators(set_aside_));
        brief_notice_ = QStringLiteral("History renewed: %1").arg(short_path(path_));
    }
    return result;
}

HistoryStore::~HistoryStore() {
    close_connection();
}

QSqlDatabase HistoryStore::database() const {
    return open_ || read_only_ ? QSqlDatabase::database(connection_, false) : QSqlDatabase();
}

bool HistoryStore::open_read_only(const QString& reason) {
    QString error;
    // A log left by a crash is read as SQLite would; where even that needs a write
    // (no shared memory file beside it), the file is read as nothing else changes it.
    // Without a log beside it (a clean close leaves none) the file alone is the whole
    // history, and is read as it is, leaving nothing behind in its folder.
    const bool log_left = QFileInfo::exists(path_ + QStringLiteral("-wal"));
    for (const bool immutable : {!log_left, true}) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            db.setDatabaseName(read_only_uri(path_, immutable));
            db.setConnectOptions(
                QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=200"));
            if (db.open()) {
                const int version = user_version(db, &error);
                QSqlQuery q(db);
                if (version > kSchemaVersion)
                    error = kNewerVersion;
                else if (version >= 0 && fill_in_older_layout(db, &error) &&
                         q.exec(QStringLiteral("SELECT COUNT(*) FROM sessions")))
                    break;
                else if (q.lastError().isValid())
                    error = q.lastError().text();
            } else {
                error = db.lastError().text();
            }
        }
        close_connection();
        if (immutable) {
            notice_ = QStringLiteral("History is not recorded: %1 %2, and could not be read (%3).")
                          .arg(QDir::toNativeSeparators(path_), reason, error);
            brief_notice_ = QStringLiteral("No history: %1").arg(short_path(path_));
            return false;
        }
    }
    read_only_ = true;
    notice_ =
        QStringLiteral("New sessions are not recorded: %1 %2. Progress shows the history it holds.")
            .arg(QDir::toNativeSeparators(path_), reason);
    brief_notice_ = QStringLiteral("History read-only: %1").arg(short_path(path_));
    return true;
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
    // A newer Dashwren's file is left exactly as it is: its version is read before
    // anything (the log's mode, the tables, the lock) is written.
    if (const int version = user_version(db, error); version < 0) {
        return says_locked(*error)    ? Opened::kLocked
               : says_corrupt(*error) ? Opened::kCorrupt
                                      : Opened::kFailed;
    } else if (version > kSchemaVersion) {
        *error = kNewerVersion;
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
    // until the first write fails; look at it once now instead. The look reads every
    // page: a large file would hold the start for seconds, and a damaged page there
    // is found by the write that meets it (write()).
    if (QFileInfo(path_).size() <= check_up_to_bytes_) {
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next()) {
            *error = check.lastError().text();
            return says_locked(*error) ? Opened::kLocked : Opened::kCorrupt;
        }
        if (check.value(0).toString() != QLatin1String("ok")) {
            *error = check.value(0).toString();
            return Opened::kCorrupt;
        }
    }
    // Each commit reaches the disk before the program goes on, so that a power loss
    // too costs at most the contact in progress. A contact comes every few seconds at
    // the most, and its commit takes a few milliseconds (the history benchmark).
    exec(db, QStringLiteral("PRAGMA synchronous = FULL"), nullptr);
    exec(db, QStringLiteral("PRAGMA foreign_keys = ON"), nullptr);
    bool tables = migrate_history(db, kSchemaVersion, error);
    for (const char* sql : kPileupTables) tables = tables && exec(db, QLatin1String(sql), error);
    for (const char* sql : kDrillTables) tables = tables && exec(db, QLatin1String(sql), error);
    for (const char* sql : kContestTables) tables = tables && exec(db, QLatin1String(sql), error);
    if (!tables)
        return says_locked(*error)    ? Opened::kLocked
               : says_corrupt(*error) ? Opened::kCorrupt
                                      : Opened::kFailed;
    // Take the write lock now, so that a second copy finds the file in use at once.
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE"), error) ||
        !exec(db, QStringLiteral("COMMIT"), error))
        return says_locked(*error) ? Opened::kLocked : Opened::kFailed;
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

void HistoryStore::write(const QString& what) {
    QString error;
    bool written = write_pending(&error);
    // A damaged page the look at opening left alone: the file is kept aside as a
    // damaged one found then would be, and what waits goes into a new history.
    if (!written && says_corrupt(error) && set_aside_.isEmpty()) {
        QString why;
        if (start_afresh(&why) == Opened::kOk) {
            for (OpenSession& s : sessions_) s.id = -1;
            written = write_pending(&error);
            if (written && on_trouble) on_trouble(notice_);
            if (written) return;
        } else {
            open_ = false;
            close_connection();
            notice_ = QStringLiteral("History is not recorded: %1 is damaged (%2).")
                          .arg(QDir::toNativeSeparators(path_), why);
            brief_notice_ = QStringLiteral("No history: %1").arg(short_path(path_));
            if (on_trouble) on_trouble(notice_);
            return;
        }
    }
    if (written) {
        if (!stalled_) return;
        stalled_ = false;
        notice_.clear();
        brief_notice_.clear();
        if (on_resumed)
            on_resumed(QStringLiteral("History recording resumed: %1").arg(short_path(path_)));
        return;
    }
    stall(what, error);
}

void HistoryStore::stall(const QString& what, const QString& error) {
    if (stalled_) return;  // said once, when it stopped
    stalled_ = true;
    notice_ = QStringLiteral(
                  "History recording stopped: %1 in %2 failed (%3). It is tried again at the "
                  "next contact or drill answer.")
                  .arg(what, QDir::toNativeSeparators(path_), error);
    brief_notice_ = QStringLiteral("History stopped: %1").arg(short_path(path_));
    if (on_trouble) on_trouble(notice_);
}

// Everything not yet in the file, in one transaction: the sessions' rows, their
// contacts, their totals and ends, the practice and the drills.
bool HistoryStore::write_pending(QString* error) {
    QSqlDatabase db = database();
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    std::vector<qint64*> made;  // rows given an id in this transaction
    bool ok = true;
    for (OpenSession& s : sessions_) {
        if (ok && s.id < 0) {
            ok = insert_session(s, error);
            if (ok) made.push_back(&s.id);
        }
        for (const ContactRecord& c : s.unsaved)
            if (ok) ok = insert_contact(s, c, error);
        if (ok) ok = update_session(s, error);
    }
    for (const PracticeRecord& p : unsaved_practice_)
        if (ok) ok = insert_practice(p, error);
    for (const DrillAnswer& a : unsaved_answers_)
        if (ok) ok = insert_drill_answer(a, error);
    for (const DrillRound& r : unsaved_rounds_)
        if (ok) ok = insert_drill_round(r, error);
    if (ok && db.commit()) {
        std::erase_if(sessions_, [](const OpenSession& s) { return s.ended; });
        for (OpenSession& s : sessions_) s.unsaved.clear();
        unsaved_practice_.clear();
        unsaved_answers_.clear();
        unsaved_rounds_.clear();
        return true;
    }
    if (ok) *error = db.lastError().text();
    db.rollback();
    for (qint64* id : made) *id = -1;
    return false;
}

bool HistoryStore::insert_session(OpenSession& open, QString* error) {
    const SessionRecord& s = open.record;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO sessions (started, ended, mode, contest_type, call_pool, my_call, speed,"
        " pitch, spacing, contacts, final_rate, end_reason, band)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"));
    for (const QVariant& v :
         {QVariant(history_time(s.start)), QVariant(history_time(s.end)),
          QVariant(mode_name(s.mode)), QVariant(s.contest_type), QVariant(s.call_pool),
          QVariant(to_qstring(s.my_call)), QVariant(s.speed), QVariant(s.pitch),
          QVariant(s.spacing), QVariant(s.contacts), QVariant(s.final_rate),
          QVariant(to_qstring(s.band))})
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    open.id = q.lastInsertId().toLongLong();
    if (!s.contest.empty() && !insert_contest_session(open, error)) return false;
    if (s.callers <= 1) return true;
    QSqlQuery p(database());
    p.prepare(QStringLiteral("INSERT INTO pileup_sessions (session_id, callers) VALUES (?, ?)"));
    p.addBindValue(open.id);
    p.addBindValue(s.callers);
    if (p.exec()) return true;
    *error = p.lastError().text();
    return false;
}

bool HistoryStore::update_session(const OpenSession& open, QString* error) {
    const SessionRecord& s = open.record;
    QSqlQuery q(database());
    q.prepare(
        QStringLiteral("UPDATE sessions SET ended = ?, contacts = ?, final_rate = ?, end_reason = ?"
                       " WHERE id = ?"));
    q.addBindValue(history_time(s.end));
    q.addBindValue(s.contacts);
    q.addBindValue(s.final_rate);
    q.addBindValue(end_reason_name(s.end_reason));
    q.addBindValue(open.id);
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}

bool HistoryStore::insert_contact(const OpenSession& open, const ContactRecord& c, QString* error) {
    QSqlDatabase db = database();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO contacts (session_id, number, logged, session_seconds, call, exchange,"
        " station_wpm, seconds_to_log, call_queries, exchange_queries)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v :
         {QVariant(open.id), QVariant(c.number), QVariant(history_time(c.logged)),
          QVariant(whole_ms((c.logged - open.record.start) * kSecondsPerDay)),
          QVariant(to_qstring(c.call)), QVariant(to_qstring(c.exchange)), QVariant(c.station_wpm),
          QVariant(whole_ms(c.seconds_to_log)), QVariant(c.call_queries),
          QVariant(c.exchange_queries)})
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    const qint64 contact_id = q.lastInsertId().toLongLong();
    if (c.verdict >= 0) {
        QSqlQuery t(db);
        t.prepare(
            QStringLiteral("INSERT INTO pileup_contacts (contact_id, true_call,"
                           " true_exchange, verdict) VALUES (?, ?, ?, ?)"));
        for (const QVariant& v :
             {QVariant(contact_id), QVariant(to_qstring(c.true_call)),
              QVariant(to_qstring(c.true_exchange)), QVariant(verdict_name(c.verdict))})
            t.addBindValue(v);
        if (!t.exec()) {
            *error = t.lastError().text();
            return false;
        }
    }
    if (c.scored && !insert_contest_contact(contact_id, *c.scored, error)) return false;
    if (c.wrong_entries.empty()) return true;
    QSqlQuery e(db);
    if (!e.prepare(QStringLiteral(
            "INSERT INTO wrong_entries (contact_id, part, typed, sent) VALUES (?, ?, ?, ?)"))) {
        *error = e.lastError().text();
        return false;
    }
    for (const WrongEntry& w : c.wrong_entries) {
        e.addBindValue(contact_id);
        e.addBindValue(w.part == EntryPart::kCall ? QStringLiteral("call")
                                                  : QStringLiteral("exchange"));
        e.addBindValue(to_qstring(w.typed));
        e.addBindValue(to_qstring(w.sent));
        if (!e.exec()) {
            *error = e.lastError().text();
            return false;
        }
    }
    return true;
}

bool HistoryStore::insert_practice(const PracticeRecord& p, QString* error) {
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO practice (started, ended, kind, characters, speed) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(history_time(p.start));
    q.addBindValue(history_time(p.end));
    q.addBindValue(practice_kind_name(p.kind));
    q.addBindValue(p.characters);
    q.addBindValue(p.speed);
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}

void HistoryStore::session_started(const SessionRecord& s) {
    if (!open_) return;
    // One left open (never ended) is closed as it stands rather than carried on.
    for (OpenSession& earlier : sessions_) earlier.ended = true;
    OpenSession started;
    started.record = s;
    sessions_.push_back(std::move(started));
    write(QStringLiteral("starting a session"));
}

void HistoryStore::contact_logged(const SessionRecord& s, const ContactRecord& c) {
    if (!open_ || sessions_.empty() || sessions_.back().ended) return;
    OpenSession& open = sessions_.back();
    open.record = s;
    if (open.unsaved.size() < kMaxUnsaved) open.unsaved.push_back(c);
    write(QStringLiteral("logging a contact"));
}

void HistoryStore::session_ended(const SessionRecord& s) {
    if (!open_ || sessions_.empty() || sessions_.back().ended) return;
    OpenSession& open = sessions_.back();
    open.record = s;
    open.ended = true;
    write(QStringLiteral("ending a session"));
}

void HistoryStore::practice_recorded(const PracticeRecord& p) {
    if (!open_) return;
    if (unsaved_practice_.size() < kMaxUnsaved) unsaved_practice_.push_back(p);
    write(QStringLiteral("recording practice"));
}
