/*
 * Reads the history for the drills: it feeds past contacts and drill answers to the weakness model
 * and builds the score, accuracy and sending series. The learner reads both tables by id, a slice
 * at a time, into two queues and merges these by time into the model. Its read and end marks last
 * from call to call, so each call goes on where the one before stopped. The remaining queries
 * share no state, and a failed one gives an empty list or the first Koch lesson.
 */
#include "app/history/drill_queries.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "drills/koch.h"
#include "history/confusion.h"
#include "key/sending_check.h"
#include "app/qt_text.h"

namespace {

// How the sending sessions' times are written (record_sending): local time.
const QString kSendingTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The column goes into the statement's text because a bound value cannot name a column; it must
// therefore be a fixed name from the code, never outside text.
QList<DrillPoint> points(const QSqlDatabase& db, int kind, const char* column) {
    QList<DrillPoint> out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ended, %1 FROM drill_rounds WHERE kind = ? ORDER BY ended")
                  .arg(QLatin1String(column)));
    q.addBindValue(kind);
    if (!q.exec()) return out;
    while (q.next())
        out.append(
            {QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs), q.value(1).toInt()});
    return out;
}


}  // namespace

void learn_from_history(const QSqlDatabase& db, WeaknessModel& model) {
    HistoryLearner learner;
    // One call with so large a budget normally learns everything; the loop covers a call that
    // stops early. This learner is told of no live answers, so it reads them all back.
    while (!learner.learn(db, model, std::numeric_limits<int>::max())) {
    }
}

// With a slice of no rows the read marks would never move and learn() could not finish, so one row
// is the least.
HistoryLearner::HistoryLearner(qint64 slice_rows) : slice_rows_(std::max<qint64>(1, slice_rows)) {}

// Reading to the end marks is not enough: copies still queued have not reached the model. A new
// learner, with all marks at 0, counts as caught up, which is what makes its first learn() look
// for rows.
bool HistoryLearner::caught_up() const {
    return contacts_read_ >= contacts_end_ && answers_read_ >= answers_end_ && contacts_.empty() &&
           answers_.empty();
}

