// Radio conditions: the five effect buttons of the simulator area and the pair on
// the practice panel. Each button makes one call when it becomes selected.
#include <QRadioButton>

#include "ui_newmorse.h"
#include "app/widgets/message_boxes.h"
#include "app/window/newmorse.h"
#include "app/window/practice_parts.h"

void connect_effect_buttons(TCWFM& window, Ui::TCWFM& ui) {
    window.practice_parts().effects.on_error([&window](const std::string& text) {
        show_error_box(&window, QString::fromStdString(text));
    });
    const std::pair<QRadioButton*, void (TCWFM::*)()> buttons[] = {
        {ui.RadioButton1, &TCWFM::RadioButton1Click}, {ui.RadioButton2, &TCWFM::RadioButton2Click},
        {ui.RadioButton3, &TCWFM::RadioButton3Click}, {ui.RadioButton4, &TCWFM::RadioButton4Click},
        {ui.RadioButton5, &TCWFM::RadioButton5Click}, {ui.RadioButton6, &TCWFM::RadioButton6Click},
        {ui.RadioButton7, &TCWFM::RadioButton7Click},
    };
    // Selecting a button runs its handler; pressing the one already selected runs nothing.
    for (const auto& [button, handler] : buttons)
        QObject::connect(button, &QAbstractButton::toggled, &window,
                         [&window, handler = handler](bool on) {
                             if (on) (window.*handler)();
                         });
}

void TCWFM::RadioButton1Click() {
    practice_parts_->effects.loop(kHeavyStatic);
}
void TCWFM::RadioButton2Click() {
    practice_parts_->effects.loop(kNeighbourStation);
}
void TCWFM::RadioButton3Click() {
    practice_parts_->effects.loop(kLightStatic);
}
void TCWFM::RadioButton4Click() {
    practice_parts_->effects.stop();
}
void TCWFM::RadioButton5Click() {
    practice_parts_->effects.loop(kAdjacentChannel);
}
void TCWFM::RadioButton6Click() {
    practice_parts_->effects.loop(kLightStatic);
}
void TCWFM::RadioButton7Click() {
    practice_parts_->effects.stop();
}
