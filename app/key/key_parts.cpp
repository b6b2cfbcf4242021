/*
 * Joins the key's settings, its input sources and the sidetone engine. Contacts reach the engine
 * in two ways: key events caught by an application-wide event filter, and a serial port whose
 * callbacks call the engine directly. A timer drains the engine's marks and passes them on in the
 * keyed signal. hold_keying drives all this: the first holder starts the stream, the sources and
 * the timer, and the last one's release stops them. Settings given to apply take effect at once
 * and are written out.
 */
#include "app/key/key_parts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaObject>
#include <QSaveFile>
#include <QTimer>

#include "app/files/app_paths.h"
#include "app/key/key_window.h"
#include "keyer/file_bytes.h"

namespace {

constexpr std::size_t max_file_bytes = 64 * 1024;

// A key with code 0 is unset and matches nothing. The native code decides only when both sides
// have one: a key stored with 0xffe3 refuses an event with 0xffe4 but takes one that carries 0.
bool is_key(const key::KeyboardKey& k, const QKeyEvent* e) {
    if (k.code == 0 || e->key() != k.code) return false;
    return k.native == 0 || e->nativeVirtualKey() == 0 || e->nativeVirtualKey() == k.native;
}

}  // namespace

QString key_settings_path() {
    return QFileInfo(settings_file_path())
        .absoluteDir()
        .filePath(QString::fromLatin1(key::key_settings_file_name));
}

KeyParts::KeyParts(const QString& settings_path, QWidget* window)
    : path_(settings_path), main_(window) {
    // A missing file is no problem and leaves the default settings. The notice is set here without
    // its signal, as nobody can be connected yet.
    if (QFile::exists(path_)) {
        const FileBytes file = read_file_bytes(path_.toStdString(), max_file_bytes);
        const QString name = QFileInfo(path_).fileName();
        if (file.outcome == FileBytes::Outcome::kRead) {
            std::vector<std::string> problems;
            settings_ = key::parse_key_settings(file.bytes, &problems);
            if (!problems.empty())
                notice_ = QStringLiteral("%1, %2; the key's defaults stand for it.")
                              .arg(name, QString::fromStdString(problems.front()));
        } else {
            notice_ = QStringLiteral("%1 was not read (%2); the key's defaults are used.")
                          .arg(name, file.outcome == FileBytes::Outcome::kTooBig
                                         ? QStringLiteral("it is too large to be a settings file")
                                         : QString::fromStdString(file.reason));
        }
    }
    poll_ = new QTimer(this);
    poll_->setInterval(10);
    connect(poll_, &QTimer::timeout, this, &KeyParts::poll);
    if (main_) {
        action_ = new QAction(QStringLiteral("Key..."), main_);
        action_->setObjectName(QStringLiteral("Key1"));
        action_->setToolTip(QStringLiteral("Your own paddle or straight key: where it comes from, the keyer and the sidetone"));
        action_->setStatusTip(action_->toolTip());
        connect(action_, &QAction::triggered, this, [this] { open_window(); });
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive) release_all();
    });
}

KeyParts::~KeyParts() {
    // The window holds a reference to this object, so it goes first. The pointer is null if the
    // window's parent has already deleted it.
    delete window_.data();
    holds_ = 0;
    stop_sources();
}

