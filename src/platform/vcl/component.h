// TObject and TComponent: names, tags, ownership, and the change notices a display backend mirrors.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sys/exception.h"

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A call the component cannot honour in its current state ("Cannot focus a disabled or invisible window").
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A component owns the components created with it as owner and destroys them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    long long Tag = 0;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(const std::string& name) const;

protected:
    // Tells the backend that a property changed, so a display can read the new value from this object.
    void Changed(const char* property);

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
