// The link between a data set and the controls that show it. The data set can be switched at run
// time; the controls follow.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"

class TDataSource;

// What a control bound to a data source implements.
class TDataLink {
public:
    virtual ~TDataLink() = default;
    virtual void DataEvent(TDataEvent event, TField* field) = 0;
    // The source goes away first (a window's own source dies before the controls of its base class): the
    // link forgets it and never reaches it again.
    virtual void DataSourceDestroyed(TDataSource* source) = 0;
    // The owner of the line being entered whose action is under way, "" when none (a grid's).
    virtual std::string LineEntryUnderWay() const { return ""; }
};

class TDataSource : public TDataSetObserver {
public:
    explicit TDataSource(std::string name = "") : Name(std::move(name)) {}
    ~TDataSource() override;
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    std::string Name;
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const { return dataSet_ ? dataSet_->State() : dsInactive; }

    // A field changed (field given) or the data set moved, opened or changed rows (field null).
    std::function<void(TDataSource* sender, TField* field)> OnDataChange;
    std::function<void(TDataSource* sender)> OnStateChange;

    void AddLink(TDataLink* link) { links_.push_back(link); }
    void RemoveLink(TDataLink* link);

    void DataSetEvent(TDataEvent event, TField* field) override;
    void DataSetDestroyed(TDataSet* dataSet) override;
    std::string LineEntryUnderWay() const override;

private:
    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
};
