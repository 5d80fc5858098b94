// Browsing the documents of the current contract in the rent-out and return windows: the document list,
// 后单 and 前单, 增单's numbering, 查找 and 全部, opening from the list, showing, closing and the help panel.
#include <gtest/gtest.h>

#include "contracts/contract_details_window.h"
#include "support/document_fixture.h"

namespace {

// Tests of the rent-out window (Form18, kRentOut) and the return window (Form19, kReturn) over the
// lines of contract HT'1. Each test runs its checks inside InWindow while the window is shown. The
// checks cover the document list's rows, the number in Label7, documentSequence and the
// documentListStale flag. The list steps by 前单 (SpeedButton8) and 后单 (SpeedButton7), and 增单
// (SpeedButton9) starts a new document numbered after the last readable one. The search and 全部
// buttons (Button1, Button2) are shown by ShowAllDocumentsMode. Most tests end by checking that no
// message box appeared, so an unexpected prompt fails them.
const DocumentWindowCase& kRentOut = kDocumentWindows[0];
const DocumentWindowCase& kReturn = kDocumentWindows[1];

// Rent-out documents 1 (two dates), 2 and 10 of HT'1, written out of order; one return document; a rent-out
// document of the other contract.
class DocumentListTest : public DocumentTest {
protected:
    // Seeds tavo21.DB with contract, direction (1 rent-out, -1 return), document sequence and date
    // per line. Document 1 gets lines on 04-03 and 04-01, so the list shows it twice, ordered
    // 04-01 then 04-03.
    void WriteLines() override {
        WriteMovementLine("HT'1", 1, 10, "2024-04-02");
        WriteMovementLine("HT'1", 1, 1, "2024-04-03");
        WriteMovementLine("HT'1", 1, 2, "2024-04-05");
        WriteMovementLine("HT'1", 1, 1, "2024-04-01");
        WriteMovementLine("HT'1", -1, 1, "2024-04-10");
        WriteMovementLine("HT-2", 1, 5, "2024-04-01");
    }
    // Deletes the rows one at a time until the table is empty, so each case of the numbering test
    // sees only its own documents.
    static void ClearLines() {
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        while (!lines.IsEmpty())
            lines.Delete();
    }
    // What 汇总显示 shows: the list with its search range and buttons.
    static void ShowAllDocumentsMode(const DocumentWindowCase& w) {
        // Sets mode 0 and then hides the grid and shows the search controls directly, so the
        // Button1 and Button2 clicks that follow reach visible controls.
        TDocumentWindow* f = w.form();
        f->RadioGroup1->SetItemIndex(0);
        w.grid()->Hide();
        for (TControl* c : std::initializer_list<TControl*>{f->Button1, f->Button2, f->Edit5, f->UpDown2, f->ComboBox2,
                                                             f->Edit6, f->Edit7, f->UpDown3, f->ComboBox3, f->Edit8})
            c->Show();
    }
};

// Rows are "number date", ordered by sequence then date: 1, 1, 2, 10, not by date. The window
// opens on the last row, HT'1-10, whose date appears unpadded as 2024-4-2 with its single line in
// the grid.
TEST_F(DocumentListTest, ListShowsEachDocumentDateInSequenceOrderAndOpensOnTheLast) {
    InWindow(kRentOut, [&] {
        EXPECT_EQ(Rows(kRentOut.list()), (std::vector<std::string>{"HT'1-1 2024-04-01", "HT'1-1 2024-04-03",
                                                                   "HT'1-2 2024-04-05", "HT'1-10 2024-04-02"}));
        EXPECT_EQ(kRentOut.list()->Columns()[0]->Title.Caption(), "单据号");
        EXPECT_EQ(kRentOut.list()->Columns()[1]->Title.Caption(), "出库日期");
        EXPECT_EQ(Form18->Label7->Caption(), "HT'1-10");
        EXPECT_EQ(Form18->documentSequence, 10);
        EXPECT_EQ(Form18->lineDate->JoinedText(), "2024-4-2") << "the shown row's date";
        EXPECT_EQ(Rows(kRentOut.grid()).size(), 1u) << "the shown document's lines";
    });
    // The return list holds only the direction -1 line, and its date heading carries a leading
    // space.
    InWindow(kReturn, [&] {
        EXPECT_EQ(Rows(kReturn.list()), (std::vector<std::string>{"HT'1-1 2024-04-10"}));
        EXPECT_EQ(kReturn.list()->Columns()[1]->Title.Caption(), " 退库日期");
        EXPECT_EQ(Form19->Button1->Caption(), "查询");
    });
    EXPECT_TRUE(Boxes().empty());
}

// Starting on HT'1-10, four 前单 clicks visit 2, 1 (04-03) and 1 (04-01), and the fourth stays on
// the first row. Four 后单 clicks then climb back and stay on 10.
TEST_F(DocumentListTest, NextAndPreviousStepThroughTheRowsAndStopAtTheEnds) {
    InWindow(kRentOut, [&] {
        auto shown = [&] { return Form18->Label7->Caption() + " " + Form18->lineDate->JoinedText(); };
        std::vector<std::string> seen;
        for (int i = 0; i < 4; ++i) {
            UserInput::Click(Form18->SpeedButton8);
            seen.push_back(shown());
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"HT'1-2 2024-4-5", "HT'1-1 2024-4-3", "HT'1-1 2024-4-1",
                                                  "HT'1-1 2024-4-1"}));
        // The list is per document and date, but the grid shows every line of the shown document,
        // so document 1 shows both of its lines.
        EXPECT_EQ(Rows(kRentOut.grid()).size(), 2u) << "both lines of document 1";
        seen.clear();
        for (int i = 0; i < 4; ++i) {
            UserInput::Click(Form18->SpeedButton7);
            seen.push_back(shown());
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"HT'1-1 2024-4-3", "HT'1-2 2024-4-5", "HT'1-10 2024-4-2",
                                                  "HT'1-10 2024-4-2"}));
        EXPECT_EQ(Form18->documentSequence, 10);
    });
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentListTest, NewDocumentFollowsTheLastReadableNumber) {
    struct Case {
        const char* name;
        // When the number is empty, the line is stored as contract-sequence, such as HT'1-2.
        std::vector<std::pair<int, std::string>> documents; // M21 and M20 (empty: contract-n)
        const char* opened;
        int openedSequence;
        const char* next;
        int nextSequence;
    };
    // After 1, 2 and 10 the next is HT'1-11. When the last document's number HT'1-x cannot be
    // read, it opens with sequence 0 and the next follows the last readable number (1), giving
    // HT'1-2 rather than following M21's 99. When no number is readable, numbering restarts at 1.
    const Case cases[] = {
        {"no document", {}, "HT'1-1", 1, "HT'1-1", 1},
        {"after a gap", {{1, ""}, {2, ""}, {10, ""}}, "HT'1-10", 10, "HT'1-11", 11},
        {"unreadable last", {{1, ""}, {99, "HT'1-x"}}, "HT'1-x", 0, "HT'1-2", 2},
        {"only unreadable", {{3, "HT'1-3a"}}, "HT'1-3a", 0, "HT'1-1", 1},
    };
    // Every case runs in both windows, with lines written in the window's own direction (w.kind).
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            ClearLines();
            for (const auto& [n, number] : c.documents)
                WriteMovementLine("HT'1", w.kind, n, "2024-04-01", 0, number);
            InWindow(w, [&] {
                TDocumentWindow* f = w.form();
                EXPECT_EQ(f->Label7->Caption(), c.opened);
                EXPECT_EQ(f->documentSequence, c.openedSequence);
                // 增单 switches to 分单显示 with an insert row ready in column 0, dated 2024-5-7, and
                // marks the list stale.
                UserInput::Click(f->SpeedButton9);
                EXPECT_EQ(f->Label7->Caption(), c.next);
                EXPECT_EQ(f->documentSequence, c.nextSequence);
                EXPECT_EQ(f->RadioGroup1->ItemIndex(), 1);
                EXPECT_TRUE(w.grid()->Visible());
                EXPECT_EQ(w.lines()->State(), dsInsert) << "a new line ready";
                EXPECT_EQ(w.grid()->SelectedIndex(), 0);
                EXPECT_EQ(f->lineDate->JoinedText(), "2024-5-7");
                EXPECT_EQ(f->documentListStale, 1);
                // Typing a code and Tab stores the line. The checks below find it by its new
                // number and expect the catalogue name 钢管 filled in for GG6.
                DBGridInput::TypeText(w.grid(), "GG6");
                DBGridInput::PressKey(w.grid(), VK_TAB);
            });
            TTable stored;
            stored.SetTableName("tavo21.DB");
            stored.Open();
            // ASSERT ends the whole test on a miss, not just this case.
            ASSERT_TRUE(stored.Locate("M20", {Variant(std::string(c.next))}));
            EXPECT_EQ(stored.FieldByName("M21")->AsInteger(), c.nextSequence);
            EXPECT_EQ(stored.FieldByName("M10")->AsString(), "HT'1");
            EXPECT_EQ(stored.FieldByName("M2")->AsString(), "钢管");
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentListTest, PreviousAfterNewDocumentOrShowAllReopensTheListOnItsLastRow) {
    // Counted first, so the check after the window closes can prove that the empty new document
    // wrote no line.
    const int stored = StoredLines();
    InWindow(kRentOut, [&] {
        // 前单 right after 增单 reopens the list on its last row (HT'1-10) and steps one back to
        // HT'1-2, clearing the stale flag.
        UserInput::Click(Form18->SpeedButton9);
        UserInput::Click(Form18->SpeedButton8);
        EXPECT_EQ(Form18->Label7->Caption(), "HT'1-2") << "one row back from the last";
        EXPECT_EQ(Form18->documentListStale, 0);
        EXPECT_EQ(Rows(kRentOut.grid()).size(), 1u);

        ShowAllDocumentsMode(kRentOut);
        // In the rent-out window, 全部 sets the stale flag and moves to the list's first row. The
        // return window's 全部 below leaves the flag at 0.
        UserInput::Click(Form18->Button2);
        EXPECT_EQ(Form18->documentListStale, 1);
        EXPECT_EQ(Form18->Label7->Caption(), "HT'1-1") << "全部 opens the list on its first row";
    });
    EXPECT_EQ(StoredLines(), stored) << "the new document without a line stores nothing";
    // Showing the window again clears the flag that 全部 left.
    InWindow(kRentOut, [&] { EXPECT_EQ(Form18->documentListStale, 0) << "cleared by showing"; });
    InWindow(kReturn, [&] {
        ShowAllDocumentsMode(kReturn);
        UserInput::Click(Form19->Button2);
        EXPECT_EQ(Form19->documentListStale, 0);
    });
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentListTest, SearchListsTheRangeOnlyWhileACustomerIsShown) {
    InWindow(kRentOut, [&] {
        ShowAllDocumentsMode(kRentOut);
        // Setting the end before the start. The search copies the range into Edit2 and Edit4 as
        // unpadded text and keeps only the rows dated 04-02 to 04-03, still in sequence order.
        Form18->rangeEnd->SetDate(2024, 4, 3);
        Form18->rangeStart->SetDate(2024, 4, 2);
        UserInput::Click(Form18->Button1);
        EXPECT_EQ(Form18->Edit2->Text(), "2024-4-2");
        EXPECT_EQ(Form18->Edit4->Text(), "2024-4-3");
        EXPECT_EQ(Rows(kRentOut.list()), (std::vector<std::string>{"HT'1-1 2024-04-03", "HT'1-10 2024-04-02"}));
        EXPECT_EQ(Form18->Label7->Caption(), "HT'1-1");
        EXPECT_EQ(Form18->RadioGroup1->ItemIndex(), 0);
        EXPECT_FALSE(kRentOut.grid()->Visible());

        // Label6 holds the customer. With it empty, the search ignores the range and lists all
        // four rows.
        Form18->Label6->SetCaption("");
        UserInput::Click(Form18->Button1);
        EXPECT_EQ(Rows(kRentOut.list()).size(), 4u) << "no customer: every document";

        Form18->Label6->SetCaption("甲公司");
        UserInput::Click(Form18->Button1);
        // 全部 lists everything again. It leaves rangeStart at the date of the searched list's first
        // row (HT'1-1, 04-03) and rangeEnd at 2024-5-7, and clears Edit2.
        UserInput::Click(Form18->Button2);
        EXPECT_EQ(Rows(kRentOut.list()).size(), 4u);
        EXPECT_EQ(Form18->rangeStart->JoinedText(), "2024-4-3") << "the first row's date before 全部";
        EXPECT_EQ(Form18->rangeEnd->JoinedText(), "2024-5-7");
        EXPECT_EQ(Form18->Edit2->Text(), "");

        // A double click opens the row's document.
        DBGridInput::DblClickCell(kRentOut.list(), 2, 0);
        // Row 2 of the full list is HT'1-2. Double-clicking it switches to 分单显示 with that
        // document's one line.
        EXPECT_EQ(Form18->Label7->Caption(), "HT'1-2");
        EXPECT_EQ(Form18->RadioGroup1->ItemIndex(), 1);
        EXPECT_TRUE(kRentOut.grid()->Visible());
        EXPECT_EQ(Rows(kRentOut.grid()).size(), 1u);
    });
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentListTest, ClosingCompletesTheLineUnlessSubtotalOrDateColumn) {
    struct Case {
        const char* name;
        bool subtotal;
        int column;
        bool titleBar;
        bool completes;
    };
    // Both the close button and the title bar complete the line. Completion is skipped while the
    // subtotal view is ticked or the date column (1) is selected, and then the line stays marked
    // changed.
    const Case cases[] = {
        {"close button", false, 0, false, true},
        {"title bar", false, 0, true, true},
        {"subtotal view", true, 0, false, false},
        {"date column", false, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These steps run inside the modal window, which is opened below by picking the window's
        // command.
        OnModal(Form18, [&] {
            // The shown document's one line has its code only.
            UserInput::Focus(kRentOut.grid());
            kRentOut.grid()->SetSelectedIndex(c.column);
            Form18->CheckBox1->SetChecked(c.subtotal);
            // Marks the line as typed into before it is reopened, so closing has a pending line to
            // complete.
            Form18->DBGrid2->Line().NoteTyped(); // typed into: the line's owner opened it
            kRentOut.grid()->Line().Open();
            Form18->undoKind = 1;
            if (c.titleBar)
                UserInput::CloseBox(Form18);
            else
                UserInput::Click(Form18->BitBtn4);
        });
        UserInput::Pick(kRentOut.command());
        EXPECT_FALSE(Form18->Visible());
        EXPECT_EQ(LineTables->RentOutLines().FieldByName("M2")->AsString(), c.completes ? "钢管" : "");
        EXPECT_EQ(Form18->DBGrid2->Line().Changed(), !c.completes);
        // Editing state and undoKind are reset on every close, whether or not the line was
        // completed.
        EXPECT_EQ(LineTables->gridEditing, 0);
        EXPECT_EQ(Form18->undoKind, 0);
        Form18->CheckBox1->SetChecked(false);
        // Back to the code only for the next case, as the window's own commands write (the date
        // column may still be selected).
        Form18->dateEditAllowed = 1;
        LineTables->RentOutLines().Edit();
        LineTables->RentOutLines().FieldByName("M2")->SetAsString("");
        LineTables->RentOutLines().Post();
        Form18->dateEditAllowed = 0;
    }
    EXPECT_TRUE(Boxes().empty());
}

// On an 800-pixel-wide screen, both windows are placed at Top 0 instead of being centred.
TEST_F(DocumentListTest, ShowingOnAn800PixelScreenStartsAtTheTop) {
    backend.SetScreenSize(800, 600);
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        InWindow(w, [&] { EXPECT_EQ(w.form()->Top(), 0); });
    }
}

