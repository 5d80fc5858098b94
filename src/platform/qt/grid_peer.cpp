// The data grid's table view.
#include "platform/qt/grid_peer.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <utility>

#include "platform/db/storage.h"
#include "platform/qt/cut_figures.h"
#include "platform/qt/qt_convert.h"
#include "platform/vcl/user_input.h"

namespace {

// Cell texts 2 pixels in from the cell's left edge. Qt's own item margins would shorten a date that fits
// the column. A text wider than its cell shows cut with a mark (a figure as the cut mark, any other text
// ending in "…"), its whole value as the cell's tooltip. So does a text the grid's edges keep from showing
// whole, in the part of its cell in sight: a figure scrolled half out of sight never reads as a shorter
// number.
class EdgeTextCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const Placed text = Place(cell, index);
        cell.text.clear();
        QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        painter->save();
        painter->setClipRect(cell.rect);
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(QPalette::Text));
        painter->drawText(text.box.adjusted(kTextIndent, 0, 0, 0),
                          int(cell.displayAlignment) | Qt::TextSingleLine, text.shown);
        painter->restore();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (event->type() != QEvent::ToolTip || Place(cell, index).shown == cell.text)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), cell.text, view);
        return true;
    }

private:
    static constexpr int kTextIndent = 2;

    struct Placed {
        QRect box; // the text starts 2 pixels in from its left edge
        QString shown;
    };

    // The cell's box, or the part of it in sight where the grid's edges cut the text.
    static Placed Place(const QStyleOptionViewItem& cell, const QModelIndex& index) {
        QRect box = cell.rect;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(cell.widget)) {
            const QRect sight = box.intersected(view->viewport()->rect());
            const int right = box.left() + kTextIndent + QFontMetrics(cell.font).horizontalAdvance(cell.text);
            if (!sight.isEmpty() && (box.left() < sight.left() || right > sight.right() + 1)) box = sight;
        }
        return {box, CellText(cell.text, cell.font, box.width() - kTextIndent,
                              index.data(kGridFigureRole).toBool())};
    }
};

// The drop-down's list. Focused with no entry current, it keeps none: Qt would make the first one current,
// for Enter to pick.
class PickListView : public QListView {
protected:
    void focusInEvent(QFocusEvent* event) override {
        const bool none = !currentIndex().isValid();
        QListView::focusInEvent(event);
        if (none && selectionModel()) selectionModel()->clearCurrentIndex();
    }
};

// The cell editor's drop-down. Qt also reports an entry as activated when the editor loses the focus
// with a text that matches an entry other than the current one; only an entry taken in the open list
// (by mouse or keys) is the user's pick.
class PickListBox : public QComboBox {
public:
    explicit PickListBox(QWidget* parent) : QComboBox(parent) {
        setView(new PickListView);
        view()->installEventFilter(this); // before the list's own handling of Enter
    }
    // True once after the open list closed: a choice made in it is reported right after.
    bool TakeChoice() { return std::exchange(listClosing_, false); }
    // The list opens on the cell's own value, highlighted; on no entry when the cell holds none of them.
    // The list is as wide as its longest entry, so a long code is read whole while picking.
    void showPopup() override {
        const QString text = currentText();
        setCurrentIndex(findText(text));
        if (currentText() != text) setEditText(text);
        const QFontMetrics metrics(view()->font());
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
        constexpr int kItemMargins = 16;
        view()->setMinimumWidth(widest + kItemMargins + 2 * view()->frameWidth() +
                                view()->verticalScrollBar()->sizeHint().width());
        view()->setTextElideMode(Qt::ElideNone);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        listClosing_ = view()->window()->isVisible();
        QComboBox::hidePopup();
        if (listClosing_) QTimer::singleShot(0, this, [this] { listClosing_ = false; }); // closed with no choice
    }

protected:
    // Enter in a list with no entry highlighted closes it as Esc does, picking nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view() && event->type() == QEvent::KeyPress && !view()->currentIndex().isValid()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                hidePopup();
                return true;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    bool listClosing_ = false;
};

// Tells when it is shown; draws its cells anew when scrolled sideways.
class GridView : public QTableView {
public:
    GridView(QWidget* parent, std::function<void()> shown) : QTableView(parent), shown_(std::move(shown)) {}

protected:
    void showEvent(QShowEvent* event) override {
        shown_();
        QTableView::showEvent(event);
    }
    // A cell's text depends on the part of it in sight: scrolled sideways, the cells are drawn anew
    // rather than moved as they were drawn.
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        if (dx) viewport()->update();
    }

