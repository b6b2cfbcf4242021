#pragma once
// A pair of small up and down arrows bound to an edit box: each press moves a whole
// number within a range by one step and writes it into the edit as text. The number
// starts from what the edit shows, so typing in the edit and then pressing an arrow
// carries on from the typed value.
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int value READ value WRITE setValue)

  public:
    explicit UpDown(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int singleStep() const { return step_; }
    int value() const { return value_; }
    void setMinimum(int v);
    void setMaximum(int v);
    void setSingleStep(int v) { step_ = v; }
    // Moves the position without touching the edit.
    void setValue(int v);

    // The edit this control drives; the Up and Down keys in it press the arrows too.
    void setBuddy(QLineEdit* edit);
    QLineEdit* buddy() const { return buddy_; }

    // One press of an arrow: +1 up, -1 down.
    void step_by(int direction);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int minimum_ = 0;
    int maximum_ = 100;
    int step_ = 1;
    int value_ = 0;
    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};
