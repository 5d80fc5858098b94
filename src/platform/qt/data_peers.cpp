// Lookup combo and list boxes.
#include "platform/qt/data_peers.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "platform/qt/qt_convert.h"

namespace {
// Texts follow the order of the control's Items, so a row index in the widget is also an index
// into Items.
QStringList Texts(const TDBLookupControl* control) {
    QStringList texts;
    for (const std::string& item : control->Items())
        texts << QStr(item);
    return texts;
}
// A list entry is never wider than the list: a longer text ends in "…" where it is cut, its whole text as
// the entry's tooltip, as in the grids.
class CutEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Caps the width hint at the viewport's width, so no entry asks for more room than the list
    // shows. With the horizontal scroll bar off, a long entry is then elided instead of running
    // past the edge.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
            hint.setWidth(std::min(hint.width(), view->viewport()->width()));
        return hint;
    }

    // Only a tooltip request over a cut entry is handled here; every other help event goes to the
    // base delegate. initStyleOption fills in the entry's text and font from the model, which the
    // incoming option does not carry.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        QStyleOptionViewItem entry = option;
        initStyleOption(&entry, index);
        if (event->type() != QEvent::ToolTip || !Cut(entry))
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), entry.text, view);
        return true;
    }

    // An entry counts as cut when elidedText, given the width of the text rectangle the style
    // gives the entry, returns anything other than the text itself.
    static bool Cut(const QStyleOptionViewItem& entry) {
        QStyle* style = entry.widget ? entry.widget->style() : QApplication::style();
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &entry, entry.widget);
        return QFontMetrics(entry.font).elidedText(entry.text, Qt::ElideRight, room.width()) != entry.text;
    }
};
} // namespace

LookupComboPeer::LookupComboPeer(TDBLookupComboBox* combo, QWidget* parent)
    : ControlPeer(combo, new QComboBox(parent)), combo_(combo), box_(static_cast<QComboBox*>(Widget())) {
    box_->setFocusPolicy(Qt::ClickFocus);
    // While Updating() is true the activation is not passed on, so the index chosen goes to
    // DBLookupInput::Pick only from the box's own signal outside an update.
    QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
        if (!Updating()) UserAction([&] { DBLookupInput::Pick(combo_, index); });
    });
}

void LookupComboPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    QStringList texts = Texts(combo_);
    QStringList shown;
    for (int i = 0; i < box_->count(); ++i)
        shown << box_->itemText(i);
    // The box is rebuilt only when its texts differ from the core's, so an update that leaves the
    // items alone keeps the box as it is.
    if (texts != shown) {
        box_->clear();
        box_->addItems(texts);
    }
    // A DropDownRows of zero or less still shows one row.
    box_->setMaxVisibleItems(std::max(1, combo_->DropDownRows));
    box_->setCurrentIndex(combo_->ItemIndex());
}

LookupListPeer::LookupListPeer(TDBLookupListBox* list, QWidget* parent)
    : ControlPeer(list, new QListWidget(parent)), list_(list), view_(static_cast<QListWidget*>(Widget())) {
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setTextElideMode(Qt::ElideRight);
    view_->setItemDelegate(new CutEntryDelegate(view_));
    // row(item) is the item's index in Items, because the rows are built in that order.
    QObject::connect(view_, &QListWidget::itemClicked, view_, [this](QListWidgetItem* item) {
        if (!Updating()) UserAction([&] { DBLookupInput::Pick(list_, view_->row(item)); });
    });
}

void LookupListPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    QStringList texts = Texts(list_);
    QStringList shown;
    for (int i = 0; i < view_->count(); ++i)
        shown << view_->item(i)->text();
    // Same rule as the combo box: the rows are cleared and refilled only when a text or the count
    // differs.
    if (texts != shown) {
        view_->clear();
        view_->addItems(texts);
    }
    view_->setCurrentRow(list_->ItemIndex());
}
