#pragma once
// The main window TCWFM. It owns the widgets (laid out in resources/newmorse.ui)
// and the core objects; each handler reads its widget and calls the core.
//
// The handlers are grouped by what they serve, one source file per group:
//   newmorse.cpp           creation, showing, closing, the menu, hints and help
//   newmorse_controls.cpp  what the layout file cannot say: fonts, pictures, groups,
//                          status panels, hint switches, names for screen readers
//   newmorse_keyer.cpp     speed, pitch, spacing and volume controls; the device
//   newmorse_contest.cpp   tuning, the QSO engine's tick, contest types, entry keys
//   newmorse_practice.cpp  the practice panel's buttons and the operating modes
//   newmorse_settings.cpp  the settings file at start-up and at close
//   newmorse_effects.cpp   the radio-condition effect buttons
//
// Helpers for the controls (widgets/radio_group.h):
//   radio_group_index(ui_->RadioGroup1)        selected item, -1 for none
//   set_radio_group_index(ui_->RadioGroup2, i) select by code (runs the click reaction)
//   on_radio_group_click(ui_->RadioGroup1, this, [this] { RadioGroup1Click(); })
//   click_from_code(ui_->Tune)                 a click by the program: runs the clicked
//                                              handlers even on a hidden or disabled button
// Connect button handlers to QAbstractButton::clicked so that click_from_code reaches
// them. Timer1's tick is wired to Timer1Timer by the shell; do not connect it again.
// The keyer's robot text port is robot_relay_: it forwards to the robot text window
// once that exists (the window is created after the main window).
#include <QMainWindow>
#include <memory>

#include "app/bridge/contest_window.h"
#include "app/bridge/robot_text_relay.h"

#include "contest/clock.h"
#include "contest/simulator_state.h"
#include "keyer/keyer.h"
#include "keyer/random_source.h"
#include "app/window/contest_takeover.h"

namespace Ui {
class TCWFM;
}
class QLabel;
class QFileDialog;
class QTimer;
class SoonSaver;
class BalloonHint;
class StatusPanel;
class TcwstreamFm;
struct KeyerParts;
struct ContestParts;
struct PracticeParts;

class TCWFM : public QMainWindow, public ContestWindow {
    Q_OBJECT

  public:
    explicit TCWFM(QWidget* parent = nullptr);
    ~TCWFM() override;

    // Sets a property by name on every control of the window, in creation order,
    // whose class is ClassName (or every control for "AllComponents").
    void SetProperties(const char* ClassName, const char* SomeProperty, int Value);

    Ui::TCWFM* form() const { return ui_.get(); }
    // Ties the robot text window to the window: the keyer's text goes there and its
    // close button unticks "Show Robot Text".
    void set_robot_window(TcwstreamFm* robot);
    TcwstreamFm* robot_window() const { return robot_window_; }

    // ---- shell (newmorse.cpp) ----
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    // Returns false when closing has to be given up (the settings could not be saved
    // and the operator chose to stay).
    bool FormClose();
    void FormDestroy();
    // The close the system asks for (a signal at logout or shutdown): nobody may be
    // there to answer a box, so the settings are saved without one and the program
    // ends, with 0 or, when they could not be saved, 1.
    void close_without_boxes();
    void EXIT2Click();
    void BitBtn5Click();
    void ShowRobotText1Click();
    void ShowHideHints1Click();
    void Help1Click();
    void About2Click();
    // Status bar panels: 0 progress, 1 hints, 2 contest.
    void set_panel_text(int panel, const QString& text) override;
    QString panel_text(int panel) const;
    // Timer1 (1000 ms, ticking from creation; the shell stops it once closing begins).
    QTimer& timer1() const override { return *timer1_; }
    QWidget& window_widget() override { return *this; }
    // OpenTextFileDialog1: text files, starting in the MorseFiles/ folder found among
    // the data folders.
    QFileDialog& open_text_file_dialog();
    bool hints_on() const;

    // ---- keyer controls (newmorse_keyer.cpp) ----
    void Edit1Change();
    void seSpeedChange();
    void Edit2Change();
    void sePitchChange();
    void cbSpacingChange();
    void tbVolumeChange();
    // The keyer these controls drive, to look at.
    const Keyer& keyer_state() const;
    // The sound device went away (false) or is back (true).
    void sound_device_changed(bool present);

