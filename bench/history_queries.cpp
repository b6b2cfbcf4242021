// How the history holds up when it is large: builds a history of many sessions
// (5,000 of 40 contacts, 200,000 contacts, by default) through the same store the
// program writes with, one commit per contact, then times opening it and each
// query behind the Progress window, and the window's whole first showing.
//
//   history_queries [--sessions N] [--contacts M] [--copies C] [--runs R] [--file PATH]
//
// Prints milliseconds; query times are the best and the median of R runs. With
// --file the history is kept in PATH, and a PATH that is there already is used as it
// is (a history of a million contacts takes minutes to build). --copies C copies each
// contact C times over in SQL after building: --contacts 40 --copies 5 makes a million
// contacts in 5,000 sessions without a million commits. Then the window's
// longest stalls (a 1 ms timer on the main thread) while it first shows with its
// charts, while a filter changes, and while Export CSV writes the whole history.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

#include "drills/koch.h"
#include "app/history/history_queries.h"
#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "stall_meter.h"
#include "tools/fixtures/sample_history.h"
#include "app/widgets/start_up_style.h"

namespace {

double ms_since(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

void time_query(const char* name, int runs, const std::function<qsizetype()>& query) {
    std::vector<double> times;
    qsizetype rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        rows = query();
        times.push_back(ms_since(t));
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-34s %8.2f ms best %8.2f ms median  (%lld rows)\n", name, times.front(),
                times[times.size() / 2], static_cast<long long>(rows));
}

int arg_value(const QStringList& args, const QString& name, int fallback) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

// Each session's contacts, and their wrong entries, `copies` times over, in one
// transaction: a history of a million contacts without a million commits. The rows
// of a history the store just made have ids 1 to N, so the copy k of contact i is
// contact k * N + i.
void copy_contacts(QSqlDatabase db, int copies) {
    QSqlQuery q(db);
    q.exec(QStringLiteral(
        "SELECT (SELECT MAX(id) FROM contacts), (SELECT MAX(id) FROM wrong_entries)"));
    q.next();
    const qint64 contacts = q.value(0).toLongLong();
    const qint64 wrong = q.value(1).toLongLong();
    q.finish();
    db.transaction();
    for (int k = 1; k < copies; ++k) {
        q.exec(QStringLiteral(
                   "INSERT INTO contacts (session_id, number, logged, session_seconds, call,"
                   " exchange, station_wpm, seconds_to_log, call_queries, exchange_queries)"
                   " SELECT session_id, number + %1, logged, session_seconds, call, exchange,"
                   " station_wpm, seconds_to_log, call_queries, exchange_queries FROM contacts"
                   " WHERE id <= %2 ORDER BY id")
                   .arg(k * 1000)
                   .arg(contacts));
        q.exec(QStringLiteral("INSERT INTO wrong_entries (contact_id, part, typed, sent)"
                              " SELECT contact_id + %1, part, typed, sent FROM wrong_entries"
                              " WHERE id <= %2 ORDER BY id")
                   .arg(k * contacts)
                   .arg(wrong));
    }
    q.exec(QStringLiteral("UPDATE sessions SET contacts = contacts * %1").arg(copies));
    db.commit();
}

// Runs `step` from the event loop and keeps the loop going until `done`: the
// longest stall of the main thread, and the time until done.
void time_stall(const char* name, const std::function<void()>& step,
                const std::function<bool()>& done) {
    StallMeter meter;
    QElapsedTimer t;
    QTimer::singleShot(0, [&] {
        meter.reset();
        t.start();
        step();
    });
    QApplication::processEvents();
    while (!t.isValid() || !done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::printf("  %-40s longest stall %7.1f ms, done after %8.1f ms\n", name, meter.worst_ms(),
                ms_since(t));
}

// A Koch copy of half an hour at 75 wpm scored, copied well and typed as something
// else: the time, and how far the process's peak memory rose.
void time_long_copies() {
    const auto peak_mb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024.0;
    };
    std::uint32_t seed = 5;
    const auto drawn = [&](std::size_t n, std::u16string_view set) {
        Text out;
        for (std::size_t k = 0; k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            out += set[(seed >> 16) % set.size()];
            if (k % 5 == 4) out += u' ';
        }
        return out;
    };
    const Text sent = drawn(30 * 75 * 5, koch_order);
    Text good = sent;
    for (std::size_t at = 50; at < good.size(); at += 97) good[at] = u'E';
    const Text other = drawn(sent.size(), koch_order);
    const std::pair<const char*, const Text*> copies[] = {
        {"30 min at 75 wpm, a miss in 80", &good}, {"30 min at 75 wpm, all else", &other}};
    for (const auto& [name, typed] : copies) {
        const double before = peak_mb();
        QElapsedTimer t;
        t.start();
        const CopyScore score = score_copy(*typed, sent);
        std::printf("Koch copy scored, %s: %.1f ms, %d %% copied, peak memory +%.0f MB\n", name,
                    ms_since(t), score.percent(), peak_mb() - before);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    SampleHistory shape;
    shape.sessions = arg_value(args, QStringLiteral("--sessions"), 5000);
    shape.contacts_per_session = arg_value(args, QStringLiteral("--contacts"), 40);
    shape.practice_texts = shape.sessions / 5;
    const int runs = std::max(1, arg_value(args, QStringLiteral("--runs"), 5));
    const int copies = std::max(1, arg_value(args, QStringLiteral("--copies"), 1));
    apply_start_up_style(app, QStringLiteral("Auric"));
    time_long_copies();

    QTemporaryDir folder;
    const qsizetype file_arg = args.indexOf(QStringLiteral("--file"));
    const QString path = file_arg >= 0 && file_arg + 1 < args.size()
                             ? args[file_arg + 1]
                             : folder.filePath(QStringLiteral("history.sqlite"));
    if (!QFileInfo::exists(path)) {
        HistoryStore store(path);
        if (!store.recording()) {
            std::fprintf(stderr, "%s\n", qPrintable(store.notice()));
            return 1;
        }
        // The large file is built without waiting for the disk at each commit, which
        // would take an hour here; what that wait costs a contact is measured below.
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        QElapsedTimer t;
        t.start();
        write_sample_history(store, shape);
        const double ms = ms_since(t);
        const long long contacts = 1LL * shape.sessions * shape.contacts_per_session;
        std::printf(
            "built %d sessions, %lld contacts: %.1f s, %.3f ms per contact committed"
            " (synchronous = NORMAL)\n",
            shape.sessions, contacts, ms / 1000, ms / std::max(1LL, contacts));
        if (copies > 1) {
            t.restart();
            copy_contacts(store.database(), copies);
            std::printf("each contact copied to %d in one transaction: %.1f s\n", copies,
                        ms_since(t) / 1000);
        }
    }
    // One contact's commit as the program makes it (synchronous = FULL: the commit
    // waits for the disk) and without that wait, on a small history of its own.
    for (const char* mode : {"FULL", "NORMAL"}) {
        QTemporaryDir small;
        HistoryStore store(small.filePath(QStringLiteral("history.sqlite")));
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA synchronous = ") + mode);
        SampleHistory few;
        few.sessions = 10;
        few.contacts_per_session = 30;
        QElapsedTimer t;
        t.start();
        write_sample_history(store, few);
        std::printf("one contact committed, synchronous = %s: %.2f ms\n", mode,
                    ms_since(t) / (few.sessions * few.contacts_per_session));
    }
    std::printf("file: %.1f MB\n", QFileInfo(path).size() / 1e6);

    QElapsedTimer open_time;
    open_time.start();
    HistoryStore store(path);
    std::printf("open (lock, page check, schema): %.1f ms\n", ms_since(open_time));
    if (!store.recording()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.notice()));
        return 1;
    }
    const QSqlDatabase db = store.database();
    const HistoryFilter all;
    const HistoryFilter run_rst{0, 0};
    const qint64 newest = history_sessions(db, all).last().id;
    std::printf("queries (best and median of %d):\n", runs);
    time_query("sessions, all", runs, [&] { return history_sessions(db, all).size(); });
    time_query("sessions, Run + RST", runs, [&] { return history_sessions(db, run_rst).size(); });
    time_query("contacts per 10 minutes", runs,
               [&] { return contacts_per_ten_minutes(db, newest).size(); });
    time_query("seconds per contact, all", runs,
               [&] { return seconds_per_contact(db, all).size(); });
    time_query("seconds per contact, Run + RST", runs,
               [&] { return seconds_per_contact(db, run_rst).size(); });
    time_query("miscopied characters, all", runs,
               [&] { return miscopied_characters(db, all).size(); });
    time_query("most queried calls, all", runs,
               [&] { return most_queried_calls(db, all, 10).size(); });
    time_query("practice totals", runs, [&] { return qsizetype(practice_totals(db).texts); });
    for (const auto& [name, filter] : {std::pair{"chart totals in slices, all", all},
                                       {"chart totals in slices, Run + RST", run_rst}}) {
        ContactTotals totals(filter);
        double longest = 0;
        int slices = 0;
        QElapsedTimer whole;
        whole.start();
        for (bool in = false; !in; ++slices) {
            QElapsedTimer t;
            t.start();
            in = totals.gather(db, 30);
            longest = std::max(longest, ms_since(t));
        }
        std::printf("  %-34s %8.1f ms in %d slices, longest %.1f ms\n", name, ms_since(whole),
                    slices, longest);
    }

