#include "app/pileup/pileup_parts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

#include "app/bridge/qt_contest_view.h"
#include "contest/draw_station_call.h"
#include "app/pileup/log_check_window.h"
#include "ui_newmorse.h"
#include "app/window/cwstream.h"
#include "app/window/contest_parts.h"
#include "app/window/keyer_parts.h"

namespace {

// Often enough that a caller starts within a few milliseconds of its time.
constexpr int kPollMs = 20;

// The guide's key while the loggers' keys take F1.
constexpr int kGuideKeyWithLoggerKeys = Qt::Key_F11;

}  // namespace

std::optional<LoggerKey> logger_key(int qt_key) {
    switch (qt_key) {
        case Qt::Key_F1: return LoggerKey::kCq;
        case Qt::Key_F2: return LoggerKey::kExchange;
        case Qt::Key_F3: return LoggerKey::kTu;
        case Qt::Key_F4: return LoggerKey::kMyCall;
        case Qt::Key_F5: return LoggerKey::kHisCall;
        case Qt::Key_F7: return LoggerKey::kQuery;
        case Qt::Key_F8: return LoggerKey::kAgain;
        default: return std::nullopt;
    }
}

std::unique_ptr<PileupParts> attach_pileup(TCWFM& window, PileupBand& band) {
    return std::make_unique<PileupParts>(window, band, window.clock());
}

PileupParts::PileupParts(TCWFM& window, PileupBand& band, const Clock& clock)
    : main_(window), band_(band), quiet_(std::make_unique<QuietKeyerPorts>()) {
    engine_ = std::make_unique<PileupEngine>(main_.simulator(), main_.contest_parts().view,
                                             main_.random_source(), clock,
                                             static_cast<PileupAudio&>(*this), draw_station_call);
    engine_->set_observer(this);
    main_.set_contest_takeover(this);

    timer_ = new QTimer(this);
    timer_->setInterval(kPollMs);
    connect(timer_, &QTimer::timeout, this, [this] { poll(); });

    Ui::TCWFM& ui = *main_.form();
    // Typing counts for nothing in a pile-up: only what is sent does (Enter, the keys),
    // so the entry's changes are not watched.
    // A mode the pile-up does not play ends it, and its log check shows. (Demo after
    // Run, or Run after Demo, ends it at the Tune that the change brings: see tune().)
    connect(ui.cbMode, &QComboBox::activated, this, [this] {
        if (running() && !takes_over()) finish(true);
    });

    action_ = new QAction(QStringLiteral("Log Check..."), &main_);
    action_->setObjectName(QStringLiteral("LogCheck1"));
    action_->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setToolTip(QStringLiteral("The pile-up's contacts against what each station sent"));
    ui.Tools1->addAction(action_);
    main_.addAction(action_);
    connect(action_, &QAction::triggered, this, [this] { open_log_check(); });

    const auto key = [this](Qt::Key k, auto fn) {
        auto* s = new QShortcut(QKeySequence(k), &main_);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
        keys_.push_back(s);
    };
    key(Qt::Key_F5, [this] { send_exchange_again(); });
    key(Qt::Key_F6, [this] { ask_again(); });
    key(Qt::Key_F7, [this] { send_tu(); });
    // The loggers' keys come before the window's shortcuts (F1 to F4 are its own).
    qApp->installEventFilter(this);
}

PileupParts::~PileupParts() {
    qApp->removeEventFilter(this);
    timer_->stop();
    main_.set_contest_takeover(nullptr);
    engine_->stop();
    engine_->set_observer(nullptr);
    band_going();
    delete log_check_.data();
    for (QShortcut* s : keys_) delete s;
    main_.form()->Tools1->removeAction(action_);
    main_.removeAction(action_);
    delete action_;
}

void PileupParts::use_definition(DefinedExchange* defined, bool closing) {
    if (defined == engine_->defined_exchange()) return;
    // The callers now on were drawn by the definition going: none of them is kept.
    if (running()) finish(!closing);
    engine_->set_defined_exchange(defined);
}

