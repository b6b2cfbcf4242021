/*
 * Arrow clicks and the Up and Down keys of the bound edit all end in step_by, which reads the
 * edit, moves the number and writes it back. The setters keep minimum_ <= value_ <= maximum_ and
 * leave the edit's text alone.
 */
#include "app/widgets/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("Up"));
    down_->setAccessibleName(QStringLiteral("Down"));
    for (QToolButton* b : {up_, down_}) {
        // Holding an arrow down repeats clicked, and so keeps stepping; without a focus policy the
        // arrows leave the keyboard in the edit.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step_by(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step_by(-1); });
    setFocusPolicy(Qt::NoFocus);
}

void UpDown::setMinimum(int v) {
    minimum_ = v;
    // The newer limit wins and drags the other along: a minimum of 200 on the range 0 to 100 gives
    // 200 to 200. std::clamp needs limits in order, so this must come before it.
    if (maximum_ < minimum_) maximum_ = minimum_;
    value_ = std::clamp(value_, minimum_, maximum_);
}

void UpDown::setMaximum(int v) {
    maximum_ = v;
    if (minimum_ > maximum_) minimum_ = maximum_;
    value_ = std::clamp(value_, minimum_, maximum_);
}

void UpDown::setValue(int v) {
    value_ = std::clamp(v, minimum_, maximum_);
}

void UpDown::setBuddy(QLineEdit* edit) {
    // Without this the former edit's arrow keys would go on stepping the number. A null edit just
    // unbinds.
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = edit;
    if (buddy_) buddy_->installEventFilter(this);
}

void UpDown::step_by(int direction) {
    // Start from the number the edit shows when it holds one; otherwise from the
    // last position, so a half-typed or cleared edit still gets a sensible value.
    if (buddy_) {
        bool ok = false;
        const int shown = buddy_->text().trimmed().toInt(&ok);
        // A typed 150 in the range 0 to 100 counts as 100, so Up leaves 100 and Down gives 99.
        // Text such as "12x", or a number too big for int, leaves value_ as it was.
        if (ok) value_ = std::clamp(shown, minimum_, maximum_);
    }
    // The sum is made in long long because a value near the int limit plus a step could overflow
    // before it is clamped.
    const long long next =
        static_cast<long long>(value_) + static_cast<long long>(direction) * step_;
    value_ = static_cast<int>(std::clamp<long long>(next, minimum_, maximum_));
    if (buddy_) buddy_->setText(QString::number(value_));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step_by(key == Qt::Key_Up ? 1 : -1);
            // The key is used up here, so the edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent*) {
    // At an odd height the lower arrow gets the spare pixel: 21 splits into 10 and 11.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
