#pragma once
// The robot text window: a small tool window that shows in plain letters what the
// keyer is sending. The keyer appends each character's display text as the character
// starts to sound; starting something new clears it. Closing the window only hides
// it, and the text stays.
#include <QWidget>
#include <functional>

#include "keyer/robot_text.h"

class QLabel;

class TcwstreamFm : public QWidget, public RobotText {
    Q_OBJECT

  public:
    explicit TcwstreamFm(QWidget* parent = nullptr);

    void append_robot_text(std::u16string_view text) override;
    void clear_robot_text() override;
    // The whole robot text, also the part beyond the label's right edge.
    QString robot_text() const;
    QLabel* label() const { return Label1; }

    // Run when the operator closes the window with its close button.
    std::function<void()> on_closed;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* Label1;
};
