// 生成EXCEL of the document windows: the sheet's exact bytes, escaping and encoding, the save dialog and
// the overwrite question, and the walk over the grid's rows.
#include <gtest/gtest.h>

#include "fee_fixture.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "support/sheet_file.h"
#include "shell/settings_window.h"

namespace {

// The sheet as the export must write it, in UTF-8, for two document lines.
std::string ExpectedSheet(const std::string& company, const char* titleWord, const char* dateHeading,
                          const std::vector<std::string>& rows) {
    // Tests of 生成EXCEL (BitBtn3) in both document windows. ExpectedSheet builds the expected HTML
    // table in UTF-8, and each test compares the file's bytes with its GBK conversion. Company
    // name and phone come from the settings window's Edit1 and Edit2, set in SetUp. Export queues
    // the file choice or a cancel before clicking BitBtn3. AnswerBox queues the answer to a later
    // overwrite question, so an AnswerBox call must come before the export that asks it.
    std::string body;
    for (const std::string& row : rows)
        body += row;
    // The sheet's start is built from the row body, so it changes with the rows.
    std::string s = SheetStartFor(body);
    // The title cell joins the company name and the window's title word with nothing between them,
    // so an empty company leaves only the title word.
    s += "<tr><td colspan=10 height=35 align='center' valign='top' style='font-size:20px'>" + company +
         titleWord + "</td></tr>";
    s += "<tr><td colspan=10 height=20>客户名称：甲公司 </td> </tr>";
    s += "<tr><td colspan=5 height=20>单据号：HT&#39;1-1</td>"; // the contract number's quote, escaped
    s += "<td align='right' colspan=5 height=20>单位：元</td></tr></table>";
    s += "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' bordercolorlight=#000000 border=1 "
         "align='center' cellpadding='2'>";
    s += "<tr style='color:FFFFFF'>";
    s += "<td width='72' align='center' valign='bottom'>名称</td>";
    s += "<td width='70' align='center' valign='bottom'>规格</td>";
    s += std::string("<td width='80' align='center' valign='bottom'>") + dateHeading + "</td>";
    s += "<td width='70' align='center' valign='bottom'>件数</td>";
    s += "<td width='70' align='center' valign='bottom'>数量</td>";
    s += "<td width='38' align='center' valign='bottom'>单位</td>";
    s += "<td width='50' align='center' valign='bottom'>日租金</td>";
    s += "<td width='60' align='center' valign='bottom'>丢损单价</td>";
    s += "<td width='60' align='center' valign='bottom'>其它应收</td>";
    s += "<td width='50' align='center' valign='bottom'>备注</td>";
    s += "</tr>";
    s += body;
    s += "</table>";
    s += "<table width='92%' border='0' align='center'>";
    s += "<tr><td colspan=10 height=22 "
         "valign='bottom'>出租方（盖章/签字）：　　　　　　　　承租方（盖章/签字）：</td> </tr>";
    // The phone in the footer comes from Form16->Edit2.
    s += "<tr><td colspan=10 height=30 valign='bottom'>联系电话：0531-1234</td> </tr>";
    s += "</table>";
    s += kSheetEnd;
    return s;
}

// The two lines of the side's document: the fee columns right-aligned as numbers, empty texts left-aligned,
// the second line's remark "=1+1" marked as a text.
std::vector<std::string> LineRows(int kind) {
    // Both windows' lines carry the same items. Only the loss price, other fee and remark depend
    // on the side.
    const bool out = kind == 1;
    return {
        "<tr>" + Cell("left", "钢管") + Cell("left", "6米") + Cell("left", "2024-05-02") +
            Cell("right", "10") + Cell("right", "60") + Cell("left", "米") + Cell("right", "0.05") +
            Cell("right", out ? "0.5" : "0.8") + Cell("right", out ? "30" : "48") +
            Cell("left", out ? "清理上油" : "修理费") + "</tr>",
        "<tr>" + Cell("left", "扣件") + Cell("left", "直角") + Cell("left", "2024-05-02") +
            Cell("right", "5") + Cell("right", "5") + Cell("left", "个") + Cell("right", "0.01") +
            Cell("right", "0.2") + Cell("right", "0") + TextCell("left", "=1+1") + "</tr>",
    };
}

class DocumentSheetTest : public DocumentFeeTest {
protected:
    void SetUp() override {
        DocumentFeeTest::SetUp();
        Form16->Edit1->SetText("华建");
        Form16->Edit2->SetText("0531-1234");
    }
    // Runs 生成EXCEL in the side's window, choosing `file` (nothing: the dialog is cancelled).
    void Export(
        const DocumentWindowCase& side, const std::optional<std::string>& file,
        const std::function<void()>& before = [] {}, const std::function<void()>& after = [] {}) {
        // The before-hook runs inside the shown window before the dialog is queued. The after-hook
        // runs once the export returns, still inside the window.
        InWindow(side, [&] {
            before();
            if (file)
                ChooseFile(*file);
            else
                CancelFileDialog();
            UserInput::Click(side.form()->BitBtn3);
            after();
        });
    }
};

TEST_F(DocumentSheetTest, WritesTheShownLinesByteForByte) {
    const char* const titles[][2] = {{"租赁出库单", "出库日期"}, {"租赁退库单", "退库日期"}};
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        const auto& [titleWord, dateHeading] = titles[side.kind == 1 ? 0 : 1];
        // The hook writes "=1+1" into the last line's remark and moves to the first line. The
        // after-check shows that the export walks the rows and leaves the cursor on row 2.
        Export(
            side, Folder() / "sheet.xls",
            [&] {
                side.lines()->Last();
                side.lines()->Edit();
                side.lines()->FieldByName("M19")->SetAsString("=1+1");
                side.lines()->Post();
                side.lines()->First();
            },
            [&] { EXPECT_EQ(side.lines()->RecNo(), 2) << "the cursor ends on the last row"; });
        // Queued for the second side's export: the first side creates sheet.xls, so only the
        // second is asked. That is why exactly one box is expected below.
        AnswerBox("文件已存在，是否覆盖？", IDYES);
        EXPECT_EQ(FileBytes(Folder() / "sheet.xls"),
                  Utf8ToGbk(ExpectedSheet("华建", titleWord, dateHeading, LineRows(side.kind))));
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"文件已存在，是否覆盖？"}) << "no success message";
    EXPECT_TRUE(processes.documents.empty()) << "the document windows never open the file";
}

