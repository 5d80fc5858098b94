// 添加, 插入, 删除 and 撤销 in the rent-out and return windows, and the two date arrows: the deletion
// marks and stamp, the one-level undo by display mode, the locks, and no stray line.
#include <gtest/gtest.h>

#include "contracts/change_locks.h"
#include "support/document_fixture.h"
#include "support/edit_password_home.h"

namespace {

// Drives the rent-out and return document windows through their line and document commands, once
// for each entry of kDocumentWindows, and checks the stored tavo21.DB rows after each click.
// WriteDocuments refills the table before each window opens, and ShowDocument puts the window in
// one-document mode on a chosen row of the document list. A deletion puts "*" before the contract
// in M10 and writes a stamp of the current time into M20. The window keeps a single undo record
// (undoKind, undoRecNo, undoStamp, undoDocumentNumber) that 撤销 uses, that refusals leave alone and
// that closing clears. The clock moves only through Advance, so every stamp is known before the
// click.
const char* const kLeaveSubtotal = "请取消显示小计，进入编辑状态！";

class DocumentLineCommandsTest : public DocumentTest {
protected:
    // Another contract's line deleted earlier with the stamp of a deletion 470 ms on; then document 1
    // on two dates and document 2.
    void WriteDocuments(const DocumentWindowCase& w) {
        // Emptied on every call, since WriteDocuments runs once per window against the same table
        // and Stored compares the whole table.
        TTable stored;
        stored.SetTableName("tavo21.DB");
        stored.Open();
        stored.EmptyTable();
        // Taken 470 ms ahead so that, after Advance(470), a deletion clicked then carries exactly
        // this stamp, the same as the other contract's old deletion in the first row.
        stamp = DeletionStamp(Now() + EncodeTime(0, 0, 0, 470));
        Write(w, {"*", stamp, 4, "2024-03-01", "别家", "", 1, 1});
        Write(w, {"HT'1", "HT'1-1", 1, "2024-03-10", "钢管", "6米", 2, 12});
        Write(w, {"HT'1", "HT'1-1", 1, "2024-03-12", "扣件", "直角", 5, 5, 0, "KJ"});
        Write(w, {"HT'1", "HT'1-2", 2, "2024-04-01", "钢管", "3米", 1, 3, 0, "GG3"});
    }
    // Stamp shared by the first stored row and by any deletion made after Advance(470).
    std::string stamp;

    // The list's document `row` shown in 分单显示.
    static void ShowDocument(TDocumentWindow& f, int row) {
        // The summary (mode 0) lets SetRecNo pick the document from the list; mode 1 then shows
        // that document's lines alone.
        f.RadioGroup1->SetItemIndex(0);
        f.Query1->SetRecNo(row);
        f.RadioGroup1->SetItemIndex(1);
    }
};

TEST_F(DocumentLineCommandsTest, LineDeletionIsUndoneOnlyInItsDocumentAndOnlyForItsRow) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteDocuments(w);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            ShowDocument(f, 1);
            w.lines()->Last();
            w.grid()->SetSelectedIndex(1); // the date column: the marking edits pass its guard
            // Now equals the first row's stamp, so the undo must tell the two deletions apart by
            // row and document, not by stamp alone.
            Advance(470);
            UserInput::Click(f.SpeedButton2);
            // Only the last line (扣件) is marked: M10 gets "*" and M20 the stamp, while its kind in
            // M21 and its item in M2 stay as they were.
            EXPECT_EQ(Stored({"M10", "M20", "M21", "M2"}),
                      (std::vector<std::string>{"*|" + stamp + "|4|别家", "HT'1|HT'1-1|1|钢管",
                                                "*|" + stamp + "|1|扣件", "HT'1|HT'1-2|2|钢管"}));
            EXPECT_EQ(w.lines()->RecordCount(), 1);
            EXPECT_EQ(f.Query1->RecordCount(), 3) << "a line deletion leaves the list";
            // undoKind 2 is a line deletion, held with its stamp and the document it came from.
            EXPECT_EQ(f.undoKind, 2);
            EXPECT_EQ(f.undoRecNo, 2);
            EXPECT_EQ(f.undoStamp, stamp);
            EXPECT_EQ(f.undoDocumentNumber, "HT'1-1");