TEST_F(DocumentListTest, ShowingElsewhereCentresTheWindow) {
    backend.SetScreenSize(1280, 1024);
    InWindow(kRentOut, [&] { EXPECT_GT(Form18->Top(), 0); });
}

TEST_F(DocumentListTest, CombinedDisplayShowsTheDocumentOfTheCurrentLine) {
    // A line with sequence 0 whose number is then blanked, standing for a line typed in 合并显示.
    // Last() relies on the new line being the table's last row.
    WriteMovementLine("HT'1", 1, 0, "2024-04-06", 0, "-");
    {
        // A line typed in 合并显示 has no document number.
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        lines.Last();
        lines.Edit();
        lines.FieldByName("M20")->SetAsString("");
        lines.Post();
    }
    // Mode 2 is set on both forms before showing, so each window opens in 合并显示.
    for (const DocumentWindowCase& w : kDocumentWindows)
        w.form()->RadioGroup1->SetItemIndex(2);
    InWindow(kRentOut, [&] {
        EXPECT_EQ(Rows(kRentOut.grid()).size(), 5u) << "every rent-out line of the contract";
        // 前单 and 后单 are disabled in 合并显示. Moving down the grid instead follows each line's own
        // document.
        EXPECT_FALSE(Form18->SpeedButton8->Enabled());
        EXPECT_FALSE(Form18->SpeedButton7->Enabled());
        std::vector<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            seen.push_back(Form18->Label7->Caption() + " " + std::to_string(Form18->documentSequence));
            DBGridInput::PressKey(kRentOut.grid(), VK_DOWN);
        }
        // Lines come in written order: 10, 1, 2, 1. The fifth, numberless line shows HT'1-1 with
        // sequence 1.
        EXPECT_EQ(seen, (std::vector<std::string>{"HT'1-10 10", "HT'1-1 1", "HT'1-2 2", "HT'1-1 1", "HT'1-1 1"}));
        // The last down key may leave an appended insert row, which is cancelled so nothing extra
        // is stored.
        if (kRentOut.lines()->State() == dsInsert) kRentOut.lines()->Cancel();
    });
    // A contract without return lines shows its first number.
    UserInput::Type(Form2->Edit1, "HT-2");
    UserInput::PressKey(Form2->Edit1, VK_RETURN);
    InWindow(kReturn, [&] { EXPECT_EQ(Form19->Label7->Caption(), "HT-2-1"); });
}

