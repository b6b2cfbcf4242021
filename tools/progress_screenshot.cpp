// A picture of the Progress window over a made-up history, for the README.
//
//   dw_progress_screenshot progress.png
//
// It renders offscreen (no display needed) in the program's own look; the history
// is written to a temporary folder and thrown away afterwards.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "tools/fixtures/sample_history.h"
#include "app/widgets/start_up_style.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dw_progress_screenshot progress.png\n");
        return 2;
    }
    apply_start_up_style(app, QStringLiteral("Auric"));
    QTemporaryDir folder;
    HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
    if (!store.recording()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.notice()));
        return 1;
    }
    SampleHistory shape;
    shape.sessions = 45;
    shape.contacts_per_session = 35;
    write_sample_history(store, shape);

    ProgressWindow window(store);
    window.resize(1180, 720);
    window.show();
    QElapsedTimer t;
    t.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (t.elapsed() < 500);
    const QPixmap picture = window.grab();
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[1], picture.width(), picture.height());
    return 0;
}
