// The engine as the settlement window runs it: a contract's stored lines copied, a pass written into the
// work tables in display order and read back through the bill's query.
#include <gtest/gtest.h>

#include <cstdio>

#include "billing/bill_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/vcl/user_input.h"
#include "settlement/settlement_pass.h"
#include "settlement/settlement_window.h"
#include "settlement/statement_tables.h"
#include "support/app_fixture.h"

namespace {

const char* const kContract = "HT001";

class StatementPassTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        TTable& contracts = *Form15->Table1;
        contracts.Append();
        contracts.FieldByName("M1")->SetAsString(kContract);
        contracts.FieldByName("M2")->SetAsString("客户甲");
        contracts.FieldByName("M15")->SetAsInteger(0);
        contracts.FieldByName("M20")->SetAsString(direction_);
        contracts.Post();

        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        // Names whose GBK order differs from their UTF-8 order: 钢管 comes before 扣件.
        AddLine(lines, kContract, "K1", "扣件", 1, 5, 200, 0);
        AddLine(lines, kContract, "G1", "钢管", 1, 1, 100, 0);
        AddLine(lines, kContract, "G1", "钢管", -1, 11, 0, 40);
        AddLine(lines, "HT002", "G1", "钢管", 1, 1, 999, 0);
        AddLine(lines, std::string("*") + kContract, "G1", "钢管", 1, 2, 999, 0);
    }

    static void AddLine(TTable& lines, const std::string& contract, const char* code, const char* name,
                        int kind, int day, double out, double back) {
        lines.Append();
        lines.FieldByName("M1")->SetAsString(code);
        lines.FieldByName("M2")->SetAsString(name);
        lines.FieldByName("M4")->SetAsString("米");
        lines.FieldByName("M6")->SetAsFloat(0.01);
        lines.FieldByName("M8")->SetAsDateTime(EncodeDate(2024, 3, day));
        lines.FieldByName("M10")->SetAsString(contract);
        lines.FieldByName("M18")->SetAsInteger(kind);
        if (kind > 0)
            lines.FieldByName("M17")->SetAsFloat(out);
        else
            lines.FieldByName("M5")->SetAsFloat(back);
        lines.FieldByName("mz")->SetAsInteger(0);
        lines.Post();
    }

    // What the settle command does before its period pass.
    void Settle(int startMode = 0, int startDay = 1) {
        std::vector<MovementLine> lines = CopyContractLines(kContract);
        ASSERT_EQ(lines.size(), 3u);
        Form1->RadioGroup2->SetItemIndex(0);
        Current->dayAdjustment = 0;
        TakeSettlementSnapshot(std::move(lines));
        Form1->startMode = startMode;
        Form1->DateTimePicker2->SetDate(EncodeDate(2024, 3, startDay));
        passEndText = "2024-03-31";
        passStartText = "2024-03-01";
        Form1->jsum();
    }

    // Rows of a data set as read, without any ordering.
    static std::vector<std::string> Rows(TDataSet& data) {
        std::vector<std::string> rows;
        for (data.First(); !data.Eof(); data.Next())
            rows.push_back(data.FieldByName("M2")->AsString() + "|" + data.FieldByName("M18")->AsString() +
                           "|" + data.FieldByName("M16")->AsString() + "|" +
                           data.FieldByName("M7")->AsString());
        return rows;
    }
    static std::vector<std::string> TableRows(const char* file) {
        TTable table;
        table.SetTableName(file);
        table.Open();
        return Rows(table);
    }

    const char* direction_ = "租出合同";
};

const std::vector<std::string> kStatement = {"钢管|出租|10|10", "钢管|退租|21|12.6", "扣件|出租|27|54",
                                             "合计|||76.6"};

TEST_F(StatementPassTest, FillsTheStatementInDisplayOrderAndTheBillReadsIt) {
    Settle();
    EXPECT_EQ(TableRows("tavo2t.DB"), kStatement);
    EXPECT_EQ(Form11->Query1->SQL(),
              "select m1,m18,m8,m14,m2,m3,m16,m17,m5,m4,m6,m7,m9,m13,m11,m19,mz from tavo2t");
    ASSERT_TRUE(Form11->Query1->Active());
    EXPECT_EQ(Rows(*Form11->Query1), kStatement);
    EXPECT_DOUBLE_EQ(passTotals.rentTotal, 76.6);

    // The copy holds the contract's own lines, the kind as text.
    TTable copy;
    copy.SetTableName("tavo21t.DB");
    copy.Open();
    std::vector<std::string> kinds;
    for (copy.First(); !copy.Eof(); copy.Next())
        kinds.push_back(copy.FieldByName("M1")->AsString() + copy.FieldByName("M18")->AsString());
    EXPECT_EQ(kinds, (std::vector<std::string>{"K11", "G11", "G1-1"}));
}

