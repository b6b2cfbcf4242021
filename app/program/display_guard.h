#pragma once
// Qt ends a program that finds no display to draw on with abort(): status 134, a core
// file where those are kept, and advice to reinstall the application. The guard, held
// while the application object is made, turns that into one line saying what is
// missing and exit status 1.
#include <QString>
#include <QtGlobal>

class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();  // lets Qt's messages go their usual way again
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

// The line said when no display could be opened, from the variables that name one.
QString no_display_line(const QByteArray& display, const QByteArray& wayland_display);
