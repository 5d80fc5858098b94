// The display modes of the rent-out and return windows and the subtotal view: what each mode shows,
// filters and locates coming from each other mode, and the sorted copy with its "小计" rows.
#include <gtest/gtest.h>

#include "support/document_fixture.h"

namespace {

// Tests of the display mode group in both document windows: 0 汇总显示 (list), 1 分单显示 (one document)
// and 2 合并显示 (all lines of the contract). They check Label7, Query1's row, the lines table's
// Filter against DocumentLinesFilter or ContractLinesFilter, and which controls are visible or
// enabled. The subtotal box (CheckBox1) rebinds the window's source to Table1, a read-only copy
// sorted by name with a 小计 row after each name's group. CheckBox2 rebuilds that copy, and leaving
// for 汇总显示 unticks it. The steps of a test run in one window, so each expectation depends on the
// state the previous step left.
class DocumentModesTest : public DocumentTest {
protected:
    // Document 1 on two dates, document 2 on one.
    void WriteTwoDocuments(const DocumentWindowCase& w) {
        // Fields: contract, number, sequence, date, name, size, pieces, quantity, then optional
        // M13 and code. The list has three rows (1 on 03-10, 1 on 03-12, 2 on 04-01), so HT'1-2 is
        // row 3.
        Write(w, {"HT'1", "HT'1-1", 1, "2024-03-10", "钢管", "6米", 2, 12});
        Write(w, {"HT'1", "HT'1-1", 1, "2024-03-12", "扣件", "直角", 5, 5, 0, "KJ"});
        Write(w, {"HT'1", "HT'1-2", 2, "2024-04-01", "钢管", "3米", 1, 3, 0, "GG3"});
    }
};

TEST_F(DocumentModesTest, EachModeShowsFiltersAndLocatesAsItSays) {
    struct Step {
        const char* what;
        std::function<void(TDocumentWindow&)> before;
        int mode;
        const char* label7;
        int listRow;
        std::function<std::string(LineKind)> filter;
        int lines;
    };
    const auto document = [](const char* number) {
        return [number](LineKind kind) { return DocumentLinesFilter(number, kind); };
    };
    const auto all = [](LineKind kind) { return ContractLinesFilter("HT'1", kind); };
    const auto ranged = [](LineKind kind) {
        return ContractLinesFilter("HT'1", kind, {"2024-3-11", "2024-3-31"});
    };
    // Worked order: the window opens on HT'1-2 (row 3, 1 line). 合并显示 filters the whole contract (3
    // lines). 分单显示 then shows HT'1-1 (row 1, 2 lines). 汇总显示 finds the lowercase ht'1-2 at row 3
    // but keeps HT'1-1's filter, which 分单显示 then replaces. The range 3-11 to 3-31 keeps only the
    // 03-12 line.
    const Step steps[] = {
        {"opened", {}, 1, "HT'1-2", 3, document("HT'1-2"), 1},
        {"合并显示: all lines, the first line's document", {}, 2, "HT'1-1", 3, all, 3},
        {"分单显示 after 合并显示 locates the shown document", {}, 1, "HT'1-1", 1, document("HT'1-1"), 2},
        {"汇总显示 locates ignoring case, leaves the line filter",
         [](TDocumentWindow& f) { f.Label7->SetCaption("ht'1-2"); }, 0, "HT'1-2", 3, document("HT'1-1"), 2},
        {"分单显示 after 汇总显示 keeps the list's row", {}, 1, "HT'1-2", 3, document("HT'1-2"), 1},
        {"a stale list is reopened on its last row",
         [](TDocumentWindow& f) {
             f.Query1->First();
             f.documentListStale = 1;
         },
         0, "HT'1-2", 3, document("HT'1-2"), 1},
        {"合并显示 within the search range",
         [](TDocumentWindow& f) {
             f.Edit2->SetText("2024-3-11");
             f.Edit4->SetText("2024-3-31");
         },
         2, "HT'1-1", 3, ranged, 1},
        {"汇总显示 after 合并显示 locates the line's document", {}, 0, "HT'1-1", 1, ranged, 1},
    };
    // Each window gets its own two documents in its own direction and runs the same steps.
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteTwoDocuments(w);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            for (const Step& step : steps) {
                SCOPED_TRACE(step.what);
                // Mode changes happen through SetItemIndex, so each before-hook acts on the state
                // that the mode switch then reads.
                if (step.before) step.before(f);
                f.RadioGroup1->SetItemIndex(step.mode);
                const bool summary = step.mode == 0;
                EXPECT_EQ(f.Label7->Caption(), step.label7);
                EXPECT_EQ(f.Query1->RecNo(), step.listRow);
                EXPECT_EQ(w.lines()->Filter(), step.filter(LineKind(w.kind)));
                EXPECT_EQ(w.lines()->RecordCount(), step.lines);
                EXPECT_EQ(f.documentListStale, 0);
                EXPECT_EQ(w.grid()->Visible(), !summary);
                // The hidden grid keeps its flag until 分单显示 clears it.
                EXPECT_TRUE(summary || w.grid()->ReadOnly() == (step.mode == 2));
                // The search controls are shown only in 汇总显示.
                for (TControl* c : std::initializer_list<TControl*>{f.Label2, f.Label3, f.Edit5, f.ComboBox2,
                                                                    f.Edit8, f.UpDown3, f.Button1, f.Button2})
                    EXPECT_EQ(c->Visible(), summary) << c->Name;
                EXPECT_EQ(f.CheckBox1->Enabled(), !summary);
                // Stepping by 前单 and 后单 is disabled only in 合并显示.
                EXPECT_EQ(f.SpeedButton7->Enabled(), step.mode != 2);
                EXPECT_EQ(f.SpeedButton8->Enabled(), step.mode != 2);
            }
            // Leaves the window in 分单显示 with no range, so the next window's steps start like the
            // first's.
            f.Edit2->SetText("");
            f.RadioGroup1->SetItemIndex(1);
        });
    }
}

