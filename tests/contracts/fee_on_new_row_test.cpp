// 杂费 while the line grid stands on its empty new row, as after every Enter on a document's last line: the
// fee becomes a line of its own, dated as a new line of the shown document (the window's date boxes), with
// the name and size of the line above, whether 另起一行 is ticked or not; no line the clerk did not type is
// stored, and the settled bill charges the fee.
#include <gtest/gtest.h>

#include "billing/bill_window.h"
#include "fee_fixture.h"

namespace {

const TDateTime kShownDate = EncodeDate(2024, 5, 9);

class FeeOnNewRowTest : public DocumentFeeTest {
protected:
    // The contract's other receivables as settling HT'1 over May stores them.
    double SettledOtherReceivables() {
        Form11->Hide();
        Form1->Hide();
        UserInput::Click(Form2->SpeedButton6);
        UserInput::Click(Form1->Edit6);
        UserInput::PickDay(Form1->MonthCalendar1, EncodeDate(2024, 5, 1));
        UserInput::Click(Form1->Edit8);
        UserInput::PickDay(Form1->MonthCalendar1, EncodeDate(2024, 5, 31));
        UserInput::Click(Form1->BitBtn4);
        EXPECT_TRUE(Form11->Visible());
        auto contracts = Stored("tavo3.DB");
        EXPECT_TRUE(contracts->Locate("M1", {Variant("HT'1")}));
        return contracts->FieldByName("M17")->AsFloat();
    }
};

TEST_F(FeeOnNewRowTest, TheFeeIsALineOfItsOwnDatedByTheWindowAndOnTheBill) {
    for (const DocumentWindowCase& side : kDocumentWindows) {
        for (const bool newLine : {true, false}) {
            SCOPED_TRACE(std::string(side.name) + (newLine ? ", 另起一行" : ", 另起一行 not ticked"));
            const double billedBefore = SettledOtherReceivables();
            const int before = StoredLines();
            InWindow(side, [&] {
                TDocumentWindow& window = *side.form();
                // The date boxes, then Enter on the document's last line: the grid stands on its new row.
                UserInput::Click(window.Edit3);
                UserInput::PickDay(window.MonthCalendar1, kShownDate);
                DBGridInput::ClickCell(side.grid(), side.lines()->RecordCount() - 1, kPiecesColumn);
                DBGridInput::PressKey(side.grid(), VK_RETURN);
                ASSERT_EQ(side.lines()->State(), dsInsert);

                const size_t boxes = Boxes().size();
                UserInput::Click(side.feeButton());
                TFeeDialog& d = *side.dialog();
                ASSERT_TRUE(d.Visible());
                UserInput::Type(d.ComboBox1, "运费");
                d.ComboBox2->SetText("车");
                d.Edit2->SetText("1");
                d.Edit4->SetText("1");
                d.Edit1->SetText("150");
                d.CheckBox1->SetChecked(newLine);
                UserInput::Click(d.BitBtn4);
                EXPECT_FALSE(d.Visible());
                EXPECT_EQ(Boxes().size(), boxes) << "nothing to tell";
            });
            ASSERT_EQ(StoredLines(), before + 1) << "the fee line and nothing else";
            auto lines = Stored("tavo21.DB");
            for (lines->First(); !lines->Eof(); lines->Next())
                EXPECT_FALSE(lines->FieldByName("M1")->AsString().empty()) << "a line without a code";
            lines->Last();
            auto text = [&](const char* field) { return lines->FieldByName(field)->AsString(); };
            EXPECT_EQ(text("M1"), "F5");
            EXPECT_EQ(text("M8"), "2024-05-09");
            EXPECT_EQ(text("M2"), "扣件");
            EXPECT_EQ(text("M3"), "直角");
            EXPECT_EQ(text("M4"), "车");
            EXPECT_EQ(text("M9"), "150");
            EXPECT_EQ(text("M13"), "150");
            EXPECT_EQ(text("M19"), "运费");
            EXPECT_EQ(text("M10"), "HT'1");
            EXPECT_EQ(text("M18"), std::to_string(side.kind));
            EXPECT_EQ(text("mz"), "1");
            EXPECT_EQ(text("M20"), "HT'1-1");
            // The line the fee is for keeps its own remark and fee.
            ASSERT_TRUE(lines->Locate("M1;M18", {Variant("KJ"), Variant(side.kind)}));
            EXPECT_EQ(lines->FieldByName("M19")->AsString(), "运费|12.5米");
            EXPECT_EQ(lines->FieldByName("M13")->AsFloat(), 0);

            EXPECT_DOUBLE_EQ(SettledOtherReceivables(), billedBefore + 150);
        }
    }
}

} // namespace
