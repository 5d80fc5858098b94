// The settle command: its refusals and what each leaves written, the passes with and without carry-over,
// the payments, the footer and the contract's summary fields.
#include <gtest/gtest.h>

#include "billing/bill_window.h"
#include "common/please_wait.h"
#include "contracts/contract_details_window.h"
#include "settlement/settlement_formula.h"
#include "settlement/settlement_pass.h"
#include "settlement_fixture.h"
#include "support/commit_count.h"

namespace {

const TDateTime kMar1 = EncodeDate(2024, 3, 1);
const TDateTime kMar31 = EncodeDate(2024, 3, 31);
const TDateTime kApr1 = EncodeDate(2024, 4, 1);
const TDateTime kApr30 = EncodeDate(2024, 4, 30);

// Besides the fixture's contract C1, the folder gets five more contracts, each set up to reach one
// refusal or limit of the settle command.
class SettleCommandTest : public SettlementFixture {
protected:
    void PrepareFolder() override {
        SettlementFixture::PrepareFolder();
        WriteContract({"C2", "否", ""}); // a return line only
        WriteLine("C2", -1, "2024-03-05", 10);
        WriteContract({"C3", "否", ""}); // no line at all
        WriteContract({"C4", "是", ""}); // terminated, never settled
        WriteLine("C4", 1, "2024-03-01", 10);
        WriteContract({"C5", "是", "2024-03-20"});
        WriteLine("C5", 1, "2024-03-01", 10);
        WriteContract({"C6", "否", ""}); // rent beyond what an amount may be
        WriteLine("C6", 1, "2024-03-01", 9e11);
    }
    // The receivable as the pass totals give it: rent plus other receivables, less holiday
    // refunds. Expectations built on it follow the pass instead of a fixed figure.
    static double Receivable() {
        return passTotals.rentTotal + passTotals.otherReceivables - passTotals.holidayRefundTotal;
    }
};

TEST_F(SettleCommandTest, EndBeforeStartChangesNothing) {
    // An end before the start is refused before anything is written: the settlement window stays
    // open, no work row exists and M19 stays empty.
    Settle(kApr30, kApr1);
    EXPECT_EQ(LastBox().text, "截止日期不能小于起始日期！");
    EXPECT_EQ(LastBox().caption, "提示");
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(Form11->Visible());
    EXPECT_EQ(Rows("tavo21t.DB"), 0);
    EXPECT_EQ(Contract("M19"), "");
}

TEST_F(SettleCommandTest, WithoutARentOutLineNothingIsWritten) {
    struct Case {
        const char* contract;
        const char* message;
    };
    // A return-only contract and one with no line get the same message. None of the three shows a
    // window, and billReady is left at 1.
    for (const Case& c : {Case{"C2", "请先录入出租单！"}, Case{"C3", "请先录入出租单！"},
                          Case{"C4", "该合同已终结，但没有结算日期！"}}) {
        SCOPED_TRACE(c.contract);
        Open(c.contract);
        Settle(kMar1, kMar31);
        EXPECT_EQ(LastBox().text, c.message);
        EXPECT_FALSE(Form1->Visible());
        EXPECT_FALSE(Form11->Visible());
        EXPECT_FALSE(Form29->Visible());
        EXPECT_EQ(Form11->billReady, 1);
        EXPECT_EQ(Rows("tavo21t.DB"), 0);
        EXPECT_EQ(Field(c.contract, "M19"), "");
        EXPECT_EQ(Field(c.contract, "M9"), "");
    }
}

// A result too large to keep is named by what it is, never quoted as a figure someone typed; the
// contract's summary stays as it was.
TEST_F(SettleCommandTest, AResultTooLargeToKeepIsNamed) {
    Open("C6");
    Settle(kMar1, kMar31);
    EXPECT_EQ(LastBox().text, "结算结果“应收租金”超出范围，数值的绝对值必须小于1000000000000！");
    // The too-large rent is reported through a plain message box, and the bill window never opens.
    EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);
    EXPECT_FALSE(Form11->Visible());
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Field("C6", "M9"), "");
    EXPECT_EQ(Field("C6", "M14"), "");
}

TEST_F(SettleCommandTest, TerminatedContractIsHeldToItsLastSettlement) {
    Open("C5");
    // Opening clamps the period to the last settlement's month without a word.
    EXPECT_EQ(DateToStr(Form1->DateTimePicker1->Date()), "2024-03-20");
    EXPECT_TRUE(Boxes().empty());

    Settle(kMar1, kApr30);
    EXPECT_EQ(LastBox().text, "该合同已终结，结算截止日期不能大于终结前的结算日期！");
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(Form11->Visible());
    // The split start fields show the month and day without zero padding.
    EXPECT_EQ(Form1->Edit5->Text() + "-" + Form1->ComboBox1->Text() + "-" + Form1->Edit6->Text(), "2024-3-1");
    EXPECT_EQ(DateToStr(Form1->DateTimePicker2->Date()), "2024-03-01");
    EXPECT_EQ(DateToStr(Form1->DateTimePicker1->Date()), "2024-03-20");
    EXPECT_EQ(Rows("tavo21t.DB"), 0);

    // Up to its last settlement it gets a bill, keeps its totals and date, and its date rule is written.
    UserInput::Click(Form1->BitBtn4);
    EXPECT_TRUE(Form11->Visible());
    EXPECT_EQ(Field("C5", "M9"), "");
    EXPECT_EQ(Field("C5", "M14"), "2024-03-20");
    EXPECT_EQ(Field("C5", "M19"), "1");
}

