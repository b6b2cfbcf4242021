#pragma once
// The real main window for the practice, mode, settings and effect tests, with its
// settings file in a folder of the test's own rather than beside the test program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/modal_closer.h"
#include "app/run_settings_folder.h"
#include "app/files/settings_file.h"
#include "app/program/program.h"
#include "app/window/cwstream.h"
#include "app/window/newmorse.h"

namespace practice_test {

inline void pump(int ms) {
    QElapsedTimer t;
    t.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (t.elapsed() < ms);
}

// Pumps events until `done` holds or `ms` have passed; the final answer.
inline bool pump_until(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class PracticeWindow : public ::testing::Test {
  protected:
    // Whether SetUp opens the window; the settings tests write their file first.
    virtual bool open_at_set_up() const { return true; }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        set_settings_folder(folder.path());
        if (open_at_set_up()) open_window();
    }
    void TearDown() override {
        close_window();
        set_settings_folder(run_settings_folder());
    }

    // A fresh window, as the program makes it at start-up; the boxes start-up showed
    // are kept in start_up_boxes.
    void open_window() {
        ModalCloser boxes;
        // The window and its robot text window: no Tools menu items, no history.
        ProgramParts parts;
        parts.sound_file_item = false;
        parts.history = false;
        parts.guide = false;
        Program program = assemble_program(parts);
        w = std::move(program.window);
        robot = program.robot_window;
        w->show();
        QApplication::setActiveWindow(w.get());
        pump(30);
        w->timer1().stop();  // the tests tick by hand
        start_up_boxes = boxes.texts();
    }
    void close_window() {
        if (!w) return;
        ModalCloser closer;
        w->close();
        w.reset();
        robot = nullptr;
    }

    template <class T>
    T* child(const char* name) const {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // The operator picks an item from the mode box's list.
    void choose_mode(int index) {
        auto* box = child<QComboBox>("cbMode");
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    QString settings_path() const { return folder.filePath(QStringLiteral("morse.cfg")); }

    QTemporaryDir folder;
    std::unique_ptr<TCWFM> w;
    TcwstreamFm* robot = nullptr;
    QStringList start_up_boxes;
};

}  // namespace practice_test