private:
    std::function<void()> shown_;
};

} // namespace

void GridModel::Refresh(bool withRows) {
    std::vector<int> columns;
    for (int i = 0; i < grid_->Columns().Count(); ++i)
        if (grid_->Columns()[i]->Visible()) columns.push_back(i);
    TDataSet* ds = grid_->DataSet();
    int rows = withRows && ds && ds->Active() ? ds->DisplayCount() : 0;
    painted_.clear();
    dataSet_ = ds;
    rowsChanges_ = ds ? ds->RowsChangeCount() : -1;
    current_ = ds && ds->Active() ? ds->DisplayIndex() : -1;
    if (rows == rows_ && columns == columns_) {
        if (rows > 0 && !columns.empty())
            emit dataChanged(index(0, 0), index(rows - 1, int(columns.size()) - 1));
        if (IndicatorChanged) IndicatorChanged(-1);
        return;
    }
    beginResetModel();
    columns_ = std::move(columns);
    rows_ = rows;
    endResetModel();
}

bool GridModel::RefreshRows() {
    TDataSet* ds = grid_->DataSet();
    if (!ds || !ds->Active() || ds != dataSet_ || ds->RowsChangeCount() != rowsChanges_ ||
        ds->DisplayCount() != rows_)
        return false;
    const int left = std::exchange(current_, ds->DisplayIndex());
    RepaintRow(left);
    if (current_ != left) RepaintRow(current_);
    return true;
}

void GridModel::RepaintRow(int row) {
    if (row < 0 || row >= rows_) return;
    painted_.erase(row);
    if (!columns_.empty()) emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    if (IndicatorChanged) IndicatorChanged(row);
}

int GridModel::CoreColumn(int viewColumn) const {
    return viewColumn >= 0 && viewColumn < int(columns_.size()) ? columns_[viewColumn] : -1;
}

int GridModel::ViewColumn(int coreColumn) const {
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[i] == coreColumn) return i;
    return -1;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

// A row is painted by the core when the view first asks for one of its cells.
const TDrawnCell* GridModel::Cell(int row, int coreColumn) const {
    auto it = painted_.find(row);
    if (it == painted_.end()) {
        std::vector<TDrawnCell> cells;
        try {
            cells = grid_->PaintCells(row, 1);
        } catch (const std::exception&) { // a failing paint handler leaves the row blank
        }
        it = painted_.emplace(row, std::move(cells)).first;
    }
    for (const TDrawnCell& cell : it->second)
        if (cell.column == coreColumn) return &cell;
    return nullptr;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    int column = CoreColumn(index.column());
    if (!index.isValid() || column < 0) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const TDrawnCell* cell = Cell(index.row(), column);
        if (!cell) return {};
        if (role == Qt::DisplayRole) return QStr(cell->text);
        return QtColor(role == Qt::BackgroundRole ? cell->background : cell->textColor);
    }
    case Qt::FontRole:
        return QtFont(grid_->Columns()[column]->Font);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case kGridFigureRole: {
        const TField* field = grid_->Columns()[column]->Field();
        return field && IsNumericType(field->DataType()) && field->DataType() != TFieldType::ftBoolean;
    }
    default:
        return {};
    }
}

// Column titles across the top; the row indicator down the left (▶ browsing, I editing, * inserting).
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        int column = CoreColumn(section);
        if (column < 0) return {};
        const TColumnTitle& title = grid_->Columns()[column]->Title;
        if (role == Qt::DisplayRole) return QStr(title.Caption());
        if (role == Qt::FontRole) return QtFont(title.Font);
        if (role == Qt::BackgroundRole && title.Color() != clBtnFace) return QtColor(title.Color());
        return {};
    }
    TDataSet* ds = grid_->DataSet();
    if (role != Qt::DisplayRole || !ds || section != ds->DisplayIndex()) return {};
    switch (ds->State()) {
    case dsEdit:
        return QStringLiteral("I");
    case dsInsert:
        return QStringLiteral("*");
    default:
        return QString::fromUtf8("▶");
    }
}

