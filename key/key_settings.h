#pragma once
// The key's settings as the program keeps them between runs, in a file of their own
// beside the settings file (key.cfg): where the key comes from, which keys or which
// modem lines are its contacts, the keyer's mode and the sidetone's pitch and volume.
// "name=value" lines; an unknown name or a bad value keeps the default, with a note of
// what was wrong, so that a damaged file never stops the program.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "key/paddle_keyer.h"

namespace key {

enum class KeySource : std::uint8_t { kKeyboard, kSerial };
// A serial port's modem status lines a key can be wired to.
enum class ModemLine : std::uint8_t { kDsr, kDcd, kCts, kRi };

// A key of the keyboard as the window layer names it: its key code and, where one
// key code stands for two keys (the left and the right Ctrl), the platform's own code
// of the one meant (0: either).
struct KeyboardKey {
    int code = 0;
    std::uint32_t native = 0;
    bool operator==(const KeyboardKey&) const = default;
};

struct KeySettings {
    KeySource source = KeySource::kKeyboard;
    // The common USB paddle adapters send Left Ctrl for the dit paddle and Right Ctrl
    // for the dah paddle (the key code is the window layer's Ctrl, the native codes X11's).
    KeyboardKey dit_key{0x01000021, 0xffe3};
    KeyboardKey dah_key{0x01000021, 0xffe4};
    std::string port;  // e.g. /dev/ttyUSB0
    ModemLine dit_line = ModemLine::kDsr;
    ModemLine dah_line = ModemLine::kCts;
    // One contact only: the dit key or line is a straight key.
    bool straight_key = false;
    KeyerMode mode = KeyerMode::kIambicB;
    int pitch = 600;   // Hz, 300..1200
    int volume = 5;    // 0..10
    // Pile-ups are worked with the key too (off: the key is for the sending drills only).
    bool pileup = false;
};

inline constexpr const char* key_settings_file_name = "key.cfg";

std::string format_key_settings(const KeySettings& s);
KeySettings parse_key_settings(std::string_view text, std::vector<std::string>* problems);

const char* mode_name(KeyerMode mode);
const char* line_name(ModemLine line);

}  // namespace key
