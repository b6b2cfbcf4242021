#pragma once
// What the drills read back from the history: every copy it holds for the weakness
// weights, the Koch lesson reached, the best call-sign scores, and the series the
// Progress window draws.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <vector>

#include "drills/weakness.h"

// Every copy the history holds, oldest first: the contacts' wrong entries and
// logged calls and exchanges, and every drill answer.
void learn_from_history(const QSqlDatabase& db, WeaknessModel& model);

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
