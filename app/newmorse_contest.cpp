// PLACEHOLDER: empty handlers so that the window links while this group is built.
#include "newmorse.h"
#include "contest_parts.h"

void TCWFM::TuneClick() {}
void TCWFM::Timer1Timer() {}
void TCWFM::RadioGroup1Click() {}
void TCWFM::Button4Click() {}
void TCWFM::Button5Click() {}
void TCWFM::Button7Click() {}
void TCWFM::Button8Click() {}
void TCWFM::uneastation1Click() {}
void TCWFM::Quiryastation1Click() {}
void TCWFM::ClearEntry1Click() {}
void TCWFM::connect_contest() {}
bool TCWFM::window_key_press(QKeyEvent*) { return false; }