void HistoryLearner::answers_learned_live_from_now(const QSqlDatabase& db) {
    QSqlQuery q(db);
    // An empty table or a failed query gives 0, not -1: the limit is then set, and learn() reads
    // no stored answers back.
    answers_known_ =
        q.exec(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM drill_answers")) && q.next()
            ? q.value(0).toLongLong()
            : 0;
}

bool HistoryLearner::learn(const QSqlDatabase& db, WeaknessModel& model, int budget_ms) {
    QElapsedTimer clock;
    clock.start();
    // The end marks move only once the last look is finished. Rows added during a look wait for
    // the next one, so the work of a look has a fixed end.
    if (caught_up()) {
        QSqlQuery q(db);
        // A failed look reports true, as if all were in, so that a caller looping until true does
        // not loop forever.
        if (!q.exec(QStringLiteral("SELECT (SELECT IFNULL(MAX(id), 0) FROM contacts),"
                                   " (SELECT IFNULL(MAX(id), 0) FROM drill_answers)")) ||
            !q.next())
            return true;
        contacts_end_ = q.value(0).toLongLong();
        answers_end_ = q.value(1).toLongLong();
        // With 120 as the newest id and 100 known, answers 101 to 120 are left out, as they were
        // learned live.
        if (answers_known_ >= 0) answers_end_ = std::min(answers_end_, answers_known_);
    }
    // The budget is checked after a slice, so even a budget of 0 makes progress.
    do {
        // A table is read only when its queue is empty, so a queue holds one slice at most. A
        // slice of ids whose rows are gone leaves it empty, and the next round reads on.
        if (contacts_.empty() && contacts_read_ < contacts_end_) read_contacts(db);
        if (answers_.empty() && answers_read_ < answers_end_) read_answers(db);
        learn_read(model);
    } while (!caught_up() && clock.elapsed() < budget_ms);
    return caught_up();
}

void HistoryLearner::learn_read(WeaknessModel& model) {
    for (;;) {
        // A table whose read copies are all learned but which has more waits for its
        // next slice, so that the order holds across slices.
        if (contacts_.empty() && contacts_read_ < contacts_end_) return;
        // Say the queued answers end at 10:00 and more are unread: a contact of 10:05 must wait,
        // because the next answer may be from 10:01.
        if (answers_.empty() && answers_read_ < answers_end_) return;
        if (contacts_.empty() && answers_.empty()) return;
        // The times are ISO texts of local time: they sort as they read. Of two at
        // the same time, the contact comes first.
        if (!contacts_.empty() &&
            (answers_.empty() || contacts_.front().at <= answers_.front().at)) {
            model.learn(contacts_.front().contact);
            contacts_.pop_front();
        } else {
            model.learn(answers_.front().answer);
            answers_.pop_front();
        }
    }
}

void HistoryLearner::read_contacts(const QSqlDatabase& db) {
    const qint64 from = contacts_read_;
    const qint64 to = std::min(contacts_end_, from + slice_rows_);
    // The mark moves before the query runs, so a slice that fails is passed over, not tried again,
    // and learning still comes to an end. With slices of 1000, the ids go 1 to 1000, then 1001 to
    // 2000.
    contacts_read_ = to;
    std::map<qint64, std::size_t> by_id;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT id, logged, call, exchange FROM contacts WHERE id > ? AND id <= ? ORDER BY id"));
    q.addBindValue(from);
    q.addBindValue(to);
    const std::size_t first = contacts_.size();
    if (q.exec()) {
        while (q.next()) {
            // Positions in the queue stay right until the wrong entries are attached, since
            // nothing is taken from its front in this method.
            by_id[q.value(0).toLongLong()] = contacts_.size();
            ContactCopy c;
            c.at = q.value(1).toString();
            c.contact.call = to_text(q.value(2).toString());
            c.contact.exchange = to_text(q.value(3).toString());
            contacts_.push_back(std::move(c));
        }
    }
    // No contact in this slice, so there is nothing to attach wrong entries to.
    if (contacts_.size() == first) return;
    QSqlQuery w(db);
    w.setForwardOnly(true);
    w.prepare(
        QStringLiteral("SELECT contact_id, part, typed, sent FROM wrong_entries"
                       " WHERE contact_id > ? AND contact_id <= ? ORDER BY id"));
    w.addBindValue(from);
    w.addBindValue(to);
    // The contacts are already queued; if this query fails they are learned without their wrong
    // entries.
    if (!w.exec()) return;
    while (w.next()) {
        const auto it = by_id.find(w.value(0).toLongLong());
        if (it == by_id.end()) continue;
        // Every part other than "call" counts as the exchange.
        contacts_[it->second].contact.wrong_entries.push_back(
            {w.value(1).toString() == QLatin1String("call") ? EntryPart::kCall
                                                            : EntryPart::kExchange,
             to_text(w.value(2).toString()), to_text(w.value(3).toString())});
    }
}

void HistoryLearner::read_answers(const QSqlDatabase& db) {
    const qint64 from = answers_read_;
    const qint64 to = std::min(answers_end_, from + slice_rows_);
    answers_read_ = to;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT at, kind, sent, typed, seconds, wpm FROM drill_answers"
                       " WHERE id > ? AND id <= ? ORDER BY id"));
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec()) return;
    while (q.next()) {
        AnswerCopy c;
        c.at = q.value(0).toString();
        c.answer.kind = static_cast<DrillKind>(q.value(1).toInt());
        c.answer.sent = to_text(q.value(2).toString());
        c.answer.typed = to_text(q.value(3).toString());
        c.answer.seconds = q.value(4).toDouble();
        c.answer.wpm = q.value(5).toInt();
        answers_.push_back(std::move(c));
    }
}

// MAX over no rows still returns one row, holding null, so the null test is what tells that no
// Koch round was played. A stored lesson is clamped before use.
int koch_lesson_reached(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT MAX(score) FROM drill_rounds WHERE kind = %1")
                   .arg(static_cast<int>(DrillKind::kKoch))) &&
        q.next() && !q.value(0).isNull())
        return clamp_koch_lesson(q.value(0).toInt());
    return first_koch_lesson;
}

std::vector<int> best_call_scores(const QSqlDatabase& db, int limit) {
    std::vector<int> out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT score FROM drill_rounds WHERE kind = ? ORDER BY score DESC LIMIT ?"));
    q.addBindValue(static_cast<int>(DrillKind::kCall));
    q.addBindValue(limit);
    if (q.exec())
        while (q.next()) out.push_back(q.value(0).toInt());
    return out;
}

QList<DrillPoint> koch_lessons_over_time(const QSqlDatabase& db) {
    return points(db, static_cast<int>(DrillKind::kKoch), "score");
}

QList<DrillPoint> call_scores_over_time(const QSqlDatabase& db) {
    return points(db, static_cast<int>(DrillKind::kCall), "score");
}

