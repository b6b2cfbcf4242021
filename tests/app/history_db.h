#pragma once
// Reading a history file the way a test checks it: every row of a query as texts,
// through a connection of the test's own that is gone when the call returns.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace history_test {

inline QList<QStringList> rows(const QString& path, const QString& sql) {
    QList<QStringList> result;
    const QString name = QStringLiteral("history-test-reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
                    result << row;
                }
            } else {
                result << QStringList{QStringLiteral("error: ") + q.lastError().text()};
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

}  // namespace history_test
