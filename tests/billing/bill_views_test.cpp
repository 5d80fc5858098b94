// The bill's 仅按名称 and 显示小计 on a settled contract: what the grid shows, the footer and the tables.
#include <gtest/gtest.h>

#include "bill_fixture.h"
#include "billing/bill_window.h"
#include "platform/sys/numbers.h"

namespace {

// This warning appears when by-name is ticked. Unticking it shows no box.
const char* const kWarning = "注意，如果是以根为计量单位的钢管等则不适合用仅按名称计算！";

// Walks the dataset from First to Eof, leaving the cursor at the end. Callers that need one
// particular row must move the cursor again.
std::vector<std::string> Column(TDataSet& rows, const char* field) {
    std::vector<std::string> values;
    for (rows.First(); !rows.Eof(); rows.Next())
        values.push_back(rows.FieldByName(field)->AsString());
    return values;
}

std::vector<std::string> Titles(TDBGrid* grid) {
    std::vector<std::string> titles;
    for (int i = 0; i < grid->Columns().Count(); ++i)
        titles.push_back(grid->Columns()[i]->Title.Caption());
    return titles;
}

class BillViewsTest : public BillFixture {
protected:
    // The base folder is prepared first, so that tavo21.DB exists before the extra line is
    // appended. That line is the same 钢管 in size 6米 on contract C1, rented out on 2024-03-01 with
    // M17 set to 50.
    void PrepareFolder() override {
        SettlementFixture::PrepareFolder();
        // A second size of the same name, rented out the same day.
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        lines.Append();
        lines.FieldByName("M1")->SetAsString("G2");
        lines.FieldByName("M2")->SetAsString("钢管");
        lines.FieldByName("M3")->SetAsString("6米");
        lines.FieldByName("M4")->SetAsString("米");
        lines.FieldByName("M6")->SetAsFloat(0.1);
        lines.FieldByName("M8")->SetAsString("2024-03-01");
        lines.FieldByName("M10")->SetAsString("C1");
        lines.FieldByName("M18")->SetAsInteger(1);
        lines.FieldByName("M17")->SetAsFloat(50);
        lines.FieldByName("mz")->SetAsInteger(0);
        lines.Post();
    }
};

TEST_F(BillViewsTest, ByNameUnderTheCumulativeAlgorithmAndBack) {
    SettleBy(5);
    const std::vector<std::string> designTitles = Titles(Form11->DBGrid2);
    // CheckBox6 is ticked first so the test can see that by-name unticks and disables it.
    Form11->CheckBox6->SetChecked(true);
    UserInput::Click(Form11->CheckBox1);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, kWarning);

    // Both sizes rented out on one day make one row; the fee follows the equipment.
    EXPECT_EQ(Column(*Form11->Query1, "m2"), (std::vector<std::string>{"钢管", "　", "　", "合计"}));
    EXPECT_EQ(Column(*Form11->Query1, "m18"), (std::vector<std::string>{"出租", "退租", "杂费", ""}));
    // The first row's m5 of 150 merges both sizes rented out on the same day, and the 50 added in
    // PrepareFolder is part of it.
    EXPECT_EQ(Column(*Form11->Query1, "m5")[0], "150");
    EXPECT_EQ(Column(*Form11->Query1, "m11"), (std::vector<std::string>{"150", "110", "", ""}));
    const std::vector<std::string> days = Column(*Form11->Query1, "m16");
    EXPECT_EQ(days[0], "40");
    // With a daily rent of 0.1, the rent-out row gives 40 × 150 × 0.1 = 600, and the return row
    // adds its own days × 110 × 0.1. The 合计 row's m7 must match this sum to within half a cent.
    const double rent = 40 * 150 * 0.1 + StrToFloat(days[1]) * 110 * 0.1;
    EXPECT_NEAR(StrToFloat(Column(*Form11->Query1, "m7")[3]), rent, 0.005);
    // The receivable is the rent plus the 30.00 fee, written with two decimals and no ￥ sign.
    EXPECT_EQ(Form11->Edit4->Text(), FormatFixed(rent + 30, 2));
    EXPECT_NE(Form11->Label10->Caption().find("+本期应收" + FormatFixed(rent + 30, 2)), std::string::npos);
    EXPECT_EQ(Form11->Label8->Caption(), "=租金" + FormatFixed(rent, 2) + "+其它应收30.00");
    EXPECT_EQ(Titles(Form11->DBGrid2).size(), 13u);
    for (const std::string& title : Titles(Form11->DBGrid2))
        EXPECT_TRUE(title != "规格" && title != "件数") << title;
    EXPECT_FALSE(Form11->CheckBox6->Checked());
    EXPECT_FALSE(Form11->CheckBox6->Enabled());
    EXPECT_FALSE(Form11->BitBtn6->Enabled());

