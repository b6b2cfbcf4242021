#pragma once
// The program's visual styles are style sheets compiled into the resources as
// :/styles/<Name>.qss. A style is found by its name without regard to case.
#include <QString>
#include <QStringList>
#include <optional>

class QApplication;

// The resources live in a static library; the linker drops their registration unless
// something calls it. Safe to call more than once.
void load_program_resources();

QStringList compiled_style_names();
// The style sheet of the named style, or nothing when no style has that name.
std::optional<QString> find_style_sheet(const QString& name);
// Applies the named style to every window; false (and nothing changed) when no
// style of that name is compiled in.
bool apply_style(QApplication& app, const QString& name);
QString style_not_found_text(const QString& name);
