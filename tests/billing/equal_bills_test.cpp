// A contract's bill charges the equipment, not the way it was written down: one note or several the same
// day, listed by code or by name, under every algorithm and date rule, in the bill, its print and the
// contract's stored figures; and a fee stored without a date is charged on its document's day or named.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "billing/bill_window.h"
#include "platform/sys/numbers.h"
#include "settlement/settlement_fixture.h"

namespace {

struct Movement {
    int kind;         // 1 rent-out, -1 return
    const char* date; // "" for a line stored without one
    const char* code;
    double quantity;
    int note;          // the document's sequence number
    double fee = 0;    // a fee line's amount
    const char* remark = "";
};

struct Item {
    const char* code;
    const char* name;
    const char* size;
    double dailyRent;
};

const Item kItems[] = {{"G1", "钢管", "φ48", 0.01}, {"KJ01", "扣件", "直角", 0.01}, {"KJ02", "扣件", "旋转", 0.008}};

void WriteMovement(const std::string& contract, const Movement& m) {
    const Item* item = &kItems[0];
    for (const Item& known : kItems)
        if (std::string(known.code) == m.code) item = &known;
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M1")->SetAsString(m.fee ? "F1" : m.code);
    lines.FieldByName("M2")->SetAsString(m.fee ? "" : item->name);
    lines.FieldByName("M3")->SetAsString(m.fee ? "" : item->size);
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M6")->SetAsFloat(m.fee ? 0 : item->dailyRent);
    if (*m.date) lines.FieldByName("M8")->SetAsString(m.date);
    lines.FieldByName("M10")->SetAsString(contract);
    lines.FieldByName("M18")->SetAsInteger(m.kind);
    lines.FieldByName(m.kind > 0 ? "M17" : "M5")->SetAsFloat(m.quantity);
    lines.FieldByName("M13")->SetAsFloat(m.fee);
    lines.FieldByName("M19")->SetAsString(m.remark);
    lines.FieldByName("mz")->SetAsInteger(m.fee ? 1 : 0);
    lines.FieldByName("M20")->SetAsString(contract + "-" + std::to_string(m.note));
    lines.FieldByName("M21")->SetAsInteger(m.note);
    lines.Post();
}

void WriteContractWith(const std::string& number, int dateRule, const std::vector<Movement>& movements) {
    TTable contracts;
    contracts.SetTableName("tavo3.DB");
    contracts.Open();
    contracts.Append();
    contracts.FieldByName("M1")->SetAsString(number);
    contracts.FieldByName("M2")->SetAsString("客户乙");
    contracts.FieldByName("M11")->SetAsString("否");
    contracts.FieldByName("M15")->SetAsInteger(0);
    contracts.FieldByName("M19")->SetAsInteger(dateRule);
    contracts.Post();
    for (const Movement& m : movements)
        WriteMovement(number, m);
}

// 3,000 m and 600 m out on two notes of one day, or 3,600 m on one; more out, then all but 1,800 m back.
const std::vector<Movement> kTwoNotes = {
    {1, "2026-10-05", "G1", 3000, 1}, {1, "2026-10-05", "G1", 600, 2}, {1, "2026-10-13", "G1", 1800, 3},
    {-1, "2026-10-28", "G1", 3600, 1}};
const std::vector<Movement> kOneNote = {
    {1, "2026-10-05", "G1", 3600, 1}, {1, "2026-10-13", "G1", 1800, 2}, {-1, "2026-10-28", "G1", 3600, 1}};
// One name at two daily rents.
const std::vector<Movement> kTwoRents = {
    {1, "2026-12-01", "KJ01", 1000, 1}, {1, "2026-12-01", "KJ02", 500, 1}, {1, "2026-12-05", "KJ01", 200, 2},
    {-1, "2026-12-10", "KJ01", 400, 1}, {-1, "2026-12-10", "KJ02", 200, 1}};

std::string Split(int rule) {
    return "TWO" + std::to_string(rule);
}
std::string Whole(int rule) {
    return "ONE" + std::to_string(rule);
}
std::string Rents(int rule) {
    return "KJ" + std::to_string(rule);
}

double Amount(std::string text) {
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
    return digits.empty() ? 0 : StrToFloat(digits);
}

// The ways of writing a bill: the algorithm's code and the bill's options ticked after the settle.
struct Way {
    const char* what;
    int algorithm;
    bool byName, dateOrder;
};
const Way kWays[] = {
    {"累计", 5, false, false},         {"累计 仅按名称", 5, true, false},   {"倒扣", 2, false, false},
    {"倒扣 日期排序", 2, false, true}, {"倒扣 仅按名称", 2, true, false}, {"自动直列", 6, false, false},
};

// What the clerk reads from a bill: its rows summed by name, label and date, its totals, the capitals
// of its print and the contract's stored figures.
struct Bill {
    std::map<std::tuple<std::string, std::string, std::string>, std::pair<double, double>> rows; // m5, m7
    std::vector<double> days;
    double rent = 0;
    std::string receivable, capitals, formula;
    double storedRent = 0, storedReceivable = 0;
};

class EqualBillsTest : public SettlementFixture {
protected:
    void PrepareFolder() override {
        SettlementFixture::PrepareFolder();
        for (int rule = 0; rule < 4; ++rule) {
            WriteContractWith(Split(rule), rule, kTwoNotes);
            WriteContractWith(Whole(rule), rule, kOneNote);
            WriteContractWith(Rents(rule), rule, kTwoRents);
        }
    }

