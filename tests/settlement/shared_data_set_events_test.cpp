// The shared line tables as the document windows and the manual sheet edit them: the completion as the clerk
// leaves a line, the date guard, the edit, add and delete gates, the document number in 合并显示 and the
// modified mark.
#include <gtest/gtest.h>

#include "contracts/change_locks.h"
#include "platform/sys/exception.h"
#include "support/document_fixture.h"
#include "support/edit_password_home.h"

namespace {

// The first document window case serves as the rent-out window; its grid is Form18's DBGrid2.
const DocumentWindowCase& kRentOut = kDocumentWindows[0];
// The box shown when the date cell is typed into is compared character for character, punctuation
// included.
const char* const kDateByCommands = "请用上面的日期控件选择日期，然后点右侧箭头！";

// HT'1: rent-out document 1 with one line of 10 pieces, 7 on 2024-04-01; a return document 1 likewise;
// a sheet line of 5 pieces for the sheet's design-time contract.
class SharedDataSetEventsTest : public DocumentTest {
protected:
    // The pieces field depends on the line's kind: M16 on the rent-out line (M18 1) and M11 on the
    // return line. Both get 10 pieces. The sheet line gets contract '000001' so that it passes the
    // SheetLines filter.
    void WriteLines() override {
        WriteMovementLine("HT'1", 1, 1, "2024-04-01");
        WriteMovementLine("HT'1", -1, 1, "2024-04-01");
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        for (lines.First(); !lines.Eof(); lines.Next()) {
            lines.Edit();
            lines.FieldByName(lines.FieldByName("M18")->AsInteger() == 1 ? "M16" : "M11")->SetAsFloat(10);
            lines.Post();
        }
        TTable sheet;
        sheet.SetTableName("tavo2.DB");
        sheet.Open();
        sheet.Append();
        sheet.FieldByName("M10")->SetAsString("000001");
        sheet.FieldByName("M1")->SetAsString("GG6");
        sheet.FieldByName("M11")->SetAsFloat(5);
        sheet.Post();
    }
    void SetUp() override {
        DocumentTest::SetUp();
        // A password "pw" is stored under the test folder, so only the answer "pw" passes a lock.
        home.emplace(Folder() / "home");
        home->Set("pw");
    }
    void TearDown() override {
        // The password home is dropped before the base tear-down, the reverse of the order it was
        // set up in.
        home.reset();
        DocumentTest::TearDown();
    }
    // The grid on the stored line, in a column reached while no lock was on.
    static void Reach(const DocumentWindowCase& w, int column) {
        UserInput::Focus(w.grid());
        w.lines()->First();
        w.grid()->SetSelectedIndex(column);
    }
    // Reads the file, not the shared table, so it shows only what was posted. The first line of
    // the given kind is returned: 1 for rent-out, -1 for return.
    static std::string Stored(const char* field, int kind = 1) {
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        lines.Locate("M18", {Variant(kind)});
        return lines.FieldByName(field)->AsString();
    }
    // Held in an optional so it can be built in SetUp once Folder() exists, and released in
    // TearDown.
    std::optional<EditPasswordHome> home;
};

// The clerk's way out of a line completes it; a move of the cursor by code stores what was typed and
// completes nothing, whatever gridEditing says.
TEST_F(SharedDataSetEventsTest, ALineIsCompletedAsTheClerkLeavesItNotByAMoveOfTheCursor) {
    struct Case {
        const char* name;
        bool byClerk;
        int gridEditing;
        bool shown;
        bool completes;
    };
    // Three cases: the clerk's ↑ in the shown window completes "kj" to "KJ" 扣件. A move by code
    // completes nothing even with gridEditing 1. A hidden window gets no document number in M20.
    for (const Case& c : {Case{"↑ by the clerk, shown", true, 0, true, true},
                          Case{"a move by code, editing, shown", false, 1, true, false},
                          Case{"window hidden", false, 1, false, false}}) {
        SCOPED_TRACE(c.name);
        auto typeAndMove = [&] {
            TTable& lines = LineTables->RentOutLines();
            lines.Append();
            if (c.byClerk) {
                UserInput::Focus(kRentOut.grid());
                kRentOut.grid()->SetSelectedIndex(0);
                DBGridInput::TypeText(kRentOut.grid(), "kj");
                // gridEditing is set after the typing and before the key, so the leave event sees
                // the case's value and not one the typing left.
                LineTables->gridEditing = c.gridEditing;
                DBGridInput::PressKey(kRentOut.grid(), VK_UP);
            } else {
                lines.FieldByName("M1")->SetAsString("kj");
                LineTables->gridEditing = c.gridEditing;
                lines.First(); // posts the line, then moves
            }
        };
        // Only inside InWindow is the rent-out document shown, which is what gives the stored line
        // its "HT'1-1" number.
        if (c.shown)
            InWindow(kRentOut, typeAndMove);
        else
            typeAndMove();
        TTable stored;
        stored.SetTableName("tavo21.DB");
        stored.Open();
        // The appended line is the last one in the file.
        stored.Last();
        EXPECT_EQ(stored.FieldByName("M1")->AsString(), c.completes ? "KJ" : "kj");
        EXPECT_EQ(stored.FieldByName("M2")->AsString(), c.completes ? "扣件" : "");
        EXPECT_EQ(stored.FieldByName("M20")->AsString(), c.shown ? "HT'1-1" : "") << "kept in the shown document";
        // Deleting it leaves the file with its two written lines for the next case.
        stored.Delete();
    }
}

// For each document window, typing into column 1, the date, shows kDateByCommands and leaves the
// table browsing. With dateEditAllowed set, the same typing starts an edit and shows no box.
TEST_F(SharedDataSetEventsTest, DateCellTakesNoTypingUnlessTheWindowAllowsIt) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        InWindow(w, [&] {
            Reach(w, 1);
            DBGridInput::TypeText(w.grid(), "9");
            EXPECT_EQ(LastBox().text, kDateByCommands);
            EXPECT_EQ(w.lines()->State(), dsBrowse);
            const size_t boxes = Boxes().size();

            // The flag is reset after the cancel, so the window leaves as it came, and the stored
            // date checked below stays 2024-04-01.
            w.form()->dateEditAllowed = 1;
            DBGridInput::TypeText(w.grid(), "9");
            EXPECT_EQ(w.lines()->State(), dsEdit);
            EXPECT_EQ(Boxes().size(), boxes);
            w.lines()->Cancel();
            w.form()->dateEditAllowed = 0;
        });
        EXPECT_EQ(Stored("M8", w.kind), "2024-04-01");
    }
}

