// PLACEHOLDER: empty handlers so that the window links while this group is built.
#include "newmorse.h"
#include "practice_parts.h"

void TCWFM::BitBtn1Click() {}
void TCWFM::BitBtn2Click() {}
void TCWFM::BitBtn3Click() {}
void TCWFM::BitBtn4Click() {}
void TCWFM::CheckBox3Click() {}
void TCWFM::cbModeChange() {}
void TCWFM::Button17Click() {}
void TCWFM::CheckBox2Click() {}
void TCWFM::Button2Click() {}
void TCWFM::RadioButton1Click() {}
void TCWFM::RadioButton2Click() {}
void TCWFM::RadioButton3Click() {}
void TCWFM::RadioButton4Click() {}
void TCWFM::RadioButton5Click() {}
void TCWFM::RadioButton6Click() {}
void TCWFM::RadioButton7Click() {}
void TCWFM::connect_practice() {}
void TCWFM::read_settings_into_controls() {}
