#pragma once
// The program's message boxes, in one place so that every box looks the same and
// the window tests can find and close them.
#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

// Every box is made here: the icon, the title, the text, the buttons and, when given,
// a smaller second text under the text. A caller that needs more (captions of its own
// on the buttons) adjusts the box before it runs it.
std::unique_ptr<QMessageBox> make_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& text, const QString& more = QString(),
                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// make_box, shown until the operator answers; returns the button chosen.
int show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
             const QString& more = QString(),
             QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The box shown for an error that ends a handler (a number that does not convert,
// a file that cannot be read): title "Error", an OK button.
void show_error_box(QWidget* parent, const QString& text);
// Information box with an OK button; `more`, when given, is a smaller second text
// under the main one.
void show_info_box(QWidget* parent, const QString& title, const QString& text,
                   const QString& more = QString());
// A warning that does not stop the operator: shown beside the window, OK closes it.
// The box deletes itself once closed.
QMessageBox* show_notice_box(QWidget* parent, const QString& title, const QString& text);
// The text of the standard invalid-whole-number error.
QString invalid_integer_text(const QString& value);
