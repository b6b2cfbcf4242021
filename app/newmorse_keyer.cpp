// PLACEHOLDER: empty handlers so that the window links while this group is built.
#include "newmorse.h"
#include "keyer_parts.h"

void TCWFM::Edit1Change() {}
void TCWFM::seSpeedChange() {}
void TCWFM::Edit2Change() {}
void TCWFM::sePitchChange() {}
void TCWFM::cbSpacingChange() {}
void TCWFM::tbVolumeChange() {}
void TCWFM::connect_keyer_controls() {}
void TCWFM::start_keyer() {}
void TCWFM::open_keyer_audio() {}