            // Refused by the mode or the shown document: the record stays.
            f.RadioGroup1->SetItemIndex(2);
            UserInput::Click(f.SpeedButton5);
            ShowDocument(f, 3);
            UserInput::Click(f.SpeedButton5);
            EXPECT_EQ(f.undoKind, 2);
            EXPECT_EQ(Stored()[2], "*|" + stamp);

            ShowDocument(f, 1);
            UserInput::Click(f.SpeedButton5);
            EXPECT_EQ(f.undoKind, 0);
            EXPECT_EQ(Stored(),
                      (std::vector<std::string>{"*|" + stamp, "HT'1|HT'1-1", "HT'1|HT'1-1", "HT'1|HT'1-2"}))
                << "the other contract's line with the same stamp stays deleted";
            EXPECT_EQ(w.lines()->RecordCount(), 2);
            EXPECT_EQ(w.lines()->FieldByName("M2")->AsString(), "扣件");
            EXPECT_TRUE(Boxes().empty());
            // The flag that lets the marking edits through the date guard is lowered again after
            // the restore.
            EXPECT_EQ(f.dateEditAllowed, 0);
            Advance(1000);
        });
    }
}

TEST_F(DocumentLineCommandsTest, DocumentDeletionMarksAllItsDatesAndIsUndoneInTheSummary) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteDocuments(w);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            f.RadioGroup1->SetItemIndex(0);
            f.Query1->SetRecNo(2); // document 1's second date
            Advance(470);
            // In the summary 删除 takes the whole document: both dated rows of HT'1-1 become "*HT'1"
            // with the stamp, and the list keeps only HT'1-2.
            UserInput::Click(f.SpeedButton2);
            EXPECT_EQ(Stored(), (std::vector<std::string>{"*|" + stamp, "*HT'1|" + stamp, "*HT'1|" + stamp,
                                                          "HT'1|HT'1-2"}));
            EXPECT_EQ(Column(*f.Query1, "M20"), std::vector<std::string>{"HT'1-2"});
            EXPECT_EQ(f.Label7->Caption(), "HT'1-2") << "row 2 is gone: the first row";
            EXPECT_EQ(f.undoKind, 1);
            // undoKind 1 is a document deletion; undoRecNo 2 is the list row it stood on, which
            // the undo restores below.
            EXPECT_EQ(f.undoRecNo, 2);

            f.RadioGroup1->SetItemIndex(1);
            UserInput::Click(f.SpeedButton5);
            EXPECT_EQ(f.undoKind, 1) << "only the summary undoes a document";
            f.RadioGroup1->SetItemIndex(0);
            UserInput::Click(f.SpeedButton5);
            EXPECT_EQ(f.undoKind, 0);
            EXPECT_EQ(Stored(),
                      (std::vector<std::string>{"*|" + stamp, "HT'1|HT'1-1", "HT'1|HT'1-1", "HT'1|HT'1-2"}));
            EXPECT_EQ(f.Query1->RecNo(), 2);
            EXPECT_EQ(f.Label7->Caption(), "HT'1-1");
            // After the undo the lines filter points at the restored document again.
            EXPECT_EQ(w.lines()->Filter(), DocumentLinesFilter("HT'1-1", LineKind(w.kind)));

            // The only document left: the list empties and the number starts again.
            Advance(1000);
            // Two deletions from the first row empty the list; the label falls back to HT'1-1, the
            // number a new document would start from.
            for (int i = 0; i < 2; ++i) {
                f.Query1->First();
                UserInput::Click(f.SpeedButton2);
            }
            EXPECT_TRUE(f.Query1->IsEmpty());
            EXPECT_EQ(f.Label7->Caption(), "HT'1-1");
            f.RadioGroup1->SetItemIndex(1);
        });
    }
}

