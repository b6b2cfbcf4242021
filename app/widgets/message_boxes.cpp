/*
 * Boxes come in two kinds: modal ones, which block the caller until they are answered, and the
 * notice, which returns at once. Both are built by make_box, except the plain error and
 * information boxes, which use Qt's own static calls.
 */
#include "app/widgets/message_boxes.h"

std::unique_ptr<QMessageBox> make_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& text, const QString& more,
                                      QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    if (!more.isEmpty()) box->setInformativeText(more);
    return box;
}

int show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
             const QString& more, QMessageBox::StandardButtons buttons) {
    // The temporary unique_ptr lives until the whole expression ends, so the box outlasts exec()
    // and is destroyed before the caller gets the answer.
    return make_box(parent, icon, title, text, more, buttons)->exec();
}

void show_error_box(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Error"), text);
}

void show_info_box(QWidget* parent, const QString& title, const QString& text,
                   const QString& more) {
    if (more.isEmpty()) {
        QMessageBox::information(parent, title, text);
        return;
    }
    show_box(parent, QMessageBox::Information, title, text, more);
}

QMessageBox* show_notice_box(QWidget* parent, const QString& title, const QString& text) {
    // Ownership is released because the box deletes itself on closing; a unique_ptr still holding
    // it would delete it too early or twice. The returned pointer dangles once the box is closed.
    QMessageBox* box = make_box(parent, QMessageBox::Warning, title, text).release();
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return box;
}

QString invalid_integer_text(const QString& value) {
    return QStringLiteral("'%1' is not a valid integer value").arg(value);
}