int PileupParts::mode_to_latch() const {
    // The mode that Tune latches: the box's while it is free, the latched one otherwise.
    return main_.form()->cbMode->isEnabled() ? main_.form()->cbMode->currentIndex()
                                             : main_.simulator_state().mode_index;
}

bool PileupParts::takes_over() const {
    if (band_.callers() <= 1 || !band_.heard_band()) return false;
    const int mode = mode_to_latch();
    return mode == kModeRun || mode == kModeDemo;
}

bool PileupParts::running() const {
    const auto phase = engine_->phase();
    return phase != PileupEngine::Phase::kIdle && phase != PileupEngine::Phase::kOver;
}

void PileupParts::tune() {
    if (main_.simulator_state().period_over) return;
    // From Run to Demo or back: the session in the old mode is over.
    if (running() && mode_to_latch() != main_.simulator_state().mode_index) finish(true);
    // The one-station engine falls silent and stays so: its tick stands still meanwhile.
    Keyer& keyer = main_.keyer_parts().keyer;
    if (keyer.key_down) keyer.stop_sending();
    main_.simulator().qso_state = 0;
    main_.simulator().wait_ticks = 0;
    engine_->set_callers(band_.callers());
    engine_->set_lid_percent(band_.lid_percent());
    engine_->set_level_spread_db(band_.level_spread_db());
    take_settings();
    if (keyed_cq_)
        engine_->send_keyed(*keyed_cq_);
    else
        engine_->cq();
    timer_->start();
}

bool PileupParts::takes_key() const {
    return takes_over() && mode_to_latch() == kModeRun;
}

void PileupParts::keying_by_hand(double seconds_more) {
    if (running() && takes_key()) engine_->keying_by_hand(seconds_more);
}

void PileupParts::send_keyed(const Text& text) {
    if (!takes_key()) return;
    if (running()) {
        engine_->send_keyed(text);
    } else if (is_cq_message(text)) {
        keyed_cq_ = &text;
        tune();
        keyed_cq_ = nullptr;
    }
}

void PileupParts::enter() {
    take_settings();
    engine_->send_entry();
}

void PileupParts::take_settings() {
    engine_->set_caller_speeds(band_.caller_speeds());
    const Text cq = band_.cq_text();
    engine_->set_cq_text(cq.empty() ? Text(std::begin(kUsualCqText), std::end(kUsualCqText) - 1)
                                    : cq);
}

bool PileupParts::logger_keys_active() const {
    return band_.logger_keys() && takes_over();
}

void PileupParts::send_logger_key(LoggerKey key) {
    if (!logger_keys_active()) return;
    take_settings();
    if (!running()) {
        // Before the pile-up has started only its CQ does anything: it starts it, as Tune.
        if (key == LoggerKey::kCq) tune();
        return;
    }
    PileupEngine& e = *engine_;
    const ContestView& view = main_.contest_parts().view;
    const bool working = e.phase() == PileupEngine::Phase::kWorking && e.worked();
    Text text;
    switch (key) {
        case LoggerKey::kCq: text = e.cq_message(); break;
        case LoggerKey::kExchange: text = e.operator_exchange(); break;
        case LoggerKey::kTu: text = u"TU " + view.call_box_text(); break;
        case LoggerKey::kMyCall: text = view.call_box_text(); break;
        // The call in the entry; while working (the entry then holds the exchange
        // copied) the call sent to the station worked.
        case LoggerKey::kHisCall: text = working ? e.his_call() : trim(view.entry_text()); break;
        case LoggerKey::kQuery: text = u"?"; break;
        case LoggerKey::kAgain: text = u"AGN"; break;
    }
    e.send_as_operator(text);
}

bool PileupParts::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &main_ || !band_.logger_keys()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const std::optional<LoggerKey> logger = logger_key(key->key());
    const bool guide = key->key() == kGuideKeyWithLoggerKeys;
    if (!guide && (!logger || !logger_keys_active())) return false;
    // Taken before any shortcut, the key then comes as a key press, acted on once.
    event->accept();
    if (type == QEvent::KeyPress) {
        if (guide) {
            if (auto* item = main_.findChild<QAction*>(QStringLiteral("UsersGuide1")))
                item->trigger();
        } else {
            send_logger_key(*logger);
        }
    }
    return true;
}

