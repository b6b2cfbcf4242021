// Pictures of the Drills window and the Progress window's drills page over a
// made-up history, for the README.
//
//   dw_drills_screenshot drills.png progress-drills.png
//
// It renders offscreen (no display needed) in the program's own look. The settings
// and the history go to a temporary folder that is thrown away afterwards.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/drills/drills_item.h"
#include "app/drills/drills_window.h"
#include "app/files/settings_file.h"
#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "app/history/window_recording.h"
#include "tools/fixtures/sample_drills.h"
#include "tools/fixtures/sample_history.h"
#include "app/widgets/start_up_style.h"
#include "app/window/newmorse.h"

namespace {

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (t.elapsed() < ms);
}

bool save(QWidget* window, const char* file) {
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(file))) {
        std::fprintf(stderr, "cannot write %s\n", file);
        return false;
    }
    std::printf("%s: %d x %d\n", file, picture.width(), picture.height());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dw_drills_screenshot drills.png progress-drills.png\n");
        return 2;
    }
    apply_start_up_style(app, QStringLiteral("Auric"));
    QTemporaryDir folder;
    set_settings_folder(folder.path());
    TCWFM window;
    window.timer1().stop();
    ProgressHistory history(window, folder.filePath(QStringLiteral("history.sqlite")));
    if (!history.store().recording()) {
        std::fprintf(stderr, "%s\n", qPrintable(history.store().notice()));
        return 1;
    }
    SampleHistory contests;
    contests.sessions = 12;
    contests.contacts_per_session = 30;
    write_sample_history(history.store(), contests);
    // The drills attach first: they bring the file their tables.
    const std::unique_ptr<DrillsItem> item = attach_drills(window, history.store());
    SampleDrills drills;
    drills.first_day = contests.first_day;
    write_sample_drills(history.store(), drills);

    DrillsWindow* drills_window = item->open_drills_window();
    drills_window->resize(820, 500);
    settle(300);
    bool ok = save(drills_window, argv[1]);
    drills_window->close();

    ProgressWindow* progress = history.open_progress_window();
    progress->resize(1180, 720);
    if (auto* tabs = progress->findChild<QTabWidget*>(QStringLiteral("ProgressTabs")))
        tabs->setCurrentIndex(1);
    settle(500);
    ok = save(progress, argv[2]) && ok;
    return ok ? 0 : 1;
}
