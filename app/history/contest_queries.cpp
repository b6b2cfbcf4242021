/*
 * Rebuilds one session's contest log with three queries: the definition and call, the sent fields
 * grouped by contact, then the contacts, which pick up their fields by id. The fields come first
 * so that a damaged one is known before its contact is built. The name and call are filled in
 * last, so a query that fails on the way returns the same empty name as a session without a
 * definition.
 */
#include "app/history/contest_queries.h"

#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <set>

namespace {

std::string utf8(const QVariant& v) {
    return v.toString().toStdString();
}

}  // namespace

StoredContestLog stored_contest_log(const QSqlDatabase& db, qint64 session_id) {
    StoredContestLog log;
    QSqlQuery s(db);
    s.prepare(
        QStringLiteral("SELECT k.contest, s.my_call FROM contest_sessions k JOIN sessions s"
                       " ON s.id = k.session_id WHERE k.session_id = ?"));
    s.addBindValue(session_id);
    if (!s.exec() || !s.next() || s.value(0).isNull()) return log;
    const std::string contest = utf8(s.value(0));
    const std::string my_call = utf8(s.value(1));

    // Each contact's fields, in the order sent; a contact with a damaged field is left out.
    std::map<qint64, std::vector<FieldValue>> fields;
    std::set<qint64> damaged;
    QSqlQuery f(db);
    f.prepare(
        QStringLiteral("SELECT f.contact_id, f.name, f.value FROM contest_fields f JOIN contacts c"
                       " ON c.id = f.contact_id WHERE c.session_id = ?"
                       " ORDER BY f.contact_id, f.position"));
    f.addBindValue(session_id);
    if (!f.exec()) return log;
    while (f.next()) {
        const qint64 id = f.value(0).toLongLong();
        // An empty value is allowed, but an empty name is not. One bad row condemns the whole
        // contact, even if its other fields were stored.
        if (f.value(1).isNull() || f.value(2).isNull() || f.value(1).toString().isEmpty()) {
            damaged.insert(id);
            continue;
        }
        fields[id].push_back({utf8(f.value(1)), utf8(f.value(2))});
    }

    QSqlQuery c(db);
    c.prepare(
        QStringLiteral("SELECT c.id, k.logged_call, k.true_call, k.copy, k.utc, k.sent"
                       " FROM contacts c JOIN contest_contacts k ON k.contact_id = c.id"
                       " WHERE c.session_id = ? ORDER BY c.id"));
    c.addBindValue(session_id);
    if (!c.exec()) return log;
    while (c.next()) {
        const qint64 id = c.value(0).toLongLong();
        bool whole = !damaged.count(id);
        // Columns 1 to 5 are the texts from the logged call to what was sent. Only a null rules
        // the contact out; an empty text passes.
        for (int i = 1; i <= 5; ++i) whole = whole && !c.value(i).isNull();
        if (!whole) continue;
        ScoredContact contact;
        contact.logged_call = utf8(c.value(1));
        contact.true_call = utf8(c.value(2));
        contact.copy = utf8(c.value(3));
        contact.utc = utf8(c.value(4));
        contact.truth.call = contact.true_call;
        contact.truth.sent = utf8(c.value(5));
        // A contact without field rows is still kept, with no fields.
        if (const auto it = fields.find(id); it != fields.end())
            contact.truth.fields = std::move(it->second);
        log.contacts.push_back(std::move(contact));
    }
    log.contest = contest;
    log.my_call = my_call;
    return log;
}