TEST_F(DocumentModesTest, CombinedModeOfAContractWithoutLinesShowsItsFirstNumber) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        InWindow(w, [&] {
            // No lines are written here, so 合并显示 has nothing to read a document from and shows the
            // contract's first number.
            w.form()->RadioGroup1->SetItemIndex(2);
            EXPECT_EQ(w.form()->Label7->Caption(), "HT'1-1");
            EXPECT_TRUE(w.lines()->IsEmpty());
            w.form()->RadioGroup1->SetItemIndex(1);
        });
    }
}

TEST_F(DocumentModesTest, SubtotalViewGroupsBySortedNameWithHalfEvenPieces) {
    struct Case {
        const char* what;
        std::vector<NamedLine> lines;
        int mode;
        const char* from; // search range of 合并显示
        const char* to;
        std::vector<std::string> rows; // M2|M3|pieces|quantity|M13
    };
    // Worked sums for B: pieces 2.5 + 3.5 = 6, quantity 15 + 21 = 36, M13 1 + 2.5 = 3.5. The
    // HT'1-0 line belongs to another document and is left out of 分单显示. In 合并显示, the line marked
    // "*" of contract number 123 is left out, and the range 3-10 to 3-12 drops B's 03-20 line.
    const Case cases[] = {
        {"a name's sizes stay in one group",
         {{"HT'1", "HT'1-1", 1, "2024-03-10", "B", "x", 2.5, 15, 1},
          {"HT'1", "HT'1-1", 1, "2024-03-10", "A", "z", 1, 1, 0},
          {"HT'1", "HT'1-1", 1, "2024-03-10", "B", "y", 3.5, 21, 2.5},
          {"HT'1", "HT'1-0", 0, "2024-03-11", "A", "z", 7, 7, 0}},
         1,
         "",
         "",
         {"A|z|1|1|0", "小计||1|1|0", "B|x|2.5|15|1", "B|y|3.5|21|2.5", "小计||6|36|3.5"}},
        {"a document without lines",
         {{"HT'1", "HT'1-1", 1, "2024-03-10", "A", "z", 1, 1, 0}},
         1,
         "",
         "",
         {"小计||0|0|0"}},
        {"合并显示: every document by name, then date",
         {{"HT'1", "HT'1-1", 1, "2024-03-12", "A", "late", 1, 1, 0},
          {"HT'1", "HT'1-2", 2, "2024-03-10", "A", "early", 2, 2, 0},
          {"HT'1", "HT'1-2", 2, "2024-03-10", "B", "b", 4, 4, 0},
          {"*", "123", 2, "2024-03-10", "A", "deleted", 9, 9, 0}},
         2,
         "",
         "",
         {"A|early|2|2|0", "A|late|1|1|0", "小计||3|3|0", "B|b|4|4|0", "小计||4|4|0"}},
        {"合并显示 within the search range",
         {{"HT'1", "HT'1-1", 1, "2024-03-12", "A", "late", 1, 1, 0},
          {"HT'1", "HT'1-2", 2, "2024-03-10", "A", "early", 2, 2, 0},
          {"HT'1", "HT'1-2", 2, "2024-03-20", "B", "b", 4, 4, 0}},
         2,
         "2024-3-10",
         "2024-3-12",
         {"A|early|2|2|0", "A|late|1|1|0", "小计||3|3|0"}},
    };
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            TTable stored;
            stored.SetTableName("tavo21.DB");
            stored.Open();
            // Empties the lines table so only the case's lines exist.
            stored.EmptyTable();
            // Codes the catalogue lacks: a completion run by a cursor move leaves the lines as written.
            for (NamedLine line : c.lines) {
                line.code = "X1";
                Write(w, line);
            }
            InWindow(w, [&] {
                TDocumentWindow& f = *w.form();
                // The range goes into Edit2 and Edit4 before switching to 合并显示, so the switch
                // filters by it. The one-line case instead points Label7 at document HT'1-9, which
                // has no lines, leaving only a zero 小计 row.
                if (c.mode == 2) {
                    f.Edit2->SetText(c.from);
                    f.Edit4->SetText(c.to);
                    f.RadioGroup1->SetItemIndex(2);
                } else if (c.lines.size() == 1) {
                    f.Label7->SetCaption("HT'1-9"); // a document still without lines
                }
                // Ticked by code: the focus entering the box would complete the line from the catalogue
                // first.
                f.CheckBox1->SetChecked(true);
                std::vector<std::string> rows;
                TTable& view = *f.Table1;
                for (view.First(); !view.Eof(); view.Next()) {
                    std::string row = view.FieldByName("M2")->AsString();
                    // The pieces and quantity column names differ between the windows, so they
                    // come from the case.
                    for (const char* column : {"M3", w.pieces, w.quantity, "M13"})
                        row += "|" + view.FieldByName(column)->AsString();
                    rows.push_back(row);
                }
                EXPECT_EQ(rows, c.rows);
                // While ticked, the source serves the read-only Table1 and the grid stays bound to
                // the same source.
                EXPECT_EQ(w.source()->DataSet(), &view);
                EXPECT_TRUE(view.ReadOnly());
                EXPECT_EQ(w.grid()->DataSource(), w.source());

                // Unticking hands the source back to the lines table and closes the copy.
                f.CheckBox1->SetChecked(false);
                EXPECT_EQ(w.source()->DataSet(), w.lines());
                EXPECT_FALSE(view.Active());
                f.Edit2->SetText("");
                f.RadioGroup1->SetItemIndex(1);
            });
        }
    }
}