    QElapsedTimer shown;
    shown.start();
    ProgressWindow window(store);
    window.resize(1180, 720);
    window.show();
    // The sessions are read a slice at a time between the window's events.
    while (!window.sessions_ready()) QApplication::processEvents();
    const QPixmap picture = window.grab();  // everything laid out and painted once
    std::printf("Progress window made, filled and painted: %.1f ms\n", ms_since(shown));
    std::vector<double> refreshes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        window.refresh();
        while (!window.sessions_ready()) QApplication::processEvents();
        refreshes.push_back(ms_since(t));
    }
    std::sort(refreshes.begin(), refreshes.end());
    std::printf("Progress window refresh: %.1f ms best, %.1f ms median\n", refreshes.front(),
                refreshes[refreshes.size() / 2]);
    while (!window.charts_ready()) QApplication::processEvents();
    window.close();

    std::printf("the window's main thread (longest stall; until the charts or files are done):\n");
    QElapsedTimer idle;
    time_stall(
        "window idle for 2 s (the machine's own noise)", [&] { idle.start(); },
        [&] { return idle.isValid() && idle.elapsed() > 2000; });
    ProgressWindow fresh(store);
    fresh.resize(1180, 720);
    time_stall(
        "Progress window first shown", [&] { fresh.show(); }, [&] { return fresh.charts_ready(); });
    auto* mode = fresh.findChild<QComboBox*>(QStringLiteral("ModeFilter"));
    time_stall(
        "mode filter: Run (first time)", [&] { mode->setCurrentIndex(1); },
        [&] { return fresh.charts_ready(); });
    time_stall(
        "mode filter: All modes (seen before)", [&] { mode->setCurrentIndex(0); },
        [&] { return fresh.charts_ready(); });
    QTemporaryDir out;
    bool exported = false;
    BoxCloser boxes;
    time_stall(
        "Export CSV, the whole history", [&] { exported = fresh.export_to(out.path()); },
        [&] { return exported || !boxes.last.isEmpty(); });
    std::printf("  export: %s\n", qPrintable(boxes.last.section(QLatin1Char('\n'), 0, 0)));
    return picture.isNull() ? 1 : 0;
}
