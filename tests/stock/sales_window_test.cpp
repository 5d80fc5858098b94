// The sales window on a small folder: its layout, the customer list and the help panel, picking a document
// and numbering a new one.
#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "stock/sales_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

using Texts = std::vector<std::string>;

// Two headers share the total 12.50; G1 belongs to S000001, and G2 and G3 belong to S000002.
class SalesWindowTest : public AppTest {
protected:
    void PrepareFolder() override {
        for (const auto& [number, customer] : {std::pair{"S000001", "甲公司"}, {"S000002", "乙公司"}})
            AddRow("tavo5.DB", {{"M1", number}, {"M2", "12.50"}, {"M3", customer}});
        for (const auto& [code, number] : {std::pair{"G1", "S000001"}, {"G2", "S000002"}, {"G3", "S000002"}})
            AddRow("tavo4.DB", {{"M7", code}, {"M8", number}});
    }

    void SetUp() override {
        AppTest::SetUp();
        Form5->Show();
    }

    // This appends a header through the window's own header table with only a number set, so it
    // becomes the last header the next number is taken from.
    static void AddHeader(const std::string& number) {
        TTable& headers = *Form5->Table3;
        headers.Append();
        headers.FieldByName("M1")->SetAsString(number);
        headers.Post();
    }
    // This walks the table from first to end and leaves the cursor past the last record.
    static Texts Column(TTable& table, const char* field) {
        Texts values;
        for (table.First(); !table.Eof(); table.Next())
            values.push_back(table.FieldByName(field)->AsString());
        return values;
    }
    // The values are, in order, the number box, the total box and the customer box.
    static Texts Shown() { return {Form5->Edit1->Text(), Form5->Edit2->Text(), Form5->Edit3->Text()}; }
};

TEST_F(SalesWindowTest, WindowIsAFixedDialogCentredOnTheMainWindow) {
    EXPECT_EQ(Form5->Caption(), "销售单据");
    EXPECT_EQ(Form5->ClientWidth(), 731);
    EXPECT_EQ(Form5->ClientHeight(), 401);
    EXPECT_EQ(Form5->BorderStyle(), bsSingle);
    EXPECT_EQ(Form5->BorderIcons(), biSystemMenu | biMinimize);
    // Centring uses integer halving of the width difference, so an odd difference rounds toward
    // the main window's left edge.
    EXPECT_EQ(Form5->Left(), Form2->Left() + (Form2->Width() - Form5->Width()) / 2);
    EXPECT_EQ(Form5->Top(), Form2->Top() + (Form2->Height() - Form5->Height()) / 2);
}

TEST_F(SalesWindowTest, GridColumnsStandInTheirPositions) {
    const std::pair<const char*, const char*> expected[] = {
        {"M7", "编号"}, {"M9", "日期"}, {"M1", "名称"}, {"M2", "规格"}, {"M10", "件数"},
        {"M4", "数量"}, {"M3", "单位"}, {"M5", "单价"}, {"M6", "金额"}, {"M11", "备注"}};
    ASSERT_EQ(Form5->DBGrid1->Columns().Count(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Form5->DBGrid1->Columns()[i]->FieldName(), expected[i].first);
        EXPECT_EQ(Form5->DBGrid1->Columns()[i]->Title.Caption(), expected[i].second);
    }
    // Column 6 is the unit column, and its pick list is expected in this exact order.
    EXPECT_EQ(Form5->DBGrid1->Columns()[6]->PickList.Values(), (Texts{"M2", "吨", "块", "M", "根", "个"}));
}

