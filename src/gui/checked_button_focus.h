#pragma once

class QButtonGroup;

namespace velmora {

// Tab into a group of option buttons lands on the checked one, as the
// desktop's own dialogs do, so that Space does not change the choice by
// mistake: only the checked button (or the first, when none is) takes focus
// from Tab; a click still focuses any, and the arrow keys still move between
// them. Kept so as the choice changes.
void tab_to_checked_button(QButtonGroup* group);

}  // namespace velmora