GridPeer::GridPeer(TDBGrid* grid, QWidget* parent)
    : ControlPeer(grid, new GridView(parent, [this] { Shown(); })), grid_(grid),
      view_(static_cast<QTableView*>(Widget())) {
    model_ = new GridModel(grid);
    model_->setParent(view_);
    model_->IndicatorChanged = [this](int row) {
        QHeaderView* rows = view_->verticalHeader();
        if (row < 0)
            rows->viewport()->update();
        else
            rows->viewport()->update(0, rows->sectionViewportPosition(row), rows->width(), rows->sectionSize(row));
    };
    view_->setModel(model_);
    view_->setItemDelegate(new EdgeTextCellDelegate(view_));
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setAutoScroll(false); // the current cell is scrolled to by ShowCurrent
    view_->horizontalHeader()->setHighlightSections(false);
    // A click on a title or a row's indicator would make Qt's current cell another than the data's line.
    view_->horizontalHeader()->setSectionsClickable(false);
    view_->verticalHeader()->setSectionsClickable(false);
    // Titles from the column's left edge, cut only where the column ends, never shortened with "…".
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setFixedWidth(14);
    SetRowHeight(); // kept through font changes
    QObject::connect(
        view_->horizontalHeader(), &QHeaderView::sectionResized, view_, [this](int section, int, int size) {
            if (Updating()) return;
            int column = model_->CoreColumn(section);
            if (column >= 0)
                UserAction([&] { UserInput::Dispatch([&] { grid_->Columns()[column]->SetWidth(size); }); });
        });
    editor_ = new QLineEdit(view_->viewport());
    editor_->setFrame(false);
    editor_->hide();
    auto* picker = new PickListBox(view_->viewport());
    picker_ = picker;
    picker_->setEditable(true);
    // Keys reach the core, not Qt's editor, so its completer never completes; but with it, the focus
    // leaving the editor matches an entry in any letter case and shows the entry's text in place of the
    // one the core holds.
    picker_->setCompleter(nullptr);
    picker_->hide();
    QObject::connect(picker_, &QComboBox::activated, picker_, [this, picker](int index) {
        if (picker->TakeChoice() && !Updating()) UserAction([&] { DBGridInput::PickListItem(grid_, index); });
    });
}

void GridPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    // A hidden grid gets its rows once it is shown: Qt keeps a section for every row, which a grid over a
    // large file in a window not yet opened would make for nothing.
    const bool shown = view_->isVisible();
    bool all = property.empty();
    if (all || property == "Columns" || property == "Invalidate" || property == "ReadOnly") {
        model_->Refresh(shown);
        rowsDue_ = false;
        ShowColumns();
    } else if ((property == "Rows" || property == "SelectedIndex") && shown) {
        // the core paints the selected cell: its row is painted anew
        if (!model_->RefreshRows()) RefreshAllRows();
    }
    if (grid_->DefaultRowHeight != rowHeight_) SetRowHeight();
    if (!shown) {
        stale_ = true;
        return;
    }
    if (rowsDue_) return; // the current cell shows with the rows
    ShowCurrent();
    ShowEditor();
}

// Setting the height walks every row's section, even when it is unchanged: it is set only when the
// grid's changed. Qt's own height may differ from the one asked for, so it is not the one compared.
void GridPeer::SetRowHeight() {
    rowHeight_ = grid_->DefaultRowHeight;
    view_->verticalHeader()->setDefaultSectionSize(rowHeight_);
}

// Rows changed as a whole (a row appended or deleted, the rows read again) refresh the view whole, which
// costs Qt a pass over every row's section. The first such change in a turn of the event loop shows at
// once; the ones after it show together when the turn ends, so filling a shown grid row by row costs one
// refresh, not one per row.
void GridPeer::RefreshAllRows() {
    if (rowsHeld_) {
        rowsDue_ = true;
        return;
    }
    model_->Refresh();
    rowsHeld_ = true;
    QTimer::singleShot(0, view_, [this] { ReleaseRows(); });
}

void GridPeer::ReleaseRows() {
    rowsHeld_ = false;
    if (!std::exchange(rowsDue_, false)) return;
    if (!view_->isVisible()) {
        stale_ = true;
        return;
    }
    Updater updater(this);
    model_->Refresh();
    ShowCurrent();
    ShowEditor();
}

