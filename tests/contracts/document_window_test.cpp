// The rent-out and return windows' line grids driven from the keyboard and the mouse: the line columns,
// Enter by the key mode, clicks opening the editor, Ctrl+Delete kept away, and the spoken digits.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/document_window.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "shell/settings_window.h"
#include "shell/video_window.h"
#include "support/app_fixture.h"

namespace {

// Describes one document window so each test can loop over both; the three accessors are
// captureless lambdas, so Form18, Form19 and LineTables are read each time a test calls them
// rather than when this constant array is initialised.
struct Window {
    const char* name;
    TDocumentWindow* (*form)();
    TDBGrid* (*grid)();
    TTable* (*lines)();
};
// The form lambdas state their return type so that both convert to TDocumentWindow*; the grid is
// DBGrid2 on the rent-out window but DBGrid1 on the return window.
const Window kWindows[] = {
    {"rent-out", []() -> TDocumentWindow* { return Form18; }, [] { return Form18->DBGrid2; },
     [] { return &LineTables->RentOutLines(); }},
    {"return", []() -> TDocumentWindow* { return Form19; }, [] { return Form19->DBGrid1; },
     [] { return &LineTables->ReturnLines(); }},
};

class DocumentWindowTest : public AppTest {
protected:
    // The program folder is the test's folder, with sounds for some digits only.
    void PrepareFolder() override {
        // Sound paths resolve under this folder, which is why TickedDigitsAreSpoken expects
        // Folder()/com/<digit>.wav.
        SetProgramFolder(Folder().string());
        std::filesystem::create_directory(Folder() / "com");
        // Only 1, 2, 5 and 7 get a file; typing 3 therefore finds no sound, which
        // AMissingSoundIsReportedAndTheLineStaysMarked relies on.
        for (const char* digit : {"1", "2", "5", "7"})
            WriteFile(std::string("com/") + digit + ".wav", "RIFF");
    }

    // Two lines in the window's line table; the window shown with its grid on the first line.
    void OpenWith2Lines(const Window& w) {
        // Each call appends two more lines, A1 and A2, through the window's line table.
        TTable* lines = w.lines();
        for (const char* code : {"A1", "A2"}) {
            lines->Append();
            lines->FieldByName("M1")->SetAsString(code);
            lines->Post();
        }
        // The cursor goes back to record 1, so a single Enter that changes line lands on RecNo 2.
        lines->First();
        w.form()->Show();
        // Key presses and typed text in the tests go to whichever grid has the focus.
        UserInput::Focus(w.grid());
    }
};

// The two grids differ only at column positions 4 and 5 (M16 and M17 against M11 and M5); column 1
// carries each window's own date caption, and column 10, bound to M19, has a six-value pick list
// on rent-out but twelve entries showing nine rows at a time on return.
TEST_F(DocumentWindowTest, LineGridsShowTheElevenLineColumns) {
    const std::vector<std::string> rentOut{"M1", "M8", "M2", "M3",  "M16", "M17",
                                           "M4", "M6", "M9", "M13", "M19"};
    const std::vector<std::string> back{"M1", "M8", "M2", "M3", "M11", "M5", "M4", "M6", "M9", "M13", "M19"};
    // Collects each column's field name in grid order, so a reordered or missing column fails the
    // comparison.
    auto fields = [](TDBGrid* grid) {
        std::vector<std::string> names;
        for (int i = 0; i < grid->Columns().Count(); ++i)
            names.push_back(grid->Columns()[i]->FieldName());
        return names;
    };
    EXPECT_EQ(fields(Form18->DBGrid2), rentOut);
    EXPECT_EQ(fields(Form19->DBGrid1), back);
    EXPECT_EQ(Form18->DBGrid2->DataSet(), &LineTables->RentOutLines());
    EXPECT_EQ(Form19->DBGrid1->DataSet(), &LineTables->ReturnLines());
    EXPECT_EQ(Form18->DBGrid2->Columns()[1]->Title.Caption(), "出库日期");
    EXPECT_EQ(Form19->DBGrid1->Columns()[1]->Title.Caption(), "退库日期");
    EXPECT_EQ(Form18->DBGrid2->Columns()[10]->PickList.Values(),
              (std::vector<std::string>{"运费", "装车费", "清理上油", "袋子费", "打包带", "其它"}));
    EXPECT_EQ(Form19->DBGrid1->Columns()[10]->PickList.Count(), 12);
    EXPECT_EQ(Form19->DBGrid1->Columns()[10]->DropDownRows, 9);
    EXPECT_EQ(Form18->CheckBox2->Caption(), "朗读数字");
    EXPECT_FALSE(Form18->Visible());
}

// Key mode is Form16->RadioGroup1: in mode 0, Enter at column 0 acts as Tab, and at column 4 it
// moves to the next record's column 0; in mode 1, Enter on the last line puts the table into
// dsInsert.
TEST_F(DocumentWindowTest, EnterMovesOnAsTheKeyModeSays) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        OpenWith2Lines(w);
        TDBGrid* grid = w.grid();
        TTable* lines = w.lines();