    Bill SettleAndRead(const std::string& contract, const Way& way, TDateTime start, TDateTime end) {
        Open(contract);
        Form1->ChooseAlgorithm(way.algorithm);
        Form1->Show();
        Settle(start, end);
        EXPECT_TRUE(Form11->Visible());
        if (way.byName) UserInput::Click(Form11->CheckBox1);
        if (way.dateOrder) UserInput::Click(Form11->CheckBox5);
        Bill bill;
        std::string name, date;
        TDataSet& rows = *Form11->Query1;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string rowName = rows.FieldByName("m2")->AsString();
            if (rowName == "合计") {
                bill.rent = rows.FieldByName("m7")->AsFloat();
                continue;
            }
            // A row without a name or date (a later row of a name, a straight listing's detail row) counts
            // under the name and date above it.
            if (rowName != "　" && !rowName.empty()) name = rowName;
            if (!rows.FieldByName("m8")->AsString().empty()) date = rows.FieldByName("m8")->AsString();
            auto& sums = bill.rows[{name, rows.FieldByName("m18")->AsString(), date}];
            sums.first += rows.FieldByName("m5")->AsFloat();
            sums.second += rows.FieldByName("m7")->AsFloat();
            if (!rows.FieldByName("m16")->IsNull()) bill.days.push_back(rows.FieldByName("m16")->AsFloat());
        }
        bill.receivable = Form11->Edit4->Text();
        bill.formula = Form11->Label8->Caption();
        UserInput::Click(Form11->BitBtn2); // 打印预览
        bill.capitals = Form11->totalInCapitals;
        bill.storedRent = Amount(Field(contract.c_str(), "M9"));
        bill.storedReceivable = Amount(Field(contract.c_str(), "M16"));
        // The options back as they were, and the bill closed.
        if (way.dateOrder) UserInput::Click(Form11->CheckBox5);
        if (way.byName) UserInput::Click(Form11->CheckBox1);
        Form11->Hide();
        return bill;
    }
};

void ExpectTheSameCharge(const Bill& a, const Bill& b) {
    EXPECT_NEAR(a.rent, b.rent, 1e-9);
    EXPECT_EQ(a.receivable, b.receivable);
    EXPECT_EQ(a.formula, b.formula);
    EXPECT_EQ(a.capitals, b.capitals);
    EXPECT_FALSE(a.capitals.empty());
    EXPECT_NEAR(a.storedRent, b.storedRent, 1e-9);
    EXPECT_NEAR(a.storedReceivable, b.storedReceivable, 1e-9);
}

// The bill by name charges what the contract keeps from the bill by code; a cumulative one shows no days
// below 0 (a deduction deducts a return by days counted back from the end).
void ExpectTheStoredCharge(const Bill& bill, const Way& way) {
    EXPECT_NEAR(bill.rent, bill.storedRent, 1e-9);
    EXPECT_NEAR(Amount(bill.receivable), bill.storedReceivable, 1e-9);
    if (way.algorithm == 5) {
        for (double days : bill.days)
            EXPECT_GE(days, 0);
    }
}

