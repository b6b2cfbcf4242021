#pragma once
// The texts of the multimedia result codes, for the warning shown when the sound
// device cannot be opened.
#include <cstdint>
#include <string_view>

std::string_view wave_error_text(std::uint16_t code);
