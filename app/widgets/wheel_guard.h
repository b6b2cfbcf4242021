#pragma once
// A mouse wheel turned over a control the operator is not working with must not
// change it: the wheel scrolling past a drop-down would otherwise pick another
// mode (and start Demo) or another spacing on its way.
class QWidget;

// The control takes the focus only by click or Tab, no longer by the wheel, and a
// wheel over it does nothing until it has the focus.
void wheel_only_when_focused(QWidget* control);
