// TListView in report style: columns, and items with a caption and sub-items.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/control.h"
#include "platform/vcl/strings.h"

struct TListColumn {
    std::string Caption;
    int Width = 50;
    bool AutoSize = false;
};

class TListItem {
public:
    // onChange runs after each setter of this item; the list view passes its own ItemsChanged
    // here.
    explicit TListItem(std::function<void()> onChange);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    TStrings& SubItems() { return subItems_; }
    const TStrings& SubItems() const { return subItems_; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);

private:
    std::string caption_;
    TStrings subItems_;
    // The default -1 lies below any index into the view's SmallImages.
    int imageIndex_ = -1;
    std::function<void()> onChange_;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TListView : public TWinControl {
public:
    explicit TListView(TComponent* owner);

    TViewStyle ViewStyle = vsReport;
    bool ReadOnly = true;
    bool RowSelect = false;
    // The small pictures of the items, by their ImageIndex: picture files.
    std::vector<std::string> SmallImages;

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    // at() throws std::out_of_range for an index outside [0, ColumnCount()).
    const TListColumn& Columns(int index) const { return columns_.at(index); }
    // Returns a reference into columns_; a later AddColumn may reallocate the vector and leave
    // that reference dangling.
    TListColumn& AddColumn(const std::string& caption, int width);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Same bounds rule as Columns: at() throws outside [0, ItemCount()).
    TListItem& Items(int index) { return *items_.at(index); }
    TListItem& AddItem(const std::string& caption);
    void ClearItems();

private:
    void ItemsChanged();

    std::vector<TListColumn> columns_;
    // Items are held by pointer so each stays at one address as the vector grows; their callbacks
    // point back at this view.
    std::vector<std::unique_ptr<TListItem>> items_;
};