TEST_F(EqualBillsTest, OneNoteOrTwoTheSameDayChargeAlike) {
    const TDateTime start = EncodeDate(2026, 10, 1), end = EncodeDate(2026, 10, 31);
    for (const Way& way : kWays)
        for (int rule = 0; rule < 4; ++rule) {
            SCOPED_TRACE(std::string(way.what) + ", rule " + std::to_string(rule));
            const Bill split = SettleAndRead(Split(rule), way, start, end);
            const Bill whole = SettleAndRead(Whole(rule), way, start, end);
            ExpectTheSameCharge(split, whole);
            // The same rows, the two notes' rows of one day taken together.
            EXPECT_EQ(split.rows.size(), whole.rows.size());
            for (const auto& [key, sums] : whole.rows) {
                SCOPED_TRACE(std::get<1>(key) + " " + std::get<2>(key));
                ASSERT_TRUE(split.rows.count(key));
                EXPECT_NEAR(split.rows.at(key).first, sums.first, 1e-9);
                EXPECT_NEAR(split.rows.at(key).second, sums.second, 1e-6);
            }
            if (way.byName) {
                ExpectTheStoredCharge(split, way);
            }
            if (way.algorithm == 5 && rule == 3) {
                EXPECT_NEAR(split.rent, 1098, 1e-9);
            }
        }
}

TEST_F(EqualBillsTest, ByNameChargesWhatTheCodesCharge) {
    const TDateTime start = EncodeDate(2026, 12, 1), end = EncodeDate(2026, 12, 15);
    for (const Way& way : kWays) {
        if (!way.byName) continue;
        for (int rule = 0; rule < 4; ++rule) {
            SCOPED_TRACE(std::string(way.what) + ", rule " + std::to_string(rule));
            const Bill bill = SettleAndRead(Rents(rule), way, start, end);
            ExpectTheStoredCharge(bill, way);
            if (rule == 2) {
                EXPECT_NEAR(bill.rent, 204, 1e-9);
            }
        }
    }
    // One more rent-out on the last day adds its one day.
    WriteMovement(Rents(2), {1, "2026-12-15", "KJ01", 20, 3});
    for (const Way& way : kWays)
        if (way.byName) {
            SCOPED_TRACE(way.what);
            const Bill bill = SettleAndRead(Rents(2), way, start, end);
            ExpectTheStoredCharge(bill, way);
            EXPECT_NEAR(bill.rent, 204.2, 1e-9);
        }
}

class DatelessFeeTest : public SettlementFixture {
protected:
    void PrepareFolder() override {
        SettlementFixture::PrepareFolder();
        // A return note with 40 m back and a freight fee stored without a date; a later note holding only a
        // fee without a date.
        WriteContractWith("FEE1", 0,
                          {{1, "2026-12-01", "G1", 100, 1},
                           {-1, "2026-12-12", "G1", 40, 1},
                           {-1, "", "G1", 0, 1, 150, "运费"},
                           {-1, "", "G1", 0, 2, 55, "装卸费"}});
    }
};

TEST_F(DatelessFeeTest, ChargedOnItsDocumentsDayOrNamed) {
    Open("FEE1");
    Form1->ChooseAlgorithm(5);
    Form1->Show();
    Settle(EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 15));
    ASSERT_TRUE(Form11->Visible());
    // 11 days of 100 m and 4 of 60 m at 0.01, and the freight of the return note of the 12th.
    EXPECT_EQ(Form11->Edit4->Text(), MoneyText(11 + 2.4 + 150));
    EXPECT_DOUBLE_EQ(Amount(Field("FEE1", "M17")), 150);
    bool freightOn12th = false;
    TDataSet& rows = *Form11->Query1;
    for (rows.First(); !rows.Eof(); rows.Next())
        freightOn12th = freightOn12th || (rows.FieldByName("m19")->AsString() == "运费" &&
                                          rows.FieldByName("m8")->AsString() == "2026-12-12");
    EXPECT_TRUE(freightOn12th);
    EXPECT_EQ(LastBox().text, "单据“FEE1-2”中的“装卸费”没有日期，未计入本次结算！\n请在单据中补上日期后重新结算。");

    // Once its document has a dated line, the fee is charged on that day and nothing is named.
    WriteMovement("FEE1", {-1, "2026-12-14", "G1", 10, 2});
    const size_t boxes = Boxes().size();
    Form11->Hide();
    Form1->Show();
    Settle(EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 15));
    EXPECT_EQ(Boxes().size(), boxes);
    EXPECT_DOUBLE_EQ(Amount(Field("FEE1", "M17")), 205);
}

} // namespace
