// 杂费 opened on a stored line after an earlier use left both ticks set: the dialog shows the line's own
// fee, and 确定 without a change stores nothing new.
#include <gtest/gtest.h>

#include "fee_fixture.h"
#include "support/exact_rows.h"

namespace {

// HT'1-1 with two more lines of each side: a fee with a quantity part (and on the return side a defect
// reason) as the dialog writes it for the side's fee row of 钢管 (unit 米), and a line without a fee.
class FeeLookTest : public DocumentFeeTest {
protected:
    void WriteLines() override {
        DocumentFeeTest::WriteLines();
        WriteDocumentLine(1, {"GG6", "钢管", "6米", "米", 10, 60, 0.05, 0.5, 10, "清理上油|20米"});
        WriteDocumentLine(-1, {"GG6", "钢管", "6米", "米", 10, 60, 0.05, 0.8, 16, "修理费-开焊|20米"});
        WriteDocumentLine(1, {"GG6", "钢管", "6米", "米", 2, 12, 0.05, 0, 0, ""});
        WriteDocumentLine(-1, {"GG6", "钢管", "6米", "米", 2, 12, 0.05, 0, 0, ""});
    }
    // Selects the line of the window's grid whose remark is given, by a click on its remark cell.
    static void SelectLine(const DocumentWindowCase& side, const std::string& remark) {
        TTable& lines = *side.lines();
        int row = 0;
        for (lines.First(); !lines.Eof() && lines.FieldByName("M19")->AsString() != remark; lines.Next())
            ++row;
        ASSERT_FALSE(lines.Eof()) << remark;
        DBGridInput::ClickCell(side.grid(), row, 10);
        ASSERT_EQ(lines.FieldByName("M19")->AsString(), remark);
    }
};

struct Shown {
    const char* type;
    const char* reason; // the return dialog's 具体说明
    const char* unit;
    const char* pieces;
    const char* quantity;
    const char* price;
    const char* code;
    bool autoFill;
};

TEST_F(FeeLookTest, OpeningOnAStoredLineShowsItsFeeAndConfirmStoresNothingNew) {
    struct Case {
        int side;
        const char* remark;
        Shown shown;
        const char* refusal; // the box 确定 shows, when it refuses
    };
    const Case cases[] = {
        // a fee with a quantity part (and a defect reason)
        {0, "清理上油|20米", {"清理上油", "", "米", "", "20", "0.5", "F1", true}, nullptr},
        {1, "修理费-开焊|20米", {"修理费", "开焊", "米", "", "20", "0.8", "F2", true}, nullptr},
        // a plain fee, the whole quantity of the line
        {0, "清理上油", {"清理上油", "", "米", "10", "60", "0.5", "F1", true}, nullptr},
        {1, "修理费", {"修理费", "", "米", "10", "60", "0.8", "F2", true}, nullptr},
        // no fee: a new type, proposed a new code, with neither tick
        {0, "", {"", "", "米", "2", "12", "0", "F5", false}, "请选择或输入类型！"},
        {1, "", {"", "", "米", "2", "12", "0", "F5", false}, "请选择或输入类型！"},
    };
    for (const Case& c : cases) {
        const DocumentWindowCase& side = kDocumentWindows[c.side];
        SCOPED_TRACE(std::string(side.name) + " " + c.remark);
        InWindow(side, [&] {
            TFeeDialog& d = *side.dialog();
            // An earlier use ticked both boxes for another line's new fee type and was closed.
            SelectLine(side, "运费|12.5米");
            UserInput::Click(side.feeButton());
            UserInput::Click(d.CheckBox1);
            UserInput::Click(d.CheckBox2);
            ASSERT_TRUE(d.CheckBox1->Checked() && d.CheckBox2->Checked());
            d.Close();

            SelectLine(side, c.remark);
            const std::vector<std::string> lines = ExactRows("tavo21.DB");
            const std::vector<std::string> catalogue = ExactRows("tavo.DB");
            UserInput::Click(side.feeButton());
            ASSERT_TRUE(d.Visible());
            EXPECT_EQ(d.ComboBox1->Text(), c.shown.type);
            if (d.ComboBox3) {
                EXPECT_EQ(d.ComboBox3->Text(), c.shown.reason);
            }
            EXPECT_EQ(d.ComboBox2->Text(), c.shown.unit);
            EXPECT_EQ(d.Edit2->Text(), c.shown.pieces);
            EXPECT_EQ(d.Edit4->Text(), c.shown.quantity);
            EXPECT_EQ(d.Edit1->Text(), c.shown.price);
            EXPECT_EQ(d.Edit3->Text(), c.shown.code);
            EXPECT_FALSE(d.CheckBox1->Checked());
            EXPECT_EQ(d.CheckBox2->Checked(), c.shown.autoFill);

            UserInput::Click(d.BitBtn4);
            if (c.refusal) {
                EXPECT_EQ(LastBox().text, c.refusal);
                EXPECT_TRUE(d.Visible());
                d.Close();
            } else {
                EXPECT_FALSE(d.Visible());
            }
            EXPECT_EQ(ExactRows("tavo21.DB"), lines);
            EXPECT_EQ(ExactRows("tavo.DB"), catalogue);
        });
    }
}

// A type that finds no fee row clears the ticks an earlier lookup set; the other boxes keep their contents.
TEST_F(FeeLookTest, NewTypeStartsWithNeitherTick) {
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InWindow(side, [&] {
            TFeeDialog& d = *side.dialog();
            UserInput::Click(side.feeButton());
            ASSERT_TRUE(d.CheckBox2->Checked()); // the line's own fee row is marked for this side
            UserInput::Click(d.CheckBox1);
            d.Edit1->SetText("3");
            UserInput::Type(d.ComboBox1, "堆码费");
            EXPECT_EQ(d.feeRowFound, 0);
            EXPECT_FALSE(d.CheckBox1->Checked());
            EXPECT_FALSE(d.CheckBox2->Checked());
            EXPECT_EQ(d.Edit1->Text(), "3");
            d.Close();
        });
    }
}

} // namespace
