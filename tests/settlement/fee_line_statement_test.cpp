// Fee lines on a contract's documents, settled through the settlement window in every algorithm, bill view
// and date rule: each fee is listed once, and every equipment row reads as on a twin contract without them.
#include <gtest/gtest.h>

#include <functional>

#include "billing/bill_window.h"
#include "settlement/settlement_pass.h"
#include "settlement_fixture.h"

namespace {

const TDateTime kNov1 = EncodeDate(2026, 11, 1);
const TDateTime kNov30 = EncodeDate(2026, 11, 30);

struct Movement {
    const char* code;
    int kind;
    const char* date;
    double quantity;
    double fee = 0; // a fee line's unit price, for its quantity
    const char* remark = "";
};

void WriteMovement(const char* contract, const Movement& m) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M1")->SetAsString(m.code);
    lines.FieldByName("M2")->SetAsString("钢管");
    lines.FieldByName("M3")->SetAsString("Φ48*3.5*6m");
    lines.FieldByName("M4")->SetAsString(m.fee ? "车" : "米");
    lines.FieldByName("M6")->SetAsFloat(m.fee ? 0 : 0.01);
    lines.FieldByName("M8")->SetAsString(m.date);
    lines.FieldByName("M10")->SetAsString(contract);
    lines.FieldByName("M18")->SetAsInteger(m.kind);
    lines.FieldByName(m.kind > 0 ? "M17" : "M5")->SetAsFloat(m.quantity);
    lines.FieldByName(m.kind > 0 ? "M16" : "M11")->SetAsFloat(m.fee ? m.quantity : m.quantity / 6);
    if (m.fee) {
        lines.FieldByName("M9")->SetAsFloat(m.fee);
        lines.FieldByName("M13")->SetAsFloat(m.fee * m.quantity);
    }
    lines.FieldByName("M19")->SetAsString(m.remark);
    lines.FieldByName("mz")->SetAsInteger(m.fee ? 1 : 0);
    lines.Post();
}

// A line typed outside 编号 only: its date, the pieces out or back, and an other receivable.
void WriteNameless(const char* contract, int kind, const char* date, double pieces, double amount) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M8")->SetAsString(date);
    lines.FieldByName("M10")->SetAsString(contract);
    lines.FieldByName("M18")->SetAsInteger(kind);
    if (pieces) lines.FieldByName(kind > 0 ? "M16" : "M11")->SetAsFloat(pieces);
    if (amount) lines.FieldByName("M13")->SetAsFloat(amount);
    lines.Post();
}

// C1: pipe out twice on 11-02 with that day's freight stored between the two, out again on 11-10, back on
// 11-25 with a loading fee stored before the return. C2: the same equipment lines without the fees.
class FeeLineStatementTest : public SettlementFixture {
protected:
    void PrepareFolder() override {
        const Movement freight{"F1", 1, "2026-11-02", 1, 300, "运费"};
        const Movement loading{"F2", -1, "2026-11-25", 2, 25, "装卸费"};
        const Movement lines[] = {{"G1", 1, "2026-11-02", 3000}, freight, {"G1", 1, "2026-11-02", 600},
                                  {"G1", 1, "2026-11-10", 1800}, loading, {"G1", -1, "2026-11-25", 3600}};
        WriteContract({"C1", "否", ""});
        WriteContract({"C2", "否", ""});
        WriteContract({"C3", "否", ""});
        for (const Movement& line : lines) {
            WriteMovement("C1", line);
            if (!line.fee) WriteMovement("C2", line);
            if (!line.fee) WriteMovement("C3", line);
        }
        // C3: C2 with lines typed outside 编号 only.
        WriteNameless("C3", 1, "2026-11-05", 0, 300);
        WriteNameless("C3", 1, "2026-11-12", 4, 0);
        WriteNameless("C3", -1, "2026-11-13", 4, 0);
        WriteNameless("C3", -1, "2026-11-25", 2, 0);
    }

    // A row of the bill: label, dates, quantities out, back and in rent, days, rent, other receivable.
    static std::string Shown(TDataSet& rows) {
        std::string shown;
        for (const char* column : {"m18", "m8", "m17", "m14", "m5", "m15", "m11", "m16", "m7", "m13"}) {
            TField* field = rows.FindField(column);
            shown += (field ? field->AsString() : "") + "|";
        }
        return shown;
    }
    static bool IsFeeRow(TDataSet& rows) {
        TField* mz = rows.FindField("mz");
        return rows.FieldByName("m18")->AsString() == "杂费" || (mz && mz->AsString() == "1") ||
               rows.FieldByName("m2")->AsString().ends_with("-杂费");
    }

    struct Bill {
        std::vector<std::string> equipment;
        std::vector<double> fees; // their other receivables
        double totalRent = 0, totalOther = 0; // the 合计 row
        double rent = 0, other = 0;
        std::string storedRent, storedReceivable, storedOther;
    };

