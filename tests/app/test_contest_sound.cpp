// A Demo contact in the real window with the sound going to SDL's disk driver: what
// the capture says in Morse code must be the contact that was logged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/cw_listener.h"
#include "app/modal_closer.h"
#include "app/sound_capture.h"
#include "app/window_fixture.h"
#include "window/newmorse.h"

namespace {

using window_test::pump;

// Operators send 0 as T and 9 as N.
std::string cut_numbers(std::string digits) {
    for (char& c : digits) {
        if (c == '0') c = 'T';
        if (c == '9') c = 'N';
    }
    return digits;
}

TEST(ContestSound, DemoContactIsHeardAsLogged) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString capture = folder.filePath("demo.raw");
    QString line;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", capture.toLocal8Bit());
        std::unique_ptr<TCWFM> w;
        {
            ModalCloser start_up_boxes;
            w = std::make_unique<TCWFM>();
            w->show();
            pump(50);
        }
        w->timer1().stop();  // ticked by hand below
        auto* log = w->findChild<QListWidget*>("lbLog");
        auto* mode = w->findChild<QComboBox*>("cbMode");
        ASSERT_TRUE(log && mode);
        w->findChild<QSpinBox*>("seSpeed")->setValue(60);  // a short contact
        {
            QSignalBlocker quiet(mode);
            mode->setCurrentIndex(2);
        }
        w->TuneClick();
        QElapsedTimer t;
        t.start();
        while (log->count() == 0 && t.elapsed() < 60000) {
            w->Timer1Timer();
            pump(100);
        }
        ASSERT_EQ(log->count(), 1);
        line = log->item(0)->text();
        pump(1500);  // the sign-off
        ModalCloser closing_boxes;
        w->close();
        w.reset();  // closes the device: the capture is complete
    }

    // "   1 hh:mm CALL       599 599 SERIAL"
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(fields.size(), 6) << line.toStdString();
    const std::string call = fields[2].toStdString();
    const std::string serial = fields.last().toStdString();

    const std::string heard = cw_listener::hear(read_capture(capture));
    ASSERT_FALSE(heard.empty()) << "nothing captured in " << capture.toStdString();
    const std::size_t call_at = heard.find(call);
    ASSERT_NE(call_at, std::string::npos) << heard << " / " << line.toStdString();
    std::size_t exchange_at = std::string::npos;
    for (const std::string& form : {"599 " + serial, "5NN " + serial, "5NN " + cut_numbers(serial)})
        exchange_at = std::min(exchange_at, heard.find(form, call_at));
    EXPECT_NE(exchange_at, std::string::npos) << heard << " / " << line.toStdString();
}

}  // namespace
