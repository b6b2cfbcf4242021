#pragma once
// The Contests window: the definitions found with their descriptions, those skipped
// with the reason, the operator's own exchange for the one chosen, the buttons that
// put it to use or give the "Contest Exchange" group back, and the score of the
// session's log by the definition in use, with "Save as Cabrillo...".
#include <QWidget>

class ContestsItem;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class ContestsWindow : public QWidget {
    Q_OBJECT

  public:
    ContestsWindow(ContestsItem& item, QWidget* parent);

    // Shows what is in use and the score as they stand now.
    void refresh();
    // The contest chosen in the list ("" for none); choose() selects one by name.
    std::string chosen() const;
    bool choose(const std::string& id);
    QListWidget* list() const { return list_; }
    QLineEdit* my_field(const std::string& name) const;
    QPushButton* use_button() const { return use_; }
    QPushButton* back_button() const { return back_; }
    QPushButton* cabrillo_button() const { return cabrillo_; }
    QString score_text() const;
    QString skipped_text() const;
    // What went wrong with the file that keeps the operator's exchanges; empty for nothing.
    QString notice_text() const;
    // Writes the session's log as Cabrillo to `path`; the error in words, or empty.
    QString save_cabrillo(const QString& path) const;

  private:
    void chosen_changed();
    void use_chosen();
    void ask_and_save_cabrillo();

    ContestsItem& item_;
    QListWidget* list_ = nullptr;
    QLabel* description_ = nullptr;
    QFormLayout* mine_ = nullptr;
    QWidget* mine_box_ = nullptr;
    QPlainTextEdit* skipped_ = nullptr;
    QLabel* in_use_ = nullptr;
    QLabel* notice_ = nullptr;
    QPlainTextEdit* score_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* cabrillo_ = nullptr;
};
