/*
 * An event filter, owned by the control it guards, holds back wheel events while that control
 * lacks the focus.
 */
#include "app/widgets/wheel_guard.h"

#include <QEvent>
#include <QWidget>

namespace {

class WheelGuard final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || control->hasFocus()) return false;
        // Returning true keeps the event from the control; leaving it ignored lets Qt offer it to
        // the parent, so a surrounding scroll area still scrolls.
        event->ignore();
        return true;
    }
};

}  // namespace

void wheel_only_when_focused(QWidget* control) {
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}
