#pragma once
// The look chosen at start-up. A style that is not among the program's resources
// is reported in an error box, and the program carries on with the standard look.
#include <QString>

class QApplication;

// True when the style was applied; false after the "not found" box was confirmed.
bool apply_start_up_style(QApplication& app, const QString& name);
