// TListView.
#include "platform/vcl/list_view.h"

// The sub-item list is given the same callback as the item, so the item's own setters and its
// sub-items both report to whoever built the item.
TListItem::TListItem(std::function<void()> onChange) : subItems_(onChange), onChange_(std::move(onChange)) {}

void TListItem::SetCaption(const std::string& value) {
    caption_ = value;
    onChange_();
}

void TListItem::SetImageIndex(int value) {
    imageIndex_ = value;
    onChange_();
}

TListView::TListView(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetColor(clWindow);
}

TListColumn& TListView::AddColumn(const std::string& caption, int width) {
    columns_.push_back({caption, width});
    Changed("Columns");
    return columns_.back();
}

TListItem& TListView::AddItem(const std::string& caption) {
    // Each item's callback captures this view, and items_ owns the items. Holding them through
    // unique_ptr keeps each item at one address while the vector grows, so the reference returned
    // here stays valid. The caption is set after push_back, so the Items notice comes when the
    // item is already counted.
    items_.push_back(std::make_unique<TListItem>([this] { ItemsChanged(); }));
    items_.back()->SetCaption(caption);
    return *items_.back();
}

void TListView::ClearItems() {
    // Clearing sends one Items notice, even when the list was already empty.
    items_.clear();
    ItemsChanged();
}

void TListView::ItemsChanged() {
    Changed("Items");
}
