#include "app/widgets/upper_case_edit.h"

#include <QLineEdit>
#include <QValidator>

namespace {

QString upper_ascii_q(QString s) {
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return s;
}

// Typed and pasted text is turned to upper case before it enters the box, so the
// caret and the undo history stay where the operator expects them.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = upper_ascii_q(input);
        return Acceptable;
    }
};

}  // namespace

void make_upper_case(QLineEdit* edit) {
    edit->setValidator(new UpperCaseValidator(edit));
    // Text set by code does not pass the validator; fold it here.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = upper_ascii_q(text);
        if (upper == text) return;
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
    });
}
