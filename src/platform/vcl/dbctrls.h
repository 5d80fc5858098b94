// Data-aware controls besides the grid: lookup combo and list boxes over a list data source, and the
// data-bound label TDBText.
#pragma once

#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/vcl/control.h"

// A list of the values of ListField over the rows of ListSource's data set, keyed by KeyField. Choosing
// an entry (by the user or by setting KeyValue) moves the list data set's cursor to that row.
class TDBLookupControl : public TWinControl, private TDataLink {
public:
    explicit TDBLookupControl(TComponent* owner);
    ~TDBLookupControl() override;

    TDataSource* ListSource() const { return listSource_; }
    void SetListSource(TDataSource* source);
    const std::string& ListField() const { return listField_; }
    void SetListField(const std::string& name);
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(const std::string& name);
    const Variant& KeyValue() const { return keyValue_; }
    void SetKeyValue(const Variant& value);

    std::vector<std::string> Items() const; // the list texts, one per row of the list data set
    int ItemIndex() const;                  // the row holding KeyValue, -1 when none

    // The user chooses the entry at that position of Items: KeyValue follows, then OnClick.
    virtual void UserPick(int index);

protected:
    void ListChanged();

private:
    void DataEvent(TDataEvent event, TField* field) override;
    void DataSourceDestroyed(TDataSource* source) override {
        if (source == listSource_) listSource_ = nullptr;
    }
    TField* Field(const std::string& name) const;

    TDataSource* listSource_ = nullptr;
    std::string listField_, keyField_;
    Variant keyValue_;
};

class TDBLookupComboBox : public TDBLookupControl {
public:
    explicit TDBLookupComboBox(TComponent* owner) : TDBLookupControl(owner) {}
    int DropDownRows = 7;
    TNotifyEvent OnCloseUp;
    void UserPick(int index) override; // a pick from the drop-down, which then closes
};

class TDBLookupListBox : public TDBLookupControl {
public:
    explicit TDBLookupListBox(TComponent* owner) : TDBLookupControl(owner) {}
};

// A label showing a field of the current row.
class TDBText : public TGraphicControl, private TDataLink {
public:
    explicit TDBText(TComponent* owner) : TGraphicControl(owner) {}
    ~TDBText() override;
    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& name);

private:
    void DataEvent(TDataEvent event, TField* field) override;
    void DataSourceDestroyed(TDataSource* source) override {
        if (source == dataSource_) dataSource_ = nullptr;
    }
    void Refresh();

    TDataSource* dataSource_ = nullptr;
    std::string dataField_;
};

// Picks in lookup controls as a user makes them, through the user-input dispatcher.
struct DBLookupInput {
    static void Pick(TDBLookupControl* control, int index);
};
