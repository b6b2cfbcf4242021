#pragma once
// A check box whose caption wraps onto more lines when it is wider than the box.
#include <QCheckBox>

class WrapCheckBox : public QCheckBox {
    Q_OBJECT

  public:
    explicit WrapCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole box answers a click, not only the first line of the caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
