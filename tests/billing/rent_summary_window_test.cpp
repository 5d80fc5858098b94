// The rent summary: both sources, both choices, the bill listed by name and the return to the opener.
#include <gtest/gtest.h>

#include "billing/bill_window.h"
#include "billing/rent_summary_window.h"
#include "data/table_defs.h"
#include "data/table_file_check.h"
#include "platform/sys/numbers.h"
#include "settlement/settlement_fixture.h"
#include "support/damaged_table_file.h"
#include "support/whole_table_file.h"

namespace {

// One row of the manual sheet in tavo2.DB: code, name and size go to M1–M3, the daily rent to M6,
// the rent to M7 and the contract to M10.
struct SheetLine {
    const char *code, *name, *size;
    double dailyRent, rent;
    const char* contract;
};

// Opens tavo2.DB, appends one row with the unit fixed as 米 and posts it at once, so each call adds
// its own row even while a summary is open.
void WriteSheetLine(const SheetLine& line) {
    TTable sheet;
    sheet.SetTableName("tavo2.DB");
    sheet.Open();
    sheet.Append();
    sheet.FieldByName("M1")->SetAsString(line.code);
    sheet.FieldByName("M2")->SetAsString(line.name);
    sheet.FieldByName("M3")->SetAsString(line.size);
    sheet.FieldByName("M4")->SetAsString("米");
    sheet.FieldByName("M6")->SetAsFloat(line.dailyRent);
    sheet.FieldByName("M7")->SetAsFloat(line.rent);
    sheet.FieldByName("M10")->SetAsString(line.contract);
    sheet.Post();
}

// Rows of bkw.db as "code|name|size|rent".
std::vector<std::string> Summary() {
    // Reads bkw.db from its first row; mpje is formatted to two decimals, so 10.004 is listed as
    // 10.00.
    TTable rows;
    rows.SetTableName("bkw.db");
    rows.Open();
    std::vector<std::string> lines;
    for (rows.First(); !rows.Eof(); rows.Next())
        lines.push_back(rows.FieldByName("M1")->AsString() + "|" + rows.FieldByName("M2")->AsString() + "|" +
                        rows.FieldByName("M3")->AsString() + "|" + FormatFixed(rows.FieldByName("mpje")->AsFloat(), 2));
    return lines;
}

class RentSummaryTest : public SettlementFixture {
protected:
    void PrepareFolder() override {
        SettlementFixture::PrepareFolder();
        // Four C1 lines and one C2 line; the 48x3.5 lines differ only in daily rent or contract.
        // By name, 钢管 for C1 sums 100.004 + 200.004 + 1 = 301.012, listed as 301.01, while the 999
        // of C2 never counts.
        WriteSheetLine({"02", "扣件", "直角", 0.5, 10.004, "C1"});
        WriteSheetLine({"01", "钢管", "48x3.5", 0.5, 100.004, "C1"});
        WriteSheetLine({"01", "钢管", "48x3.5", 0.6, 200.004, "C1"});
        WriteSheetLine({"01", "钢管", "48x3.0", 0.5, 1, "C1"});
        WriteSheetLine({"01", "钢管", "48x3.5", 0.5, 999, "C2"});
    }
};

TEST_F(RentSummaryTest, ManualSheetOfTheCurrentContractByCodeAndByName) {
    // With openedFromBill at 0 the manual sheet is the source; the click handler called directly
    // fills the by-code summary before the window is shown.
    Form22->openedFromBill = 0;
    Form22->RadioButton1Click(nullptr);
    // Two daily rents of one item give two rows that look alike; other contracts count nothing.
    EXPECT_EQ(Summary(), (std::vector<std::string>{"01|钢管|48x3.0|1.00", "01|钢管|48x3.5|100.00",
                                                  "01|钢管|48x3.5|200.00", "02|扣件|直角|10.00"}));
    Form22->Show();
    EXPECT_TRUE(Form22->DBGrid1->Visible());
    UserInput::Click(Form22->RadioButton2);
    EXPECT_EQ(Summary(), (std::vector<std::string>{"|钢管||301.01", "|扣件||10.00"})); // GBK: 钢 before 扣
    EXPECT_FALSE(Form22->DBGrid1->Visible());
    EXPECT_TRUE(Form22->DBGrid2->Visible());

    // Choosing the selected choice again computes nothing.
    WriteSheetLine({"03", "顶托", "", 0.5, 5, "C1"});
    // The line just written belongs to C1, yet two rows remain, so clicking the checked choice
    // does not recompute.
    UserInput::Click(Form22->RadioButton2);
    EXPECT_EQ(Summary().size(), 2u);

    // Form1 is hidden first, so seeing it again after 关闭 shows the window returned to it.
    Form1->Hide();
    UserInput::Click(Form22->BitBtn1);
    EXPECT_FALSE(Form22->Visible());
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(RentSummaryTest, FromTheBillByCodeByNameAndListedByName) {
    Form1->ChooseAlgorithm(5);
    Form1->Show();
    Settle(EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 30));
    // RadioButton2 is checked beforehand; opening from the bill still leaves RadioButton1 checked
    // with the code grid shown.
    Form22->RadioButton2->SetChecked(true);
    UserInput::Click(Form11->BitBtn6);
    ASSERT_TRUE(Form22->Visible());
    EXPECT_TRUE(Form22->RadioButton1->Checked());
    EXPECT_TRUE(Form22->DBGrid1->Visible());
    EXPECT_EQ(Summary(), (std::vector<std::string>{"F1|钢管||0.00", "G1|钢管||520.00"}));
    UserInput::Click(Form22->RadioButton2);
    EXPECT_EQ(Summary(), (std::vector<std::string>{"|钢管||520.00"}));

    // Form11 is hidden here, so its return after 关闭 shows the bill was the opener, while Form1
    // stays hidden.
    Form11->Hide();
    UserInput::Click(Form22->BitBtn1);
    EXPECT_TRUE(Form11->Visible());
    EXPECT_FALSE(Form1->Visible());

    // Listed by name, the blank names count under the name above them.
    UserInput::Click(Form11->CheckBox1);
    // CheckBox1 switches the bill to listing by name; the handler called directly then hides both
    // choices and the code grid.
    Form11->BitBtn6Click(nullptr);
    EXPECT_FALSE(Form22->RadioButton1->Visible());
    EXPECT_FALSE(Form22->RadioButton2->Visible());
    EXPECT_FALSE(Form22->DBGrid1->Visible());
    EXPECT_EQ(Summary(), (std::vector<std::string>{"|钢管||520.00"}));
}

// Runs the damage test once for each Damage value given at 555.
class DamagedSummaryTable : public RentSummaryTest, public ::testing::WithParamInterface<Damage> {};

// The summary's work table damaged under the running program: the command says it was made anew, the
// file is whole and empty, and the same command then works.
TEST_P(DamagedSummaryTable, IsMadeAnewAndTheCommandWorksAgain) {
    Form1->ChooseAlgorithm(5);
    Form1->Show();
    Settle(EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 30));
    // A first run creates bkw.db and closes the summary, so the file exists before it is damaged.
    UserInput::Click(Form11->BitBtn6);
    UserInput::Click(Form22->BitBtn1);
    const std::string file = (Folder() / "bkw.db").string();
    DamageTableFile(file, GetParam());
    const size_t boxes = Boxes().size();

