// The return situation window as the user works in it: the open-balance filter, 最早日期, the refusals
// and presets of the loss and conversion hand-offs, 取消 and the loss/conversion total, and the help.
#include <gtest/gtest.h>

#include "billing/loss_conversion_dialog.h"
#include "common/please_wait.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/rent_out_note_layout.h"
#include "platform/sys/text.h"
#include "return_situation_fixture.h"
#include "shell/settings_window.h"
#include "support/sheet_file.h"

namespace {

// Adds nine lines for HT'1 to the shared fixture. 扣件 KJ is carried in from April and then
// returned. 托撑 has a loss line, 扣件 KJ2 is over-returned and then converted back, and 旧料 is
// over-returned. The loss and conversion lines carry fees of 100 and -30.
class ReturnStatusWindowTest : public ReturnSituationFixture {
protected:
    // `lines` must be assigned before the base PrepareFolder runs, because that call hands `lines`
    // to WriteLines. Assigning them afterwards would leave the line table without these lines.
    void PrepareFolder() override {
        // Fields follow LineRow: kind, M16/M17 out pieces and quantity, M11/M5 back pieces and
        // quantity, mz, M13 fee, remark. The kind -2 and -3 lines leave M16/M17 unset and count
        // only on the return side. So 托撑 shows 1/2 back, and KJ2 shows 6 + (-3) = 3 back.
        lines = {
            {"HT'1", "KJ", "扣件", "直角", "个", "2024-04-20", 1, 4, 4, 0, 0},
            {"HT'1", "KJ", "扣件", "直角", "个", "2024-05-02", -1, 0, 0, 4, 4},
            {"HT'1", "TC", "托撑", "可调", "副", "2024-05-02", 1, 6, 14.5, 0, 0},
            {"HT'1", "TC", "托撑", "可调", "副", "2024-05-03", -2, std::nullopt, std::nullopt, 1, 2, 0, 100,
             "丢失处理"},
            {"HT'1", "KJ2", "扣件", "十字", "根", "2024-05-01", 1, 3, 3, 0, 0},
            {"HT'1", "KJ2", "扣件", "十字", "根", "2024-05-02", -1, 0, 0, 6, 6},
            {"HT'1", "KJ2", "扣件", "十字", "根", "2024-05-03", -3, std::nullopt, std::nullopt, -3, -3, 0,
             -30, "折算处理"},
            {"HT'1", "NC", "旧料", "600", "块", "2024-05-01", 1, 3, 3, 0, 0},
            {"HT'1", "NC", "旧料", "600", "块", "2024-05-04", -1, 0, 0, 5, 7.8},
        };
        // Writes the movement fixture, then the catalogue, then the lines set above.
        ReturnSituationFixture::PrepareFolder();
    }
    // Counts stored lines with M18 below -1, which here are the -2 loss and -3 conversion lines.
    // The fixture leaves 2, so a test that still finds 2 shows that no dialog or refusal stored a
    // line.
    static int StoredLossLines() {
        TTable stored;
        stored.SetTableName("tavo21.DB");
        stored.SetFilter("M18<-1");
        stored.SetFiltered(true);
        stored.Open();
        return stored.RecordCount();
    }
};

// The full listing after opening, in ShownRows column order, with a 小计 row after each name's rows;
// KJ2 and KJ share the 扣件 subtotal. Each balance is carried plus out minus back: 托撑 is 0 + 6 - 1 =
// 5 pieces and 14.5 - 2 = 12.5, and 旧料 is 3 - 5 = -2.
const std::vector<std::string> kAllRows{
    "NC|旧料|600|块|0|0|3|3|5|7.8|-2|-4.8",
    "|小计|||0|0|3|3|5|7.8|-2|-4.8",
    "KJ2|扣件|十字|根|0|0|3|3|3|3|0|0",
    "KJ|扣件|直角|个|4|4|0|0|4|4|0|0",
    "|小计|||4|4|3|3|7|7|0|0",
    "TC|托撑|可调|副|0|0|6|14.5|1|2|5|12.5",
    "|小计|||0|0|6|14.5|1|2|5|12.5",
};

// The window opens from the first day of the virtual today's month. It shows the contract's
// customer and the fee total of the loss and conversion lines, 100 - 30 = ￥70.00.
TEST_F(ReturnStatusWindowTest, OpensOnTheMonthWithTheTotalAndFiltersOpenBalances) {
    OpenReturnSituation([] {
        EXPECT_EQ(DateToStr(Form13->DateTimePicker1->Date()), "2024-05-01");
        EXPECT_EQ(Form13->Edit1->Text(), "甲公司");
        EXPECT_EQ(Form13->Edit2->Text(), "￥70.00");
        EXPECT_EQ(ShownRows(), kAllRows);
        // Open balances only, over-returned ones included, no subtotals.
        UserInput::Click(Form13->CheckBox1);
        EXPECT_EQ(ShownRows(), (std::vector<std::string>{kAllRows[0], kAllRows[5]}));
        UserInput::Click(Form13->CheckBox1);
        EXPECT_EQ(ShownRows(), kAllRows);
        UserInput::Click(Form13->CheckBox1);
        // A recount unticks the filter and shows every row again, so the filter holds only until
        // the next count.
        UserInput::Click(Form13->BitBtn7);
        EXPECT_FALSE(Form13->CheckBox1->Checked());
        EXPECT_EQ(ShownRows(), kAllRows);
    });
}

// 最早日期 moves the start to the earliest line date, KJ's rent-out on 2024-04-20. The please-wait
// form is left hidden with its caption set. The rows keep the earlier count, so KJ's 4 still sit
// under 结转.
TEST_F(ReturnStatusWindowTest, EarliestDateMovesTheStartWithoutRecounting) {
    OpenReturnSituation([this] {
        UserInput::Click(Form13->CheckBox2);
        EXPECT_EQ(DateToStr(Form13->DateTimePicker1->Date()), "2024-04-20");
        EXPECT_EQ(Form29->Caption(), "  正在查找最早日期，请稍等...");
        EXPECT_FALSE(Form29->Visible());
        EXPECT_EQ(ShownRows(), kAllRows);
        // Unticking puts the start back on the first of the month, with no message box.
        UserInput::Click(Form13->CheckBox2);
        EXPECT_EQ(DateToStr(Form13->DateTimePicker1->Date()), "2024-05-01");
        EXPECT_TRUE(Boxes().empty());
    });
    // A contract without rent-out: said, the start kept, the box stays ticked.
    UserInput::Type(Form2->Edit1, "HT-2");
    UserInput::PressKey(Form2->Edit1, VK_RETURN);
    OpenReturnSituation([this] {
        // The start is picked by hand first, so the test can see that the refusal leaves it
        // unchanged.
        Form13->DateTimePicker1->UserPick(EncodeDate(2024, 2, 3));
        UserInput::Click(Form13->CheckBox2);
        EXPECT_EQ(LastBox().text, "   此合同您还没有录入出租单！   ");
        EXPECT_EQ(DateToStr(Form13->DateTimePicker1->Date()), "2024-02-03");
        EXPECT_TRUE(Form13->CheckBox2->Checked());
        EXPECT_FALSE(Form29->Visible());
    });
}

// Each hand-off and 取消 checks the edit lock first. Once the lock is lifted, BitBtn3 and BitBtn8
// need an item row to be current, and BitBtn8 also needs a negative balance.
TEST_F(ReturnStatusWindowTest, HandOffsRefuseWithoutRightItemOrExcess) {
    OpenReturnSituation([this] {
        // With the edit lock set, BitBtn3, BitBtn8 and BitBtn5 each give the same refusal box, and
        // Table2, the list of loss and conversion lines, keeps both lines.
        Locks->editLock = 1;
        for (TBitBtn* button : {Form13->BitBtn3, Form13->BitBtn8, Form13->BitBtn5}) {
            UserInput::Click(button);
            EXPECT_EQ(LastBox().text, "您没有编辑权限！");
            EXPECT_EQ(LastBox().caption, "提示信息");
        }
        EXPECT_EQ(Form13->Table2->RecordCount(), 2);
        Locks->editLock = 0;
        // The recount leaves the cursor on the last subtotal.
        for (TBitBtn* button : {Form13->BitBtn3, Form13->BitBtn8}) {
            UserInput::Click(button);
            EXPECT_EQ(LastBox().text, "未选中器材！");
        }
        // 托撑's balance is 5 and KJ2's is 0, so neither is over-returned and BitBtn8 refuses both.
        for (const char* code : {"TC", "KJ2"}) {
            PickItem(code);
            UserInput::Click(Form13->BitBtn8);
            EXPECT_EQ(LastBox().text, "不存在多退，无法折算或退回！");
        }
    });
    // No refusal stored anything.
    EXPECT_EQ(StoredLossLines(), 2);
}

// BitBtn3 presets the balance exactly as shown, whether positive or negative. BitBtn8 presets the
// over-return as a positive amount, so NC's -2/-4.8 becomes 2/4.8. In both dialogs the pieces edit
// has the focus.
TEST_F(ReturnStatusWindowTest, HandOffsPresetTheBalanceAndToday) {
    struct Preset {
        const char* code;
        TBitBtn* button;
        TLossConversionDialog* dialog;
        const char* pieces;
        const char* quantity;
    };
    OpenReturnSituation([this] {
        for (const Preset& p : {Preset{"TC", Form13->BitBtn3, Form35, "5", "12.5"},
                                Preset{"NC", Form13->BitBtn3, Form35, "-2", "-4.8"},
                                Preset{"NC", Form13->BitBtn8, Form43, "2", "4.8"}}) {
            SCOPED_TRACE(std::string(p.code) + p.pieces);
            PickItem(p.code);
            bool shown = false;
            OnModal(p.dialog, [&] {
                shown = true;
                EXPECT_EQ(p.dialog->Edit2->Text(), p.pieces);
                EXPECT_EQ(p.dialog->Edit4->Text(), p.quantity);
                // The year, month and day controls read 2024, 5 and 7; the month has no leading
                // zero.
                EXPECT_EQ(p.dialog->Edit1->Text() + "/" + p.dialog->ComboBox1->Text() + "/" +
                              p.dialog->Edit3->Text(),
                          "2024/5/7");
                EXPECT_EQ(p.dialog->FocusedControl(), p.dialog->Edit2);
                // The dialog is closed rather than confirmed, so no line is stored, as the count
                // after the window shows.
                UserInput::CloseBox(p.dialog);
            });
            UserInput::Click(p.button);
            EXPECT_TRUE(shown);
        }
    });
    EXPECT_EQ(StoredLossLines(), 2);
}

// BitBtn5 cancels the current line of the loss and conversion list. The line stays in the table
// but is moved off the contract, and then the window recounts.
TEST_F(ReturnStatusWindowTest, CancelSoftDeletesTheLineAndRecounts) {
    OpenReturnSituation([] {
        UserInput::Click(Form13->CheckBox1);
        // Row 1 of DBGrid2 is the second listed line, the 折算处理 conversion; the assert stops the
        // test if the lines come in another order.
        DBGridInput::ClickCell(Form13->DBGrid2, 1, 0);
        ASSERT_EQ(Form13->Table2->FieldByName("M19")->AsString(), "折算处理");
        // Removing the -30 conversion raises the total from ￥70.00 to ￥100.00 and leaves KJ2 at 6
        // returned, 3 - 6 = -3 open. The recount also clears the filter box, so row 2 of the full
        // listing is KJ2.
        UserInput::Click(Form13->BitBtn5);
        EXPECT_EQ(Form13->Edit2->Text(), "￥100.00");
        EXPECT_EQ(Form13->Table2->RecordCount(), 1);
        EXPECT_FALSE(Form13->CheckBox1->Checked());
        EXPECT_EQ(ShownRows()[2], "KJ2|扣件|十字|根|0|0|3|3|6|6|-3|-3");
    });
    TTable stored;
    stored.SetTableName("tavo21.DB");
    stored.SetFilter("M19='折算处理'");
    stored.SetFiltered(true);
    stored.Open();
    // The stored line keeps its remark, but its M10 contract becomes "*" and its M20 is empty, so
    // later counts for HT'1 no longer include it.
    EXPECT_EQ(stored.FieldByName("M10")->AsString(), "*");
    EXPECT_EQ(stored.FieldByName("M20")->AsString(), "");
}

// HT-2 has no lines, so the total is ￥0.00 and 取消 has no current line to remove: no box appears,
// nothing changes, nothing is stored.
TEST_F(ReturnStatusWindowTest, CancelWithAnEmptyListDoesNothing) {
    UserInput::Type(Form2->Edit1, "HT-2");
    UserInput::PressKey(Form2->Edit1, VK_RETURN);
    OpenReturnSituation([this] {
        EXPECT_EQ(Form13->Edit2->Text(), "￥0.00");
        UserInput::Click(Form13->BitBtn5);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Form13->Edit2->Text(), "￥0.00");
    });
    EXPECT_EQ(StoredLossLines(), 2);
}