TEST_F(DocumentListTest, HelpPanelShowsTheHintsAndCloses) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        InWindow(w, [&] {
            TDocumentWindow* f = w.form();
            UserInput::Click(f->SpeedButton4);
            EXPECT_TRUE(f->Panel1->Visible());
            const size_t count = f->helpLabels.size();
            // The rent-out panel has 12 hint labels and the return panel 6. Only the rent-out
            // panel's last two are shown in white on red.
            ASSERT_EQ(count, w.kind == 1 ? 12u : 6u);
            EXPECT_EQ(f->helpLabels[0]->Caption(), "输入编号按Tab或Enter键可调出器材设置中的相应内容，也可以在下拉");
            const TLabel* last = f->helpLabels.back();
            if (w.kind == 1) {
                EXPECT_EQ(last->Caption(), "       必须输入器材库中已有的编号，如没有可以到器材设置中添加。");
                for (const TLabel* red : {f->helpLabels[10], f->helpLabels[11]}) {
                    EXPECT_EQ(red->Color(), clRed);
                    EXPECT_EQ(red->Font().Color(), clWhite);
                }
                EXPECT_NE(f->helpLabels[9]->Color(), clRed);
            } else {
                EXPECT_EQ(last->Caption(), "点杂费按钮可以在输入数量及单价后自动计算其它应收费用。");
            }
            UserInput::Click(f->Button3);
            EXPECT_FALSE(f->Panel1->Visible());
        });
    }
}

