#include "widgets/start_up_style.h"

#include <QApplication>
#include <QMessageBox>

#include "widgets/auric_style.h"

bool apply_start_up_style(QApplication& app, const QString& name) {
    if (apply_style(app, name)) return true;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), style_not_found_text(name),
                    QMessageBox::Close);
    box.exec();
    return false;
}
