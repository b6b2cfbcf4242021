// What a session worked with a contest definition keeps besides the rest: the
// definition's name and each contact as the definition logged it, written with the
// rest (write_pending).
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "app/history/history_store.h"

namespace {
QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

// Binds s.id, which starts at -1 and takes the row's number only once the session is written, so
// the sessions row must be inserted before this runs. On failure the database's text goes into
// `error`, which must not be null.
bool HistoryStore::insert_contest_session(const OpenSession& s, QString* error) {
    QSqlQuery q(database());
    q.prepare(QStringLiteral("INSERT INTO contest_sessions (session_id, contest) VALUES (?, ?)"));
    q.addBindValue(s.id);
    q.addBindValue(utf8(s.record.contest));
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}

// Inserts the contact's own row first, then one row per field of c.truth. It stops at the first
// failure and rolls nothing back itself.
bool HistoryStore::insert_contest_contact(qint64 contact_id, const ScoredContact& c,
                                          QString* error) {
    QSqlDatabase db = database();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO contest_contacts (contact_id, logged_call, true_call, copy, utc,"
        " sent) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v :
         {QVariant(contact_id), QVariant(utf8(c.logged_call)), QVariant(utf8(c.true_call)),
          QVariant(utf8(c.copy)), QVariant(utf8(c.utc)), QVariant(utf8(c.truth.sent))})
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    // A contact without fields is complete with the row above, so the second statement is not even
    // prepared.
    if (c.truth.fields.empty()) return true;
    QSqlQuery f(db);
    if (!f.prepare(QStringLiteral("INSERT INTO contest_fields (contact_id, position, name, value) "
                                  "VALUES (?, ?, ?, ?)"))) {
        *error = f.lastError().text();
        return false;
    }
    // Rows in a table have no order of their own; position keeps the one the fields came in, so
    // three fields are stored as 0, 1 and 2.
    int position = 0;
    for (const FieldValue& field : c.truth.fields) {
        // The statement is prepared once and run for each field: after an exec() the positional
        // binding starts again at the first placeholder.
        f.addBindValue(contact_id);
        f.addBindValue(position++);
        f.addBindValue(utf8(field.name));
        f.addBindValue(utf8(field.value));
        if (!f.exec()) {
            *error = f.lastError().text();
            return false;
        }
    }
    return true;
}
