// A Demo contact in the real window with the sound going to SDL's disk driver: what
// the capture says in Morse code must be the contact that was logged.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>

#include "app/captured_window.h"
#include "app/cw_listener.h"

namespace {

// Operators send 0 as T and 9 as N.
std::string cut_numbers(std::string digits) {
    for (char& c : digits) {
        if (c == '0') c = 'T';
        if (c == '9') c = 'N';
    }
    return digits;
}

// The letters heard, without the blanks between words: a machine busy elsewhere may
// join two characters late, which widens their gap but keys each one whole.
std::string letters_of(const std::string& heard) {
    std::string letters;
    for (char c : heard)
        if (c != ' ') letters += c;
    return letters;
}

TEST(ContestSound, DemoContactIsHeardAsLogged) {
    CapturedWindow captured(QStringLiteral("demo.raw"));
    ASSERT_TRUE(captured.valid());
    QString line;
    {
        TCWFM& w = captured.open();
        auto* log = w.findChild<QListWidget*>("lbLog");
        auto* mode = w.findChild<QComboBox*>("cbMode");
        ASSERT_TRUE(log && mode);
        w.findChild<QSpinBox*>("seSpeed")->setValue(60);  // a short contact
        {
            QSignalBlocker quiet(mode);
            mode->setCurrentIndex(2);
        }
        w.TuneClick();
        ASSERT_TRUE(captured.tick_until([&] { return log->count() > 0; }));
        ASSERT_EQ(log->count(), 1);
        line = log->item(0)->text();
        EXPECT_TRUE(captured.let_the_keyer_finish());  // the sign-off
        captured.close();
    }

    // "   1 hh:mm CALL       599 599 SERIAL"
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(fields.size(), 6) << line.toStdString();
    const std::string call = fields[2].toStdString();
    const std::string serial = fields.last().toStdString();

    const std::string heard = cw_listener::hear(captured.capture());
    ASSERT_FALSE(heard.empty()) << "nothing captured in " << captured.path().toStdString();
    const std::string letters = letters_of(heard);
    const std::size_t call_at = letters.find(call);
    ASSERT_NE(call_at, std::string::npos) << heard << " / " << line.toStdString();
    std::size_t exchange_at = std::string::npos;
    for (const std::string& form : {"599" + serial, "5NN" + serial, "5NN" + cut_numbers(serial)})
        exchange_at = std::min(exchange_at, letters.find(form, call_at));
    EXPECT_NE(exchange_at, std::string::npos) << heard << " / " << line.toStdString();
}

}  // namespace
