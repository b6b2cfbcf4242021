#include "app/window/cwstream.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>

#include "app/qt_text.h"

TcwstreamFm::TcwstreamFm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("cwstreamFm"));
    setWindowTitle(QStringLiteral("Robot CW"));
    setFixedSize(508, 33);
    // Showing it leaves the keyboard with the main window, where the operator types.
    setAttribute(Qt::WA_ShowWithoutActivating);
    move(0, 0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 489, 16);
    Label1->setWordWrap(false);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text only: a "<" sent by the keyer must not start markup.
    Label1->setTextFormat(Qt::PlainText);
    // A label paints beyond its width when its text is longer; the fixed geometry
    // and the ignored size policy keep the line cut at the right edge.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(16);
    Label1->setFont(font);
    // A screen reader reads out the text itself; what it is comes as the description.
    Label1->setAccessibleDescription(QStringLiteral("What the robot is sending"));
}

void TcwstreamFm::append_robot_text(std::u16string_view text) {
    if (text.empty()) return;
    Label1->setText(Label1->text() + to_qstring(text));
}

void TcwstreamFm::clear_robot_text() {
    Label1->clear();
}

QString TcwstreamFm::robot_text() const {
    return Label1->text();
}

void TcwstreamFm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; it lives as long as the program.
    event->ignore();
    hide();
    if (on_closed) on_closed();
}
