#pragma once
// The history on disk: one SQLite file (WAL, schema version in PRAGMA
// user_version) written through Qt SQL. Each contact is committed as it is logged,
// so a crash loses at most the contact in progress.
//
// A file that cannot be opened, is held by another running copy, or is corrupt
// never stops the program: the store then records nothing and notice() says why,
// naming the file. A corrupt file is renamed aside, never deleted, and a new one
// started in its place, whether the damage is seen as it opens or by a later write. A file that may
// not be written (its permissions, its folder's, a read-only file system) is opened for reading
// only: the Progress window shows it, and nothing new is recorded.
//
// Every row (sessions, contacts, practice, drill answers and rounds) waits in one
// queue until a write takes it. A write that fails (a full disk) stops recording
// until the next record of any kind, which tries again with everything not yet
// written: nothing is lost while the program runs, and a session's row gets its end
// once the file takes writes again.
//
// A file of a newer layout is refused before anything is written to it. One of an
// older layout that may not be written is shown as it is: what it lacks reads as
// empty.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

#include "drills/drill_records.h"
#include "history/history_records.h"

class HistoryStore final : public HistorySink, public DrillSink {
  public:
    static constexpr int kSchemaVersion = 2;

    // Files up to this size have every page looked at as they open (a few tens of
    // milliseconds); a larger one's damage is found by the write that meets it.
    static constexpr qint64 kCheckAtOpenBytes = qint64{4} << 20;

    explicit HistoryStore(const QString& path, qint64 check_up_to_bytes = kCheckAtOpenBytes);
    ~HistoryStore() override;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool recording() const { return open_ && !stalled_; }
    // Opened for reading only: the history is there to see, nothing is recorded.
    bool read_only() const { return read_only_; }
    // Empty while all is well; otherwise the one sentence for the operator.
    QString notice() const { return notice_; }
    // The same in a few words for a narrow place (the status bar): what happened and
    // the file, the home folder written "~"; the reason is in notice().
    QString brief_notice() const { return brief_notice_.isEmpty() ? notice_ : brief_notice_; }
    QString path() const { return path_; }
    // Where a corrupt file was moved, or empty.
    QString set_aside_path() const { return set_aside_; }
    // The connection the Progress window reads through (invalid when the file could
    // not be opened).
    QSqlDatabase database() const;
    // Told once when recording stops after a failed write.
    std::function<void(const QString& notice)> on_trouble;
    // Told when a later write succeeded and recording goes on.
    std::function<void(const QString& notice)> on_resumed;

    void session_started(const SessionRecord& session) override;
    void contact_logged(const SessionRecord& session, const ContactRecord& contact) override;
    void session_ended(const SessionRecord& session) override;
    void practice_recorded(const PracticeRecord& practice) override;
    // DrillSink (history_store_drills.cpp).
    void drill_answer(const DrillAnswer& answer) override;
    void drill_round(const DrillRound& round) override;

  private:
    enum class Opened { kOk, kLocked, kCorrupt, kFailed };
    // A session with something not yet in the file: the one in progress, and any
    // that ended while the file took no writes.
    struct OpenSession {
        SessionRecord record;
        qint64 id = -1;  // its row, once written
        std::vector<ContactRecord> unsaved;
        bool ended = false;
    };
    Opened open_file(QString* error);
    // Sets a damaged file aside (kept, renamed) and opens a new one in its place.
    Opened start_afresh(QString* error);
    bool open_read_only(const QString& reason);
    void close_connection();
    void write(const QString& what);
    // A write failed: recording stops, said once, until a later write succeeds.
    void stall(const QString& what, const QString& error);
    bool write_pending(QString* error);
    bool insert_session(OpenSession& s, QString* error);
    bool insert_contact(const OpenSession& s, const ContactRecord& c, QString* error);
    bool update_session(const OpenSession& s, QString* error);
    bool insert_practice(const PracticeRecord& p, QString* error);
    // history_store_drills.cpp
    bool insert_drill_answer(const DrillAnswer& a, QString* error);
    bool insert_drill_round(const DrillRound& r, QString* error);
    // history_store_contests.cpp
    bool insert_contest_session(const OpenSession& s, QString* error);
    bool insert_contest_contact(qint64 contact_id, const ScoredContact& c, QString* error);

    QString path_;
    QString connection_;
    QString notice_;
    QString brief_notice_;
    QString set_aside_;
    qint64 check_up_to_bytes_;
    bool open_ = false;
    bool read_only_ = false;
    bool stalled_ = false;  // a write failed; the next record tries again
    std::vector<OpenSession> sessions_;
    std::vector<PracticeRecord> unsaved_practice_;
    std::vector<DrillAnswer> unsaved_answers_;
    std::vector<DrillRound> unsaved_rounds_;
};

// Brings the database at db forward to `version`, one step at a time, each step in
// a transaction of its own. False (and the reason in `error`) when a step failed.
bool migrate_history(QSqlDatabase& db, int version, QString* error);

// Database texts for the recorder's codes, and back.
QString history_time(DateTime t);
QString mode_name(int mode_index);