TEST_F(DocumentListTest, ButtonsCarryTheirCaptionsAndHints) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        TDocumentWindow* f = w.form();
        const bool rentOut = w.kind == 1;
        // SpeedButton10 and SpeedButton11 swap roles between the two windows, so each is picked by
        // side before checking.
        TSpeedButton* allDates = rentOut ? f->SpeedButton10 : f->SpeedButton11;
        TSpeedButton* fees = rentOut ? f->SpeedButton11 : f->SpeedButton10;
        EXPECT_EQ(allDates->Hint(), "更改本单全部日期");
        EXPECT_EQ(fees->Caption(), "杂费");
        EXPECT_EQ(f->SpeedButton6->Hint(), "更改本行日期");
        std::vector<std::string> captions;
        for (TControl* c : std::initializer_list<TControl*>{f->SpeedButton9, f->SpeedButton8, f->SpeedButton7,
                                                             f->SpeedButton1, f->SpeedButton3, f->SpeedButton2,
                                                             f->SpeedButton5, f->SpeedButton4, f->BitBtn1,
                                                             f->BitBtn2, f->BitBtn3})
            captions.push_back(c->Caption());
        // The undo caption is spelled differently per window: 撤销 for rent-out, 撤消 for return.
        EXPECT_EQ(captions, (std::vector<std::string>{"增单", "前单", "后单", "添加", "插入", "删除",
                                                      rentOut ? "撤销" : "撤消", "帮助", "打印预览", "打   印",
                                                      "生成EXCEL"}));
        EXPECT_EQ(f->ClientWidth(), 792);
        EXPECT_EQ(f->ClientHeight(), 541);
    }
}

} // namespace
