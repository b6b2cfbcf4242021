// Program entry: the command line (--render, --band-sample and what needs no window),
// --self-check, or the style, the program and the event loop.
#include <unistd.h>

#include <QApplication>
#include <iostream>
#include <optional>

#include "cli/band_sample_command.h"
#include "cli/command_line.h"
#include "cli/contests_command.h"
#include "cli/self_check.h"
#include "history/history_move.h"
#include "program/close_on_signal.h"
#include "program/display_guard.h"
#include "program/program.h"
#include "widgets/start_up_style.h"
#include "window/keyer_parts.h"

int main(int argc, char** argv) {
    // What needs no window (the usage, the version, a bad command line, rendering to a
    // file, a band sample) is done before Qt starts, so it runs without a display or a
    // sound device.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (wants_band_sample_command(args)) return run_band_sample_command(args, std::cout, std::cerr);
    if (wants_contests_command(args)) return run_contests_command(std::cout, std::cerr);
    const CommandChoice choice = choose_command(args);
    if (const int status = run_command_without_window(choice, args, std::cin, std::cout, std::cerr,
                                                      isatty(STDERR_FILENO));
        status >= 0)
        return status;

    std::optional<DisplayGuard> no_display(std::in_place);
    QApplication app(argc, argv);
    no_display.reset();
    // The name Qt spells the user's data folder with (~/.local/share/dashwren), as an
    // install spells the program's own data folder. Window titles keep their captions.
    QApplication::setApplicationName(QStringLiteral("dashwren"));
    QApplication::setApplicationVersion(QStringLiteral("1.02"));
    // Ties the window to its desktop entry, for the icon and the name a desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dashwren.Dashwren"));

    apply_start_up_style(app, QStringLiteral("Auric"));
    if (choice.use == CommandUse::kSelfCheck) return run_self_check();
    move_history_of_earlier_versions();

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
    program.contests.reset();  // gives the engine its own exchange back while the window is whole
    program.drills.reset();   // gives the keyer back while the window is whole
    // The sound ends before the band goes, so that the keyer's way is not opened again
    // straight to the card only to be closed by FormDestroy.
    program.window->keyer_parts().keyer.close_audio();
    program.pileup.reset();  // its sidetone sends into the band
    program.band.reset();
    program.history.reset();  // ends the session in progress while the window is whole
    program.window.reset();   // runs FormDestroy, which closes the sound device
    return result;
}
