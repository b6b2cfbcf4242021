// PLACEHOLDER until the keyer is built.
#include "keyer/keyer.h"
Keyer::Keyer(WaveOut&, RandomSource&, EventPump&, RobotText&) {}
Keyer::~Keyer() = default;
void Keyer::build_sine_table() {}
void Keyer::init_keyer() {}
std::uint16_t Keyer::open_audio() { return 0; }
void Keyer::start_keying() {}
void Keyer::stop_sending() { send_text.clear(); }
void Keyer::wave_done() {}
void Keyer::close_audio() {}
