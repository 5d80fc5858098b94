// 生成EXCEL of the sales window: the document read back from its workbook, a document without lines and
// a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/settings_window.h"
#include "stock/sales_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"
#include "support/workbook_file.h"

namespace {

using Texts = std::vector<std::string>;

// Two sales documents in tavo5.DB and three lines in tavo4.DB, linked by the document number in
// M8; the sales window Form5 is shown after the base fixture's own set-up.
class SalesWorkbookTest : public AppTest {
protected:
    void PrepareFolder() override {
        AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "0.00"}, {"M3", "甲公司"}});
        AddRow("tavo5.DB", {{"M1", "S000002"}, {"M2", "0.00"}, {"M3", "乙公司"}});
        AddLine("G1", "S000001", "钢管", 12.5, 8, "");
        // Its number "*" matches neither document, so this line must never reach a workbook.
        AddLine("G2", "*", "删除的", 1, 1, "");
        // 3 × 0.333 stores 0.999 in M6, and the remark starting with "=" is expected back as plain
        // text, not as a formula.
        AddLine("G3", "S000001", "扣件", 3, 0.333, "=1+1");
    }
    // The amount M6 is stored as quantity × price, so the 钢管 line holds 12.5 × 8 = 100.
    static void AddLine(const char* code, const char* number, const char* name, double quantity, double price,
                        const char* remark) {
        AddRow("tavo4.DB", {{"M7", code},
                            {"M8", number},
                            {"M1", name},
                            {"M2", "48*3.5"},
                            {"M3", "根"},
                            {"M4", quantity},
                            {"M5", price},
                            {"M6", quantity * price},
                            {"M11", remark}});
    }
    void SetUp() override {
        AppTest::SetUp();
        Form5->Show();
    }
    // Answers the save dialog with 销售.xlsx in the test folder before clicking BitBtn5, and returns
    // that path so the workbook can be read back.
    std::filesystem::path Export() {
        const std::filesystem::path book = Folder() / "销售.xlsx";
        ChooseFile(book.string());
        UserInput::Click(Form5->BitBtn5);
        return book;
    }
    // Reads columns A to H, one past the layout's last column G, so any text written beyond it
    // shows up in a comparison.
    static Texts Row(const WorkbookFile& book, int row) {
        Texts texts;
        for (char column = 'A'; column <= 'H'; ++column)
            texts.push_back(book.Text(column + std::to_string(row)));
        return texts;
    }
};

TEST_F(SalesWorkbookTest, WritesTheDocumentAsItsTemplate) {
    Form16->Edit1->SetText("华达");
    Form5->DBLookupComboBox1->UserPick(0);
    Form5->Edit3->SetText("丙公司"); // as it stands, not yet saved
    Form5->Edit2->SetText("1,234.00"); // typed, never recomputed
    const WorkbookFile book(Export());
    EXPECT_EQ(Row(book, 1), (Texts{"华达销售单", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Row(book, 2), (Texts{"客户名称：", "丙公司", "", "", "", "", "", ""}));
    EXPECT_EQ(Row(book, 3), (Texts{"单据号：", "S000001", "时间：", "2024-05-07 10:00:00", "", "", "", ""}));
    EXPECT_EQ(Row(book, 4), (Texts{"名称", "规格", "数量", "单位", "单价", "金额", "备注", ""}));
    EXPECT_EQ(Row(book, 5), (Texts{"钢管", "48*3.5", "12.5", "根", "8", "100", "", ""}));
    EXPECT_EQ(Row(book, 6), (Texts{"扣件", "48*3.5", "3", "根", "0.333", "0.999", "=1+1", ""}));
    // The typed total is written as it stands and its amount in words follows it: 1,234.00 gives
    // 壹仟贰佰叁拾肆元整.
    EXPECT_EQ(Row(book, 7), (Texts{"合计：", "1,234.00", "大写：", "壹仟贰佰叁拾肆元整", "", "", "", ""}));
    EXPECT_EQ(Row(book, 8), Texts(8));
    EXPECT_EQ(Row(book, 9), (Texts{"会计：", "", "保管：", "", "", "经手人：", "", ""}));
    // On both line rows, columns A to G share the same borders except for the second flag, which
    // only G sets, and only quantity, price and amount (C, E, F) carry a number format.
    for (int row : {5, 6})
        for (char column = 'A'; column <= 'G'; ++column) {
            const WorkbookFile::Cell cell = book.At(column + std::to_string(row));
            EXPECT_EQ(cell.borders, (WorkbookBorders{true, column == 'G', false, true})) << column << row;
            EXPECT_EQ(cell.number, column == 'C' || column == 'E' || column == 'F') << column << row;
        }
    // No cell of the sheet holds a formula, so the "=1+1" remark was stored as text.
    EXPECT_EQ(book.sheet.find("<f>"), std::string::npos);
    EXPECT_NE(book.sheet.find("paperSize=\"9\""), std::string::npos);
    EXPECT_EQ(book.sheet.find("landscape"), std::string::npos);
    // Writing leaves the line table's cursor on G3, the document's last line.
    EXPECT_EQ(Form5->Table1->FieldByName("M7")->AsString(), "G3");
    EXPECT_EQ(processes.documents, Texts{(Folder() / "销售.xlsx").string()});
}

// S000002 has no lines and no typed total, so the footer rises two rows, with the total on row 5
// and the signatures on row 7; with no name in Form16, the title is 销售单 alone.
TEST_F(SalesWorkbookTest, ADocumentWithoutLinesWritesItsFooterFromRowFive) {
    Form5->DBLookupComboBox1->UserPick(1);
    Form5->Edit2->SetText("");
    const WorkbookFile book(Export());
    EXPECT_EQ(book.Text("A1"), "销售单");
    EXPECT_EQ(Row(book, 5), (Texts{"合计：", "", "大写：", "", "", "", "", ""}));
    EXPECT_EQ(Row(book, 7), (Texts{"会计：", "", "保管：", "", "", "经手人：", "", ""}));
}

TEST_F(SalesWorkbookTest, AFileThatCannotBeWrittenIsReportedAndNotOpened) {
    Form5->DBLookupComboBox1->UserPick(0);
    const std::string path = (Folder() / "无此文件夹" / "销售.xlsx").string();
    ChooseFile(path);
    // The folder does not exist, so writing fails; the message names the full path and is answered
    // with OK.
    AnswerBox("无法写入文件“" + path + "”，请确认文件没有被其它程序打开，且文件夹可以写入。", IDOK);
    UserInput::Click(Form5->BitBtn5);
    EXPECT_EQ(LastBox().caption, "提示信息");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(processes.documents.empty());
}

} // namespace
