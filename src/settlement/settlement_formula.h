// The settle command's arithmetic outside the data sets: payments counted as received or waived, and the
// formula lines of the bill's footer.
#pragma once

#include <string>

#include "settlement/statement_engine.h"

struct Payment {
    double amount = 0;  // refunds are negative
    std::string kind;   // M4
    std::string method; // M5
};

struct PaymentSums {
    double received = 0;
    double waived = 0;
};

// Counts one payment. Deposits are left out before this when they are not counted (the query does it).
void CountPayment(const Payment& payment, bool depositsIncluded, bool inPeriod, PaymentSums& sums);

// A formula amount: plain, two decimals, after adding 0.000001.
std::string FormulaAmount(double value);

// "其它应收=" and the fee terms of a pass; sets otherFeesTotal when the other fees are above 0.
std::string FeeTerms(PassTotals& totals);

// "-报停退费" and the refund when there is one.
std::string SuspensionRefundText(double holidayRefundTotal);

struct FooterFigures {
    double priorArrears = 0;
    double periodReceivable = 0;
    double periodReceived = 0;
    double periodWaived = 0;
};

struct FormulaLines {
    std::string otherReceivables; // Label5
    std::string receivable;       // Label8
    std::string arrears;          // Label10
};

// "累计欠款…": the arrears line of the footer.
std::string ArrearsLine(const FooterFigures& figures);

FormulaLines BillFormula(PassTotals& totals, const std::string& suspensionRefund, const FooterFigures& figures);
