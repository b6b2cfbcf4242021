#pragma once
// The status bar's hints panel: what it says with the hints switched on and off.
#include <QString>

inline const QString kHintsOn = QStringLiteral("  Hints ON");
inline const QString kHintsOff = QStringLiteral("  Hints OFF");
