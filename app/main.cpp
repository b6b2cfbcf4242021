// Program entry: --render, --self-check, or the style, the program and the event loop.
#include <unistd.h>

#include <QApplication>
#include <iostream>

#include "cli/render_command.h"
#include "cli/self_check.h"
#include "program/close_on_signal.h"
#include "program/program.h"
#include "widgets/start_up_style.h"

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
    Program program = assemble_program();
    cwstreamFm = program.robot_window;

    program.window->show();
    // Logging out or shutting down saves the session's settings as a close does.
    close_on_signals(&app, [] {
        if (CWFM) CWFM->close_without_boxes();
    });
    const int result = app.exec();
    program.drills.reset();   // gives the keyer back while the window is whole
    program.history.reset();  // ends the session in progress while the window is whole
    program.window.reset();   // runs FormDestroy, which closes the sound device
    return result;
}