TEST_F(DocumentSheetTest, EmptySourceAndEmptySettings) {
    Form16->Edit1->SetText("");
    MakeCurrent("HT'3");
    Export(kDocumentWindows[0], Folder() / "empty.xls");
    // HT'3 has no lines, so the expected sheet has no rows and an empty company. Only the customer
    // and document number differ from the HT'1 text.
    std::string expected = ExpectedSheet("", "租赁出库单", "出库日期", {});
    // HT'3's first document and customer.
    const auto replace = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    replace("甲公司", "丙公司");
    replace("HT&#39;1-1", "HT&#39;3-1");
    EXPECT_EQ(FileBytes(Folder() / "empty.xls"), Utf8ToGbk(expected));
}

TEST_F(DocumentSheetTest, EscapesValuesAndKeepsCharactersGbkLacks) {
    Form16->Edit1->SetText("A&B<租>");
    Export(kDocumentWindows[0], Folder() / "escaped.xls", [] {
        LineTables->RentOutLines().Last();
        LineTables->RentOutLines().Edit();
        LineTables->RentOutLines().FieldByName("M19")->SetAsString("\"x'y\"ả");
        LineTables->RentOutLines().Post();
    });
    const std::string bytes = FileBytes(Folder() / "escaped.xls");
    // &, < and > in the company are escaped. Quotes in the remark become &quot; and &#39;, and ả,
    // which GBK lacks, becomes &#7843; rather than a '?'. No newline appears anywhere in the file.
    EXPECT_NE(bytes.find(Utf8ToGbk("'font-size:20px'>A&amp;B&lt;租&gt;租赁出库单</td>")), std::string::npos);
    EXPECT_NE(bytes.find(Cell("left", "&quot;x&#39;y&quot;&#7843;")), std::string::npos);
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
}