TEST_F(SettleCommandTest, FromTheFirstRentOutThereIsNoPriorPass) {
    Settle(kMar1, kApr30);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Form11->Visible());
    EXPECT_FALSE(Form29->Visible());
    // Starting on the first rent-out leaves startMode at 0, and DateTimePicker3 carries that first
    // rent-out date.
    EXPECT_EQ(Form1->startMode, 0);
    EXPECT_EQ(DateToStr(Form1->DateTimePicker3->Date()), "2024-03-01");
    EXPECT_EQ(Rows("tavo21t.DB"), 3);
    EXPECT_EQ(Form11->Edit5->Text(), "客户甲");
    EXPECT_EQ(Form11->Edit6->Text(), "C1");

    // 100 metres at 0.1 for the 40 days to the return, then 60 metres for 20 days, and the freight.
    const double receivable = Receivable();
    EXPECT_DOUBLE_EQ(passTotals.rentTotal, 520);
    // Worked: 100 × 0.1 × 40 = 400, plus 60 × 0.1 × 20 = 120, gives the rent of 520; with the 30
    // of freight the bill shows 550.
    EXPECT_EQ(Form11->Edit4->Text(), "￥550.00");
    EXPECT_EQ(Form11->Label5->Caption(), "其它应收=运费30.00");
    EXPECT_EQ(Form11->Label8->Caption(),
              "=租金" + FormulaAmount(passTotals.rentTotal) + "+其它应收30.00");
    // The deposit is left out; its refund turned into rent counts as received.
    EXPECT_EQ(Form11->Label10->Caption(), "累计欠款" + FormulaAmount(receivable - 370) +
                                              "=前期欠款0.00+本期应收" + FormulaAmount(receivable) +
                                              "-本期已收350.00-本期减免20.00");

    // The summary fields carry the figures just traced: M9 the rent, M16 the 550 total, M17 the 30
    // freight, M14 the end date and M19 the date rule.
    EXPECT_EQ(Contract("M9"), "520");
    EXPECT_EQ(Contract("M16"), "550");
    EXPECT_EQ(Contract("M17"), "30");
    EXPECT_EQ(Contract("M18"), "0");
    EXPECT_EQ(Contract("M12"), "0");
    EXPECT_EQ(Contract("M14"), "2024-04-30");
    EXPECT_EQ(Contract("M19"), "1");
    EXPECT_EQ(Form1->Edit4->Text(), "2024-04-30");
}

TEST_F(SettleCommandTest, ALaterStartCarriesThePriorArrearsOver) {
    Settle(kMar1, kMar31);
    const double march = Receivable();
    Form1->Show();
    Settle(kApr1, kApr30);
    // The second pass starts after a settlement, so startMode is -1. The prior arrears, March's
    // receivable less 50, carry into April.
    EXPECT_EQ(Form1->startMode, -1);
    EXPECT_EQ(DateToStr(Form1->DateTimePicker2->Date()), "2024-04-01");
    const double april = Receivable();
    EXPECT_EQ(Form11->Label10->Caption(), "累计欠款" + FormulaAmount(march - 50 + april - 300 - 20) +
                                              "=前期欠款" + FormulaAmount(march - 50) + "+本期应收" +
                                              FormulaAmount(april) + "-本期已收300.00-本期减免20.00");

    // With deposits counted the deposit joins the prior money and its refund into rent drops out.
    UserInput::Click(Form11->CheckBox2);
    // Counting deposits takes a further 1000 off the prior arrears, and the 300 received in April
    // drops to 0, so the total falls by 700.
    EXPECT_TRUE(Form11->Visible());
    EXPECT_EQ(Form11->Label10->Caption(), "累计欠款" + FormulaAmount(march - 1050 + april - 20) +
                                              "=前期欠款" + FormulaAmount(march - 1050) + "+本期应收" +
                                              FormulaAmount(april) + "-本期已收0.00-本期减免20.00");
}

