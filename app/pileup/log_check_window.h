#pragma once
// The log check of a pile-up run: each contact of the session set against what the
// station really sent, with the raw and the verified count. A window of its own that
// can stay open beside the main window; it shows itself when the contest period ends
// or the mode changes.
#include <QDialog>
#include <vector>

#include "pileup/log_check.h"

class QLabel;
class QPlainTextEdit;

class LogCheckWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LogCheckWindow(QWidget* parent = nullptr);

    // Shows these contacts (all the session's, in order) and the counts.
    void show_check(const std::vector<ContactCheck>& contacts);
    QString summary() const;
    QString lines() const;

  private:
    QLabel* summary_;
    QPlainTextEdit* list_;
};
