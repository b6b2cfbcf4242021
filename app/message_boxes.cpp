/*
 * Shows modal error, information and warning boxes through QMessageBox, each holding its caller
 * until the box is closed, and words the message for a bad integer.
 */
#include "message_boxes.h"

#include <QMessageBox>

void show_error_box(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Error"), text);
}

void show_info_box(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void show_warning_box(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

QString invalid_integer_text(const QString& value) {
    return QStringLiteral("'%1' is not a valid integer value").arg(value);
}