TEST_F(SharedDataSetEventsTest, EditLockAsksBeforeAStoredLineWithPiecesChanges) {
    struct Case {
        const char* name;
        bool piecesEmpty;
        std::optional<std::string> answer;
        bool edits;
        const char* box;
    };
    // A line with no pieces is treated as still being filled in, so it edits without a prompt. A
    // cancelled or wrong answer refuses the edit, and only the wrong answer shows 密码错误!; "pw"
    // grants it.
    const Case cases[] = {
        {"no pieces yet", true, std::nullopt, true, nullptr},
        {"cancelled", false, std::nullopt, false, nullptr},
        {"wrong", false, "nope", false, "密码错误!"},
        {"right", false, "pw", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InWindow(kRentOut, [&] {
            Reach(kRentOut, 3); // 规格
            // The pieces are cleared and later restored while editLock is still 0, so neither
            // change prompts; the restore puts back 10 pieces for the next case.
            if (c.piecesEmpty) {
                LineTables->RentOutLines().Edit();
                LineTables->RentOutLines().FieldByName("M16")->Clear();
                LineTables->RentOutLines().Post();
            }
            Locks->editLock = 1;
            LineTables->gridEditing = 1;
            const int prompts = Prompts();
            const size_t boxes = Boxes().size();
            // An answer is queued only when a prompt is expected, and the prompt count below
            // checks that exactly one was asked.
            if (!c.piecesEmpty) AnswerPassword(c.answer);
            DBGridInput::TypeText(kRentOut.grid(), "x");
            EXPECT_EQ(Prompts(), prompts + (c.piecesEmpty ? 0 : 1));
            EXPECT_EQ(LineTables->RentOutLines().State(), c.edits ? dsEdit : dsBrowse);
            // The grid's own line state must follow the table's state, editing or browsed.
            EXPECT_EQ(Form18->DBGrid2->Line().State(), c.edits ? LineState::Editing : LineState::Browsed);
            if (c.box)
                EXPECT_EQ(LastBox().text, c.box);
            else
                EXPECT_EQ(Boxes().size(), boxes);
            LineTables->RentOutLines().Cancel();
            Locks->editLock = 0;
            if (c.piecesEmpty) {
                LineTables->RentOutLines().Edit();
                LineTables->RentOutLines().FieldByName("M16")->SetAsFloat(10);
                LineTables->RentOutLines().Post();
            }
        });
        // Every case cancels the typed "x", so the stored 规格 stays empty.
        EXPECT_EQ(Stored("M3"), "") << "as stored: the way to the cell completes nothing";
    }
}

// With addLock on and the password cancelled, the new-document button still moves to document
// HT'1-2 but inserts no line. A second click answered with "pw" starts the insert. Each click
// prompts once, two in all.
TEST_F(SharedDataSetEventsTest, RefusedAddAfterNewDocumentLeavesItWithoutALine) {
    const int stored = StoredLines();
    InWindow(kRentOut, [&] {
        Locks->addLock = 1;
        AnswerPassword(std::nullopt);
        UserInput::Click(Form18->SpeedButton9);
        EXPECT_EQ(Form18->Label7->Caption(), "HT'1-2");
        EXPECT_EQ(LineTables->RentOutLines().State(), dsBrowse);
        EXPECT_TRUE(Rows(kRentOut.grid()).empty());

        AnswerPassword("pw");
        UserInput::Click(Form18->SpeedButton9);
        EXPECT_EQ(LineTables->RentOutLines().State(), dsInsert) << "granted";
        LineTables->RentOutLines().Cancel();
        Locks->addLock = 0;
    });
    // The granted insert is cancelled, so the file keeps its count of lines.
    EXPECT_EQ(StoredLines(), stored);
    EXPECT_EQ(Prompts(), 2);
}

// Each refused edit, delete or append on the sheet raises EAbort and leaves the table browsing on
// its one record, still modifiable. Two rounds, cancelled and wrong, of three gates make six
// prompts; the granted edit and delete make it eight.
TEST_F(SharedDataSetEventsTest, RefusedSheetChangesLeaveTheLineAndTheSheetWritable) {
    TTable& sheet = LineTables->SheetLines();
    sheet.First();
    LineTables->gridEditing = 1;
    Locks->editLock = 1;
    Locks->deleteLock = 1;
    Locks->addLock = 1;
    for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("x")}) {
        AnswerPassword(answer);
        EXPECT_THROW(sheet.Edit(), EAbort);
        AnswerPassword(answer);
        EXPECT_THROW(sheet.Delete(), EAbort);
        AnswerPassword(answer);
        EXPECT_THROW(sheet.Append(), EAbort);
        EXPECT_EQ(sheet.State(), dsBrowse);
        EXPECT_TRUE(sheet.CanModify());
        EXPECT_EQ(sheet.RecordCount(), 1);
        EXPECT_EQ(sheet.RecNo(), 1);
    }
    EXPECT_EQ(Prompts(), 6);

    AnswerPassword("pw");
    sheet.Edit();
    sheet.FieldByName("M11")->SetAsFloat(6);
    sheet.Post();
    AnswerPassword("pw");
    sheet.Delete();
    EXPECT_TRUE(sheet.IsEmpty());

    // A line still without pieces is being filled in: no prompt for its edit.
    Locks->addLock = 0;
    // With addLock off the append asks nothing. The following edit asks nothing either, although
    // editLock is still on, because the new line has no pieces in M11.
    sheet.Append();
    sheet.FieldByName("M10")->SetAsString("000001");
    sheet.Post();
    sheet.Edit();
    EXPECT_EQ(sheet.State(), dsEdit);
    sheet.Cancel();
    EXPECT_EQ(Prompts(), 8);
}

