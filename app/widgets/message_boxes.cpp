#include "widgets/message_boxes.h"

#include <QMessageBox>

void show_error_box(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Error"), text);
}

void show_info_box(QWidget* parent, const QString& title, const QString& text,
                   const QString& more) {
    if (more.isEmpty()) {
        QMessageBox::information(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setInformativeText(more);
    box.exec();
}

void show_warning_box(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

QMessageBox* show_notice_box(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return box;
}

QString invalid_integer_text(const QString& value) {
    return QStringLiteral("'%1' is not a valid integer value").arg(value);
}