KeyWindow* KeyParts::open_window() {
    if (!window_) window_ = new KeyWindow(*this, main_);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

void KeyParts::apply(const key::KeySettings& s) {
    // Compared before settings_ is overwritten. The keyboard keys are left out because
    // take_key_event reads them from settings_ at each event, so they need no restart.
    const bool sources_change = s.source != settings_.source || s.port != settings_.port ||
                                s.dit_line != settings_.dit_line || s.dah_line != settings_.dah_line ||
                                s.straight_key != settings_.straight_key;
    settings_ = s;
    configure_engine();
    save();
    if (sources_change && keying()) {
        release_all();
        if (serial_) serial_->stop();
        serial_.reset();
        start_sources();
    }
}

// A straight key overrides the chosen mode without changing it, so that mode is back when the
// straight key is turned off.
void KeyParts::configure_engine() {
    key::SidetoneEngine& e = engine();
    e.set_mode(settings_.straight_key ? key::KeyerMode::kStraight : settings_.mode);
    e.set_pitch(settings_.pitch);
    e.set_volume(settings_.volume);
}

// Acts only when the count leaves or reaches zero: with two holders it runs 0, 1, 2, 1, 0, and the
// first and last steps do the work. A release too many leaves it at 0.
void KeyParts::hold_keying(bool hold) {
    const bool was = keying();
    holds_ = std::max(0, holds_ + (hold ? 1 : -1));
    if (keying() == was) return;
    if (keying()) {
        configure_engine();
        // Marks of an earlier hold that ended after it are nobody's now.
        engine().take_marks();
        if (!sidetone_.start())
            set_notice(QStringLiteral("The sidetone has no sound device (%1); your keying is still read.")
                           .arg(QString::fromStdString(sidetone_.error())));
        start_sources();
        qApp->installEventFilter(this);
        poll_->start();
    } else {
        stop_sources();
    }
}

// The keyboard needs no start here, since the event filter reads it with either source.
void KeyParts::start_sources() {
    if (settings_.source != key::KeySource::kSerial) return;
    // The callbacks keep this address, so the port must be stopped before sidetone_ is destroyed.
    key::SidetoneEngine* e = &engine();
    serial_ = std::make_unique<key::SerialKey>(key::SerialKey::Sink{
        [e](key::Contact c, bool closed, std::int64_t at) { e->contact(c, closed, at); },
        [e](std::int64_t at) { e->release_all(at); },
        [this](const std::string& why) {
            // On the port's thread: the word goes to the window's.
            QMetaObject::invokeMethod(this, [this, why] {
                set_notice(QStringLiteral("The key's serial port failed: %1. The keyboard keys still work.")
                               .arg(QString::fromStdString(why)));
            }, Qt::QueuedConnection);
        }});
    if (!serial_->start(settings_.port, settings_.dit_line, settings_.dah_line, settings_.straight_key))
        set_notice(QStringLiteral("The key's serial port is not used: %1. The keyboard keys still work.")
                       .arg(QString::fromStdString(serial_->error())));
}

// The filter and the port stop before the release, so that no contact closes after it and stays
// closed. The destructor calls this even when nothing was started, hence the null checks.
void KeyParts::stop_sources() {
    qApp->removeEventFilter(this);
    if (poll_) poll_->stop();
    if (serial_) serial_->stop();
    serial_.reset();
    engine().release_all(key::SdlSidetone::now_ns());
    sidetone_.stop();
}

void KeyParts::set_wpm(int wpm) {
    engine().set_wpm(wpm);
}

void KeyParts::release_all() {
    engine().release_all(key::SdlSidetone::now_ns());
}

void KeyParts::poll() {
    // Emitted even with no marks, so that a listener learns the time during silence too.
    std::vector<key::Mark> marks = engine().take_marks();
    emit keyed(marks, engine().sample_time());
}

// Expects a press, a release or a ShortcutOverride; another type would count as a release. If both
// paddles have the same key, the dit wins.
bool KeyParts::take_key_event(QKeyEvent* event) {
    const bool dit = is_key(settings_.dit_key, event);
    // A straight key is the dit key alone.
    const bool dah = !settings_.straight_key && !dit && is_key(settings_.dah_key, event);
    if (!dit && !dah) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken, so that no shortcut fires on the key's keys.
        event->accept();
        return true;
    }
    if (event->isAutoRepeat()) return true;
    const key::Contact c = settings_.straight_key ? key::Contact::kStraight
                           : dit                  ? key::Contact::kDit
                                                  : key::Contact::kDah;
    engine().contact(c, event->type() == QEvent::KeyPress, key::SdlSidetone::now_ns());
    return true;
}

bool KeyParts::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // The filter sees an event at the window and at each widget it passes; it is
            // taken at the first widget, so no widget and no shortcut sees it after.
            return watched->isWidgetType() && take_key_event(static_cast<QKeyEvent*>(event));
        case QEvent::ApplicationDeactivate:
            release_all();
            return false;
        default:
            return false;
    }
}

void KeyParts::save() {
    const QFileInfo info(path_);
    if (!info.absoluteDir().exists() && settings_location().make_folder)
        QDir().mkpath(info.absolutePath());
    // QSaveFile replaces the old file only at commit, so a failed write leaves that file whole.
    // commit also fails after a write error, so the result of write need not be looked at.
    QSaveFile f(path_);
    const std::string text = key::format_key_settings(settings_);
    QString problem;
    if (!f.open(QIODevice::WriteOnly)) {
        problem = f.errorString();
    } else {
        f.write(text.data(), static_cast<qint64>(text.size()));
        if (!f.commit()) problem = f.errorString();
    }
    if (!problem.isEmpty())
        set_notice(QStringLiteral("The key's settings could not be saved in %1: %2").arg(path_, problem));
}

void KeyParts::set_notice(const QString& notice) {
    // Kept as well as sent, so that a Key window opened later can show it.
    notice_ = notice;
    emit notice_changed(notice_);
}