TEST_F(DocumentLineCommandsTest, OnlyTheLastDeletionIsUndoneAndClosingForgetsIt) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteDocuments(w);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            ShowDocument(f, 1);
            // Read before the click; since only Advance moves the clock, this equals the first
            // deletion's stamp.
            const std::string first = DeletionStamp(Now());
            UserInput::Click(f.SpeedButton2);
            Advance(1000);
            // A second later the other line goes with a later stamp, and only this deletion is
            // held for undo.
            UserInput::Click(f.SpeedButton2);
            EXPECT_TRUE(w.lines()->IsEmpty());
            // The second 撤销 has nothing left to undo: 扣件 comes back, while the first line stays
            // deleted with its own stamp.
            UserInput::Click(f.SpeedButton5);
            UserInput::Click(f.SpeedButton5);
            EXPECT_EQ(Column(*w.lines(), "M2"), std::vector<std::string>{"扣件"});
            EXPECT_EQ(Stored()[1], "*|" + first);
            // This deletion is still pending when the window closes.
            UserInput::Click(f.SpeedButton2);
        });
        // Closing forgets the deletion.
        const std::vector<std::string> deleted = Stored();
        // The reopened window starts with undoKind 0, so 撤销 leaves the deleted rows as they are.
        InWindow(w, [&] {
            ShowDocument(*w.form(), 1);
            UserInput::Click(w.form()->SpeedButton5);
            EXPECT_EQ(w.form()->undoKind, 0);
        });
        EXPECT_EQ(Stored(), deleted);
    }
}

TEST_F(DocumentLineCommandsTest, RefusalsChangeNothing) {
    // Sets the edit password to "pw", which the delete-lock prompt below is checked against.
    EditPasswordHome home(Folder() / "home");
    home.Set("pw");
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteDocuments(w);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            const std::vector<std::string> before = Stored();
            // Undo state set by hand; every refusal below must keep it, as checked at the end.
            f.undoKind = 2;
            f.undoStamp = "1";

            // The subtotal view: 删除 and 插入 refuse; 插入 in the summary does nothing.
            UserInput::Click(f.CheckBox1);
            for (TSpeedButton* command : {f.SpeedButton2, f.SpeedButton3}) {
                UserInput::Click(command);
                EXPECT_EQ(LastBox().text, kLeaveSubtotal);
            }
            UserInput::Click(f.CheckBox1);
            // In the summary 插入 leaves the lines in browse state, with no line started.
            f.RadioGroup1->SetItemIndex(0);
            UserInput::Click(f.SpeedButton3);
            EXPECT_EQ(w.lines()->State(), dsBrowse);
            f.RadioGroup1->SetItemIndex(1);

            // The delete lock: a cancelled prompt, a wrong password.
            Locks->deleteLock = 1;
            AnswerPassword(std::nullopt);
            UserInput::Click(f.SpeedButton2);
            AnswerPassword("wrong");
            UserInput::Click(f.SpeedButton2);
            EXPECT_EQ(LastBox().text, "密码错误!");
            Locks->deleteLock = 0;

            // A new document: 删除 drops its untyped first line; then there is nothing to delete or date,
            // and no line appears.
            UserInput::Click(f.SpeedButton9);
            EXPECT_EQ(w.lines()->State(), dsInsert);
            // The first 删除 cancels that untyped line; the second finds no line and does nothing.
            UserInput::Click(f.SpeedButton2);
            UserInput::Click(f.SpeedButton2);
            UserInput::Click(f.SpeedButton6);
            UserInput::Click(w.allDates());
            EXPECT_TRUE(w.lines()->IsEmpty());

            // Nothing was written, and the undo record set above survived every refusal.
            EXPECT_EQ(Stored(), before);
            EXPECT_EQ(f.undoKind, 2);
            EXPECT_EQ(f.undoStamp, "1");
            EXPECT_EQ(f.dateEditAllowed, 0);
            f.undoKind = 0;
        });
    }
}

