#include "window/practice_text_file.h"

#include <QPlainTextEdit>

#include "qt_text.h"
#include "readers/text_file.h"
#include "widgets/message_boxes.h"

bool load_practice_text(QPlainTextEdit* box, const QString& path, QWidget* parent) {
    const TextLines file = read_text_lines(path.toStdString());
    if (!file.ok()) {
        show_error_box(parent, QString::fromStdString(file.error));
        return false;
    }
    // The box keeps its lines apart with LF; Send reads them back with CR LF.
    box->setPlainText(to_qstring(join_lines(file.lines, u"\n")));
    return true;
}
