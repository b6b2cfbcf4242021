#pragma once
// What the drills read back from the history: every copy it holds for the weakness
// weights, the Koch lesson reached, the best call-sign scores, and the series the
// Progress window draws, the sending drills' among them.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <deque>
#include <vector>

#include "drills/weakness.h"

// Every copy the history holds, oldest first: the contacts' wrong entries and
// logged calls and exchanges, and every drill answer.
void learn_from_history(const QSqlDatabase& db, WeaknessModel& model);

// The same a slice of rows at a time, so that a history of a million contacts never
// holds the window for long, and once only: a later look learns just the rows added
// since. Contacts and drill answers are learned in the order they were made.
class HistoryLearner {
  public:
    // Rows (by id) of each table a slice reads at most.
    static constexpr qint64 kSliceRows = 1000;

    explicit HistoryLearner(qint64 slice_rows = kSliceRows);
    // Learns for about the time it is given (a slice at least) and says whether every
    // row known at the look's start is in; the next call after that looks again.
    bool learn(const QSqlDatabase& db, WeaknessModel& model, int budget_ms);
    // Drill answers made from now on are learned as they are made (the drill session
    // does it), not read back: only those already in the history are.
    void answers_learned_live_from_now(const QSqlDatabase& db);

  private:
    struct ContactCopy {
        QString at;
        ContactRecord contact;
    };
    struct AnswerCopy {
        QString at;
        DrillAnswer answer;
    };
    bool caught_up() const;
    void read_contacts(const QSqlDatabase& db);
    void read_answers(const QSqlDatabase& db);
    // Learns the copies read, oldest first, until one table's are out while it has more.
    void learn_read(WeaknessModel& model);

    qint64 slice_rows_;
    qint64 contacts_read_ = 0;  // the rows up to these ids are read
    qint64 answers_read_ = 0;
    qint64 contacts_end_ = 0;  // the newest rows at the last look
    qint64 answers_end_ = 0;
    qint64 answers_known_ = -1;  // answers after this id are learned live; -1 none
    std::deque<ContactCopy> contacts_;
    std::deque<AnswerCopy> answers_;
};

// The highest Koch lesson opened so far; the first lesson when none was played.
int koch_lesson_reached(const QSqlDatabase& db);
// The best call-sign scores, highest first.
std::vector<int> best_call_scores(const QSqlDatabase& db, int limit);

struct DrillPoint {
    QDateTime when;
    int value = 0;
};
// The lesson opened after each Koch round, and each call-sign round's score.
QList<DrillPoint> koch_lessons_over_time(const QSqlDatabase& db);
QList<DrillPoint> call_scores_over_time(const QSqlDatabase& db);

// A character's drill answers on one day.
struct CharacterDay {
    QDate day;
    QChar character;
    int copies = 0;
    int right = 0;
    double seconds = 0;  // mean instant answer time; 0 when none was timed
    int timed = 0;
};
// Each character's accuracy and answer time on the last `days` days that had drill
// answers, in the Koch order (characters outside it after), then by day.
QList<CharacterDay> character_days(const QSqlDatabase& db, int days);

// A sending drill's session as Progress draws it: its score and the hand's timing
// (spreads in dits of the speed asked for).
struct SendingPoint {
    QDateTime when;  // its end
    int wpm = 0;
    int percent = 0;
    double dah_dit_ratio = 0;  // 0 when no dit or no dah was sent
    double dit_spread = 0;
    double dah_spread = 0;
    double element_gap_spread = 0;
    double char_gap_spread = 0;
    double word_gap_spread = 0;
};
// Every sending session, oldest first; none while no session was kept.
QList<SendingPoint> sending_over_time(const QSqlDatabase& db);

// A character of the sending drills' texts: how often it was to be sent and how often
// it came out wrong (read as another or not at all), over every session kept.
struct SentCharacter {
    QChar character;
    int sent = 0;
    int wrong = 0;
};
// The characters sent wrong at least once, worst first: the largest share wrong, then
// the most often wrong; at most `limit` of them.
QList<SentCharacter> worst_sent_characters(const QSqlDatabase& db, int limit);
