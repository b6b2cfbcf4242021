// Program entry: the style, the main window, the robot text window, the event loop.
#include <QApplication>

#include "cwstream.h"
#include "newmorse.h"
#include "start_up_style.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dashwren"));
    QApplication::setApplicationVersion(QStringLiteral("1.02"));

    apply_start_up_style(app, QStringLiteral("Auric"));

    // Creating the main window runs FormCreate; it is the first window, so closing
    // it ends the program.
    CWFM = new TCWFM;
    // The robot text window is a tool window of the main window: it has no task-bar
    // button of its own and stays hidden until asked for.
    cwstreamFm = new TcwstreamFm(CWFM);
    cwstreamFm->hide();
    CWFM->set_robot_window(cwstreamFm);

    CWFM->show();
    const int result = app.exec();
    delete CWFM;  // runs FormDestroy, which closes the sound device
    return result;
}