    // The contract settled over November under the date rule, the bill's view applied, its rows read.
    Bill Settled(const char* contract, int rule, const std::function<void()>& algorithm,
                 const std::function<void()>& view) {
        TQuery rules;
        rules.SetSQL("update tavo3 set m19=" + std::to_string(rule));
        rules.ExecSQL();
        Form11->Hide();
        Open(contract);
        algorithm();
        Settle(kNov1, kNov30);
        EXPECT_TRUE(Form11->Visible());
        view();
        Bill bill;
        TDataSet& rows = *Form11->Query1;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string name = rows.FieldByName("m2")->AsString();
            if (name == "合计") {
                bill.totalRent = rows.FieldByName("m7")->AsFloat();
                bill.totalOther = rows.FieldByName("m13")->AsFloat();
            } else if (IsFeeRow(rows)) {
                bill.fees.push_back(rows.FieldByName("m13")->AsFloat());
            } else {
                bill.equipment.push_back(Shown(rows));
            }
        }
        bill.rent = passTotals.rentTotal;
        bill.other = passTotals.otherReceivables;
        bill.storedRent = Field(contract, "M9");
        bill.storedReceivable = Field(contract, "M16");
        bill.storedOther = Field(contract, "M17");
        return bill;
    }
};

// Worked by hand, 累计算法 under 两头都不算: the 3,000 m out on 11-02 runs to the 600 m out that day (the
// freight between them ends nothing): 0 - 1 days raised to 0, plus the day for a next rent-out before the
// end, so 1 day × 3,000 m × 0.01 = 30.000; its twin reads the same.
TEST_F(FeeLineStatementTest, EquipmentRowsAsWithoutFeesInEveryAlgorithmAndDateRule) {
    const auto none = [] {};
    const auto click = [](TControl* control) { return [control] { UserInput::Click(control); }; };
    struct Case {
        const char* name;
        std::function<void()> algorithm, view, undo;
    };
    const Case cases[] = {
        {"累计算法", click(Form1->RadioButton5), none, none},
        {"累计算法 仅按名称", click(Form1->RadioButton5), click(Form11->CheckBox1), click(Form11->CheckBox1)},
        {"倒扣算法", click(Form1->RadioButton2), none, none},
        {"倒扣算法 日期排序", click(Form1->RadioButton2), click(Form11->CheckBox5), click(Form11->CheckBox5)},
        {"倒扣算法 仅按名称", click(Form1->RadioButton2), click(Form11->CheckBox1), click(Form11->CheckBox1)},
        {"自动直列算法", [] { Form1->ChooseAlgorithm(6); }, none, none},
    };
    for (const Case& c : cases) {
        for (int rule = 0; rule < 4; ++rule) {
            SCOPED_TRACE(std::string(c.name) + " rule " + std::to_string(rule));
            const Bill fees = Settled("C1", rule, c.algorithm, c.view);
            c.undo();
            const Bill twin = Settled("C2", rule, c.algorithm, c.view);
            c.undo();
            EXPECT_EQ(fees.equipment, twin.equipment);
            EXPECT_EQ(fees.fees, (std::vector<double>{300, 50}));
            EXPECT_TRUE(twin.fees.empty());
            EXPECT_DOUBLE_EQ(fees.totalRent, twin.totalRent);
            EXPECT_DOUBLE_EQ(fees.totalOther, twin.totalOther + 350);
            EXPECT_DOUBLE_EQ(fees.rent, twin.rent);
            EXPECT_DOUBLE_EQ(fees.other, twin.other + 350);
            EXPECT_EQ(fees.storedRent, twin.storedRent);
            EXPECT_DOUBLE_EQ(StrToFloat(fees.storedOther), StrToFloat(twin.storedOther) + 350);
            EXPECT_DOUBLE_EQ(StrToFloat(fees.storedReceivable), StrToFloat(twin.storedReceivable) + 350);
        }
    }
}

// Lines without an item on 累计算法's bill show as fee rows do, their amount and no span, days, quantity
// in rent or rent, under every date rule; the equipment rows and every total read as without them, but
// for the 300 other receivable.
TEST_F(FeeLineStatementTest, LinesWithoutAnItemShowNoDaysOnTheCumulativeBill) {
    UserInput::Click(Form1->RadioButton5);
    for (int rule = 0; rule < 4; ++rule) {
        SCOPED_TRACE("rule " + std::to_string(rule));
        const Bill twin = Settled("C2", rule, [] {}, [] {});
        Settled("C3", rule, [] {}, [] {});
        std::vector<std::string> equipment, nameless;
        TDataSet& rows = *Form11->Query1;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (rows.FieldByName("m2")->AsString() == "合计") continue;
            EXPECT_GE(rows.FieldByName("m16")->AsFloat(), 0) << Shown(rows);
            (rows.FieldByName("m1") && rows.FieldByName("m1")->AsString().empty() ? nameless : equipment)
                .push_back(Shown(rows));
        }
        EXPECT_EQ(equipment, twin.equipment);
        // Label, date, pieces, end (its own date), quantity, in rent, days, rent, other receivable.
        EXPECT_EQ(nameless, (std::vector<std::string>{"出租|2026-11-05||2026-11-05|0|||||300|",
                                                      "出租|2026-11-12|4|2026-11-12|0||||||",
                                                      "退租|2026-11-13|4|2026-11-13|0||||||",
                                                      "退租|2026-11-25|2|2026-11-25|0||||||"}));
        const Bill bill = Settled("C3", rule, [] {}, [] {});
        EXPECT_DOUBLE_EQ(bill.totalRent, twin.totalRent);
        EXPECT_DOUBLE_EQ(bill.totalOther, twin.totalOther + 300);
        EXPECT_EQ(bill.storedRent, twin.storedRent);
        EXPECT_DOUBLE_EQ(StrToFloat(bill.storedReceivable), StrToFloat(twin.storedReceivable) + 300);
    }
}

} // namespace
