#include "history/drill_queries.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <set>

#include "drills/koch.h"
#include "history/confusion.h"
#include "qt_text.h"

namespace {

// One copy to learn from, with the time that puts it in order.
struct Copy {
    QString at;
    DrillAnswer answer;  // a contact's pieces become answers of kind kCall
    const ContactRecord* contact = nullptr;
};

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
    std::vector<ContactRecord> contacts;
    std::vector<QString> contact_times;
    std::map<qint64, std::size_t> by_id;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT id, logged, call, exchange FROM contacts ORDER BY id"))) {
        while (q.next()) {
            by_id[q.value(0).toLongLong()] = contacts.size();
            ContactRecord c;
            c.call = to_text(q.value(2).toString());
            c.exchange = to_text(q.value(3).toString());
            contacts.push_back(std::move(c));
            contact_times.push_back(q.value(1).toString());
        }
    }
    if (q.exec(QStringLiteral(
            "SELECT contact_id, part, typed, sent FROM wrong_entries ORDER BY id"))) {
        while (q.next()) {
            const auto it = by_id.find(q.value(0).toLongLong());
            if (it == by_id.end()) continue;
            contacts[it->second].wrong_entries.push_back(
                {q.value(1).toString() == QLatin1String("call") ? EntryPart::kCall
                                                                : EntryPart::kExchange,
                 to_text(q.value(2).toString()), to_text(q.value(3).toString())});
        }
    }
    std::vector<Copy> copies;
    for (std::size_t i = 0; i < contacts.size(); ++i)
        copies.push_back({contact_times[i], {}, &contacts[i]});
    if (q.exec(QStringLiteral(
            "SELECT at, kind, sent, typed, seconds, wpm FROM drill_answers ORDER BY id"))) {
        while (q.next()) {
            DrillAnswer a;
            a.kind = static_cast<DrillKind>(q.value(1).toInt());
            a.sent = to_text(q.value(2).toString());
            a.typed = to_text(q.value(3).toString());
            a.seconds = q.value(4).toDouble();
            a.wpm = q.value(5).toInt();
            copies.push_back({q.value(0).toString(), std::move(a), nullptr});
        }
    }
    // The times are ISO texts of local time: they sort as they read.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.at < b.at; });
    for (const Copy& c : copies) {
        if (c.contact)
            model.learn(*c.contact);
        else
            model.learn(c.answer);
    }
}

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
            if (p.sent == 0) continue;
            CharacterDay& c = cell(p.sent);
            ++c.copies;
            if (p.sent == p.typed) ++c.right;
        }
        if (kind == DrillKind::kInstant && !sent.empty()) {
            CharacterDay& c = cell(sent[0]);
            c.seconds += q.value(4).toDouble();
            ++c.timed;
        }
    }
    QList<CharacterDay> out;
    const auto order = [](QChar ch) {
        const std::size_t at = koch_order.find(ch.unicode());
        return at == std::u16string_view::npos ? koch_order.size() + ch.unicode() : at;
    };
    for (auto& [key, c] : cells) {
        if (c.timed > 0) c.seconds /= c.timed;
        out.append(c);
    }
    std::stable_sort(out.begin(), out.end(), [&](const CharacterDay& a, const CharacterDay& b) {
        if (a.character != b.character) return order(a.character) < order(b.character);
        return a.day < b.day;
    });
    return out;
}