// The preview and the print both hold only the filtered rows, under a heading built from the
// settings window's company name and phone.
TEST_F(ReturnStatusWindowTest, PrintsTheRowsAsShownUnderTheHeading) {
    Form16->Edit1->SetText("华达租赁");
    Form16->Edit2->SetText("0571-88886666");
    // Starts at fsStayOnTop, so the check after the window fails if the preview callback never
    // ran.
    TFormStyle during = fsStayOnTop;
    backend.OnPreview = [&](const ReportDocument&) { during = Form13->FormStyle(); };
    OpenReturnSituation([] {
        UserInput::Click(Form13->CheckBox1);
        // Set to 5 so the check after the window shows that printing puts it back to 1.
        Form6->pageCount = 5;
        UserInput::Click(Form13->BitBtn1);
        // Blanking the company name between preview and print makes the printed heading read only
        // 租赁退还情况表, while the preview heading had 华达租赁 in front.
        Form16->Edit1->SetText("");
        UserInput::Click(Form13->BitBtn2);
        EXPECT_EQ(Form13->FormStyle(), fsStayOnTop);
    });
    // The window drops to fsNormal while the preview is up and returns to fsStayOnTop afterwards.
    EXPECT_EQ(during, fsNormal);
    EXPECT_EQ(Form6->pageCount, 1);
    ASSERT_EQ(backend.Previews().size(), 1u);
    ASSERT_EQ(backend.Prints().size(), 1u);
    // Collects the texts of every element with that name, in page order.
    auto texts = [](const ReportDocument& doc, const std::string& name) {
        std::vector<std::string> out;
        for (const ReportPage& page : doc.pages)
            for (const ReportText& t : page.texts)
                if (t.name == name) out.push_back(t.text);
        return out;
    };
    const ReportDocument& preview = backend.Previews()[0];
    ASSERT_EQ(preview.pages.size(), 1u);
    // Only the two open-balance rows, 旧料 and 托撑, appear in the preview, with their unreturned
    // quantities.
    EXPECT_EQ(texts(preview, "QuickRep2.M2"), (std::vector<std::string>{"旧料", "托撑"}));
    EXPECT_EQ(texts(preview, "QuickRep2.wtsl"), (std::vector<std::string>{"-4.8", "12.5"}));
    for (const auto& [label, text] : {std::pair{"QRLabel19", "华达租赁租赁退还情况表"},
                                      {"QRLabel36", "甲公司"},
                                      {"QRLabel33", "HT'1"},
                                      {"QRLabel39", "2024-05-01－2024-05-07"},
                                      {"QRLabel45", "0571-88886666"}})
        EXPECT_EQ(texts(preview, label), std::vector<std::string>{text}) << label;
    EXPECT_EQ(texts(backend.Prints()[0], "QRLabel19"), std::vector<std::string>{"租赁退还情况表"});
}