TEST_F(DocumentSheetTest, SaveDialogAndOverwriteQuestion) {
    const DocumentWindowCase& side = kDocumentWindows[0];
    // Cancelled: nothing happens.
    Export(side, std::nullopt);
    EXPECT_TRUE(Boxes().empty());

    // A name without extension gets ".xls".
    Export(side, (Folder() / "report").string());
    EXPECT_TRUE(FileExists((Folder() / "report.xls").string()));
    EXPECT_FALSE(FileExists((Folder() / "report").string()));

    // An existing file stays byte for byte unless the answer is Yes.
    WriteFile("kept.xls", "old");
    AnswerBox("文件已存在，是否覆盖？", IDNO);
    Export(side, (Folder() / "kept.xls").string());
    EXPECT_EQ(LastBox().caption, "提示信息");
    EXPECT_EQ(LastBox().flags & MB_YESNO, unsigned(MB_YESNO));
    EXPECT_EQ(FileBytes(Folder() / "kept.xls"), "old");
    AnswerBox("文件已存在，是否覆盖？", IDYES);
    Export(side, (Folder() / "kept.xls").string());
    EXPECT_EQ(FileBytes(Folder() / "kept.xls"), FileBytes(Folder() / "report.xls"));
}

TEST_F(DocumentSheetTest, LineBeingTypedIsStoredBeforeTheWalk) {
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        Export(side, (Folder() / "typed.xls").string(), [&] {
            // Column 10 of row 0 is the remark. Typing leaves the line in dsEdit, and the export
            // must post it, so both the sheet and the stored row carry 装车.
            DBGridInput::ClickCell(side.grid(), 0, 10);
            DBGridInput::TypeText(side.grid(), "装车");
            ASSERT_EQ(side.lines()->State(), dsEdit);
            // Queued inside the hook because typed.xls already exists when the second side
            // exports.
            AnswerBox("文件已存在，是否覆盖？", IDYES);
        });
        EXPECT_NE(FileBytes(Folder() / "typed.xls").find(Utf8ToGbk(Cell("left", "装车"))), std::string::npos);
        auto lines = Stored("tavo21.DB");
        ASSERT_TRUE(lines->Locate("M1;M18", {Variant("GG6"), Variant(side.kind)}));
        EXPECT_EQ(lines->FieldByName("M19")->AsString(), "装车");
    }
}

TEST_F(DocumentSheetTest, NewLineIsCompletedBeforeTheWalkLeavesIt) {
    const DocumentWindowCase& side = kDocumentWindows[0];
    // An appended line with the code kj typed but not posted. The export completes it into KJ/扣件
    // with zero pieces and quantity, writes it as the third row and stores it under HT'1-1.
    Export(side, (Folder() / "completed.xls").string(), [&] {
        side.lines()->Append();
        UserInput::Focus(side.grid());
        DBGridInput::PressKey(side.grid(), VK_HOME);
        DBGridInput::TypeText(side.grid(), "kj");
    });
    const std::string bytes = FileBytes(Folder() / "completed.xls");
    // The third row: the typed code completed into its item, pieces and quantity, prices.
    EXPECT_NE(bytes.find(Utf8ToGbk(Cell("left", "运费|12.5米") + "</tr><tr>" + Cell("left", "扣件") +
                                   Cell("left", "直角") + Cell("left", "2024-05-02") + Cell("right", "0") +
                                   Cell("right", "0") + Cell("left", "个") + Cell("right", "0.01"))),
              std::string::npos);
    auto lines = Stored("tavo21.DB");
    lines->Last();
    EXPECT_EQ(lines->FieldByName("M1")->AsString(), "KJ");
    EXPECT_EQ(lines->FieldByName("M2")->AsString(), "扣件");
    EXPECT_EQ(lines->FieldByName("M20")->AsString(), "HT'1-1");
}

TEST_F(DocumentSheetTest, UncreatableFileIsReportedAndNothingWalked) {
    InWindow(kDocumentWindows[0], [&] {
        LineTables->RentOutLines().First();
        // The folder does not exist, so the file cannot be created. One 提示信息 box reports it, the
        // cursor stays on row 1 and the folder is not made.
        ChooseFile((Folder() / "missing" / "sheet.xls").string());
        UserInput::Click(Form18->BitBtn3);
        EXPECT_EQ(LineTables->RentOutLines().RecNo(), 1) << "the rows are not walked";
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(LastBox().caption, "提示信息");
    EXPECT_NE(LastBox().text.find("无法写入文件"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "missing"));
}

} // namespace
