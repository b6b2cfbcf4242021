#include "window/practice_text_file.h"

#include <QPlainTextEdit>
#include <QStringList>

#include "qt_text.h"
#include "readers/text_file.h"
#include "widgets/message_boxes.h"

bool load_practice_text(QPlainTextEdit* box, const QString& path, QWidget* parent) {
    const TextLines file = read_text_lines(path.toStdString());
    if (!file.ok()) {
        show_error_box(parent, QString::fromStdString(file.error));
        return false;
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(file.lines.size()));
    for (const Text& line : file.lines) lines << to_qstring(line);
    box->setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}
