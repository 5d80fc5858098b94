// Main menus as Qt menu bars and popup menus as Qt menus. A pick reaches the core as a click of the menu
// item once the menu has closed, as the platform posts it.
#pragma once

#include <string_view>
#include <unordered_map>

#include "platform/vcl/menus.h"

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

class MenuBarPeer {
public:
    MenuBarPeer(TMainMenu* menu, QMenuBar* bar);
    TMainMenu* Menu() const { return menu_; }
    // False when the item is not in this menu.
    bool ItemChanged(TMenuItem* item, std::string_view property);
    void ItemDestroyed(const TComponent* item) { actions_.erase(item); }

private:
    void Rebuild();

    TMainMenu* menu_;
    QMenuBar* bar_;
    std::unordered_map<const TComponent*, QAction*> actions_;
};

// Shows a popup menu at a screen position until the person picks an item or leaves it.
void ExecPopup(TPopupMenu* menu, const QPoint& at, QWidget* parent);
