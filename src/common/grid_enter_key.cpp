// The entry grids' key rule.
#include "common/grid_enter_key.h"

#include "platform/vcl/user_input.h"

namespace {
// A null pointer is skipped, so windows without that flag share the same rule.
void Set(int* flag, int value) {
    if (flag) *flag = value;
}

void MovedByTab(const GridKeyRule& rule, const GridKeyFlags& flags) {
    if (!rule.tracksMovedByKey) return;
    Set(flags.movedByKey, 1);
}
} // namespace

void gridEnterKey(const GridKeyRule& rule, const GridKeyFlags& flags, int keyMode, int selectedColumn,
                  WORD& key, TShiftState shift) {
    // Tab keeps the grid's own movement; at most the moved-by-key mark is set.
    if (key == VK_TAB) {
        MovedByTab(rule, flags);
        return;
    }
    // Any other key clears the mark first.
    if (rule.tracksMovedByKey) Set(flags.movedByKey, 0);
    if (key == VK_DELETE && (shift & ssCtrl) && rule.blocksCtrlDelete) {
        key = 0;
        return;
    }
    if (key != VK_RETURN) return;
    // The Enter that gridCellClick injected is consumed here with key unchanged, so the grid still
    // gets it and opens the editor.
    if (rule.skipsEnterAfterClick && flags.skipNextEnter && *flags.skipNextEnter == 1) {
        *flags.skipNextEnter = 0;
        return;
    }
    // For example, kDocumentGridKeys in column 4: Down then Home reaches the next line's first
    // cell.
    if ((rule.nextLineInKeyMode1 && keyMode == 1) ||
        (rule.lastEntryColumn >= 0 && selectedColumn == rule.lastEntryColumn)) {
        InjectKey(VK_DOWN);
        InjectKey(VK_HOME);
        return;
    }
    // Outside the named column, Enter goes to the grid unchanged.
    if (rule.tabOnlyInColumn >= 0 && selectedColumn != rule.tabOnlyInColumn) return;
    InjectKey(VK_TAB);
    MovedByTab(rule, flags);
}

// The skip flag is set before the injection, so gridEnterKey recognises the Enter.
void gridCellClick(const GridKeyFlags& flags) {
    Set(flags.movedByKey, 0);
    Set(flags.skipNextEnter, 1);
    InjectKey(VK_RETURN);
}