void GridPeer::Shown() {
    if (!std::exchange(stale_, false)) return;
    Updater updater(this);
    rowsDue_ = false;
    model_->Refresh();
    ShowColumns();
    ShowCurrent();
    ShowEditor();
}

void GridPeer::ShowColumns() {
    for (int i = 0; i < model_->columnCount(); ++i)
        view_->setColumnWidth(i, grid_->Columns()[model_->CoreColumn(i)]->Width());
}

// The current cell is in view; without rows, the selected column is.
void GridPeer::ShowCurrent() {
    TDataSet* ds = grid_->DataSet();
    int row = ds && ds->Active() ? ds->DisplayIndex() : -1;
    int column = model_->ViewColumn(grid_->SelectedIndex());
    if (column < 0) return;
    if (row < 0 || row >= model_->rowCount()) {
        QHeaderView* header = view_->horizontalHeader();
        int left = header->sectionViewportPosition(column);
        if (left < 0 || left + header->sectionSize(column) > view_->viewport()->width())
            view_->horizontalScrollBar()->setValue(header->visualIndex(column));
        return;
    }
    // Unmoved, it is where it was shown: a walk's edits of the current row scroll nothing.
    QModelIndex current = model_->index(row, column);
    if (view_->currentIndex() == current) return;
    view_->setCurrentIndex(current);
    ScrollToCurrentLater();
}

// Once the events being handled are done: a walk over the rows scrolls the view once, to where it ends,
// not a row at a time. The cell editor, in the view, moves with it.
void GridPeer::ScrollToCurrentLater() {
    if (std::exchange(scrollDue_, true)) return;
    QTimer::singleShot(0, view_, [this] {
        scrollDue_ = false;
        if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
    });
}

// The cell editor lies over the current cell while the grid edits it: a drop-down for a pick list.
void GridPeer::ShowEditor() {
    bool open = grid_->EditorMode() && view_->currentIndex().isValid();
    int column = grid_->SelectedIndex();
    bool pick = open && column < grid_->Columns().Count() && grid_->Columns()[column]->PickList.Count() > 0;
    QWidget* shown = pick ? static_cast<QWidget*>(picker_) : open ? static_cast<QWidget*>(editor_) : nullptr;
    for (QWidget* editor : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(picker_)})
        if (editor != shown) {
            // Hiding the focused editor would pass the focus on as Tab does, which moves the view's current
            // cell to the next one (the next line's first from the last column): the view takes it first.
            if (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget())) view_->setFocus();
            editor->hide();
        }
    if (!shown) return;
    QString text = QStr(grid_->EditorText());
    if (pick) {
        // Filled again only when the list changed: an open list keeps its highlight.
        QStringList items;
        for (const std::string& item : grid_->Columns()[column]->PickList.Values())
            items << QStr(item);
        bool same = picker_->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = picker_->itemText(i) == items[i];
        if (!same) {
            picker_->clear();
            picker_->addItems(items);
        }
        if (picker_->currentText() != text) picker_->setEditText(text);
    } else {
        if (editor_->text() != text) editor_->setText(text);
        if (grid_->EditorTextSelected())
            editor_->selectAll();
        else
            editor_->end(false);
    }
    shown->setFont(QtFont(grid_->Columns()[column]->Font));
    shown->setGeometry(view_->visualRect(view_->currentIndex()));
    bool focused = view_->hasFocus() || editor_->hasFocus() || picker_->hasFocus();
    shown->show();
    if (focused) shown->setFocus(Qt::OtherFocusReason);
}

// A click on a cell moves the data set's cursor and the selected column through the core.
bool GridPeer::Mouse(QMouseEvent* event, QWidget* receiver) {
    if (receiver != view_->viewport()) return false;
    if (rowsDue_) ReleaseRows(); // the click lands on the rows as they are
    QModelIndex index = view_->indexAt(event->position().toPoint());
    int column = model_->CoreColumn(index.column());
    if (event->button() == Qt::LeftButton && index.isValid() && column >= 0) {
        if (event->type() == QEvent::MouseButtonPress)
            UserAction([&] { DBGridInput::ClickCell(grid_, index.row(), column); });
        else if (event->type() == QEvent::MouseButtonDblClick)
            UserAction([&] { DBGridInput::DblClickCell(grid_, index.row(), column); });
    }
    return event->type() != QEvent::MouseMove;
}
