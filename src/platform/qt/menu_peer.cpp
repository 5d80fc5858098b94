// Menu bars and popup menus built from the core's menu items.
#include "platform/qt/menu_peer.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/qt/qt_convert.h"
#include "platform/vcl/user_input.h"

namespace {
using ActionMap = std::unordered_map<const TComponent*, QAction*>;

// Copies caption, checked, enabled and visible from the core item onto its action. An item is
// checkable only while it is checked, so an unchecked item shows no check mark at all. Fill calls
// this for every item that is not a line, and ItemChanged calls it for any change other than
// "Items".
void ShowItem(QAction* action, const TMenuItem* item) {
    action->setText(QStr(item->Caption()));
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    action->setEnabled(item->Enabled());
    action->setVisible(item->Visible());
}

// Adds the children of `parent` to a menu bar or menu.
template <class QtMenu> void Fill(QtMenu* menu, TMenuItem* parent, ActionMap& actions) {
    // Walks the children in order. An item with children becomes a submenu, filled recursively
    // into the same map, so the map ends up holding the actions of the whole tree. A line becomes
    // a separator, and any other item becomes a plain action.
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        QAction* action;
        if (item->IsLine()) {
            action = menu->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(QStr(item->Caption()));
            Fill(sub, item, actions);
            action = sub->menuAction();
        } else {
            action = menu->addAction(QStr(item->Caption()));
            QObject::connect(action, &QAction::triggered, [item] {
                // The pick is posted to the next turn of the loop, so it reaches the core only
                // after the menu has closed and exec() has returned. The lambda captures only the
                // item, never the Qt menu.
                QTimer::singleShot(0, [item] {
                    try {
                        UserInput::Pick(item);
                    } catch (const EInvalidOperation&) { // disabled or hidden meanwhile
                    }
                });
            });
        }
        if (!item->IsLine()) ShowItem(action, item);
        // Separators skip ShowItem but still need their visibility set here; for every other item
        // this repeats what ShowItem already set.
        action->setVisible(item->Visible());
        // Keyed by the item's address, so ItemChanged can find the action and ItemDestroyed can
        // drop it.
        actions[item] = action;
    }
}

// Climbs to the root item and compares it with the menu's own root. For example, an item in a
// "File" submenu has File as its parent, File's parent is the root, and the root equals
// menu->Items(), so the result is true.
bool InMenu(const TMenuItem* item, const TMenu* menu) {
    while (item->Parent())
        item = item->Parent();
    return item == menu->Items();
}
} // namespace

MenuBarPeer::MenuBarPeer(TMainMenu* menu, QMenuBar* bar) : menu_(menu), bar_(bar) {
    Rebuild();
}

void MenuBarPeer::Rebuild() {
    // clear() only removes the bar's actions. The submenus made by addMenu stay children of the
    // bar, so each one is scheduled for deletion here.
    for (QAction* action : bar_->actions())
        if (action->menu()) action->menu()->deleteLater();
    bar_->clear();
    // Emptied before the refill, so no entry points at an action that clear() has removed.
    actions_.clear();
    Fill(bar_, menu_->Items(), actions_);
}

bool MenuBarPeer::ItemChanged(TMenuItem* item, std::string_view property) {
    // False lets the backend offer the item to the next form's menu bar.
    if (!InMenu(item, menu_)) return false;
    auto it = actions_.find(item);
    // "Items" means children were added or removed, and an item without an action is new; both
    // cases rebuild the whole bar. Any other property refreshes only that item's action.
    if (property == "Items" || it == actions_.end())
        Rebuild();
    else if (!item->IsLine())
        ShowItem(it->second, item);
    return true;
}

void ExecPopup(TPopupMenu* menu, const QPoint& at, QWidget* parent) {
    // The QMenu and its action map live only for this call, and exec() blocks until the menu
    // closes.
    QMenu qtMenu(parent);
    ActionMap actions;
    Fill(&qtMenu, menu->Items(), actions);
    qtMenu.exec(at);
}
