/*
 * Tries the named style and, if it cannot be applied, waits on an error box without a parent
 * before returning false.
 */
#include "app/widgets/start_up_style.h"

#include <QApplication>
#include "app/widgets/auric_style.h"
#include "app/widgets/message_boxes.h"

bool apply_start_up_style(QApplication& app, const QString& name) {
    if (apply_style(app, name)) return true;
    show_box(nullptr, QMessageBox::Critical, QStringLiteral("Error"), style_not_found_text(name),
             QString(), QMessageBox::Close);
    return false;
}
