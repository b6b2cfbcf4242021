#include "app/window/practice_text_file.h"

#include <QPlainTextEdit>

#include "app/qt_text.h"
#include "readers/text_file.h"
#include "app/widgets/batched_text.h"
#include "app/widgets/message_boxes.h"

bool load_practice_text(QPlainTextEdit* box, const QString& path, QWidget* parent) {
    // The box keeps its lines apart with LF; Send reads them back with CR LF.
    const JoinedText file = read_joined_text(path.toStdString(), u"\n");
    if (!file.ok()) {
        show_error_box(parent, QString::fromStdString(file.error));
        return false;
    }
    // A text of many lines goes in over turns of the event loop, as the window goes on.
    fill_text_in_batches(box, to_qstring(file.text));
    return true;
}