// The work tables, the date rule and the contract's summary fields go to the disk together, also with a
// prior pass, and also for a terminated contract whose totals stay.
TEST_F(SettleCommandTest, ASettleIsOneCommit) {
    struct Case {
        const char* contract;
        TDateTime start, end;
    };
    const Case cases[] = {{"C1", kMar1, kApr30}, {"C1", kApr1, kApr30}, {"C5", kMar1, EncodeDate(2024, 3, 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contract + std::string(" ") + DateToStr(c.start));
        // Hiding the bill first makes the visibility check show what this settle did.
        Form11->Hide();
        Open(c.contract);
        // Commits are counted on the database of Form11's Table3 from here on, so each case must
        // settle with exactly one commit.
        CommitCount count(Form11->Table3->Database());
        Settle(c.start, c.end);
        EXPECT_TRUE(Form11->Visible());
        EXPECT_EQ(count.Commits(), 1);
        EXPECT_EQ(Field(c.contract, "M19"), "1");
    }
    // After both C1 cases, the stored end date is the one from the later pass.
    EXPECT_EQ(Field("C1", "M14"), "2024-04-30");
}

TEST(PaymentCounting, EachRowCountsByKindMethodAndPlace) {
    struct Case {
        Payment payment;
        bool depositsIncluded, inPeriod;
        double received, waived;
    };
    // Traced: a deposit refund paid as 押-租 counts 300 received only when deposits are left out. A
    // cash deposit refund counts -200 unless deposits are left out within the period. The waiver
    // counts as waived in both of its cases, and a deposit or rent counts as received.
    const Case cases[] = {
        {{-300, "退押金", "押-租"}, true, true, 0, 0},
        {{-300, "退押金", "押-租"}, false, false, 300, 0},
        {{-300, "退押金", "押-租"}, false, true, 300, 0},
        {{20, "减免租金", "现金"}, true, true, 0, 20},
        {{20, "减免租金", "现金"}, false, false, 0, 20},
        {{-200, "退押金", "现金"}, true, true, -200, 0},
        {{-200, "退押金", "现金"}, false, false, -200, 0},
        {{-200, "退押金", "现金"}, false, true, 0, 0},
        {{1000, "押金", "现金"}, true, false, 1000, 0},
        {{80, "租金", "转账"}, false, true, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payment.kind + " " + c.payment.method + (c.depositsIncluded ? " 含押金" : "") +
                     (c.inPeriod ? " 本期" : " 前期"));
        // Each case starts from fresh sums, so the expected values belong to that single payment.
        PaymentSums sums;
        CountPayment(c.payment, c.depositsIncluded, c.inPeriod, sums);
        EXPECT_DOUBLE_EQ(sums.received, c.received);
        EXPECT_DOUBLE_EQ(sums.waived, c.waived);
    }
}

TEST(BillFormula, FeeTermsAndLabels) {
    struct Case {
        const char* what;
        PassTotals totals;
        const char* label5;
        const char* label8;
    };
    PassTotals none{.rentTotal = 100};
    PassTotals holiday{.rentTotal = 100, .holidayRefundTotal = 12.5};
    // The conversion refund is negative and makes up all of the other receivables, and the label
    // still lists it.
    PassTotals conversion{.rentTotal = 100, .otherReceivables = -5, .conversionRefundTotal = -5};
    PassTotals freight{.rentTotal = 100, .otherReceivables = 30, .freightTotal = 30};
    // The 52 holds 10 of loss, 2 of packing and 40 left over, while otherFeesTotal stays 0 here.
    PassTotals mixed{.rentTotal = 100, .otherReceivables = 52, .lossCompensationTotal = 10, .packingTotal = 2};
    const Case cases[] = {
        {"nothing", none, "", ""},
        {"holiday refund", holiday, "", "=租金100.00-报停退费12.50"},
        {"conversion", conversion, "其它应收=折算退款-5.00", "=租金100.00+其它应收-5.00"},
        {"freight", freight, "其它应收=运费30.00", "=租金100.00+其它应收30.00"},
        {"others", mixed, "其它应收=丢失赔偿10.00+打包费2.00+其它40.00", "=租金100.00+其它应收52.00"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        // The arrears line reads the same in every case, so neither the holiday refund nor the
        // other receivables enter it.
        const FormulaLines lines =
            BillFormula(c.totals, SuspensionRefundText(c.totals.holidayRefundTotal), {0, 100, 0, 0});
        // A holiday refund shows only in the receivable line, as a subtraction. The
        // other-receivables line stays empty when that total is 0.
        EXPECT_EQ(lines.otherReceivables, c.label5);
        EXPECT_EQ(lines.receivable, c.label8);
        EXPECT_EQ(lines.arrears, "累计欠款100.00=前期欠款0.00+本期应收100.00-本期已收0.00");
    }
    // The loop worked on copies, so mixed still has 0. FeeTerms then fills otherFeesTotal in place
    // with the remainder, 52 − 10 − 2 = 40.
    EXPECT_EQ(mixed.otherFeesTotal, 0);
    PassTotals kept = mixed;
    FeeTerms(kept);
    EXPECT_DOUBLE_EQ(kept.otherFeesTotal, 40);
}

} // namespace