        Form16->RadioGroup1->SetItemIndex(0);
        DBGridInput::PressKey(grid, VK_RETURN);
        EXPECT_EQ(grid->SelectedIndex(), 1) << "Enter in 编号 moves on as Tab does";
        grid->SetSelectedIndex(4);
        DBGridInput::PressKey(grid, VK_RETURN);
        EXPECT_EQ(lines->RecNo(), 2) << "Enter in 件数 goes to the next line";
        EXPECT_EQ(grid->SelectedIndex(), 0);

        // Setting mode 1 alone is not enough; the Enter has to come on the last line for a line to
        // be appended.
        Form16->RadioGroup1->SetItemIndex(1);
        lines->Last(); // the two windows' tables share one file
        grid->SetSelectedIndex(2);
        DBGridInput::PressKey(grid, VK_RETURN);
        EXPECT_EQ(lines->State(), dsInsert) << "Enter on the last line appends one";
        EXPECT_EQ(grid->SelectedIndex(), 0);
        DBGridInput::PressKey(grid, VK_TAB);
        EXPECT_EQ(grid->SelectedIndex(), 1) << "Tab still moves one column";
        // The Enter that appended the line is what sets movedByKey to 1; the Tab after it still
        // moves only one column.
        EXPECT_EQ(w.form()->movedByKey, 1);
        // Escape is sent while the table is still in insert state, before the window is hidden and
        // the loop moves on to the other window.
        DBGridInput::PressKey(grid, VK_ESCAPE);
        w.form()->Hide();
    }
}

// ClickCell(grid, 1, 5) addresses the second line (RecNo 2) and column 5, and opens the editor in
// that cell.
TEST_F(DocumentWindowTest, ClickOpensTheCellEditorWithoutMovingFurther) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        OpenWith2Lines(w);
        // Preset to 1 so the test can see the click clear it.
        w.form()->movedByKey = 1;
        DBGridInput::ClickCell(w.grid(), 1, 5);
        EXPECT_EQ(w.lines()->RecNo(), 2);
        EXPECT_EQ(w.grid()->SelectedIndex(), 5);
        EXPECT_TRUE(w.grid()->EditorMode());
        EXPECT_EQ(w.form()->skipNextEnter, 0);
        EXPECT_EQ(w.form()->movedByKey, 0);
        // gridEditing lives on LineTables and so is shared by both windows.
        EXPECT_EQ(LineTables->gridEditing, 1) << "entering the column";
        w.form()->Hide();
    }
}

