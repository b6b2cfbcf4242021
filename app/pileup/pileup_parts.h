#pragma once
// Pile-ups added to the main window from outside. With the band heard and its
// "Callers" setting above 1, Run and Demo belong to the pile-up: Tune (F2) is the
// operator's CQ, Enter in the entry sends the message that fits (the CQ, the call and
// exchange, the TU), F5 sends the exchange again, F6 asks "AGN?" and F7 sends TU, and
// the one-station engine's tick stands still. With the loggers' keys on in the Band
// window, F1 to F8 are the contest loggers' in the pile-up instead (the guide on F11). The robot text window shows the callers. With Callers at
// 1, or the band off, nothing here acts and the window runs as it always has.
//
// Also here: Tools > "Log Check...", the log check of the session's pile-up contacts,
// which shows itself when the contest period ends or the mode changes.
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "app/bridge/qt_event_pump.h"
#include "contest/clock.h"
#include "keyer/keyer.h"
#include "pileup/band_pileup_audio.h"
#include "app/pileup/log_check_window.h"
#include "pileup/pileup_engine.h"
#include "app/window/newmorse.h"

class QAction;
class QShortcut;
class QTimer;

// What the pile-up needs of the band: the band heard now and the pile-up's settings.
class PileupBand {
  public:
    virtual ~PileupBand() = default;
    // The band the keyer goes through now; null while it is off (or out of the path).
    virtual Band* heard_band() const = 0;
    virtual int callers() const = 0;
    virtual int lid_percent() const = 0;
    virtual double level_spread_db() const = 0;
    // The callers' speeds around the operator's, the CQ text ("<call>" for the call;
    // empty: the usual one) and whether the function keys are the contest loggers'.
    virtual CallerSpeedRange caller_speeds() const { return {}; }
    virtual Text cq_text() const { return {}; }
    virtual bool logger_keys() const { return false; }
};

// With the loggers' keys on, the keys of a pile-up and the message each sends.
enum class LoggerKey { kCq, kExchange, kTu, kMyCall, kHisCall, kQuery, kAgain };
// The logger key on `qt_key` pressed without modifiers, if it is one.
std::optional<LoggerKey> logger_key(int qt_key);

class PileupParts : public QObject,
                    public ContestTakeover,
                    private PileupObserver,
                    private PileupAudio {
    Q_OBJECT

  public:
    // clock: the engine's time (the window's own clock; a test's to move by hand).
    PileupParts(TCWFM& window, PileupBand& band, const Clock& clock);
    ~PileupParts() override;

    // ContestTakeover
    bool takes_over() const override;
    bool running() const override;
    void tune() override;
    void enter() override;

    // The contest definition the pile-up works from its next CQ on; null for the
    // window's Contest Exchange choice. A change while a session runs ends it, as a
    // change of mode does, with its log check shown unless the program is closing.
    // The definition's owner sets it back to null before it goes.
    void use_definition(DefinedExchange* defined, bool closing = false);
    // Someone else to tell of each contact (the history's recorder); null for nobody.
    void set_observer(PileupObserver* observer) { forward_ = observer; }
    PileupEngine& engine() const { return *engine_; }
    // Time has passed: what is due happens (the window's timer calls it).
    void poll();
    void send_exchange_again();
    void ask_again();
    void send_tu();
    // A key of the contest loggers' set: its message, sent as the operator sends.
    void send_logger_key(LoggerKey key);
    // The loggers' keys are the function keys now: on, and the pile-up has Run or Demo.
    bool logger_keys_active() const;
    LogCheckWindow* open_log_check();
    LogCheckWindow* log_check() const { return log_check_; }
    // The contacts of the session in progress (or the last one), in order.
    std::vector<ContactCheck> session_contacts() const;
    QAction* log_check_action() const { return action_; }
    // The band heard until now is about to go (switched off, Code Practice, a drill):
    // the callers it carries and the sidetone keyer on its device go first. The
    // pile-up itself ends at the next poll, as the band is no longer heard.
    void band_going();
    // The operator's own key (see PileupEngine::send_keyed): taken in Run only, where
    // the operator works the pile-up; a keyed CQ starts it as Tune does.
    bool takes_key() const;
    void keying_by_hand(double seconds_more);
    void send_keyed(const Text& text);

  protected:
    // The loggers' keys, before the window's own shortcuts and the focused control.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The Band window's pile-up settings as they are now, for what is sent next.
    void take_settings();
    // PileupObserver
    void pileup_cq(int callers) override;
    void pileup_contact(const ContactCheck& contact) override;
    void pileup_period_over() override;
    void operator_sent(const Text& text) override;
    void caller_sent(const PileupCaller& caller, const Text& text) override;
    // PileupAudio: to the band heard now, if any.
    void send_caller(int id, const Text& text, const CallerVoice& voice) override;
    void stop_caller(int id) override;
    void send_sidetone(const Text& text, int wpm, double pitch_hz) override;
    void stop_sidetone() override;

    // The pile-up ends (mode changed, callers back to 1, band off): all falls silent
    // and the log check shows what the session logged.
    void finish(bool show_check);
    int mode_to_latch() const;
    // The sound port for the band heard now (made on first use after the band came), or null.
    BandPileupAudio* sound();

    TCWFM& main_;
    PileupBand& band_;
    // The sidetone keyer shows no robot text: the operator's sending is not the station's.
    std::unique_ptr<QuietKeyerPorts> quiet_;
    // The sidetone keyer's completions are posted to a pump of its own, which goes
    // with it: a completion still queued then goes too, instead of reaching a keyer
    // that is gone.
    std::unique_ptr<QtEventPump> sidetone_pump_;
    std::unique_ptr<Keyer> sidetone_;
    std::unique_ptr<BandPileupAudio> audio_;
    std::unique_ptr<PileupEngine> engine_;
    PileupObserver* forward_ = nullptr;
    QTimer* timer_ = nullptr;
    QAction* action_ = nullptr;
    std::vector<QShortcut*> keys_;
    QPointer<LogCheckWindow> log_check_;
    std::size_t session_start_ = 0;  // the first contact of the session in the engine's list
    Band* sound_band_ = nullptr;     // the band the sound port was made for
    const Text* keyed_cq_ = nullptr;  // the CQ keyed by hand that Tune sends, if any
};

// The pile-up of the running program over its band, on the window's clock.
std::unique_ptr<PileupParts> attach_pileup(TCWFM& window, PileupBand& band);
