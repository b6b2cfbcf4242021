#pragma once
// The balloon-style hint: a rounded, pale yellow bubble with a small pointer that
// shows a control's hint text just below the mouse. Hidden again by a mouse press,
// a key press, leaving the control, or after a few seconds.
#include <QPointer>
#include <QTimer>
#include <QWidget>

class BalloonHint : public QWidget {
    Q_OBJECT

  public:
    explicit BalloonHint(QWidget* parent = nullptr);
    // Shows `text` for `control`, pointing at global position `at`.
    void show_hint(QWidget* control, const QPoint& at, const QString& text);
    void hide_hint();
    QString text() const { return text_; }
    QWidget* control() const { return control_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kTail = 8;
    static constexpr int kPad = 8;
    QString text_;
    QPointer<QWidget> control_;
    QTimer hide_timer_;
};
