#pragma once
// The Drills window: Koch lessons, instant character recognition and call-sign
// copying, with the characters the learner is weakest at. Non-modal. The drills
// themselves run in the core (DrillSession); this window shows what they say and
// passes on what is typed.
#include <QDialog>
#include <functional>
#include <span>
#include <string_view>

#include "drills/drill_session.h"
#include "drills/drill_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

// What the window takes from the main window when a drill starts.
struct DrillsSetup {
    std::function<int()> speed;  // the operator's speed, wpm
    std::function<int()> pitch;  // the operator's pitch, Hz
    std::function<std::span<const std::u16string_view>()> call_pool;
    // A round starts or is over (or stopped): the contest keeps quiet meanwhile.
    std::function<void(bool running)> running_changed;
    // The settings kept from the last run, and where each change of them goes.
    DrillSettings kept;
    std::function<void(const DrillSettings&)> keep;
    // A word on the kept settings (a file that could not be read); empty for none.
    QString notice;
};

class DrillsWindow : public QDialog, public DrillView {
    Q_OBJECT

  public:
    DrillsWindow(DrillSession& session, const WeaknessModel& weights, DrillsSetup setup,
                 QWidget* parent = nullptr);

    // The lesson reached and the weakest characters, read again.
    void refresh();
    // A page of another part (the sending drill), after the window's own.
    void add_page(QWidget* page, const QString& title);
    // The weakest characters alone, as the weights now have them (and the characters
    // sent worst, when there is a source for them).
    void show_weakest();
    // Where the characters sent worst come from (the sending drills' history), listed
    // beside the weakest copied ones; without a source that list is not shown.
    void set_worst_sent(std::function<std::vector<CharWeakness>()> source);
    // What the window's settings are now, as they are kept.
    DrillSettings settings() const;

    // DrillView
    void show_status(const Text& line) override;
    void show_character(char16_t ch) override;
    void answer_wanted() override;
    void round_over(const DrillRound& round) override;

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    DrillSound sound() const;
    void set_running(bool running);
    void show_lesson();
    void show_best_scores();
    void start_koch();
    void check_copy();
    void start_instant();
    void instant_typed(const QString& text);
    void start_calls();
    void call_typed(const QString& text);
    void call_entered();
    void stop_drill();

    DrillSession& session_;
    const WeaknessModel& weights_;
    DrillsSetup setup_;

    QTabWidget* tabs_ = nullptr;
    QSpinBox* char_speed_ = nullptr;
    QSpinBox* effective_speed_ = nullptr;
    QComboBox* timing_ = nullptr;
    QSpinBox* lesson_ = nullptr;
    QLabel* lesson_characters_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QPushButton* start_koch_ = nullptr;
    QPlainTextEdit* koch_copy_ = nullptr;
    QPushButton* check_copy_ = nullptr;
    QLabel* koch_result_ = nullptr;
    QTextBrowser* koch_check_ = nullptr;
    QComboBox* instant_set_ = nullptr;
    QSpinBox* instant_count_ = nullptr;
    QPushButton* start_instant_ = nullptr;
    QLineEdit* instant_answer_ = nullptr;
    QLabel* instant_shown_ = nullptr;
    QLabel* instant_score_ = nullptr;
    QPushButton* start_calls_ = nullptr;
    QLineEdit* call_entry_ = nullptr;
    QLabel* call_score_ = nullptr;
    QListWidget* best_scores_ = nullptr;
    QTreeWidget* weakest_ = nullptr;
    QTreeWidget* worst_sent_ = nullptr;
    QWidget* worst_sent_caption_ = nullptr;
    std::function<std::vector<CharWeakness>()> worst_sent_source_;
    QLabel* status_ = nullptr;
    QPushButton* stop_ = nullptr;
};