TEST_F(DocumentModesTest, ReadAloudRebuildsAShownViewAndSummaryLeavesIt) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        WriteTwoDocuments(w);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            // Ticking builds the copy from the lines at that moment. The line written next is not
            // added, as the unchanged count of 2 shows.
            UserInput::Click(f.CheckBox1);
            EXPECT_EQ(Column(*f.Table1, "M2"), (std::vector<std::string>{"钢管", "小计"}));
            Write(w, {"HT'1", "HT'1-2", 2, "2024-04-01", "扣件", "", 1, 1});
            EXPECT_EQ(f.Table1->RecordCount(), 2) << "a snapshot";
            // Clicking CheckBox2 rebuilds the copy, adding the 扣件 group after 钢管.
            UserInput::Click(f.CheckBox2);
            EXPECT_EQ(Column(*f.Table1, "M2"), (std::vector<std::string>{"钢管", "小计", "扣件", "小计"}))
                << "GBK order";
            EXPECT_EQ(w.source()->DataSet(), f.Table1.get());

            // 汇总显示 unticks and disables the subtotal box and gives the source back to the lines
            // table. CheckBox2 is then clicked again before returning to 分单显示.
            f.RadioGroup1->SetItemIndex(0);
            EXPECT_FALSE(f.CheckBox1->Checked());
            EXPECT_FALSE(f.CheckBox1->Enabled());
            EXPECT_EQ(w.source()->DataSet(), w.lines());
            UserInput::Click(f.CheckBox2);
            f.RadioGroup1->SetItemIndex(1);
        });
    }
}

TEST_F(DocumentModesTest, FocusOnTheUntickedBoxCompletesTheTypedLine) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        InWindow(w, [&] {
            TDocumentWindow& f = *w.form();
            // 添加 (SpeedButton1) appends a line. The lowercase code is completed from the catalogue
            // when focus moves to the unticked box.
            UserInput::Click(f.SpeedButton1);
            DBGridInput::TypeText(w.grid(), "gg6");
            UserInput::Focus(f.CheckBox1);
            EXPECT_EQ(w.lines()->State(), dsBrowse);
            EXPECT_EQ(w.lines()->FieldByName("M2")->AsString(), "钢管");
            EXPECT_FALSE(f.EnteredLine().Changed());
            // The stored row has the uppercase code, the contract and the shown document's number.
            EXPECT_EQ(Stored({"M1", "M10", "M20"}).back(), "GG6|HT'1|HT'1-1") << "numbered, not stray";
        });
    }
}

} // namespace
