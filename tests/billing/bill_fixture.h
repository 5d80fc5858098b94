// The bill as the settle command leaves it, over the settlement tests' contract and a period of
// 2024-03-01 to 2024-04-30.
#pragma once

#include <gtest/gtest.h>

#include "billing/bill_window.h"
#include "settlement/settlement_fixture.h"

inline const TDateTime kMar1 = EncodeDate(2024, 3, 1);
inline const TDateTime kApr30 = EncodeDate(2024, 4, 30);

class BillFixture : public SettlementFixture {
protected:
    // The settle command run by the algorithm's code; the bill shows its result.
    void SettleBy(int algorithmCode) {
        Form1->ChooseAlgorithm(algorithmCode);
        Form1->Show();
        Settle(kMar1, kApr30);
        ASSERT_TRUE(Form11->Visible());
    }
};
