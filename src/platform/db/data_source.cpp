// Data sources: forwarding data set events to the bound controls and to the source's own events.
#include "platform/db/data_source.h"

#include <algorithm>

// Iterates over a copy, because a link's DataSourceDestroyed may call RemoveLink and erase from
// links_ mid-loop.
TDataSource::~TDataSource() {
    for (auto* link : std::vector<TDataLink*>(links_))
        link->DataSourceDestroyed(this);
    if (dataSet_) dataSet_->RemoveObserver(this);
}

// Rebinding to the same set does nothing. Otherwise the source moves its observer registration to
// the new set and sends ActiveChange, so links and OnStateChange see the switch.
void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->RemoveObserver(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AddObserver(this);
    DataSetEvent(TDataEvent::ActiveChange, nullptr);
}

void TDataSource::RemoveLink(TDataLink* link) {
    std::erase(links_, link);
}

// Links hear every event first, then the source's own handlers run. UpdateRecord reaches only the
// links.
void TDataSource::DataSetEvent(TDataEvent event, TField* field) {
    for (auto* link : std::vector<TDataLink*>(links_))
        link->DataEvent(event, field);
    switch (event) {
    case TDataEvent::ActiveChange:
    case TDataEvent::StateChange:
        if (OnStateChange) OnStateChange(this);
        break;
    case TDataEvent::DataSetChange:
    case TDataEvent::Scroll:
    case TDataEvent::RecordChange:
    case TDataEvent::FieldChange:
        if (OnDataChange) OnDataChange(this, field);
        break;
    case TDataEvent::UpdateRecord:
        break;
    }
}

// Ignores sets it is not bound to. For its own set, it forgets the pointer and tells the controls
// that the set went inactive.
void TDataSource::DataSetDestroyed(TDataSet* dataSet) {
    if (dataSet != dataSet_) return;
    dataSet_ = nullptr;
    DataSetEvent(TDataEvent::ActiveChange, nullptr);
}

// Returns the first non-empty owner, in the order the links were added.
std::string TDataSource::LineEntryUnderWay() const {
    for (const auto* link : links_)
        if (std::string owner = link->LineEntryUnderWay(); !owner.empty()) return owner;
    return "";
}