    // This run meets the damaged file: exactly one box, an empty but whole table and no window.
    UserInput::Click(Form11->BitBtn6);

    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back().text, "临时数据表“bkw.db”已重建，请重新操作！");
    EXPECT_TRUE(IsWholeTableFile(file, CarryOverTableDef()));
    EXPECT_TRUE(Summary().empty());
    EXPECT_FALSE(Form22->Visible());

    // The second run adds no box and lists the same rows as an undamaged run.
    UserInput::Click(Form11->BitBtn6);
    EXPECT_EQ(Boxes().size(), boxes + 1);
    ASSERT_TRUE(Form22->Visible());
    EXPECT_EQ(Summary(), (std::vector<std::string>{"F1|钢管||0.00", "G1|钢管||520.00"}));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSummaryTable,
                         ::testing::Values(Damage::NotATableFile, Damage::GarbledPages, Damage::OtherTable,
                                           Damage::Folder));

// When the new file cannot be written (something in the way of its working name), the table is reported
// damaged, to be repaired by the user.
TEST_F(RentSummaryTest, ADamagedSummaryTableThatCannotBeMadeAnewIsReportedDamaged) {
    Form1->ChooseAlgorithm(5);
    Form1->Show();
    Settle(EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 30));
    const std::string file = (Folder() / "bkw.db").string();
    DamageTableFile(file, Damage::NotATableFile);
    // A folder at the file's .new name stands where the new table would be written, so it cannot
    // be made anew and the damaged file is left failing the check.
    std::filesystem::create_directories(file + ".new/inside");

    UserInput::Click(Form11->BitBtn6);

    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "数据表“bkw.db”已损坏，请点击“数据优化”修复此文件！");
    EXPECT_FALSE(PassesIntegrityCheck(file));
}

TEST_F(RentSummaryTest, RefusedUnderTheStraightListing) {
    // Algorithm 6 is refused with the 直列算法 message, under an empty caption, and the summary never
    // opens.
    Form1->ChooseAlgorithm(6);
    Form1->Show();
    Settle(EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 30));
    UserInput::Click(Form11->BitBtn6);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "直列算法不提供此功能！");
    EXPECT_EQ(Boxes().back().caption, "");
    EXPECT_FALSE(Form22->Visible());
}

} // namespace