TEST_F(StatementPassTest, ARerunReadsItsOwnCopyAndRestartsTheTotals) {
    Settle();
    // Another window refills the movement copy with lines of its own.
    TTable& copy = *Form11->Table3;
    copy.EmptyTable();
    copy.Open();
    copy.Append();
    copy.FieldByName("M1")->SetAsString("X");
    copy.FieldByName("M2")->SetAsString("别的");
    copy.FieldByName("M8")->SetAsDateTime(EncodeDate(2024, 3, 2));
    copy.FieldByName("M18")->SetAsString("1");
    copy.FieldByName("M17")->SetAsFloat(5);
    copy.Post();
    copy.Close();

    Form1->jsum();
    EXPECT_EQ(TableRows("tavo2t.DB"), kStatement);
    EXPECT_DOUBLE_EQ(passTotals.rentTotal, 76.6);
}

TEST_F(StatementPassTest, CarryOverFillsTheWorkingSet) {
    Settle(-1, 10);
    std::vector<std::string> workingSet;
    for (const std::string& row : TableRows("tavo2tr.DB"))
        workingSet.push_back(row);
    // The carry-over rows by code (扣件 K1 after 钢管 G1), then the period's line.
    EXPECT_EQ(workingSet, (std::vector<std::string>{"钢管|2|0|", "扣件|2|0|", "钢管|-1||"}));
    EXPECT_EQ(TableRows("tavo2t.DB"), (std::vector<std::string>{"钢管|结转|1|1", "钢管|退租|21|12.6",
                                                                "扣件|结转|22|44", "合计|||57.6"}));
}

TEST_F(StatementPassTest, TheManualSheetLeavesTheStatementAsItWas) {
    Settle();
    Form11->billAlgorithm = SettlementAlgorithm::Manual;
    // Only the carry-over runs: the working set is written and the bill's query reads it.
    Form1->startMode = -1;
    Form1->DateTimePicker2->SetDate(EncodeDate(2024, 3, 10));
    Form1->jsum();
    EXPECT_EQ(TableRows("tavo2t.DB"), kStatement);
    EXPECT_EQ(TableRows("tavo2tr.DB").size(), 3u);
    EXPECT_EQ(Form11->Query1->SQL(),
              "select m1,m2,m3,m4,m5,m6,m8,m9,m11,m16,m13,m17,m18,m19,mz from tavo2tr");
    EXPECT_EQ(Form11->Query1->RecordCount(), 3);
    EXPECT_EQ(passTotals.rentTotal, 0);
    EXPECT_EQ(Form1->otherReceivables, 0);
}

TEST_F(StatementPassTest, DeductionShowsItsSortedStatement) {
    Form11->billAlgorithm = SettlementAlgorithm::Deduction; // as the settle command leaves it
    Form11->CheckBox4->SetChecked(true);                    // 显示在租
    Form11->CheckBox8->SetChecked(true); // not read here
    Form11->Edit1->SetText("abc");
    Settle();
    EXPECT_EQ(Form11->Edit1->Text(), "abc");
    EXPECT_EQ(Form11->Query1->SQL(),
              "select m1,m18,m8,m14,m2,m3,m16,m5,m4,m6,m7,m9,m13,m11,m19 from tavo2tr");
    EXPECT_EQ(Rows(*Form11->Query1),
              (std::vector<std::string>{"钢管|出租|31|31", "钢管|退租|-21|-8.4", "钢管|在租||0",
                                        "扣件|出租|27|54", "扣件|在租||0", "合计|||76.6"}));
    // The statement itself keeps the processing order and no total row.
    EXPECT_EQ(TableRows("tavo2t.DB").size(), 5u);
    EXPECT_DOUBLE_EQ(passTotals.rentTotal, 76.6);
}

TEST_F(StatementPassTest, StraightListingWithTheBillsOptions) {
    Form11->billAlgorithm = SettlementAlgorithm::StraightListing; // as the settle command leaves it
    Form11->CheckBox8->SetChecked(true); // 启用最少天数 with a text that is no number
    Form11->Edit1->SetText("abc");
    Settle();
    EXPECT_EQ(Form11->Edit1->Text(), "0");
    EXPECT_EQ(Form11->Query1->SQL(),
              "select m1,m18,m8,m14,m15,m2,m3,m4,m16,m17,m11,m5,m6,m7,m9,m13,m19,mz from tavo2t");
    // Both items have no size, so they form one group and only the first carries its name.
    EXPECT_EQ(Rows(*Form11->Query1),
              (std::vector<std::string>{"钢管|||", "||10|4", "||31|18.6", "|||", "||27|54", "合计|||76.6"}));
    EXPECT_EQ(TableRows("tavo21ro.DB"), (std::vector<std::string>{"钢管|-100||"}));

    // 显示小计 counts only while it is shown.
    Form11->CheckBox3->SetChecked(true);
    Form11->CheckBox3->SetVisible(false);
    Form1->jsum();
    EXPECT_EQ(Form11->Query1->RecordCount(), 6);
    Form11->CheckBox3->SetVisible(true);
    Form1->jsum();
    EXPECT_EQ(Form11->Query1->RecordCount(), 8);
}

