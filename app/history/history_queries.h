#pragma once
// The questions the Progress window asks of the history, each one query (and a
// little arithmetic), so that the window and its benchmark ask the same.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

#include "app/history/history_export.h"  // the window's Export CSV, beside its charts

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
    int rate = 0;       // contacts per hour
    int speed = 0;      // words per minute
    bool band = false;  // the live band was on
    QString contest;    // the contest definition worked, by name; empty for none
};

// Contest sessions in the order they started.
QList<SessionPoint> history_sessions(const QSqlDatabase& db, const HistoryFilter& filter);

// The same a slice of rows (by id) at a time, so that thousands of sessions never
// hold the window for long: read() reads for about the time it is given (a slice at
// least) and says whether every session there was at its first call is in.
class SessionReader {
  public:
    // Each row's times are parsed as local times, which is most of its cost.
    static constexpr qint64 kSliceRows = 250;

    explicit SessionReader(const HistoryFilter& filter, qint64 slice_rows = kSliceRows);
    bool read(const QSqlDatabase& db, int budget_ms);
    const HistoryFilter& filter() const { return filter_; }
    // In the order they started; whole once read() said so.
    const QList<SessionPoint>& sessions() const { return sessions_; }

  private:
    void read_slice(const QSqlDatabase& db, qint64 to);

    HistoryFilter filter_;
    qint64 slice_rows_;
    qint64 done_ = 0;  // the rows up to this id are read
    qint64 end_ = -1;  // the newest row at the first call; -1 before it
    QList<std::pair<QString, SessionPoint>> read_;  // with the start as the file has it
    QList<SessionPoint> sessions_;
};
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

// The totals behind the seconds, miscopied-characters and most-queried charts,
// gathered a slice of rows at a time so that a history of a million contacts never
// holds the window for long: gather() reads for about the time it is given and says
// whether every row is in. The history only grows, so totals kept from an earlier
// look are brought up to date by reading just the rows added since.
class ContactTotals {
  public:
    // Rows (by id) a slice reads at most.
    static constexpr qint64 kSliceRows = 5000;

    explicit ContactTotals(const HistoryFilter& filter, qint64 slice_rows = kSliceRows);

    bool gather(const QSqlDatabase& db, int budget_ms);
    // How much of the rows known at the last look is in, from 0 to 1.
    double fraction() const;

    QList<SecondsBucket> seconds() const;
    QList<CharacterMisses> misses() const;
    QList<CallQueries> most_queried(int limit) const;

  private:
    bool caught_up() const;
    void read_contacts(const QSqlDatabase& db, qint64 to);
    void read_wrong_entries(const QSqlDatabase& db, qint64 to);

    HistoryFilter filter_;
    qint64 slice_rows_;
    qint64 contacts_done_ = 0;  // the rows up to these ids are counted
    qint64 wrong_done_ = 0;
    qint64 contacts_end_ = 0;  // the newest rows at the last look
    qint64 wrong_end_ = 0;
    std::array<int, kSecondsBuckets> seconds_{};
    std::map<char16_t, std::map<char16_t, int>> taken_for_;
    QHash<QString, int> queries_;
};

struct PracticeTotals {
    int texts = 0;
    qint64 characters = 0;
    double minutes = 0;
};
PracticeTotals practice_totals(const QSqlDatabase& db);