// One heading cell of the sheet table, with the given width, centred and bottom-aligned.
std::string Heading(int width, const std::string& title) {
    return "<td width='" + std::to_string(width) + "' align='center' valign='bottom'>" + title + "</td>";
}

// The sheet of the open balances, in UTF-8, with the six movement headings given; 旧料's size (规格)
// reads as a number and goes out marked as a text.
std::string ExpectedSheet(const std::vector<std::string>& movementHeadings) {
    // The title holds the company name with & written as &amp;, and the contract line below writes
    // HT'1's quote as &#39;.
    std::string s = MarkedSheetStart();
    s += "<tr><td colspan=11 height=35 align='center' valign='top' style='font-size:20px'>华建&amp;子"
         "租赁退还情况表</td></tr>";
    s += "<tr><td colspan=11 height=20>客户名称：甲公司 </td> </tr>";
    s += "<tr><td colspan=4 height=20>合同号：HT&#39;1</td>";
    s += "<td  align='center' colspan=4 height=20>起止日期：2024-05-01－2024-05-07</td>";
    s += "<td align='right' colspan=3 height=20></td></tr></table>";
    s += "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' bordercolorlight=#000000 border=1 "
         "align='center' cellpadding='2'><tr style='color:FFFFFF'>";
    s += Heading(72, "名称") + Heading(70, "规格") + Heading(80, "单位") + Heading(70, "结转件数") +
         Heading(70, "结转数量");
    // Widths of the six movement headings, in the order the headings are passed in.
    const int widths[] = {38, 50, 60, 60, 50, 50};
    for (int i = 0; i < 6; ++i)
        s += Heading(widths[i], movementHeadings[i]);
    s += "</tr>";
    // Only the size 600 goes through TextCell. Other texts are left-aligned cells and numbers are
    // right-aligned. The code column is not exported, so each row has 11 cells.
    s += "<tr>" + Cell("left", "旧料") + TextCell("right", "600") + Cell("left", "块") + Cell("right", "0") +
         Cell("right", "0") + Cell("right", "3") + Cell("right", "3") + Cell("right", "5") +
         Cell("right", "7.8") + Cell("right", "-2") + Cell("right", "-4.8") + "</tr>";
    s += "<tr>" + Cell("left", "托撑") + Cell("left", "可调") + Cell("left", "副") + Cell("right", "0") +
         Cell("right", "0") + Cell("right", "6") + Cell("right", "14.5") + Cell("right", "1") +
         Cell("right", "2") + Cell("right", "5") + Cell("right", "12.5") + "</tr>";
    s += "</table><table width='92%' border='0' align='center'>";
    s += "<tr><td colspan=11 height=22 valign='bottom'>出租方：　　　　　　　　承租方：             </td> "
         "</tr>";
    s += "<tr><td colspan=11 height=30 valign='bottom'>联系电话：0531-1234</td> </tr>";
    s += "</table>" + kSheetEnd;
    return s;
}

