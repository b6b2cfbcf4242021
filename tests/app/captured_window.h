#pragma once
// The real main window with its sound going to SDL's disk driver, in a folder of the
// test's own: what the sound tests of the window share. The window's timer is ticked
// by hand, and every wait is bounded by a count of ticks or an event, never by the
// wall clock, so that a loaded machine only makes a test take longer.
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/modal_closer.h"
#include "app/sound_capture.h"
#include "app/window_fixture.h"
#include "keyer/keyer.h"
#include "app/window/newmorse.h"

class CapturedWindow {
  public:
    explicit CapturedWindow(const QString& file_name)
        : path_(folder_.filePath(file_name)), file_("SDL_DISKAUDIOFILE", path_.toLocal8Bit()) {}
    bool valid() const { return folder_.isValid(); }
    QString folder() const { return folder_.path(); }
    QString path() const { return path_; }

    // Shows the window with its start-up boxes closed; its timer is the test's.
    TCWFM& open() {
        {
            ModalCloser start_up_boxes;
            w_ = std::make_unique<TCWFM>();
            w_->show();
            window_test::pump(50);
        }
        w_->timer1().stop();
        return *w_;
    }
    TCWFM& window() const { return *w_; }

    // Ticks the timer as its clock would, with the events between, until `done` or
    // `most_ticks` ticks: a Demo contact at 60 wpm takes some hundred.
    bool tick_until(const std::function<bool()>& done, int most_ticks = 3000) {
        for (int tick = 0; tick < most_ticks; ++tick) {
            if (done()) return true;
            w_->Timer1Timer();
            window_test::pump(100);
        }
        return done();
    }
    // Lets the keyer send what it still has (a sign-off), without a tick that could
    // start anything new, up to `most_pumps` turns of 100 ms of events.
    bool let_the_keyer_finish(int most_pumps = 600) {
        for (int pump = 0; pump < most_pumps && w_->keyer_state().key_down; ++pump)
            window_test::pump(100);
        return !w_->keyer_state().key_down;
    }
    // Closes the window and with it the device: the capture is complete.
    void close() {
        ModalCloser closing_boxes;
        w_->close();
        w_.reset();
    }
    std::vector<std::int16_t> capture() const { return read_capture(path_); }

  private:
    QTemporaryDir folder_;
    QString path_;
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file_;
    std::unique_ptr<TCWFM> w_;
};
