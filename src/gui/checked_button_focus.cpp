/*
 * Sets focus policies so that Tab reaches one button of a group, and sets them again at each
 * toggle.
 */
#include "checked_button_focus.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace velmora {

namespace {

void give_tab_focus(QButtonGroup* group) {
    const QList<QAbstractButton*> buttons = group->buttons();
    QAbstractButton* target = group->checkedButton();
    if (target == nullptr && !buttons.isEmpty()) target = buttons.front();
    for (QAbstractButton* button : buttons)
        button->setFocusPolicy(button == target ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

void tab_to_checked_button(QButtonGroup* group) {
    give_tab_focus(group);
    // The group is also the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(group, &QButtonGroup::buttonToggled, group,
                     [group](QAbstractButton*, bool) { give_tab_focus(group); });
}

}  // namespace velmora