TEST_F(SalesWindowTest, ControlsCarryTheirCaptions) {
    const std::pair<TControl*, const char*> captions[] = {
        {Form5->Label1, "单 据 号："}, {Form5->Label3, "客户名称："}, {Form5->Label2, "合计："},
        {Form5->Label4, "客户列表："}, {Form5->BitBtn3, "增加"},      {Form5->BitBtn1, "打印预览"},
        {Form5->BitBtn2, "打   印"},   {Form5->BitBtn5, "生成EXCEL"}, {Form5->BitBtn4, ""},
        {Form5->SpeedButton1, "添加"}, {Form5->SpeedButton2, "删除"}, {Form5->SpeedButton3, "插入"},
        {Form5->SpeedButton5, "撤消"}, {Form5->SpeedButton4, "帮助"}, {Form5->Button4, "关闭"}};
    for (const auto& [control, caption] : captions) {
        SCOPED_TRACE(control->Name);
        EXPECT_EQ(control->Caption(), caption);
    }
    // The number box can't be edited, while the total box can.
    EXPECT_FALSE(Form5->Edit1->Enabled());
    EXPECT_TRUE(Form5->Edit2->Enabled());
    EXPECT_TRUE(Form5->Label2->Font().Style() & fsBold);
}

TEST_F(SalesWindowTest, CustomerListShowsCustomersAndSelectsByNumber) {
    TDBLookupComboBox& list = *Form5->DBLookupComboBox1;
    // The list shows the customer names from M3 in header order and is keyed by the number in M1.
    EXPECT_EQ(list.DropDownRows, 30);
    EXPECT_EQ(list.Items(), (Texts{"甲公司", "乙公司"}));
    list.UserPick(1);
    EXPECT_EQ(list.KeyValue().Text(), "S000002");
    EXPECT_EQ(Form5->Table3->FieldByName("M1")->AsString(), "S000002");
}

TEST_F(SalesWindowTest, HelpPanelOpensWithItsTextsAndCloses) {
    EXPECT_FALSE(Form5->Panel1->Visible());
    UserInput::Click(Form5->SpeedButton4);
    EXPECT_TRUE(Form5->Panel1->Visible());
    EXPECT_EQ(Form5->Label5->Caption(), "输入编号按Tab或Enter键可调出器材设置中的相应内容。");
    EXPECT_EQ(Form5->Label6->Caption(), "系统设置中可更改按键设置，决定按 Enter键后是跳入下一列还是跳入");
    EXPECT_EQ(Form5->Label7->Caption(), "下一行。");
    UserInput::Click(Form5->Button4);
    EXPECT_FALSE(Form5->Panel1->Visible());
}

TEST_F(SalesWindowTest, PickingADocumentShowsItsHeaderAndLines) {
    // The text typed here is not written to any header when another document is picked, as the
    // unchanged 甲公司 further down shows.
    Form5->Edit3->SetText("typed, never saved");
    Form5->DBLookupComboBox1->UserPick(1);
    EXPECT_EQ(Form5->salesDocumentShown, 2);
    EXPECT_EQ(Shown(), (Texts{"S000002", "12.50", "乙公司"}));
    EXPECT_EQ(Column(*Form5->Table1, "M7"), (Texts{"G2", "G3"}));
    EXPECT_EQ(Column(*Form5->Table3, "M3"), (Texts{"甲公司", "乙公司"}));
}

TEST_F(SalesWindowTest, PickingANumberWithAQuoteFiltersByTheWholeValue) {
    // A number containing a quote still has to filter the lines by the whole value, with no error;
    // since no line carries that number, none are shown.
    AddHeader("S'00003");
    Form5->DBLookupComboBox1->UserPick(2);
    EXPECT_EQ(Form5->Edit1->Text(), "S'00003");
    EXPECT_EQ(Form5->Table1->RecordCount(), 0);
}

