#include "app/bridge/qt_practice_view.h"

#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/batched_text.h"

Text QtPracticeView::practice_text() const {
    // The box keeps its lines apart with LF; the text sent has CR LF, as typed. A
    // text still going into the box is read whole. One pass: a text may have
    // hundreds of thousands of lines, too many for QString::replace to be quick.
    const QString box = whole_text(ui_.Memo2);
    Text text;
    text.reserve(static_cast<std::size_t>(box.size() + box.count(QLatin1Char('\n'))));
    for (const QChar c : box) {
        if (c == QLatin1Char('\n')) text += u'\r';
        text += c.unicode();
    }
    return text;
}

void QtPracticeView::show_random_qso_text(const Text& text) {
    ui_.Memo3->setPlainText(to_qstring(text));
}
