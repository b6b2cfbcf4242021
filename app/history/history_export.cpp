#include "app/history/history_export.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

#include <unistd.h>

#include "soundfile/output_file.h"

namespace {

// Each table and the column that orders its rows (its row id).
struct Exported {
    const char* table;
    const char* key;
};
const Exported kTables[] = {
    {"sessions", "id"},
    {"contacts", "id"},
    {"wrong_entries", "id"},
    {"practice", "id"},
    {"pileup_sessions", "session_id"},
    {"pileup_contacts", "contact_id"},
    {"drill_answers", "id"},
    {"drill_rounds", "id"},
};

// What a spreadsheet would run as a formula (or, for tab and CR, what some strip
// before looking for one).
bool starts_formula(const QString& s) {
    if (s.isEmpty()) return false;
    const QChar c = s.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

std::string local_name(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

QString csv_cell(const QVariant& value) {
    QString s = value.toString();
    if (value.typeId() == QMetaType::QString && starts_formula(s)) s.prepend(u'\'');
    if (s.contains(u',') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r')) {
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        s = u'"' + s + u'"';
    }
    return s;
}

QStringList history_csv_files(const QString& folder) {
    QStringList paths;
    for (const Exported& t : kTables)
        paths << QDir(folder).filePath(QLatin1String(t.table) + QStringLiteral(".csv"));
    return paths;
}

struct HistoryCsvExport::Table {
    explicit Table(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    QSaveFile* file = nullptr;
    QString path;
    int columns = 0;
    qint64 last_id = 0;
    // Rows wait here and go to the file in large writes, straight to the system
    // (the file is unbuffered), so that a failing write is seen at once, with the
    // system's reason.
    QByteArray waiting;
    QString reason;
    qint64 unsynced = 0;

    bool write_waiting() {
        errno = 0;
        const qint64 written = file->write(waiting);
        const int error = errno;
        if (written == waiting.size()) {
            waiting.clear();
            // On the disk as it goes, so that the commit at the end, which waits for
            // all of it, has little left to wait for.
            unsynced += written;
            if (unsynced < kSyncBytes) return true;
            unsynced = 0;
            if (::fdatasync(file->handle()) == 0) return true;
            reason = qt_error_string(errno);
            return false;
        }
        reason = error != 0 ? qt_error_string(error) : file->errorString();
        return false;
    }
    bool add(const QByteArray& line) {
        waiting += line;
        return waiting.size() < kWriteBytes || write_waiting();
    }
    static constexpr qsizetype kWriteBytes = 256 * 1024;
    static constexpr qint64 kSyncBytes = 8 * 1024 * 1024;
};

struct HistoryCsvExport::Pending {
    std::vector<std::unique_ptr<QSaveFile>> files;
    std::vector<OutputFile> outputs;
};

HistoryCsvExport::HistoryCsvExport(const QSqlDatabase& db, const QString& folder)
    : db_(db), folder_(folder), pending_(std::make_unique<Pending>()) {
    for (const QString& path : history_csv_files(folder)) {
        OutputFile out = inspect_output(local_name(path));
        if (!out.error.empty()) {
            fail(path, QString::fromStdString(out.error));
            return;
        }
        if (out.read_only) {
            state_ = State::kFailed;
            error_ = QString::fromStdString(read_only_refusal(out, {}));
            pending_.reset();
            return;
        }
        pending_->outputs.push_back(std::move(out));
    }
    // The ids tell how far each table is, without counting a million rows first.
    for (const Exported& t : kTables) {
        QSqlQuery q(db_);
        if (q.exec(QStringLiteral("SELECT MAX(%1) FROM %2")
                       .arg(QLatin1String(t.key), QLatin1String(t.table))) &&
            q.next())
            rows_total_ += q.value(0).toLongLong();
    }
    next_table();
}

HistoryCsvExport::~HistoryCsvExport() = default;

double HistoryCsvExport::fraction() const {
    if (state_ == State::kDone) return 1.0;
    if (rows_total_ <= 0) return 0.0;
    const qint64 done = rows_before_ + (table_ ? table_->last_id : 0);
    return std::min(1.0, static_cast<double>(done) / static_cast<double>(rows_total_));
}

bool HistoryCsvExport::next_table() {
    if (table_) rows_before_ += table_->last_id;
    table_.reset();
    if (++table_index_ == static_cast<int>(std::size(kTables))) {
        finish();
        return false;
    }
    const Exported& exported = kTables[table_index_];
    const QString path = history_csv_files(folder_)[table_index_];
    const OutputFile& out = pending_->outputs[table_index_];
    table_ = std::make_unique<Table>(db_);
    table_->path = path;
    table_->query.setForwardOnly(true);
    if (!table_->query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                .arg(QLatin1String(exported.table), QLatin1String(exported.key)))) {
        fail(path, table_->query.lastError().text());
        return false;
    }
    // Written where a link leads, so the link itself stays.
    auto file = std::make_unique<QSaveFile>(QFile::decodeName(out.target.c_str()));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(path, file->errorString());
        return false;
    }
    if (!take_over_permissions(file->handle(), out)) {
        fail(path, qt_error_string(errno));
        return false;
    }
    table_->file = file.get();
    pending_->files.push_back(std::move(file));
    const QSqlRecord columns = table_->query.record();
    table_->columns = columns.count();
    QStringList line;
    for (int i = 0; i < columns.count(); ++i) line << columns.fieldName(i);
    table_->add(line.join(u',').toUtf8() + '\n');
    return true;
}

HistoryCsvExport::State HistoryCsvExport::step(int budget_ms) {
    QElapsedTimer clock;
    clock.start();
    QStringList line;
    int rows = 0;
    while (state_ == State::kRunning) {
        if (++rows % 256 == 0 && clock.elapsed() >= budget_ms) break;
        Table& t = *table_;
        if (!t.query.next()) {
            if (t.query.lastError().isValid())
                fail(t.path, t.query.lastError().text());
            else if (!t.write_waiting())
                fail(t.path, t.reason);
            else
                next_table();
            continue;
        }
        line.clear();
        for (int i = 0; i < t.columns; ++i) line << csv_cell(t.query.value(i));
        t.last_id = t.query.value(0).toLongLong();
        if (!t.add(line.join(u',').toUtf8() + '\n')) fail(t.path, t.reason);
    }
    return state_;
}

void HistoryCsvExport::finish() {
    const QStringList paths = history_csv_files(folder_);
    // Checked here: commit() alone misses a write that failed before it (a full disk),
    // and would put a cut-off file in place. Each table's rows were written whole.
    for (std::size_t i = 0; i < pending_->files.size(); ++i) {
        QSaveFile& file = *pending_->files[i];
        if (!file.flush() || file.error() != QFileDevice::NoError)
            return fail(paths[static_cast<int>(i)], file.errorString());
    }
    for (std::size_t i = 0; i < pending_->files.size(); ++i) {
        if (!pending_->files[i]->commit())
            return fail(paths[static_cast<int>(i)], pending_->files[i]->errorString());
        written_ << paths[static_cast<int>(i)];
    }
    pending_.reset();
    state_ = State::kDone;
}

void HistoryCsvExport::fail(const QString& path, const QString& why) {
    // The message first: path and why may live in the table that goes next.
    error_ = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    table_.reset();
    pending_.reset();  // the temporary files go; the folder's files stay as they were
    state_ = State::kFailed;
}

void HistoryCsvExport::cancel() {
    if (state_ != State::kRunning) return;
    table_.reset();
    pending_.reset();
    state_ = State::kCancelled;
}

bool export_history_csv(const QSqlDatabase& db, const QString& folder, QStringList* written,
                        QString* error) {
    HistoryCsvExport job(db, folder);
    while (job.step(1000) == HistoryCsvExport::State::kRunning) {
    }
    if (job.state() != HistoryCsvExport::State::kDone) {
        if (error) *error = job.error();
        return false;
    }
    if (written) *written = job.written();
    return true;
}
