/*
 * Lists the style sheets compiled into the resources, finds one by name and applies it to the
 * application. A lookup goes through the list, which registers the resources first, so callers
 * need no set-up call.
 */
#include "app/widgets/auric_style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kStyleFolder = QStringLiteral(":/styles");
}

void load_program_resources() {
    // The static's initializer runs once, on the first call; later calls cost only a check.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(dashwren);
        return true;
    }();
    (void)loaded;
}

QStringList compiled_style_names() {
    load_program_resources();
    QStringList names;
    const QDir folder(kStyleFolder);
    for (const QFileInfo& f :
         folder.entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name))
        names << f.completeBaseName();
    return names;
}

std::optional<QString> find_style_sheet(const QString& name) {
    for (const QString& style : compiled_style_names()) {
        if (style.compare(name, Qt::CaseInsensitive) != 0) continue;
        // Opened under the listed spelling, not the caller's, because resource paths are
        // case-sensitive.
        QFile file(kStyleFolder + QLatin1Char('/') + style + QStringLiteral(".qss"));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
    return std::nullopt;
}

bool apply_style(QApplication& app, const QString& name) {
    const std::optional<QString> sheet = find_style_sheet(name);
    // Returning before the application is touched keeps the current look when the name is unknown.
    if (!sheet) return false;
    // Fusion draws every part from the palette and the sheet, so the look is the
    // same on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    app.setStyleSheet(*sheet);
    return true;
}

QString style_not_found_text(const QString& name) {
    return QStringLiteral("Style '%1' not found").arg(name);
}
