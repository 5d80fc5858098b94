// TComponent: ownership and change notices.
#include "platform/vcl/component.h"

#include <algorithm>

#include "platform/vcl/backend.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    // Registers with the owner, so the owner's destructor deletes this component.
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Deleting from the back ends the loop, because each child's destructor erases the child from
    // this list.
    while (!components_.empty())
        delete components_.back(); // each removes itself from the list
    // Leaves the owner's list so the owner's destructor never deletes it a second time.
    if (owner_) std::erase(owner_->components_, this);
    GetBackend().ComponentDestroyed(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // Returns the first match by Name among directly owned components only; the search does not
    // recurse.
    for (TComponent* c : components_)
        if (c->Name == name) return c;
    return nullptr;
}

void TComponent::Changed(const char* property) {
    GetBackend().ComponentChanged(this, property);
}
