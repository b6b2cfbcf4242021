// Program entry: the style, the main window, the robot text window, the event loop.
#include <unistd.h>

#include <QApplication>
#include <iostream>

#include "cli/render_command.h"
#include "cli/self_check.h"
#include "drills/drills_item.h"
#include "history/window_recording.h"
#include "program/close_on_signal.h"
#include "widgets/start_up_style.h"
#include "window/cwstream.h"
#include "window/newmorse.h"
#include "window/sound_file_export.h"

int main(int argc, char** argv) {
    // Rendering to a file needs no window and no sound device: it is done before Qt starts.
    if (const std::vector<std::string> args(argv + 1, argv + argc); wants_render_command(args))
        return run_render_command(args, std::cin, std::cout, std::cerr, isatty(STDERR_FILENO));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dashwren"));
    QApplication::setApplicationVersion(QStringLiteral("1.02"));
    // Ties the window to its desktop entry, for the icon and the name a desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dashwren.Dashwren"));

    apply_start_up_style(app, QStringLiteral("Auric"));
    if (app.arguments().contains(QStringLiteral("--self-check"))) return run_self_check();

    // Creating the main window runs FormCreate; it is the first window, so closing
    // it ends the program.
    CWFM = new TCWFM;
    attach_sound_file_export(*CWFM);
    // The robot text window is a tool window of the main window: it has no task-bar
    // button of its own and stays hidden until asked for.
    cwstreamFm = new TcwstreamFm(CWFM);
    cwstreamFm->hide();
    CWFM->set_robot_window(cwstreamFm);
    // The history and "Progress..." at the end of the Tools menu.
    std::unique_ptr<ProgressHistory> progress = attach_progress(*CWFM);
    // "Drills..." after it: the drills record into the same history.
    std::unique_ptr<DrillsItem> drills = attach_drills(*CWFM, progress->store());

    CWFM->show();
    // Logging out or shutting down saves the session's settings as a close does.
    close_on_signals(&app, [] {
        if (CWFM) CWFM->close_without_boxes();
    });
    const int result = app.exec();
    drills.reset();    // gives the keyer back before the window goes
    progress.reset();  // ends the session in progress while the window is whole
    delete CWFM;       // runs FormDestroy, which closes the sound device
    return result;
}