TEST_F(SalesWindowTest, NewDocumentTakesTheNumberAfterTheLast) {
    // The six digits go up by one with carries, and the number stays seven characters wide:
    // S000999 becomes S001000.
    const std::pair<const char*, const char*> cases[] = {
        {"S000002", "S000003"}, {"S000009", "S000010"}, {"S000999", "S001000"}, {"S123456", "S123457"}};
    for (const auto& [last, next] : cases) {
        SCOPED_TRACE(last);
        // Each case appends after the header the previous case created, so the number given by
        // AddHeader is the last one.
        AddHeader(last);
        Form5->Edit3->SetText("typed, never saved");
        UserInput::Click(Form5->BitBtn3);
        // A new header is shown with an empty total box and a default name built from the new
        // number, while it is stored with 0.00 and posted.
        EXPECT_EQ(Shown(), (Texts{next, "", std::string("新客户") + next}));
        TTable& headers = *Form5->Table3;
        headers.Last();
        EXPECT_EQ(headers.FieldByName("M1")->AsString(), next);
        EXPECT_EQ(headers.FieldByName("M2")->AsString(), "0.00");
        EXPECT_EQ(headers.FieldByName("M3")->AsString(), std::string("新客户") + next);
        EXPECT_EQ(headers.State(), dsBrowse);
        EXPECT_EQ(Form5->Table1->RecordCount(), 0);
    }
    // Typing into the customer box before adding a new document leaves the existing S000002
    // header's name alone.
    EXPECT_EQ(Column(*Form5->Table3, "M3")[1], "乙公司");
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SalesWindowTest, NewDocumentCreatesNothingWithoutDigitsOrRoom) {
    // A last number with a non-digit, or an empty one, raises an exception box; S999999 has no
    // room left and gets a message; none of the three adds a header.
    for (const char* last : {"SX00001", "", "S999999"}) {
        SCOPED_TRACE(last);
        AddHeader(last);
        const int before = Form5->Table3->RecordCount();
        const std::string number = Form5->Edit1->Text();
        Form5->Edit3->SetText("丙公司");
        UserInput::Click(Form5->BitBtn3);
        EXPECT_EQ(Form5->Table3->RecordCount(), before);
        EXPECT_EQ(Form5->Edit1->Text(), number);
        EXPECT_EQ(Form5->Edit3->Text(), "丙公司") << "the typed name stays";
    }
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0].kind, BoxKind::Exception);
    EXPECT_EQ(Boxes()[1].kind, BoxKind::Exception);
    EXPECT_EQ(Boxes()[2].kind, BoxKind::ShowMessage);
    EXPECT_EQ(Boxes()[2].text, "单据号已用到S999999，不能再增加单据。");
}

TEST_F(SalesWindowTest, ARefusedNewDocumentLeavesTheShownHeaderToBeSaved) {
    for (const char* last : {"SX00001", "S999999"}) {
        SCOPED_TRACE(last);
        AddHeader(last);
        // S000001 is shown before the refused attempt, so the typed name must still go into that
        // header when the window closes.
        Form5->DBLookupComboBox1->UserPick(0);
        Form5->Edit3->SetText(std::string("丙公司") + last);
        UserInput::Click(Form5->BitBtn3);
        UserInput::Click(Form5->BitBtn4);
        EXPECT_EQ(StoredRow("tavo5.DB", "M1", "S000001")["M3"], std::string("丙公司") + last);
        EXPECT_FALSE(StoredRow("tavo5.DB", "M1", last).empty()) << "the last header keeps its number";
        // The close button shuts the window, so it is shown again for the next case.
        Form5->Show();
    }
}

// No header at all: what the boxes hold belongs to no document.
class EmptySalesWindowTest : public AppTest {};

// With no header at all, closing the window stores nothing, even with a number and a name typed,
// and the first new number is S000001.
TEST_F(EmptySalesWindowTest, ClosingStoresNoHeaderAndTheFirstNumberIsS000001) {
    Form5->Show();
    Form5->Edit1->SetText("S000007");
    Form5->Edit3->SetText("旧客户");
    UserInput::Click(Form5->BitBtn4);
    EXPECT_EQ(StoredRowCount("tavo5.DB"), 0);

    Form5->Show();
    UserInput::Click(Form5->BitBtn3);
    EXPECT_EQ(Form5->Edit1->Text(), "S000001");
    EXPECT_EQ(StoredRow("tavo5.DB", "M1", "S000001")["M3"], "新客户S000001");
    EXPECT_EQ(StoredRowCount("tavo5.DB"), 1);
}

} // namespace