QList<CharacterDay> character_days(const QSqlDatabase& db, int days) {
    // (day, character) -> figures; the days are the last ones that had answers.
    std::map<std::pair<QDate, char16_t>, CharacterDay> cells;
    std::set<QDate> seen_days;
    QSqlQuery q(db);
    // The first ten characters of the time are its date. The inner query picks the newest dates
    // that occur, so idle days use up none of the limit.
    q.prepare(QStringLiteral(
        "SELECT substr(at, 1, 10), kind, sent, typed, seconds FROM drill_answers"
        " WHERE substr(at, 1, 10) IN (SELECT DISTINCT substr(at, 1, 10) FROM drill_answers"
        " ORDER BY 1 DESC LIMIT ?) ORDER BY id"));
    q.addBindValue(days);
    if (!q.exec()) return {};
    while (q.next()) {
        const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        const auto kind = static_cast<DrillKind>(q.value(1).toInt());
        const Text sent = to_text(q.value(2).toString());
        const Text typed = to_text(q.value(3).toString());
        seen_days.insert(day);
        // Makes the cell at its first use. Setting the day and character again on later uses
        // changes nothing, as they are the cell's key.
        const auto cell = [&](char16_t ch) -> CharacterDay& {
            CharacterDay& c = cells[{day, ch}];
            c.day = day;
            c.character = QChar(ch);
            return c;
        };
        // A Koch copy is aligned as it is scored, without its blanks.
        const bool koch = kind == DrillKind::kKoch;
        const Text sent_text = koch ? without_blanks(sent) : sent;
        const Text typed_text = koch ? without_blanks(typed) : typed;
        for (const CharMiss& p : aligned_copy(typed_text, sent_text)) {
            // A pair without a sent character is something typed in excess; it counts against no
            // character.
            if (p.sent == 0) continue;
            CharacterDay& c = cell(p.sent);
            ++c.copies;
            // Pairs K-K, M-N and R-R give K, M and R one copy each, but only K and R a right one.
            if (p.sent == p.typed) ++c.right;
        }
        // Only instant answers are timed, and the whole time goes to the first character sent,
        // whether or not it was typed right.
        if (kind == DrillKind::kInstant && !sent.empty()) {
            CharacterDay& c = cell(sent[0]);
            c.seconds += q.value(4).toDouble();
            ++c.timed;
        }
    }
    QList<CharacterDay> out;
    const auto order = [](QChar ch) {
        // A character outside the Koch order ranks by its code after the whole order: were the
        // order 40 long, code 37 would rank 77, behind 0 to 39.
        const std::size_t at = koch_order.find(ch.unicode());
        return at == std::u16string_view::npos ? koch_order.size() + ch.unicode() : at;
    };
    for (auto& [key, c] : cells) {
        // Until here the seconds are a sum; from here on they are the mean. Without a timed answer
        // they stay 0, and nothing is divided by zero.
        if (c.timed > 0) c.seconds /= c.timed;
        out.append(c);
    }
    std::stable_sort(out.begin(), out.end(), [&](const CharacterDay& a, const CharacterDay& b) {
        if (a.character != b.character) return order(a.character) < order(b.character);
        return a.day < b.day;
    });
    return out;
}

QList<SendingPoint> sending_over_time(const QSqlDatabase& db) {
    QList<SendingPoint> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table is made with the first session kept: without it, nothing to show.
    if (!q.exec(QStringLiteral(
            "SELECT ended, wpm, percent, dah_dit_ratio, dit_spread, dah_spread,"
            " element_gap_spread, char_gap_spread, word_gap_spread FROM sending_sessions"
            " ORDER BY ended, id")))
        return out;
    // The values are taken by position, so the SELECT list, these indexes and the order of
    // SendingPoint's members must change together.
    while (q.next())
        out.append({QDateTime::fromString(q.value(0).toString(), kSendingTimeFormat),
                    q.value(1).toInt(),
                    q.value(2).toInt(), q.value(3).toDouble(), q.value(4).toDouble(),
                    q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                    q.value(8).toDouble()});
    return out;
}

QList<SentCharacter> worst_sent_characters(const QSqlDatabase& db, int limit) {
    // The tallies are added up over all sessions before any character is judged, so a share weighs
    // each sending alike, not each session.
    std::map<char16_t, key::CharTally> totals;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT tally FROM sending_sessions"))) return {};
    while (q.next()) key::add_tally_text(q.value(0).toString().toStdString(), totals);
    QList<SentCharacter> out;
    for (const auto& [ch, t] : totals)
        if (t.wrong > 0) out.append(SentCharacter{QChar(ch), t.sent, t.wrong});
    // Shares compared as cross products: exact, and no division.
    std::stable_sort(out.begin(), out.end(), [](const SentCharacter& a, const SentCharacter& b) {
        // For 3 wrong of 10 against 2 of 5 the products are 15 and 20, so the second comes first.
        // For 1 of 2 against 2 of 4 both are 4, and the 2 wrong decide. The 64-bit products cannot
        // overflow from int counts.
        const qint64 left = qint64{a.wrong} * b.sent, right = qint64{b.wrong} * a.sent;
        return left != right ? left > right : a.wrong > b.wrong;
    });
    // A negative limit gives an empty list.
    if (out.size() > limit) out.resize(std::max(0, limit));
    return out;
}
