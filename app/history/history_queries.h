#pragma once
// The questions the Progress window asks of the history, each one query (and a
// little arithmetic), so that the window and its benchmark ask the same.
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Which sessions a chart takes in: -1 for every mode or contest type.
struct HistoryFilter {
    int mode = -1;  // ModeIndex: Run or S&P
    int contest_type = -1;
};

struct SessionPoint {
    qint64 id = 0;
    QDateTime start;
    QDateTime end;
    QString mode;
    int contest_type = 0;
    int contacts = 0;
    int rate = 0;   // contacts per hour
    int speed = 0;  // words per minute
};

// Contest sessions in the order they started.
QList<SessionPoint> history_sessions(const QSqlDatabase& db, const HistoryFilter& filter);
// Contacts logged in each ten minutes of a session, from its start to its end.
QList<int> contacts_per_ten_minutes(const QSqlDatabase& db, qint64 session_id);

// How many contacts took from `seconds` up to the next bucket; the last bucket
// holds everything longer.
struct SecondsBucket {
    int seconds = 0;
    int contacts = 0;
};
constexpr int kSecondsBucketWidth = 10;
constexpr int kSecondsBuckets = 10;  // 0-9 ... 80-89, 90 and more
QList<SecondsBucket> seconds_per_contact(const QSqlDatabase& db, const HistoryFilter& filter);

// A character of the calls and how often it was miscopied (read as another, or
// left out), most often first; `as` is what it was most often taken for ("" for
// left out).
struct CharacterMisses {
    QChar character;
    int misses = 0;
    QString as;
};
QList<CharacterMisses> miscopied_characters(const QSqlDatabase& db, const HistoryFilter& filter);

struct CallQueries {
    QString call;
    int queries = 0;
};
QList<CallQueries> most_queried_calls(const QSqlDatabase& db, const HistoryFilter& filter,
                                      int limit);

struct PracticeTotals {
    int texts = 0;
    qint64 characters = 0;
    double minutes = 0;
};
PracticeTotals practice_totals(const QSqlDatabase& db);

// Each table as NAME.csv in folder (sessions, contacts, wrong_entries, practice);
// the files written, or false with the reason.
bool export_history_csv(const QSqlDatabase& db, const QString& folder, QStringList* written,
                        QString* error);