void PileupParts::poll() {
    if (!running()) {
        timer_->stop();
        return;
    }
    if (!takes_over()) {
        finish(true);
        return;
    }
    engine_->poll();
}

void PileupParts::send_exchange_again() {
    if (running()) engine_->send_exchange_again();
}

void PileupParts::ask_again() {
    if (running()) engine_->ask_again();
}

void PileupParts::send_tu() {
    if (running()) engine_->send_tu();
}

std::vector<ContactCheck> PileupParts::session_contacts() const {
    const auto& all = engine_->contacts();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(session_start_, all.size())),
            all.end()};
}

LogCheckWindow* PileupParts::open_log_check() {
    if (!log_check_) {
        log_check_ = new LogCheckWindow(&main_);
        log_check_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    log_check_->show_check(session_contacts());
    log_check_->show();
    log_check_->raise();
    return log_check_;
}

void PileupParts::finish(bool show_check) {
    timer_->stop();
    engine_->stop();
    if (show_check && !session_contacts().empty()) open_log_check();
}

void PileupParts::pileup_cq(int callers) {
    // A new session when the last one was ended (or never begun).
    if (engine_->contacts().size() > session_start_ &&
        engine_->phase() == PileupEngine::Phase::kIdle)
        session_start_ = engine_->contacts().size();
    if (forward_) forward_->pileup_cq(callers);
}

void PileupParts::pileup_contact(const ContactCheck& contact) {
    if (forward_) forward_->pileup_contact(contact);
    if (log_check_ && log_check_->isVisible()) log_check_->show_check(session_contacts());
}

void PileupParts::pileup_period_over() {
    timer_->stop();
    open_log_check();
    if (forward_) forward_->pileup_period_over();
}

void PileupParts::operator_sent(const Text& text) {
    if (forward_) forward_->operator_sent(text);
}

void PileupParts::caller_sent(const PileupCaller& caller, const Text& text) {
    // The robot text window shows the callers as they send, so that a pile-up can be
    // worked without a sound device, as one station can.
    if (TcwstreamFm* robot = main_.robot_window()) robot->append_robot_text(text + u" ");
    if (forward_) forward_->caller_sent(caller, text);
}

void PileupParts::band_going() {
    audio_.reset();
    if (sidetone_) sidetone_->close_audio();
    sidetone_.reset();
    sidetone_pump_.reset();
    sound_band_ = nullptr;
}

BandPileupAudio* PileupParts::sound() {
    Band* band = band_.heard_band();
    if (band != sound_band_) {
        band_going();
        sound_band_ = band;
        if (band) {
            KeyerParts& parts = main_.keyer_parts();
            sidetone_pump_ = std::make_unique<QtEventPump>();
            sidetone_ = std::make_unique<Keyer>(band->sidetone(), main_.random_source(),
                                                *sidetone_pump_, *quiet_);
            sidetone_->init_keyer();
            sidetone_->volume_position = parts.keyer.volume_position;
            sidetone_->build_sine_table();
            sidetone_->open_audio();
            audio_ = std::make_unique<BandPileupAudio>(*band, *sidetone_);
        }
    }
    return audio_.get();
}

void PileupParts::send_caller(int id, const Text& text, const CallerVoice& voice) {
    if (BandPileupAudio* s = sound()) s->send_caller(id, text, voice);
}

void PileupParts::stop_caller(int id) {
    if (BandPileupAudio* s = sound()) s->stop_caller(id);
}

void PileupParts::send_sidetone(const Text& text, int wpm, double pitch_hz) {
    if (BandPileupAudio* s = sound()) s->send_sidetone(text, wpm, pitch_hz);
}

void PileupParts::stop_sidetone() {
    if (BandPileupAudio* s = sound()) s->stop_sidetone();
}
