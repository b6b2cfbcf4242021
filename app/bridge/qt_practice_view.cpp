#include "bridge/qt_practice_view.h"

#include "qt_text.h"
#include "ui_newmorse.h"

Text QtPracticeView::practice_text() const {
    // The box keeps its lines apart with LF; the text sent has CR LF, as typed.
    QString text = ui_.Memo2->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return to_text(text);
}

void QtPracticeView::show_random_qso_text(const Text& text) {
    ui_.Memo3->setPlainText(to_qstring(text));
}
