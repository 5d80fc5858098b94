// Lookup combo and list boxes, and TDBText.
#include "platform/vcl/dbctrls.h"

#include "platform/db/storage.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/user_input.h"

TDBLookupControl::TDBLookupControl(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetColor(clWindow);
}

TDBLookupControl::~TDBLookupControl() {
    // Unlinks from the list source so it no longer sends DataEvent to a destroyed control.
    if (listSource_) listSource_->RemoveLink(this);
}

void TDBLookupControl::SetListSource(TDataSource* source) {
    // The same source returns early, so the link is never added twice.
    if (source == listSource_) return;
    if (listSource_) listSource_->RemoveLink(this);
    listSource_ = source;
    if (listSource_) listSource_->AddLink(this);
    // A new source may hold other rows or none, so the list and text are checked again.
    ListChanged();
}

void TDBLookupControl::SetListField(const std::string& name) {
    listField_ = name;
    ListChanged();
}

void TDBLookupControl::SetKeyField(const std::string& name) {
    keyField_ = name;
    ListChanged();
}

TField* TDBLookupControl::Field(const std::string& name) const {
    TDataSet* ds = listSource_ ? listSource_->DataSet() : nullptr;
    // An empty name means the key field. A missing source or dataset, or an inactive dataset,
    // gives null, which every caller treats as no list.
    return ds && ds->Active() ? ds->FindField(name.empty() ? keyField_ : name) : nullptr;
}

std::vector<std::string> TDBLookupControl::Items() const {
    std::vector<std::string> items;
    TField* f = Field(listField_);
    if (!f) return items;
    TDataSet* ds = f->DataSet();
    // Reads one value per row counted by DisplayCount by moving the paint row, then sets the paint
    // row back to -1 before returning.
    for (int row = 0; row < ds->DisplayCount(); ++row) {
        ds->SetPaintRow(row);
        items.push_back(f->AsString());
    }
    ds->SetPaintRow(-1);
    return items;
}

int TDBLookupControl::ItemIndex() const {
    TField* key = Field(keyField_);
    if (!key || keyValue_.IsNull()) return -1;
    TDataSet* ds = key->DataSet();
    Variant wanted;
    try {
        // The key is converted to the field's stored type so it can be compared with stored
        // values. A value that cannot be converted matches no row.
        wanted = StoreValue(key->Def(), keyValue_);
    } catch (const EConvertError&) {
        return -1;
    }
    int found = -1;
    // The loop stops at the first matching row.
    for (int row = 0; row < ds->DisplayCount() && found < 0; ++row) {
        ds->SetPaintRow(row);
        if (CompareStored(key->Value(), wanted) == 0) found = row;
    }
    ds->SetPaintRow(-1);
    return found;
}

// The text shown is the list field of the row holding the key, found by moving the list's cursor there.
void TDBLookupControl::SetKeyValue(const Variant& value) {
    keyValue_ = value;
    TField* key = Field(keyField_);
    std::string text;
    if (key && !value.IsNull() && key->DataSet()->Locate(key->FieldName(), {value})) {
        TField* list = Field(listField_);
        text = list ? list->AsString() : "";
    }
    // When the key is null or no row holds it, the text is cleared, but keyValue_ keeps the value
    // either way.
    SetText(text);
}

void TDBLookupControl::ListChanged() {
    TField* list = Field(listField_);
    // The text is cleared only when a list field exists and the held key matches no row (or no key
    // is held). Without a list field the text is left as it was.
    if (list && ItemIndex() < 0) SetText("");
    Invalidate();
}

void TDBLookupControl::DataEvent(TDataEvent event, TField*) {
    // Other data events do not re-check the list.
    if (event == TDataEvent::ActiveChange || event == TDataEvent::DataSetChange) ListChanged();
}

void TDBLookupControl::UserPick(int index) {
    TField* key = Field(keyField_);
    // An index outside the rows is ignored, and Click does not run.
    if (!key || index < 0 || index >= key->DataSet()->DisplayCount()) return;
    TDataSet* ds = key->DataSet();
    // The key is read at the picked row, and the paint row is reset before SetKeyValue looks the
    // value up again.
    ds->SetPaintRow(index);
    Variant value = key->Value();
    ds->SetPaintRow(-1);
    SetKeyValue(value);
    // Click fires even when the picked key is the one already held.
    Click();
}

void TDBLookupComboBox::UserPick(int index) {
    TDBLookupControl::UserPick(index);
    // OnCloseUp fires even when the base UserPick ignored an out-of-range index.
    if (OnCloseUp) OnCloseUp(this);
}

TDBText::~TDBText() {
    if (dataSource_) dataSource_->RemoveLink(this);
}

void TDBText::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) dataSource_->RemoveLink(this);
    dataSource_ = source;
    if (dataSource_) dataSource_->AddLink(this);
    Refresh();
}

void TDBText::SetDataField(const std::string& name) {
    dataField_ = name;
    Refresh();
}

void TDBText::Refresh() {
    TDataSet* ds = dataSource_ ? dataSource_->DataSet() : nullptr;
    TField* f = ds && ds->Active() ? ds->FindField(dataField_) : nullptr;
    // Without an active dataset or a matching field, the text is cleared.
    SetText(f ? f->DisplayText() : "");
}

void TDBText::DataEvent(TDataEvent event, TField*) {
    // Every event except UpdateRecord refreshes the text.
    if (event != TDataEvent::UpdateRecord) Refresh();
}

void DBLookupInput::Pick(TDBLookupControl* control, int index) {
    // Reachability is checked before anything runs, and a failure names the control.
    if (!UserInput::CanUse(control)) throw EInvalidOperation("The user cannot reach " + control->Name);
    UserInput::Dispatch([&] {
        TForm* form = control->ParentForm();
        // An inactive form is shown first, then the control is focused if it does not already have
        // the focus, so the pick reaches a focused control as a user's would.
        if (!form->Active()) form->Show();
        if (form->FocusedControl() != control) control->SetFocus();
        control->UserPick(index);
    });
}
