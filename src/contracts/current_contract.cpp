// The current contract, one for the whole run.
#include "contracts/current_contract.h"

#include "platform/vcl/edits.h"

// Null until a CurrentContract is made and assigned here; the destructor clears it when that
// object goes.
CurrentContract* Current = nullptr;

CurrentContract::CurrentContract(TComponent* owner) : TComponent(owner) {
    Name = "CurrentContract";
}

CurrentContract::~CurrentContract() {
    // Only the instance this pointer holds clears it, so destroying any other instance leaves the
    // current contract in place.
    if (Current == this) Current = nullptr;
}

void CurrentContract::Set(const std::string& customer, const std::string& number) {
    customer_ = customer;
    number_ = number;
    Show();
}

void CurrentContract::ShowIn(TEdit* customerBox, TEdit* numberBox) {
    customerBox_ = customerBox;
    numberBox_ = numberBox;
    Show();
}

// Either box may be null; Set before any ShowIn only stores the values.
void CurrentContract::Show() const {
    if (customerBox_) customerBox_->SetText(customer_);
    if (numberBox_) numberBox_->SetText(number_);
}
