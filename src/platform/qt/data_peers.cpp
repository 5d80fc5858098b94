// Lookup combo and list boxes.
#include "platform/qt/data_peers.h"

#include <QComboBox>
#include <QListWidget>

#include "platform/qt/qt_convert.h"

namespace {
QStringList Texts(const TDBLookupControl* control) {
    QStringList texts;
    for (const std::string& item : control->Items())
        texts << QStr(item);
    return texts;
}
} // namespace

LookupComboPeer::LookupComboPeer(TDBLookupComboBox* combo, QWidget* parent)
    : ControlPeer(combo, new QComboBox(parent)), combo_(combo), box_(static_cast<QComboBox*>(Widget())) {
    box_->setFocusPolicy(Qt::ClickFocus);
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
    if (texts != shown) {
        box_->clear();
        box_->addItems(texts);
    }
    box_->setMaxVisibleItems(std::max(1, combo_->DropDownRows));
    box_->setCurrentIndex(combo_->ItemIndex());
}

LookupListPeer::LookupListPeer(TDBLookupListBox* list, QWidget* parent)
    : ControlPeer(list, new QListWidget(parent)), list_(list), view_(static_cast<QListWidget*>(Widget())) {
    view_->setFocusPolicy(Qt::ClickFocus);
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
    if (texts != shown) {
        view_->clear();
        view_->addItems(texts);
    }
    view_->setCurrentRow(list_->ItemIndex());
}
