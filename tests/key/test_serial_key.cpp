// A serial port that is not there, or is not a serial port, is refused with a word
// on why, and nothing of it keeps running.
#include <gtest/gtest.h>

#include "key/serial_key.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

TEST(SerialKey, APortThatCannotBeOpenedIsRefusedWithAReason) {
    const char* ports[] = {"", "/dev/no-such-port-here", "/dev/null"};
    for (const char* port : ports) {
        bool told = false;
        key::SerialKey serial({nullptr, nullptr, [&](const std::string&) { told = true; }});
        EXPECT_FALSE(serial.start(port, key::ModemLine::kDsr, key::ModemLine::kCts, false)) << port;
        EXPECT_FALSE(serial.error().empty()) << port;
        EXPECT_FALSE(serial.running()) << port;
        EXPECT_FALSE(told) << "a refusal at the start is the caller's to show, " << port;
    }
}

TEST(SerialKey, APortThatGoesAwayMidElementLetsEveryContactGoAndSaysSo) {
    // The lines as a fake port shows them, one reading a millisecond: dit closed,
    // then dit and dah, then the port gone.
    std::vector<int> readings = {0, key::SerialKey::mask_of(key::ModemLine::kDsr),
                                 key::SerialKey::mask_of(key::ModemLine::kDsr) |
                                     key::SerialKey::mask_of(key::ModemLine::kCts),
                                 -1};
    std::size_t next = 0;
    std::vector<std::pair<key::Contact, bool>> contacts;
    std::vector<std::string> events;
    key::SerialKey::Sink sink{
        [&](key::Contact c, bool closed, std::int64_t) {
            contacts.emplace_back(c, closed);
            events.push_back("contact");
        },
        [&](std::int64_t) { events.push_back("release"); },
        [&](const std::string& why) { events.push_back("failed: " + why); }};
    std::atomic<bool> stop{false};
    key::SerialKey::watch_lines([&] { return readings[std::min(next++, readings.size() - 1)]; },
                                sink, key::ModemLine::kDsr, key::ModemLine::kCts, false, stop);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0], std::make_pair(key::Contact::kDit, true));
    EXPECT_EQ(contacts[1], std::make_pair(key::Contact::kDah, true));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], "release") << "every contact let go before the word of the failure";
    EXPECT_NE(events[3].find("serial port"), std::string::npos) << events[3];
}