    // ---- contest (newmorse_contest.cpp) ----
    void TuneClick();
    void Timer1Timer();
    void RadioGroup1Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button8Click();
    void uneastation1Click();
    void Quiryastation1Click();
    void ClearEntry1Click();

    // ---- practice and modes (newmorse_practice.cpp); settings (newmorse_settings.cpp);
    //      effects (newmorse_effects.cpp) ----
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void CheckBox3Click();
    void cbModeChange();
    void Button17Click();
    void CheckBox2Click();
    void Button2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    // The practice parts: sender, effects, the settings as read.
    PracticeParts& practice_parts() const;
    // The contest parts and what they share, for code that watches them from
    // outside the window (the history).
    ContestParts& contest_parts() const;
    const SimulatorState& simulator_state() const { return sim_; }
    const Clock& clock() const { return clock_; }
    // For an engine added from outside that plays the contest in the window's place
    // (the pile-up): the simulator's state it shares and the program's random source.
    SimulatorState& simulator() { return sim_; }
    RandomSource& random_source() { return random_; }
    // The keyer with its device, for what is added to the window from outside.
    KeyerParts& keyer_parts() const { return *keyer_parts_; }
    // Run and Demo taken over while `takeover` is active; null for none.
    void set_contest_takeover(ContestTakeover* takeover) { takeover_ = takeover; }
    // The keyer, for the drills, which play through it as Send does.
    Keyer& shared_keyer() { return keyer(); }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Wiring done once in the constructor, one function per group.
    void connect_shell();
    void connect_keyer_controls();
    void connect_contest();
    void connect_practice();

    // Start-up steps that belong to other groups, called by FormCreate in order.
    void read_settings_into_controls();  // settings file into my_call.. and the controls
    void start_keyer();                  // init_keyer, seed, the four change handlers
    void open_keyer_audio();             // open_audio, warning and Tune disabled on failure
    // The call, speed and pitch boxes into the settings file; false with the reason.
    bool write_settings(QString* error);
    // From start-up on, each change of the call, speed or pitch is written soon after.
    void keep_settings_soon();
    // Key presses seen by the whole window before the focused control; true when handled.
    bool window_key_press(QKeyEvent* event);

    std::unique_ptr<Ui::TCWFM> ui_;
    TcwstreamFm* robot_window_ = nullptr;
    bool first_show_done_ = false;
    bool closing_ = false;
    bool closing_without_boxes_ = false;
    // ---- shell members (newmorse.cpp, newmorse_controls.cpp) ----
    void set_up_controls();            // fonts, pictures, groups, status panels, hint flags
    QList<QWidget*> controls() const;  // the window's controls in creation order
    // Takes controls lying beneath another one out of the Tab order, and back.
    void update_covered_controls();
    // True when a hint event is dealt with here (swallowed, or shown as a balloon).
    bool filter_hint(QWidget* watched, const QPoint& global_pos);
    bool destroyed_ = false;
    // Set by Button2Click: false when the settings could not be written, so that
    // FormClose gives up the close.
    bool settings_saved_ = true;
    QTimer* timer1_ = nullptr;
    SoonSaver* settings_saver_ = nullptr;
    // The contest panel's text before Code Practice put its own there.
    QString contest_panel_text_;
    // The three lines as last read or written: a change back to them needs no write.
    Text kept_lines_;
    QFileDialog* open_dialog_ = nullptr;
    BalloonHint* balloon_ = nullptr;
    StatusPanel* panels_[3] = {nullptr, nullptr, nullptr};
    RobotTextRelay robot_relay_;

    // The core, in three parts, each declared in its own header (keyer_parts.h,
    // contest_parts.h, practice_parts.h) and created in this order.
    SystemClock clock_;
    ClockSeededRandom random_;
    SimulatorState sim_;
    std::unique_ptr<KeyerParts> keyer_parts_;        // device, event pump, robot port, keyer
    std::unique_ptr<ContestParts> contest_parts_;    // pools, tuning, engine, view adapter
    std::unique_ptr<PracticeParts> practice_parts_;  // practice sender, composer, effects
    ContestTakeover* takeover_ = nullptr;
    Keyer& keyer();
};

// The one main window and the robot text window, for code outside the handlers.
extern TCWFM* CWFM;
extern TcwstreamFm* cwstreamFm;