// Each value of a line, numbers to the last bit; the row id left out.
std::vector<std::string> Values(const std::vector<MovementLine>& lines) {
    auto number = [](const std::optional<double>& value) {
        char text[32] = "null";
        if (value) std::snprintf(text, sizeof text, "%.17g", *value);
        return std::string(text);
    };
    std::vector<std::string> values;
    for (const MovementLine& l : lines)
        values.push_back(l.m1 + "|" + l.m2 + "|" + l.m3 + "|" + l.m4 + "|" + number(l.m5) + "|" +
                         number(l.m6) + "|" + number(l.m8) + "|" + number(l.m9) + "|" + number(l.m11) + "|" +
                         number(l.m13) + "|" + number(l.m16) + "|" + number(l.m17) + "|" + l.m18 + "|" +
                         l.m19 + "|" + number(l.mz));
    return values;
}

// The settlement reads the lines back from its copy: they are the stored lines, blanks, fees and every
// kind alike; a stored kind the copy writes otherwise than the line reads is read from the file itself.
TEST_F(StatementPassTest, TheCopysLinesAreTheStoredLines) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    const char* const other = "HT003";
    AddLine(lines, other, "G1", "钢管", 1, 1, 100.1, 0);
    AddLine(lines, other, "G1", "钢管", -1, 2, 0, 0.1 + 0.2);
    AddLine(lines, other, "G1", "钢管", -2, 3, 0, 2);
    AddLine(lines, other, "G1", "钢管", -3, 4, 0, 1);
    AddLine(lines, other, "YF", "运费", 1, 5, 0, 0);
    TDatabase& db = lines.Database();
    const std::string path = db.FindFile("tavo21.DB");
    const std::string table = db.QualifiedTable(path);
    // Blanks: no rent, date, counts or fee mark; a size, a remark, a compensation.
    db.Execute("UPDATE " + table +
                   " SET m6 = NULL, m8 = NULL, m11 = NULL, m16 = NULL, mz = NULL, m3 = '6米'" +
                   " WHERE m10 = ? AND m18 = -1",
               {Variant(other)}, {path});
    db.Execute("UPDATE " + table + " SET m13 = 60.5, m19 = '丢失' WHERE m10 = ? AND m18 = -2",
               {Variant(other)}, {path});
    db.Execute("UPDATE " + table + " SET mz = 1, m9 = 35 WHERE m10 = ? AND m1 = 'YF'", {Variant(other)},
               {path});
    lines.Close();
    auto copied = [] {
        TTable copy;
        copy.SetTableName("tavo21t.DB");
        copy.Open();
        return copy.RecordCount();
    };

    const std::vector<std::string> stored = Values(ReadContractLines(db, other));
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(Values(CopyContractLines(other)), stored);
    EXPECT_EQ(copied(), 5);
    // The holiday window's copy leaves the fee out.
    {
        TWriteBatch batch(db);
        EXPECT_EQ(Values(CopyContractLinesInto(*Form11->Table3, other, true)),
                  Values(ReadContractLines(db, other, true)));
    }
    EXPECT_EQ(copied(), 4);

    // Kinds a hand-made file may hold: a whole number of 16 digits, a fraction, a text.
    for (const char* kind : {"1e15", "0.00001", "'退'"}) {
        db.Execute("UPDATE " + table + " SET m18 = " + kind + " WHERE m10 = ? AND m8 = '2024-03-04'",
                   {Variant(other)}, {path});
        const std::vector<std::string> odd = Values(ReadContractLines(db, other));
        EXPECT_EQ(Values(CopyContractLines(other)), odd) << kind;
    }
}

class RentInStatementTest : public StatementPassTest {
protected:
    void SetUp() override {
        direction_ = "租入合同";
        StatementPassTest::SetUp();
    }
};

TEST_F(RentInStatementTest, LabelsFollowTheContractAsTaken) {
    Settle();
    // Another contract becomes current; the rerun still settles the one taken.
    Form15->Table1->Edit();
    Form15->Table1->FieldByName("M20")->SetAsString("租出合同");
    Form15->Table1->Post();
    Form1->jsum();
    EXPECT_EQ(TableRows("tavo2t.DB"), (std::vector<std::string>{"钢管|租入|10|10", "钢管|返还|21|12.6",
                                                                "扣件|租入|27|54", "合计|||76.6"}));
}

TEST_F(StatementPassTest, AlgorithmCodesOfTheSettingsFile) {
    const std::pair<int, TRadioButton*> codes[] = {{1, Form1->RadioButton1},
                                                   {2, Form1->RadioButton2},
                                                   {5, Form1->RadioButton5},
                                                   {6, Form1->RadioButton6}};
    for (const auto& [code, button] : codes) {
        Form1->ChooseAlgorithm(code);
        EXPECT_TRUE(button->Checked()) << code;
        EXPECT_EQ(Form1->AlgorithmCode(), code);
    }
    // The manual sheet's button was clicked: its panel shows; an unknown code changes nothing.
    Form1->ChooseAlgorithm(1);
    EXPECT_EQ(Form1->ChosenAlgorithm(), SettlementAlgorithm::Manual);
    for (int unknown : {0, 3, 4, 7})
        Form1->ChooseAlgorithm(unknown);
    EXPECT_EQ(Form1->AlgorithmCode(), 1);
    Form1->ChooseAlgorithm(5);
    EXPECT_TRUE(Form1->Panel2->Visible());
}

} // namespace
