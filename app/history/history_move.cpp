#include "app/history/history_move.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include "app/files/app_paths.h"

namespace {

const QString kName = QStringLiteral("history.sqlite");

// Folds the write-ahead log into the file and leaves it without one, holding the file
// to itself meanwhile: a copy of the program that has it open keeps it locked.
bool make_whole(const QString& path) {
    const QString connection = QStringLiteral("history-move");
    bool whole = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        if (db.isValid() && db.open()) {
            QSqlQuery q(db);
            whole = q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
                    q.exec(QStringLiteral("BEGIN IMMEDIATE")) && q.exec(QStringLiteral("COMMIT")) &&
                    q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next() &&
                    q.value(0).toString() == QLatin1String("delete");
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // The log is folded in; a leftover file would belong to no database once moved.
    return whole && !QFileInfo::exists(path + QStringLiteral("-wal"));
}

}  // namespace

HistoryMove move_old_history(const QString& old_folder, const QString& new_folder) {
    const QString old_path = QDir(old_folder).filePath(kName);
    const QString new_path = QDir(new_folder).filePath(kName);
    // Nothing to move, or the new one is already there (or is the same file, where
    // the file system does not tell the two spellings apart).
    if (!QFileInfo::exists(old_path) || QFileInfo::exists(new_path)) return {new_path, false};
    if (!QDir().mkpath(new_folder) || !make_whole(old_path) || !QFile::rename(old_path, new_path))
        return {old_path, false};
    QFile::remove(old_path + QStringLiteral("-shm"));  // the lock index, rebuilt on open
    QDir().rmdir(old_folder);                          // only when nothing else is in it
    return {new_path, true};
}

void move_history_of_earlier_versions() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (QFileInfo(history_file_path()).absolutePath() != QDir(data).absolutePath()) return;
    const QString earlier =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("Dashwren"));
    const HistoryMove move = move_old_history(earlier, data);
    if (move.path != history_file_path()) set_history_folder(QFileInfo(move.path).absolutePath());
}
