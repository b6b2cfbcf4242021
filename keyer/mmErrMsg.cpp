#include "keyer/mmErrMsg.h"

std::string_view wave_error_text(std::uint16_t code) {
    // One line per code, as the table it is.
    // clang-format off
    switch (code) {
        // general
        case 0: return "no error";
        case 1: return "unspecified error";
        case 2: return "device ID out of range";
        case 3: return "driver failed enable";
        case 4: return "device already allocated";
        case 5: return "device handle is invalid";
        case 6: return "no device driver present";
        case 7: return " memory allocation error";
        case 8: return "function isn't supported";
        case 9: return "error value out of range";
        case 10: return "invalid flag passed";
        case 11: return "invalid parameter passed";
        // wave
        case 32: return "unsupported wave format";
        case 33: return "still something playing";
        case 34: return "header not prepared";
        case 35: return "device is synchronous";
        // MIDI
        case 64: return "header not prepared";
        case 65: return "still something playing";
        case 66: return "no current map";
        case 67: return "hardware is still busy";
        case 68: return "port no longer connected";
        case 69: return "invalid setup";
        // timer
        case 97: return "request not completed";
        case 129: return "time struct size";
        // joystick
        case 165: return "bad parameters";
        case 166: return "request not completed";
        case 167: return "joystick is unplugged";
        // multimedia files
        case 257: return "file not found";
        case 258: return "out of memory";
        case 259: return "cannot open";
        case 260: return "cannot close";
        case 261: return "cannot read";
        case 262: return "cannot write";
        case 263: return "cannot seek";
        case 264: return "cannot expand file";
        case 265: return "chunk not found";
        case 266: return "file is unbuffered";
        default: return "invalid parameter passed to error translation routine!";
    }
    // clang-format on
}
