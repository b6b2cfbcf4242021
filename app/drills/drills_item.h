#pragma once
// "Drills..." in the main window's Tools menu and what stands behind it: the
// weakness weights learned from the history, the drill session on the window's
// keyer, and the Drills window. Made after the history is attached, gone before it.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "drills/drill_session.h"
#include "app/history/drill_queries.h"
#include "drills/drill_settings.h"

class QAction;
class QTimer;
class TCWFM;
class HistoryStore;
class DrillsWindow;
class SoonSaver;

class DrillsItem : public QObject {
    Q_OBJECT

  public:
    DrillsItem(TCWFM& window, HistoryStore& store);
    ~DrillsItem() override;

    QAction* action() const { return action_; }
    // The Drills window, opened (and made) as the menu item does; the lesson reached
    // and the best scores are read from the history as it opens, and the weights
    // learn what it gained since they last looked (the first look starts with the
    // program, a slice at a time).
    DrillsWindow* open_drills_window();
    DrillsWindow* drills_window() const;
    DrillSession& session() const { return *session_; }
    const WeaknessModel& weights() const { return weights_; }
    // Told when a drill starts and ends, so that the sound path can be the drill's own
    // meanwhile (the program steps the live band aside).
    std::function<void(bool running)> on_running;
    // Told once the Drills window is made, so that another part can add its page.
    std::function<void(DrillsWindow& window)> on_window_made;

  private:
    // Passes what the session says on to the window, while there is one.
    struct ViewRelay final : DrillView {
        DrillView* to = nullptr;
        void show_status(const Text& line) override;
        void show_character(char16_t ch) override;
        void answer_wanted() override;
        void round_over(const DrillRound& round) override;
    };
    // The lesson reached and the best scores, and the weights brought up to date
    // with the history: a slice now, the rest between the window's events.
    void read_history();
    void learn_more();
    // The Drills window's settings, kept in a file of their own beside morse.cfg.
    void read_kept_settings();
    bool write_kept_settings(QString* error);
    // The contest's one-second tick waits while a drill plays, so that no station
    // (Demo above all) keys over it.
    void drill_running(bool running);

    TCWFM& window_;
    HistoryStore& store_;
    WeaknessModel weights_;
    // What of the history the weights have learned: each row once, in slices.
    HistoryLearner learner_;
    QTimer* learning_ = nullptr;
    ViewRelay relay_;
    std::unique_ptr<DrillKeying> keying_;
    std::unique_ptr<DrillSession> session_;
    QAction* action_ = nullptr;
    QPointer<DrillsWindow> drills_window_;
    bool tick_held_ = false;
    QString settings_path_;
    DrillSettings kept_;
    QString settings_notice_;
    SoonSaver* settings_saver_ = nullptr;
};

// Where the Drills window's settings are kept: drills.cfg in the folder of morse.cfg.
QString drill_settings_path();

std::unique_ptr<DrillsItem> attach_drills(TCWFM& window, HistoryStore& store);
