#pragma once
// Window tests never write morse.cfg beside the test program, where it would carry one
// run's settings into the next: main() points the settings at a folder of the run's
// own, and a test that used a folder of its own goes back to that one afterwards.
#include <QString>

inline QString& run_settings_folder() {
    static QString folder;
    return folder;
}
