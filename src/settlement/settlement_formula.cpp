/*
 * Turns payment rows into received and waived sums, and builds the bill footer's three formula
 * lines from a pass's totals. BillFormula calls FeeTerms, which may set totals.otherFeesTotal,
 * then ArrearsLine, and every amount goes through FormulaAmount.
 */
#include "settlement/settlement_formula.h"

#include "platform/sys/numbers.h"
#include "platform/sys/text.h"

// The branches are tried in order, so a deposit refund paid by deposit never reaches the waived
// test, and a kind holding 免 counts as waived before the period rule is checked.
void CountPayment(const Payment& payment, bool depositsIncluded, bool inPeriod, PaymentSums& sums) {
    const bool depositRefund = payment.kind == "退押金";
    if (depositRefund && Pos("押", payment.method) > 0) {
        // A deposit turned into rent: its refund row raises the money received unless deposits count.
        if (!depositsIncluded) sums.received -= payment.amount;
    } else if (Pos("免", payment.kind) > 0) {
        sums.waived += payment.amount;
    } else if (depositRefund && !depositsIncluded && inPeriod) {
        // Not counted: the period's cash refund of a deposit that was never counted.
    } else {
        sums.received += payment.amount;
    }
}

std::string FormulaAmount(double value) {
    // The millionth is added before the two-decimal format, so a figure stored a hair under its
    // written value is not shown a cent short.
    return FormatFixed(value + 0.000001, 2);
}

std::string FeeTerms(PassTotals& totals) {
    std::string terms = "其它应收=";
    const struct {
        const char* name;
        double amount;
    } fees[] = {{"丢失赔偿", totals.lossCompensationTotal + totals.listedLossTotal}, {"损坏赔偿", totals.damageTotal},
                {"清理上油", totals.cleaningTotal},         {"运费", totals.freightTotal},
                {"装卸费", totals.loadingTotal},            {"打包费", totals.packingTotal}};
    // Every fee is subtracted, even one not above 0, and what stays above 0 becomes the 其它 term.
    // For example, otherReceivables 150, no conversion refund, freight 100 and loading 30 give
    // 运费100.00+装卸费30.00+其它20.00+.
    double others = totals.otherReceivables - totals.conversionRefundTotal;
    for (const auto& fee : fees) {
        others -= fee.amount;
        if (fee.amount > 0) terms += fee.name + FormulaAmount(fee.amount) + "+";
    }
    if (others > 0) {
        totals.otherFeesTotal = others;
        terms += "其它" + FormulaAmount(others) + "+";
    }
    if (totals.conversionRefundTotal < 0) terms += "折算退款" + FormulaAmount(totals.conversionRefundTotal);
    return terms;
}

std::string SuspensionRefundText(double holidayRefundTotal) {
    return holidayRefundTotal > 0 ? "-报停退费" + FormulaAmount(holidayRefundTotal) : "";
}

FormulaLines BillFormula(PassTotals& totals, const std::string& suspensionRefund, const FooterFigures& figures) {
    FormulaLines lines;
    lines.otherReceivables = FeeTerms(totals);
    // Only the bare prefix means there is no fee and no conversion refund. The fee line is then
    // blanked, and the receivable line is written only when there is a suspension refund.
    if (lines.otherReceivables == "其它应收=") {
        lines.otherReceivables.clear();
        if (!suspensionRefund.empty())
            lines.receivable = "=租金" + FormulaAmount(totals.rentTotal) + suspensionRefund;
    } else {
        lines.receivable = "=租金" + FormulaAmount(totals.rentTotal) + "+其它应收" +
                           FormulaAmount(totals.otherReceivables) + suspensionRefund;
        if (lines.otherReceivables.back() == '+') lines.otherReceivables.pop_back();
    }
    lines.arrears = ArrearsLine(figures);
    return lines;
}

std::string ArrearsLine(const FooterFigures& figures) {
    // For example, 100 + 500 - 300 - 50 gives 累计欠款250.00. The 本期减免 term is shown only when the
    // waived sum is above 0.
    const double totalArrears =
        figures.priorArrears + figures.periodReceivable - figures.periodReceived - figures.periodWaived;
    std::string line = "累计欠款" + FormulaAmount(totalArrears) + "=前期欠款" + FormulaAmount(figures.priorArrears) +
                       "+本期应收" + FormulaAmount(figures.periodReceivable) + "-本期已收" +
                       FormulaAmount(figures.periodReceived);
    if (figures.periodWaived > 0) line += "-本期减免" + FormulaAmount(figures.periodWaived);
    return line;
}
