/*
 * Sizes a bubble to its wrapped text, places it near a global point and paints it until a timer or
 * hide_hint() ends it. Measuring and painting share the padding, tail and text flags, so a change
 * to one needs the other changed too.
 */
#include "app/widgets/balloon_hint.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

BalloonHint::BalloonHint(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("BalloonHint1"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide_timer_.setSingleShot(true);
    hide_timer_.setInterval(6000);
    connect(&hide_timer_, &QTimer::timeout, this, &BalloonHint::hide_hint);
}

void BalloonHint::show_hint(QWidget* control, const QPoint& at, const QString& text) {
    text_ = text;
    control_ = control;
    const QRect text_box =
        fontMetrics().boundingRect(QRect(0, 0, 280, 2000), Qt::TextWordWrap | Qt::AlignLeft, text);
    // Text of 100 by 15 gives 118 by 41; paintEvent takes off the same margins and is left with
    // 100 by 15 again.
    resize(text_box.width() + 2 * kPad + 2, text_box.height() + 2 * kPad + kTail + 2);
    QPoint top_left(at.x() - 16, at.y() + 18);
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // forbids, when the bubble is wider than the screen.
        top_left.setX(
            std::clamp(top_left.x(), room.left(), std::max(room.left(), room.right() - width())));
        if (top_left.y() + height() > room.bottom()) top_left.setY(at.y() - height() - 4);
    }
    move(top_left);
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a new hint gets its full six seconds.
    hide_timer_.start();
}

void BalloonHint::hide_hint() {
    hide_timer_.stop();
    hide();
    control_ = nullptr;
}

void BalloonHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, kTail + 1, width() - 2, height() - kTail - 2);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    QPainterPath tail;
    tail.moveTo(12, kTail + 2);
    // The tip's 16 matches the 16 taken off in show_hint, so it lines up with the point unless the
    // bubble was shifted sideways.
    tail.lineTo(16, 1);
    tail.lineTo(26, kTail + 2);
    tail.closeSubpath();
    path = path.united(tail);
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x2f), 1));
    p.setBrush(QColor(0xff, 0xf8, 0xcc));
    p.drawPath(path);
    p.setPen(QColor(0x22, 0x1a, 0x0e));
    p.drawText(body.adjusted(kPad, kPad, -kPad, -kPad), Qt::TextWordWrap | Qt::AlignLeft, text_);
}