    // Showing the bill again keeps the listing as it is.
    const size_t boxes = Boxes().size();
    Form11->Hide();
    Form11->Show();
    EXPECT_EQ(Column(*Form11->Query1, "m2"), (std::vector<std::string>{"钢管", "　", "　", "合计"}));
    EXPECT_EQ(Boxes().size(), boxes);

    UserInput::Click(Form11->CheckBox1);
    EXPECT_EQ(Titles(Form11->DBGrid2), designTitles);
    // Default widths: the field's display width in characters of 6 pixels (a text of 40 shows 16) and a
    // margin of 4.
    for (auto [index, width] : {std::pair{1, 16 * 6 + 4}, {3, 10 * 6 + 4}}) {
        EXPECT_EQ(Form11->DBGrid2->Columns()[index]->Width(), width);
        // Unticking by-name puts back the design columns, including their title colour.
        EXPECT_EQ(Form11->DBGrid2->Columns()[index]->Title.Color(), clInfoBk);
    }
    EXPECT_EQ(Form11->DBGrid2->Columns()[1]->FieldName(), "M3");
    EXPECT_EQ(Form11->DBGrid2->Columns()[3]->FieldName(), "M17");
    // Back in the design view the query has 5 rows again, the receivable regains its ￥ sign, and
    // CheckBox6 and BitBtn6 are enabled once more.
    EXPECT_EQ(Column(*Form11->Query1, "m3")[0], "");
    EXPECT_EQ(Form11->Query1->RecordCount(), 5);
    EXPECT_EQ(Form11->Edit4->Text().rfind("￥", 0), 0u);
    EXPECT_TRUE(Form11->CheckBox6->Enabled());
    EXPECT_TRUE(Form11->BitBtn6->Enabled());
    EXPECT_EQ(Boxes().size(), boxes); // unticking warns of nothing
}

TEST_F(BillViewsTest, ByNameUnderTheDeductionAlgorithm) {
    SettleBy(2);
    UserInput::Click(Form11->CheckBox1);
    // Under deduction, by-name leaves 12 grid columns instead of 14. Each row keeps the name 钢管
    // instead of blanking the repeats, and only the last row reads 合计.
    EXPECT_EQ(Titles(Form11->DBGrid1).size(), 12u);
    for (const std::string& title : Titles(Form11->DBGrid1))
        EXPECT_TRUE(title != "规格" && title != "件数") << title;
    const std::vector<std::string> names = Column(*Form11->Query1, "m2");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "合计");
    for (size_t i = 0; i + 1 < names.size(); ++i)
        EXPECT_EQ(names[i], "钢管");
    UserInput::Click(Form11->CheckBox1);
    EXPECT_EQ(Titles(Form11->DBGrid1).size(), 14u);
    EXPECT_EQ(Form11->DBGrid1->Columns()[1]->FieldName(), "M3");
    EXPECT_EQ(Form11->DBGrid1->Columns()[6]->FieldName(), "M11");
}

