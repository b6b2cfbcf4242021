/*
 * Nothing is stored outside the box: each function looks the button group up among the box's
 * direct children. Until make_radio_group has run, the reading functions answer -1, 0 or an empty
 * text, and setting an index does nothing.
 */
#include "app/widgets/radio_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>

QButtonGroup* make_radio_group(QGroupBox* box) {
    // A second call returns the first group unchanged, so ids stay stable, but radio buttons added
    // to the box since then are not taken in.
    if (QButtonGroup* existing = radio_group_buttons(box)) return existing;
    auto* group = new QButtonGroup(box);
    group->setExclusive(true);
    int index = 0;
    // Ids are given out from 0 in child order; buttons nested deeper in the box are left out.
    for (QRadioButton* b : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        group->addButton(b, index++);
    return group;
}

QButtonGroup* radio_group_buttons(const QGroupBox* box) {
    return box ? box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

int radio_group_index(const QGroupBox* box) {
    QButtonGroup* group = radio_group_buttons(box);
    // checkedId() is itself -1 when nothing is checked, so no group and no selection look the same
    // to the caller.
    return group ? group->checkedId() : -1;
}

int radio_group_count(const QGroupBox* box) {
    QButtonGroup* group = radio_group_buttons(box);
    return group ? static_cast<int>(group->buttons().size()) : 0;
}

QString radio_group_item(const QGroupBox* box, int index) {
    QButtonGroup* group = radio_group_buttons(box);
    QAbstractButton* b = group ? group->button(index) : nullptr;
    return b ? b->text() : QString();
}

void set_radio_group_index(QGroupBox* box, int index) {
    QButtonGroup* group = radio_group_buttons(box);
    if (!group) return;
    // Ids start at 0, so -1, or 3 in a group of three, finds no button and leads to the clearing
    // below.
    QAbstractButton* target = group->button(index);
    if (target) {
        target->setChecked(true);
        return;
    }
    // An exclusive group will not let its last checked button go; lift the rule
    // for the moment it takes to clear the selection.
    group->setExclusive(false);
    // This toggles the checked button to false only, so no reaction set by on_radio_group_click
    // runs.
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

void on_radio_group_click(QGroupBox* box, QObject* context, std::function<void()> reaction) {
    QButtonGroup* group = make_radio_group(box);
    // Going from item 0 to item 2 emits idToggled for both, with false for 0 and true for 2; the
    // test on checked makes that one reaction. Each call adds a further reaction, which lasts
    // until context is destroyed.
    QObject::connect(group, &QButtonGroup::idToggled, context,
                     [reaction = std::move(reaction)](int, bool checked) {
                         if (checked) reaction();
                     });
}

void click_from_code(QAbstractButton* button) {
    if (!button) return;
    // click() also toggles a checkable button, while the direct signal further down leaves its
    // state as it is.
    if (button->isEnabled()) {
        button->click();
        return;
    }
    // QAbstractButton::click() does nothing on a disabled button, but the program
    // relies on such clicks reaching their handler.
    Q_EMIT button->clicked(button->isChecked());
}