TEST_F(DocumentLineCommandsTest, AddAndInsertGiveANewLineInTheDocumentShown) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteDocuments(w);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            // From the subtotal view in mode 2, 添加 clears the subtotal box, switches to
            // one-document mode and starts a line in the first column.
            UserInput::Click(f.CheckBox1);
            f.RadioGroup1->SetItemIndex(2);
            UserInput::Click(f.SpeedButton1);
            EXPECT_FALSE(f.CheckBox1->Checked());
            EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
            EXPECT_EQ(w.lines()->State(), dsInsert);
            EXPECT_EQ(w.grid()->SelectedIndex(), 0);
            w.lines()->Cancel();

            f.RadioGroup1->SetItemIndex(2);
            w.lines()->Last();
            // 插入 likewise returns to mode 1 and keeps the lines filtered on the document shown.
            UserInput::Click(f.SpeedButton3);
            EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
            EXPECT_EQ(w.lines()->State(), dsInsert);
            EXPECT_EQ(w.lines()->Filter(), DocumentLinesFilter(f.Label7->Caption(), LineKind(w.kind)));
            w.lines()->Cancel();
        });
    }
}

TEST_F(DocumentLineCommandsTest, DateArrowsWriteTheTripleDateInTheOneDocumentModeOnly) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteDocuments(w);
        std::vector<int> allowed;
        // AfterEdit is wrapped to record dateEditAllowed at each edit while still calling the
        // previous handler, and is put back after the window closes.
        const TDataSetNotifyEvent previous = w.lines()->AfterEdit;
        w.lines()->AfterEdit = [&](TDataSet* d) {
            allowed.push_back(w.form()->dateEditAllowed);
            if (previous) previous(d);
        };
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            ShowDocument(f, 1);
            f.lineDate->SetDate(EncodeDate(2024, 6, 1));
            const std::vector<std::string> before = Stored({"M8"});
            // In the summary and in mode 2 neither arrow writes a date.
            for (int mode : {0, 2}) {
                f.RadioGroup1->SetItemIndex(mode);
                UserInput::Click(f.SpeedButton6);
                UserInput::Click(w.allDates());
            }
            EXPECT_EQ(Stored({"M8"}), before);
            ShowDocument(f, 1);

            f.lineDate->SetDate(EncodeDate(2024, 6, 1));
            // Edit1 supplies the year, as the message shows; "abc" makes the date invalid, so both
            // arrows refuse.
            f.Edit1->SetText("abc");
            UserInput::Click(f.SpeedButton6);
            EXPECT_EQ(LastBox().text, "abc年6月1日 日期格式无效！");
            UserInput::Click(w.allDates());
            EXPECT_EQ(Stored({"M8"}), before);
            f.lineDate->SetDate(EncodeDate(2024, 6, 1));

            // With 扣件 current, SpeedButton6 dates only that line; allDates then dates every line
            // of the document.
            w.lines()->Last();
            allowed.clear();
            UserInput::Click(f.SpeedButton6);
            EXPECT_EQ(Stored({"M8"}),
                      (std::vector<std::string>{"2024-03-01", "2024-03-10", "2024-06-01", "2024-04-01"}));
            UserInput::Click(w.allDates());
            EXPECT_EQ(Stored({"M8"}),
                      (std::vector<std::string>{"2024-03-01", "2024-06-01", "2024-06-01", "2024-04-01"}));
            EXPECT_GE(allowed.size(), 2u) << "the line already on that date is not edited again";
            EXPECT_EQ(allowed, std::vector<int>(allowed.size(), 1)) << "every edit made by the arrows";
            EXPECT_EQ(f.dateEditAllowed, 0);
            EXPECT_EQ(f.Query1->RecordCount(), 3) << "the list keeps its dates until reopened";
            f.RadioGroup1->SetItemIndex(0);
            f.documentListStale = 1;
            f.RadioGroup1->SetItemIndex(1);
        });
        w.lines()->AfterEdit = previous;
        ShowDocument(*w.form(), 1);
        // Document 1's two lines now share one date, so the reloaded list holds two rows.
        EXPECT_EQ(w.form()->Query1->RecordCount(), 2);
    }
}

} // namespace
