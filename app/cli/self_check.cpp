/*
 * Opens the real window in a running QApplication, operates it by its controls and prints an ok or
 * FAIL line for each check. A timer answers message boxes meanwhile and gathers their texts in one
 * list, which the start-up, county and closing checks read. The steps share one window, so their
 * order counts: closing it comes last, because that is what saves the settings. One failed check
 * is enough for status 1, but the later ones still run.
 */
#include "app/cli/self_check.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "contest/county_lists.h"
#include "contest/simulator_state.h"
#include "app/effects/radio_effects.h"
#include "app/files/app_paths.h"
#include "app/files/settings_file.h"
#include "app/history/history_store.h"
#include "keyer/wav_file.h"
#include "app/program/program.h"
#include "ui_newmorse.h"
#include "app/widgets/radio_group.h"
#include "app/window/newmorse.h"

namespace {

void say(const QString& line) {
    // Flushed after each line, so that the results so far are seen even if a later step ends the
    // program.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString native(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

// A contact recorded into a history file of its own, beside none of the user's, and
// read back: the SQLite driver of Qt is a plugin that a package can lack. Returns the
// call read back, or why there is none.
QString history_round_trip(const QString& path) {
    HistoryStore store(path);
    // The notice is returned in place of the call, so the caller's comparison fails and its FAIL
    // line shows the reason.
    if (!store.recording()) return store.notice();
    SessionRecord session;
    session.start = session.end = SystemClock().now();
    session.mode = kModeRun;
    session.my_call = u"QX0DAH";
    store.session_started(session);
    ContactRecord contact;
    contact.number = 1;
    contact.logged = session.start;
    contact.call = u"W5AD";
    // The session goes in again with the contact, its count already including it.
    session.contacts = 1;
    store.contact_logged(session, contact);
    QSqlQuery q(store.database());
    if (!store.recording() || !q.exec(QStringLiteral("SELECT call FROM contacts")) || !q.next())
        return store.notice();
    return q.value(0).toString();
}

}  // namespace

int run_self_check() {
    // Every box is answered with its default button and its text kept: nothing
    // here waits for a person.
    QStringList boxes;
    QTimer answer;
    answer.setInterval(20);
    // A modal box runs an event loop of its own in which this timer still fires, so a call below
    // that opens one is answered and goes on.
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible()) continue;
            boxes << box->text();
            if (box->defaultButton())
                box->defaultButton()->click();
            else
                box->done(0);
        }
    });
    answer.start();

    bool ok = true;
    const auto check = [&ok](bool passed, const QString& what) {
        say(QStringLiteral("%1 %2").arg(passed ? QStringLiteral("ok  ") : QStringLiteral("FAIL"),
                                        what));
        ok = ok && passed;
    };
    say(QStringLiteral("data folders: %1")
            .arg(QString::fromStdString(folders_tried(data_folders()))));

    Program program = assemble_program();
    TCWFM& window = *program.window;
    window.show();
    QCoreApplication::processEvents();
    check(boxes.isEmpty(), QStringLiteral("start-up without a box ") + boxes.join(u'|'));

    const std::string county =
        find_data_file(data_folders(), county_file_name(CountyFile::kTxCounties));
    set_radio_group_index(window.form()->RadioGroup1, 1);
    QCoreApplication::processEvents();
    const int items = window.form()->ListBox1->count();
    // The list is not cleared after start-up, so a box shown there fails this check too.
    check(items >= county_file_count(CountyFile::kTxCounties) && boxes.isEmpty(),
          QStringLiteral("county list %1 (%2 lines)").arg(native(county)).arg(items));

    const std::string effect = find_data_file(data_folders(), kLightStatic);
    const std::size_t samples = load_wav_8k_mono(effect).size();
    check(samples > 0, QStringLiteral("effect %1 (%2 samples)").arg(native(effect)).arg(samples));
    window.form()->RadioButton3->click();

    const QString practice = practice_text_folder();
    check(QFileInfo(practice).isDir(), QStringLiteral("practice texts %1").arg(practice));

    // Removes its folder with the test history when it goes out of scope.
    QTemporaryDir scratch;
    const QString history =
        QDir::toNativeSeparators(scratch.filePath(QStringLiteral("history.sqlite")));
    const QString read_back = history_round_trip(history);
    check(read_back == QLatin1String("W5AD"),
          QStringLiteral("history: a contact recorded in %1 and read back (%2)")
              .arg(history, read_back));

    const QString settings = settings_file_path();
    // From here only the boxes of closing count: the comparison below wants exactly one, with
    // exactly that text.
    boxes.clear();
    window.close();
    QCoreApplication::processEvents();
    const bool closed = !window.isVisible();
    check(closed && QFileInfo(settings).isFile() &&
              boxes == QStringList{QStringLiteral("Contest / Practice Over.")},
          QStringLiteral("settings saved to %1 %2")
              .arg(QDir::toNativeSeparators(settings), boxes.join(u'|')));
    return ok ? 0 : 1;
}