TEST_F(SharedDataSetEventsTest, OnlyAValueChangedInTheGridMarksTheLine) {
    // A second rent-out line on 2024-04-02 gives First and Next a real move inside the document.
    WriteMovementLine("HT'1", 1, 1, "2024-04-02");
    InWindow(kRentOut, [&] {
        UserInput::Focus(kRentOut.grid());
        TTable& lines = LineTables->RentOutLines();
        // For both pick-list columns, neither a cursor move, a write by code nor a pick of the
        // cell's own value marks the line. Only a pick of a different item does.
        for (const int column : {0, 10}) { // code, remark: both have a pick list
            SCOPED_TRACE(column);
            kRentOut.grid()->SetSelectedIndex(column);
            Form18->DBGrid2->Line().ClearChange();
            lines.First();
            lines.Next();
            EXPECT_FALSE(Form18->DBGrid2->Line().Changed()) << "a move";
            lines.Edit();
            // The remark 运费 is written so that the remark column holds a value its pick list
            // contains, which the ASSERT_GE below relies on.
            lines.FieldByName("M19")->SetAsString("运费");
            lines.Post();
            EXPECT_FALSE(Form18->DBGrid2->Line().Changed()) << "a write by code";
            const std::string held = lines.FieldByName(column == 0 ? "M1" : "M19")->AsString();
            const TStrings& list = kRentOut.grid()->Columns()[column]->PickList;
            const int own = list.IndexOf(held);
            ASSERT_GE(own, 0);
            DBGridInput::PickListItem(kRentOut.grid(), own);
            EXPECT_FALSE(Form18->DBGrid2->Line().Changed()) << "the cell's own value picked again";
            EXPECT_EQ(lines.State(), dsBrowse);
            // The other item is index 1 when the own value is first in the list, otherwise index
            // 0, so the pick always changes the value.
            DBGridInput::PickListItem(kRentOut.grid(), own == 0 ? 1 : 0);
            EXPECT_TRUE(Form18->DBGrid2->Line().Changed()) << "a pick";
            LineTables->gridEditing = 0; // the move posts the pick and completes nothing
            lines.Prior();
            EXPECT_FALSE(Form18->DBGrid2->Line().Changed()) << "the mark stays with the line left";
        }
    });
}

} // namespace
