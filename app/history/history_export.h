#pragma once
// The history as CSV files for a spreadsheet, one per table: sessions.csv,
// contacts.csv, wrong_entries.csv and practice.csv, and the pile-ups' and drills'
// pileup_sessions.csv, pileup_contacts.csv, drill_answers.csv and drill_rounds.csv.
//
// The files are replaced together or not at all: the rows go to temporary files
// beside them, each flushed and checked, and they take the files' names only once all
// are complete, so a full disk or a cancel leaves an earlier export as it was.
// An existing file keeps its permissions; a name that is a symbolic link has the file
// it links to replaced; a read-only file stops the export before anything is written.
//
// A history of a million contacts takes seconds to write, so the export goes a slice
// at a time: the window runs between slices and shows how far it got.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// One value as a CSV cell. Quoted where it holds a comma, a quote or a line end. A
// text a spreadsheet would take for a formula (one starting with = + - @, a tab or a
// carriage return) is kept as text by a leading apostrophe; numbers are left alone.
QString csv_cell(const QVariant& value);

// The files an export into folder writes, in their order.
QStringList history_csv_files(const QString& folder);

class HistoryCsvExport {
  public:
    enum class State { kRunning, kDone, kFailed, kCancelled };

    HistoryCsvExport(const QSqlDatabase& db, const QString& folder);
    ~HistoryCsvExport();
    HistoryCsvExport(const HistoryCsvExport&) = delete;
    HistoryCsvExport& operator=(const HistoryCsvExport&) = delete;

    // Writes rows for about budget_ms (at least one row), and the files' names at
    // the end.
    State step(int budget_ms);
    // Drops what was written; the files already in the folder stay as they were.
    void cancel();

    State state() const { return state_; }
    // How far the export is, from 0 to 1.
    double fraction() const;
    // The files written (once done).
    QStringList written() const { return written_; }
    // Why it failed, naming the file.
    QString error() const { return error_; }

  private:
    struct Table;
    bool next_table();
    void finish();
    void fail(const QString& path, const QString& why);

    QSqlDatabase db_;
    QString folder_;
    std::unique_ptr<Table> table_;
    int table_index_ = -1;
    State state_ = State::kRunning;
    qint64 rows_before_ = 0;  // rows of the tables already written
    qint64 rows_total_ = 0;
    QStringList written_;
    QString error_;
    struct Pending;
    std::unique_ptr<Pending> pending_;
};

// The whole export at once: the files written, or false with the reason.
bool export_history_csv(const QSqlDatabase& db, const QString& folder, QStringList* written,
                        QString* error);