// Neither window deletes a line or asks for confirmation on Ctrl+Delete.
TEST_F(DocumentWindowTest, CtrlDeleteDeletesNothing) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        OpenWith2Lines(w);
        const int count = w.lines()->RecordCount();
        DBGridInput::PressKey(w.grid(), VK_DELETE, ssCtrl);
        EXPECT_EQ(w.lines()->RecordCount(), count);
        EXPECT_TRUE(Boxes().empty()) << "no confirmation either";
        w.form()->Hide();
    }
    // The file is opened directly: each of the two windows appended A1 and A2 into the shared
    // file, so 2 × 2 = 4 records.
    TTable table("count");
    table.SetTableName("tavo21.DB");
    table.Open();
    EXPECT_EQ(table.RecordCount(), 4);
}

// With CheckBox2 ticked, typing "12.5" opens 1.wav, 2.wav and 5.wav in that order; the '.' opens
// nothing.
TEST_F(DocumentWindowTest, TickedDigitsAreSpoken) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        OpenWith2Lines(w);
        w.form()->CheckBox2->SetChecked(true);
        // Events recorded before the typing are skipped, so only this window's sounds are
        // compared.
        const size_t before = backend.MediaEvents().size();
        DBGridInput::TypeText(w.grid(), "12.5");

        std::vector<std::string> opened;
        for (size_t i = before; i < backend.MediaEvents().size(); ++i)
            if (backend.MediaEvents()[i].command == MediaCommand::Open)
                opened.push_back(backend.MediaEvents()[i].fileName);
        const std::string com = Folder().string() + "/com/";
        EXPECT_EQ(opened, (std::vector<std::string>{com + "1.wav", com + "2.wav", com + "5.wav"}));
        EXPECT_EQ(Form45->MediaPlayer1->Mode(), mpPlaying);
        EXPECT_EQ(w.grid()->EditorText(), "12.5") << "the grid still takes each character";
        EXPECT_EQ(w.grid()->Line().State(), LineState::Editing) << "the typed text awaits its cell";
        DBGridInput::PressKey(w.grid(), VK_ESCAPE);
        DBGridInput::PressKey(w.grid(), VK_ESCAPE);
        w.form()->Hide();
    }
}

// gridEditing is reset first so the test sees that the typing itself sets it to 1, even with no
// sound played.
TEST_F(DocumentWindowTest, UntickedTypingStillMarksTheLine) {
    OpenWith2Lines(kWindows[0]);
    LineTables->gridEditing = 0;
    DBGridInput::TypeText(Form18->DBGrid2, "7");
    EXPECT_EQ(Form18->DBGrid2->Line().State(), LineState::Editing);
    EXPECT_EQ(LineTables->gridEditing, 1);
    EXPECT_TRUE(backend.MediaEvents().empty());
}

// Typing 3 has no 3.wav to open, so an exception box appears, but the grid and gridEditing still
// record the edit.
TEST_F(DocumentWindowTest, AMissingSoundIsReportedAndTheLineStaysMarked) {
    OpenWith2Lines(kWindows[0]);
    Form18->CheckBox2->SetChecked(true);
    LineTables->gridEditing = 0;
    DBGridInput::TypeText(Form18->DBGrid2, "3");
    EXPECT_EQ(LastBox().kind, BoxKind::Exception);
    EXPECT_EQ(Form18->DBGrid2->Line().State(), LineState::Editing);
    EXPECT_EQ(LineTables->gridEditing, 1);
}

// The manual sheet's grid on Form1 follows the same key mode 1 setting: Enter moves from column 0
// to column 1.
TEST_F(DocumentWindowTest, TheManualSheetTurnsEnterIntoTab) {
    Form1->RadioButton1->SetChecked(true);
    Form1->Panel1->Show();
    Form1->Show();
    Form16->RadioGroup1->SetItemIndex(1);
    UserInput::Focus(Form1->DBGrid3);
    DBGridInput::PressKey(Form1->DBGrid3, VK_RETURN);
    EXPECT_EQ(Form1->DBGrid3->SelectedIndex(), 1);
}

} // namespace
