#pragma once
// A radio group is a QGroupBox whose QRadioButton children are its items, in the
// order they were created. make_radio_group() ties them into one exclusive
// QButtonGroup (a child of the box) whose ids are the item indexes; the functions
// below then read and set the selected item by index, -1 meaning none.
#include <QGroupBox>
#include <functional>

class QAbstractButton;
class QButtonGroup;

QButtonGroup* make_radio_group(QGroupBox* box);
QButtonGroup* radio_group_buttons(const QGroupBox* box);
int radio_group_index(const QGroupBox* box);
int radio_group_count(const QGroupBox* box);
QString radio_group_item(const QGroupBox* box, int index);
// Selects the item (-1 or an index out of range selects none). Like a click, it
// runs the reaction set by on_radio_group_click when the selection changes.
void set_radio_group_index(QGroupBox* box, int index);
// Runs `reaction` each time an item becomes selected, by the operator or by code;
// pressing the item that is already selected runs nothing.
void on_radio_group_click(QGroupBox* box, QObject* context, std::function<void()> reaction);

// A click made by the program rather than the operator: the button's clicked
// handlers run even when the button is hidden or disabled.
void click_from_code(QAbstractButton* button);
