// Pictures of the window for the README and for review.
//
//   dw_screenshot [--screen] [--practice] [--hint=CONTROL] main.png [robot.png]
//
// Without --screen the windows render themselves (QWidget::grab), which needs no
// display (it uses Qt's offscreen platform). With --screen the picture is taken
// from the screen, as the window system shows it, frame included: run it on a real
// or virtual X display (xvfb-run). The second file gets the robot text window with
// a sample line. --practice chooses Code Practice first, as the operator would, to
// show the practice panel; --hint=edReply switches hints on and shows that control's
// hint as the mouse would. Run it in the program's folder so that the window finds its data.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/program/program.h"
#include "app/widgets/start_up_style.h"
#include "app/window/cwstream.h"
#include "app/window/newmorse.h"

namespace {

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (t.elapsed() < ms);
}

QPixmap picture_of(QWidget* window, bool from_screen) {
    if (!from_screen) return window->grab();
    QScreen* screen = window->screen();
    const QRect frame = window->frameGeometry();
    return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

bool save(const QPixmap& picture, const QString& file) {
    if (!picture.isNull() && picture.save(file)) {
        std::printf("%s: %d x %d\n", qPrintable(file), picture.width(), picture.height());
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool wants_screen = false;
    for (int i = 1; i < argc; ++i) wants_screen = wants_screen || qstrcmp(argv[i], "--screen") == 0;
    // A rendered picture needs no display at all.
    if (!wants_screen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QStringList files = QApplication::arguments().mid(1);
    const bool from_screen = files.removeAll(QStringLiteral("--screen")) > 0;
    const bool practice = files.removeAll(QStringLiteral("--practice")) > 0;
    QString hint_of;
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        if (files[i].startsWith(QStringLiteral("--hint="))) hint_of = files.takeAt(i).mid(7);
    if (files.isEmpty() || files.size() > 2 || files.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr,
                     "usage: dw_screenshot [--screen] [--practice] [--hint=CONTROL] main.png "
                     "[robot.png]\n");
        return 2;
    }

    // A box raised during start-up (no sound device, no settings file yet) would
    // wait for a click that never comes; answer it and carry on.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                std::fprintf(stderr, "answered a box: %s\n", qPrintable(box->text()));
                box->done(0);
            }
    });
    boxes.start(20);
    apply_start_up_style(app, QStringLiteral("Auric"));

    ProgramParts parts;
    parts.history = false;  // a picture records no session
    Program program = assemble_program(parts);
    TCWFM* window = program.window.get();
    TcwstreamFm* robot = program.robot_window;
    window->show();
    settle(from_screen ? 800 : 100);
    if (practice) {
        // The mode box reacts to the operator's choice, not to a change made by code.
        auto* mode = window->findChild<QComboBox*>(QStringLiteral("cbMode"));
        if (mode) {
            mode->setCurrentIndex(3);
            Q_EMIT mode->activated(3);
        }
        settle(200);
    }
    QPixmap picture = picture_of(window, from_screen);
    if (!hint_of.isEmpty()) {
        auto* control = window->findChild<QWidget*>(hint_of);
        if (!control) {
            std::fprintf(stderr, "no control named %s\n", qPrintable(hint_of));
            return 2;
        }
        window->ShowHideHints1Click();
        QWidget* target = control;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) target = area->viewport();
        const QPoint at = target->rect().center();
        QHelpEvent rest(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &rest);
        settle(300);
        picture = picture_of(window, from_screen);
        if (!from_screen) {
            // Rendered pictures hold one window each; lay the hint over the main one.
            QWidget* hint = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() == Qt::ToolTip) hint = w;
            if (hint) {
                QPainter painter(&picture);
                painter.drawPixmap(hint->pos() - window->mapToGlobal(QPoint(0, 0)), hint->grab());
            }
        }
    }
    int status = save(picture, files[0]) ? 0 : 1;
    if (files.size() > 1) {
        robot->append_robot_text(u"CQTESTDEQX0DAHQX0DAHK");
        robot->show();
        settle(from_screen ? 500 : 100);
        if (!save(picture_of(robot, from_screen), files[1])) status = 1;
    }
    // The program is deleted, not closed: closing would save the settings and show the
    // closing box, which a picture needs neither of. Its parts go before the window they
    // hang on, as the program's own order has them.
    return status;
}