// BitBtn10 writes the filtered rows in GBK to the chosen file and then opens that file. An
// existing file is overwritten only after 是 is given to the question.
TEST_F(ReturnStatusWindowTest, ExportsTheShownRowsAsASheetAndOpensIt) {
    Form16->Edit1->SetText("华建&子");
    Form16->Edit2->SetText("0531-1234");
    const std::filesystem::path sheet = Folder() / "退还.xls";
    OpenReturnSituation([&] {
        UserInput::Click(Form13->CheckBox1);
        ChooseFile(sheet.string());
        UserInput::Click(Form13->BitBtn10);
        EXPECT_EQ(FileBytes(sheet), Utf8ToGbk(ExpectedSheet({"出库件数", "出库数量", "退库件数", "退库数量",
                                                             "未退件数", "未退数量"})));
        // A rent-in contract heads its movement columns with its own words.
        Form15->Table1->Edit();
        // Marking the contract as 租入合同 in Form15 switches the movement headings to 租入, 返还 and 未还.
        Form15->Table1->FieldByName("M20")->SetAsString("租入合同");
        Form15->Table1->Post();
        ChooseFile(sheet.string());
        // Answered in advance, because the second export finds the file the first export wrote.
        AnswerBox("文件已存在，是否覆盖？", IDYES);
        UserInput::Click(Form13->BitBtn10);
        EXPECT_EQ(FileBytes(sheet), Utf8ToGbk(ExpectedSheet({"租入件数", "租入数量", "返还件数", "返还数量",
                                                             "未还件数", "未还数量"})));
        // Cancelled, or overwriting refused: nothing written.
        CancelFileDialog();
        // A cancelled file dialog and a refused overwrite both stop before anything is written or
        // opened.
        UserInput::Click(Form13->BitBtn10);
        ChooseFile(sheet.string());
        AnswerBox("文件已存在，是否覆盖？", IDNO);
        UserInput::Click(Form13->BitBtn10);
    });
    // Only the two exports that wrote the file opened it.
    EXPECT_EQ(processes.documents, (std::vector<std::string>{sheet.string(), sheet.string()}));
}

// BitBtn6 shows the help panel at a fixed place with its 34-line text, and Button3 hides it again.
TEST_F(ReturnStatusWindowTest, HelpPanelShowsTheTextAtItsPlace) {
    OpenReturnSituation([] {
        UserInput::Click(Form13->BitBtn6);
        EXPECT_TRUE(Form13->Panel3->Visible());
        EXPECT_EQ(Form13->Panel3->Left(), 176);
        EXPECT_EQ(Form13->Panel3->Top(), 3);
        const TStrings& help = Form13->Memo1->Lines();
        ASSERT_EQ(help.Count(), 34);
        EXPECT_EQ(help[0], "");
        EXPECT_EQ(help[1], "    结转件数和数量是指起始日期之前的净出库件数和数量（出库-退库）。");
        EXPECT_EQ(help[10], "    ");
        EXPECT_EQ(help[33], "如果将折算单价改为0，则折算处理就是退回处理。");
        UserInput::Click(Form13->Button3);
        EXPECT_FALSE(Form13->Panel3->Visible());
    });
}

} // namespace
