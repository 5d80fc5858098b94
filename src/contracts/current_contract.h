// The contract every window works on: the one the selection made current last. Its number as stored is
// what the other windows filter and stamp their rows by. The settlement window's boxes show it.
#pragma once

#include <string>

#include "platform/vcl/component.h"

class TEdit;

class CurrentContract : public TComponent {
public:
    explicit CurrentContract(TComponent* owner);
    ~CurrentContract() override;

    const std::string& Number() const { return number_; }
    const std::string& Customer() const { return customer_; }
    // Makes the contract current: the selection, a saved contract, the termination's first settlement.
    // The boxes that show it follow at once.
    void Set(const std::string& customer, const std::string& number);
    // The boxes that show the customer and the number from now on; nullptr for none (the window that had
    // them goes).
    void ShowIn(TEdit* customerBox, TEdit* numberBox);

    // 0: the next key pressed in the manual sheet stamps the number into the sheet's line. Set 1 by the
    // windows that make a contract current and by the statistics window's closing, 0 by 新建合同.
    int contractStampGuard = 0;
    // The day adjustment of the contract's date rule for the settlement: 0 for 只算头 and 只算尾, +1 for
    // 算两头, -1 for 两头都不算. Set by saving a contract and by the settle command.
    int dayAdjustment = 0;

private:
    void Show() const;

    std::string customer_;
    std::string number_;
    TEdit* customerBox_ = nullptr;
    TEdit* numberBox_ = nullptr;
};

// Made by the start-up with the shared line tables, owned by the application; every window reads it.
extern CurrentContract* Current;
