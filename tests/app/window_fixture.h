#pragma once
// The real main window with its robot text window, shown on the offscreen platform
// and active, so that keys reach the window's shortcuts as they would on a desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/modal_closer.h"
#include "app/qt_print.h"
#include "app/run_settings_folder.h"
#include "app/files/settings_file.h"
#include "app/program/program.h"
#include "app/window/cwstream.h"
#include "app/window/newmorse.h"

// What the test library does to deliver a key to the shortcuts first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace window_test {

// A fixed-pitch font, measured: some monospaced fonts do not declare themselves so.
inline bool every_letter_as_wide(const QFont& font) {
    const QFontMetrics m(font);
    const int w = m.horizontalAdvance(QLatin1Char('W'));
    for (QChar c : QStringLiteral("il1.:MW0Q?"))
        if (m.horizontalAdvance(c) != w) return false;
    return true;
}

inline void pump(int ms) {
    QElapsedTimer t;
    t.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (t.elapsed() < ms);
}

// A key pressed and released on the widget that has the focus, as the platform
// would deliver it: the window's shortcuts first, then the key events.
inline void press_key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    if (qt_sendShortcutOverrideEvent(target, 0, key, mods, text)) return;
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &up);
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { open_window(); }
    void TearDown() override {
        if (w) {
            ModalCloser closer;
            history.reset();
            w->close();
            w.reset();
        }
        set_settings_folder(run_settings_folder());
    }
    // The window and its robot text window; a test that needs the Tools menu's items
    // or the history asks for them.
    virtual ProgramParts program_parts() const {
        ProgramParts parts;
        parts.sound_file_item = false;
        parts.history = false;
        parts.guide = false;
        parts.band = false;
        return parts;
    }
    // A fresh window, as the program makes it at start-up, reading the settings
    // an operator saved earlier (call QX0DAH, 20 w.p.m., 700 Hz) from a folder of
    // the test's own, where its closing writes them again.
    void open_window() {
        if (w) TearDown();
        ASSERT_TRUE(settings_folder.isValid());
        set_settings_folder(settings_folder.path());
        QFile settings(settings_file_path());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("QX0DAH\r\n20\r\n700\r\n");
        settings.close();
        // Start-up may warn about a missing settings file or sound device; such a
        // box must not stop the run.
        ModalCloser start_up_boxes;
        Program program = assemble_program(program_parts());
        w = std::move(program.window);
        robot = program.robot_window;
        history = std::move(program.history);
        w->show();
        QApplication::setActiveWindow(w.get());
        pump(50);
        w->timer1().stop();  // nothing here needs the engine's tick
    }
    template <class T>
    T* child(const char* name) const {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QTemporaryDir settings_folder;
    std::unique_ptr<TCWFM> w;
    TcwstreamFm* robot = nullptr;
    std::unique_ptr<ProgressHistory> history;  // goes before the window
};

// The whole program as main() puts it together, with its settings and its history in
// a folder of the test's own; the settings folder is the run's again once it is gone.
class WholeProgram {
  public:
    WholeProgram() {
        set_settings_folder(folder_.path());
        ProgramParts parts;
        parts.history_path = folder_.filePath(QStringLiteral("history.sqlite"));
        program_.emplace(assemble_program(parts));
    }
    ~WholeProgram() {
        program_->window->close();
        program_.reset();  // its parts go in the order main() lets them go
        set_settings_folder(run_settings_folder());
    }
    Program& operator*() { return *program_; }
    Program* operator->() { return &*program_; }

  private:
    QTemporaryDir folder_;
    ModalCloser boxes_;  // start-up may warn of a missing settings file or device
    std::optional<Program> program_;
};

}  // namespace window_test
