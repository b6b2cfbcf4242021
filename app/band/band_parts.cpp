#include "band_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <random>

#include "app/band/band_window.h"
#include "app/files/settings_file.h"
#include "keyer/file_bytes.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/window/keyer_parts.h"
#include "app/window/newmorse.h"

namespace {

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr std::size_t max_file_bytes = 64 * 1024;

std::uint64_t fresh_seed() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    return (static_cast<std::uint64_t>(device()) << 32 ^ now) % 10000000000ull;
}

}  // namespace

QString band_settings_path() {
    return QFileInfo(settings_file_path())
        .absoluteDir()
        .filePath(QString::fromLatin1(band_settings_file_name));
}

std::unique_ptr<BandParts> attach_band(TCWFM& window) {
    return std::make_unique<BandParts>(window, band_settings_path());
}

BandParts::BandParts(TCWFM& window, const QString& settings_path)
    : main_(window), keyer_(window.keyer_parts()), path_(settings_path) {
    // What was kept, or the defaults with a word on what could not be read.
    if (QFile::exists(path_)) {
        const FileBytes file = read_file_bytes(path_.toStdString(), max_file_bytes);
        const QString name = QFileInfo(path_).fileName();
        if (file.outcome == FileBytes::Outcome::kRead) {
            std::vector<std::string> problems;
            settings_ = parse_band_settings(file.bytes, &problems);
            if (!problems.empty())
                file_notice_ = QStringLiteral("%1, %2; the band's defaults stand for it.")
                                   .arg(name, QString::fromStdString(problems.front()));
        } else {
            const QString why = file.outcome == FileBytes::Outcome::kTooBig
                                    ? QStringLiteral("it is too large to be a settings file")
                                    : QString::fromStdString(file.reason);
            file_notice_ = QStringLiteral("%1 was not read (%2); the band's defaults are used.")
                               .arg(name, why);
        }
    }
    if (settings_.new_seed_each_run) settings_.conditions.seed = fresh_seed();

    Ui::TCWFM& ui = *main_.form();
    action_ = new QAction(QStringLiteral("Band Conditions..."), &main_);
    action_->setObjectName(QStringLiteral("BandConditions1"));
    action_->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setToolTip(QStringLiteral("Noise, fading, static and interference, and the "
                                       "receiver's filter and RIT. ") +
                        BandWindow::keys_text());
    action_->setStatusTip(action_->toolTip());
    ui.Tools1->addAction(action_);
    main_.addAction(action_);
    connect(action_, &QAction::triggered, this, [this] { open_window(); });

    // Keys of the main window, live only while the band is heard.
    const auto key = [this](QKeySequence seq, auto fn) {
        auto* s = new QShortcut(seq, &main_);
        s->setContext(Qt::WindowShortcut);
        s->setEnabled(false);
        connect(s, &QShortcut::activated, this, fn);
        keys_.push_back(s);
    };
    key(QKeySequence(Qt::Key_PageUp), [this] { step_bandwidth(1); });
    key(QKeySequence(Qt::Key_PageDown), [this] { step_bandwidth(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { step_rit(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { step_rit(-1); });

    // The receiver sits at the operator's pitch; the volume slider sets the loudness; an
    // interfering station may ask the operator's call to QSY.
    connect(ui.sePitch, &QSpinBox::valueChanged, this, [this] {
        if (band_) band_->set_conditions(conditions_with_window());
    });
    connect(ui.edUrCall, &QLineEdit::textChanged, this, [this] {
        if (band_) band_->set_conditions(conditions_with_window());
    });
    connect(ui.tbVolume, &QSlider::valueChanged, this, [this](int v) {
        if (band_) band_->set_volume(v / 10.0);
    });
    // Code practice keeps its own effects: the keyer goes straight to the card then.
    connect(ui.CheckBox2, &QAbstractButton::toggled, this, [this] { update_route(); });

    // A new station is a new call on the air: it gets its own level and fading.
    keyer_.sound.before_band_write([this] {
        const Text& call = main_.simulator_state().station_call;
        if (band_ && call != last_call_) {
            last_call_ = call;
            band_->tune_station();
        }
    });
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(50);
    connect(retry_, &QTimer::timeout, this, [this] { update_route(); });
    update_route();
}

BandParts::~BandParts() {
    retry_->stop();
    if (keyer_.keyer.key_down) keyer_.keyer.stop_sending();
    keyer_.sound.before_band_write({});
    keyer_.sound.route(nullptr);
    drop_band();
    delete window_.data();
    for (QShortcut* s : keys_) delete s;
    main_.form()->Tools1->removeAction(action_);
    main_.removeAction(action_);
    delete action_;
}

BandWindow* BandParts::open_window() {
    if (!window_) {
        window_ = new BandWindow(&main_);
        window_->show_settings(settings_);
        window_->set_notice(file_notice_);
        connect(window_, &BandWindow::changed, this, [this] { apply(window_->settings()); });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

bool BandParts::in_sound_path() const {
    return band_ && keyer_.sound.band() == band_.get();
}

BandConditions BandParts::conditions_with_window() const {
    BandConditions c = settings_.conditions;
    const Ui::TCWFM& ui = *main_.form();
    c.pitch_hz = ui.sePitch->value();
    c.my_call = to_text(ui.edUrCall->text());
    return c;
}

void BandParts::apply(BandSettings s) {
    const std::uint64_t seed = s.conditions.seed;
    s.conditions = within_ranges(s.conditions);
    s.conditions.seed = seed;
    settings_ = s;
    if (band_) band_->set_conditions(conditions_with_window());
    update_route();
    if (window_) window_->show_settings(settings_);
    save();
}

void BandParts::set_stepped_aside(bool aside) {
    stepped_aside_ = aside;
    update_route();
}

void BandParts::update_route() {
    const bool want = settings_.on && !main_.form()->CheckBox2->isChecked() && !stepped_aside_;
    if (want != in_sound_path()) {
        // A buffer handed to one route is reported by that route: switch only between
        // texts. The stream starts (or stops) as soon as the keyer is idle.
        if (keyer_.keyer.key_down) {
            retry_->start();
            return;
        }
        if (want) {
            // A band switched on starts from its seed: the same seed, the same band.
            drop_band();
            band_ = std::make_unique<Band>(keyer_.device, keyer_.pump, conditions_with_window());
            band_->set_volume(main_.form()->tbVolume->value() / 10.0);
            last_call_.clear();
        }
        const std::uint16_t code = keyer_.sound.route(want ? band_.get() : nullptr);
        if (!want) drop_band();
        // Without a device the keyer counts what it sends as played, as after a failed
        // open at start-up.
        if (code != 0) keyer_.keyer.close_audio();
    }
    for (QShortcut* s : keys_) s->setEnabled(in_sound_path());
}

void BandParts::drop_band() {
    if (!band_) return;
    // Stopped first, so that no completion of the band's thread is under way while its
    // users let go of what they made on it.
    band_->close();
    Q_EMIT band_going();
    band_.reset();
}

void BandParts::step_bandwidth(int direction) {
    BandSettings s = settings_;
    s.conditions.bandwidth_hz += direction * BandConditions::bandwidth_step_hz;
    apply(s);
}

void BandParts::step_rit(int direction) {
    BandSettings s = settings_;
    s.conditions.rit_hz += direction * 20;
    apply(s);
}

void BandParts::save() {
    const QFileInfo info(path_);
    if (!info.absoluteDir().exists() && settings_location().make_folder)
        QDir().mkpath(info.absolutePath());
    QSaveFile f(path_);
    // What the file holds now keeps its comments and a later version's settings.
    const FileBytes before = read_file_bytes(path_.toStdString(), max_file_bytes);
    const std::string text = format_band_settings(
        settings_, before.outcome == FileBytes::Outcome::kRead ? before.bytes : std::string());
    QString problem;
    if (!f.open(QIODevice::WriteOnly)) {
        problem = f.errorString();
    } else {
        f.write(text.data(), static_cast<qint64>(text.size()));
        if (!f.commit()) problem = f.errorString();
    }
    file_notice_ = problem.isEmpty() ? QString()
                                     : QStringLiteral(
                                           "The band's settings could not be saved "
                                           "in %1: %2")
                                           .arg(path_, problem);
    if (window_) window_->set_notice(file_notice_);
}

Text BandParts::conditions_text() const {
    if (!settings_.on) return {};
    const BandConditions& c = settings_.conditions;
    const std::string t =
        "SNR " + std::to_string(static_cast<int>(std::lround(c.snr_db))) + " dB, QSB " +
        qsb_name(c.qsb) + (c.flutter ? ", flutter" : "") + ", QRN " + std::to_string(c.qrn_level) +
        (c.qrm ? ", QRM" : "") + ", spread " +
        std::to_string(static_cast<int>(std::lround(c.level_spread_db))) + " dB, filter " +
        std::to_string(c.bandwidth_hz) + " Hz, RIT " + std::to_string(c.rit_hz) + " Hz, AGC " +
        agc_name(c.agc);
    return text_from_latin1(t);
}
