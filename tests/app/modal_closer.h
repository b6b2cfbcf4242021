#pragma once
// Closes the message boxes a window test provokes and records their texts, so that
// a test can run handlers that show modal boxes and then assert what they said.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class ModalCloser {
  public:
    // Polls for modal boxes while the test runs; each box found is answered with
    // `button` (the default button when none is given) and its text recorded.
    explicit ModalCloser(QMessageBox::StandardButton button = QMessageBox::NoButton)
        : button_(button) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { close_open_boxes(); });
        timer_.start();
    }
    void answer_with(QMessageBox::StandardButton button) { button_ = button; }
    const QStringList& texts() const { return texts_; }
    const QStringList& titles() const { return titles_; }
    // The text under the main text of each box (empty when it has none).
    const QStringList& informative_texts() const { return informative_; }
    const QList<QMessageBox::Icon>& icons() const { return icons_; }
    // The standard buttons each box offered.
    const QList<QMessageBox::StandardButtons>& buttons() const { return buttons_; }
    void clear() {
        texts_.clear();
        informative_.clear();
        titles_.clear();
        icons_.clear();
        buttons_.clear();
    }

  private:
    void close_open_boxes() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            texts_ << box->text();
            informative_ << box->informativeText();
            titles_ << box->windowTitle();
            icons_ << box->icon();
            buttons_ << box->standardButtons();
            QAbstractButton* b = button_ != QMessageBox::NoButton ? box->button(button_) : nullptr;
            if (b)
                b->click();
            else if (box->defaultButton())
                box->defaultButton()->click();
            else
                box->done(0);
        }
    }
    QTimer timer_;
    QMessageBox::StandardButton button_;
    QStringList texts_;
    QStringList informative_;
    QStringList titles_;
    QList<QMessageBox::Icon> icons_;
    QList<QMessageBox::StandardButtons> buttons_;
};