// The receivable by name keeps the holiday refund, as the formula beside it says.
TEST_F(BillViewsTest, ByNameReceivableKeepsTheHolidayRefund) {
    // Adds a holiday from 2024-03-05 to 2024-03-14 on contract C1, with 45 in M4, so that the
    // settlement has a refund to show.
    TTable holidays;
    holidays.SetTableName("tavojr.DB");
    holidays.Open();
    holidays.Append();
    holidays.FieldByName("M2")->SetAsDateTime(EncodeDate(2024, 3, 5));
    holidays.FieldByName("M3")->SetAsDateTime(EncodeDate(2024, 3, 14));
    holidays.FieldByName("M4")->SetAsFloat(45);
    holidays.FieldByName("M5")->SetAsString("C1");
    holidays.Post();
    for (int code : {5, 2}) {
        SCOPED_TRACE(code);
        SettleBy(code);
        // CheckBox1 can still be ticked from the previous pass. It is unticked first so that the
        // next click always ends with by-name ticked.
        if (Form11->CheckBox1->Checked()) UserInput::Click(Form11->CheckBox1);
        UserInput::Click(Form11->CheckBox1);
        const std::string formula = Form11->Label8->Caption();
        const size_t refundAt = formula.find("-报停退费");
        ASSERT_NE(refundAt, std::string::npos) << formula;
        // The refund is read from the number that follows -报停退费 in the formula.
        const double refund = StrToFloat(formula.substr(refundAt + std::string("-报停退费").size()));
        EXPECT_GT(refund, 0);
        const std::vector<std::string> rents = Column(*Form11->Query1, "m7");
        const std::vector<std::string> fees = Column(*Form11->Query1, "m13");
        // The expected receivable is the 合计 row's rent plus its fees, minus the refund. Edit4 and
        // the arrears caption must both show this figure.
        const double receivable = StrToFloat(rents.back()) + StrToFloat(fees.back()) - refund;
        EXPECT_EQ(Form11->Edit4->Text(), FormatFixed(receivable, 2));
        EXPECT_NE(Form11->Label10->Caption().find("+本期应收" + FormatFixed(receivable, 2)),
                  std::string::npos)
            << Form11->Label10->Caption();
        // By-name is unticked before the next pass, so the next settlement starts from the design
        // view.
        UserInput::Click(Form11->CheckBox1);
        UserInput::Click(Form11->BitBtn1);
    }
}

TEST_F(BillViewsTest, SubtotalViewFollowsTheBillsAlgorithm) {
    SettleBy(5);
    // The subtotal view switches the query to read tavo2tr.
    UserInput::Click(Form11->CheckBox3);
    EXPECT_NE(Form11->Query1->SQL().find("tavo2tr"), std::string::npos);
    EXPECT_EQ(Column(*Form11->Query1, "m2"),
              (std::vector<std::string>{"钢管", "钢管", "钢管", "钢管", "小计", "合计"}));
    // Locate puts the cursor on the 小计 row, which shows 在租, an m5 of 110, fees of 30 and the
    // period's end date.
    Form11->Query1->Locate("m2", {Variant(std::string("小计"))});
    EXPECT_EQ(Form11->Query1->FieldByName("m18")->AsString(), "在租");
    EXPECT_EQ(Form11->Query1->FieldByName("m5")->AsFloat(), 110);
    EXPECT_EQ(Form11->Query1->FieldByName("m13")->AsFloat(), 30);
    EXPECT_EQ(Form11->Query1->FieldByName("m14")->AsDateTime(), kApr30);

    // With 仅按名称 the subtotal follows the listing; unticked it is a plain copy.
    UserInput::Click(Form11->CheckBox1);
    // With by-name also ticked, the subtotal row goes before 合计 in the shortened listing.
    // Unticking the subtotal view drops that row, but the query still reads tavo2tr.
    EXPECT_EQ(Column(*Form11->Query1, "m2"), (std::vector<std::string>{"钢管", "　", "　", "小计", "合计"}));
    UserInput::Click(Form11->CheckBox3);
    EXPECT_EQ(Column(*Form11->Query1, "m2"), (std::vector<std::string>{"钢管", "　", "　", "合计"}));
    EXPECT_NE(Form11->Query1->SQL().find("tavo2tr"), std::string::npos);

    // The deduction bill has no subtotal view: its rows stay as the engine sorted them.
    UserInput::Click(Form11->CheckBox1);
    UserInput::Click(Form11->BitBtn1);
    SettleBy(2);
    const std::string sql = Form11->Query1->SQL();
    // Under deduction, ticking the subtotal box and running its handler leaves the query text
    // exactly as it was.
    Form11->CheckBox3->SetChecked(true);
    Form11->CheckBox3Click(nullptr);
    EXPECT_EQ(Form11->Query1->SQL(), sql);
}

} // namespace
