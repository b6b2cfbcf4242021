#pragma once
// What the contest view reaches of the main window beyond the form's widgets: the
// status bar panels, the timer that drives the contest, and the window itself, which
// the end of the contest period closes and the view's message boxes belong to.
#include <QString>

class QTimer;
class QWidget;

class ContestWindow {
  public:
    // Status bar panels: 0 progress, 1 hints, 2 contest.
    virtual void set_panel_text(int panel, const QString& text) = 0;
    // Timer1 (1000 ms), whose tick runs the contest.
    virtual QTimer& timer1() const = 0;
    virtual QWidget& window_widget() = 0;

  protected:
    ~ContestWindow() = default;
};
