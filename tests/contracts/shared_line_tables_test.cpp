// The shared line tables as their holders close: whatever line the clerk is typing in 出租单, 退租单, the
// settlement window's manual sheet or 初始库存, closing the window by its close box leaves no shared table
// with a pending line, and the stored rows are as the line-entry rules say: a changed line stored (and
// completed where the grid's rules complete it), a new line nothing was typed into dropped.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "contracts/shared_line_tables.h"
#include "platform/sys/exception.h"
#include "settlement/manual_sheet.h"
#include "stock/initial_stock_window.h"
#include "stock/stock_window.h"
#include "support/document_fixture.h"
#include "support/exact_rows.h"
#include "support/side_doors.h"
#include "support/table_rows.h"

namespace {

// What a close did to a table file: the rows it added and the rows it changed, each by field as stored.
using Row = std::map<std::string, std::string>;
struct Changes {
    std::vector<Row> added, changed;
};

Changes Compare(const std::map<long long, ExactRow>& before, const std::map<long long, ExactRow>& after) {
    Changes changes;
    for (const auto& [id, row] : after) {
        const auto old = before.find(id);
        if (old == before.end())
            changes.added.push_back(row.quoted);
        else if (old->second.exact != row.exact)
            changes.changed.push_back(row.quoted);
    }
    EXPECT_EQ(before.size() + changes.added.size(), after.size()) << "no row goes by closing";
    return changes;
}

// Each holder's window as the clerk opens it, its grid, and the table file it stores into.
struct HolderWindow {
    const char* name;
    TForm* (*form)();
    TDBGrid* (*grid)();
    const char* file;
};

const HolderWindow kRentOutWindow{"出租单", []() -> TForm* { return Form18; }, [] { return Form18->DBGrid2; },
                                  "tavo21.DB"};
const HolderWindow kReturnWindow{"退租单", []() -> TForm* { return Form19; }, [] { return Form19->DBGrid1; },
                                 "tavo21.DB"};
const HolderWindow kSheetWindow{"手动直列", []() -> TForm* { return Form1; }, [] { return Form1->DBGrid3; },
                                "tavo2.DB"};
const HolderWindow kInitialStockWindow{"初始库存", []() -> TForm* { return Form46; },
                                       [] { return Form46->DBGrid1; }, "tavo.DB"};

struct Case {
    std::string name;
    const HolderWindow& window;
    std::function<void(TDBGrid*)> type; // what the clerk types before the close box
    std::function<void(const Changes&)> expect;
};

void TypeInto(TDBGrid* grid, int row, int column, const std::string& text) {
    DBGridInput::ClickCell(grid, row, column);
    DBGridInput::TypeText(grid, text);
}

void AddLine(TDBGrid*) {
    UserInput::Click(Form18->Visible() ? Form18->SpeedButton1 : Form19->SpeedButton1);
}

void Nothing(const Changes& c) {
    EXPECT_TRUE(c.added.empty());
    EXPECT_TRUE(c.changed.empty());
}

using Expected = std::vector<std::pair<const char*, std::string>>;

void ExpectFields(const Row& row, const Expected& fields) {
    for (const auto& [field, value] : fields)
        EXPECT_EQ(Unquoted(row.at(field)), value) << field;
}

// One line added, holding these values.
std::function<void(const Changes&)> Added(Expected fields) {
    return [=](const Changes& c) {
        EXPECT_TRUE(c.changed.empty());
        ASSERT_EQ(c.added.size(), 1u);
        ExpectFields(c.added[0], fields);
    };
}

// One stored line changed, now holding these values.
std::function<void(const Changes&)> Changed(Expected fields) {
    return [=](const Changes& c) {
        EXPECT_TRUE(c.added.empty());
        ASSERT_EQ(c.changed.size(), 1u);
        ExpectFields(c.changed[0], fields);
    };
}

// HT'1 has one rent-out and one return line of GG6 in its first documents, and one sheet line of GG6.
class SharedLineTablesTest : public DocumentTest {
protected:
    void WriteLines() override {
        WriteMovementLine("HT'1", 1, 1, "2024-04-01");
        WriteMovementLine("HT'1", -1, 1, "2024-04-01");
        AddRow("tavo2.DB", {{"M1", "GG6"},
                            {"M14", "2024-04-01"},
                            {"M8", "2024-04-20"},
                            {"M5", 60.0},
                            {"M6", 0.05},
                            {"M10", "HT'1"}});
    }

    static void ExpectNoPendingLine() {
        for (SharedTable table :
             {SharedTable::Catalogue, SharedTable::RentOut, SharedTable::Return, SharedTable::Sheet})
            EXPECT_EQ(LineTables->Table(table).State(), dsBrowse) << LineTables->Table(table).Name;
    }

    // Opens the window as the clerk does, lets the body type, and closes it by its close box.
    void TypeAndClose(const HolderWindow& w, const std::function<void(TDBGrid*)>& type) {
        auto typeAndClose = [&] {
            type(w.grid());
            UserInput::CloseBox(w.form());
        };
        if (&w == &kRentOutWindow || &w == &kReturnWindow) {
            OnModal(w.form(), typeAndClose);
            UserInput::Pick(&w == &kRentOutWindow ? Form2->N15 : Form2->N14);
        } else if (&w == &kSheetWindow) {
            UserInput::Click(Form2->SpeedButton6);
            UserInput::Click(Form1->RadioButton1);
            typeAndClose();
        } else {
            Form44->Show();
            OnModal(Form46, typeAndClose);
            UserInput::Click(Form44->BitBtn2);
            UserInput::CloseBox(Form44);
        }
    }
};

TEST_F(SharedLineTablesTest, ClosingAHolderLeavesNoPendingLineAndStoresAsTheLineRulesSay) {
    const auto pieces = [](const char* typed) {
        return [=](TDBGrid* grid) { TypeInto(grid, 0, kPiecesColumn, typed); };
    };
    const auto addGG3 = [](TDBGrid* g) {
        AddLine(g);
        DBGridInput::TypeText(g, "GG3");
    };
    const auto addAndErase = [](TDBGrid* g) {
        AddLine(g);
        DBGridInput::TypeText(g, "G");
        DBGridInput::PressKey(g, VK_BACK);
    };
    std::vector<Case> cases;
    for (const auto& [w, kind, piecesField] :
         {std::tuple{&kRentOutWindow, "1.0", "M16"}, std::tuple{&kReturnWindow, "-1.0", "M11"}}) {
        const std::string name = w->name;
        const Expected added{{"M1", "GG3"},   {"M2", "钢管"}, {"M3", "3米"},
                             {"M10", "HT'1"}, {"M18", kind},  {"M20", "HT'1-1"}};
        cases.push_back({name + ": 添加, GG3", *w, addGG3, Added(added)});
        cases.push_back(
            {name + ": 件数 7 on the stored line", *w, pieces("7"), Changed({{piecesField, "7.0"}})});
        cases.push_back({name + ": 添加, nothing typed", *w, AddLine, Nothing});
        cases.push_back({name + ": 添加, G typed and erased", *w, addAndErase, Nothing});
    }
    const auto newSheetLine = [](TDBGrid* g) {
        DBGridInput::ClickCell(g, 0, kSheetCode);
        DBGridInput::PressKey(g, VK_DOWN);
    };
    // The sheet's line is stored and completed from the catalogue as its column's exit completes it.
    cases.push_back({"手动直列: a new line, nothing typed", kSheetWindow, newSheetLine, Nothing});
    cases.push_back({"手动直列: GG3 on a new line", kSheetWindow,
                     [=](TDBGrid* g) {
                         newSheetLine(g);
                         DBGridInput::TypeText(g, "GG3");
                     },
                     Added({{"M1", "GG3"}, {"M2", "钢管"}, {"M10", "HT'1"}})});
    cases.push_back({"手动直列: 件数 7 on the stored line", kSheetWindow,
                     [](TDBGrid* g) { TypeInto(g, 0, kSheetPieces, "7"); }, Changed({{"M11", "7.0"}})});
    // 初始件数 is the fifth column there too.
    cases.push_back({"初始库存: 初始件数 4 of GG6", kInitialStockWindow, pieces("4"),
                     Changed({{"Mcs", "4.0"}, {"Msl", "24.0"}})});
    cases.push_back({"初始库存: a row clicked, nothing typed", kInitialStockWindow,
                     [](TDBGrid* g) { DBGridInput::ClickCell(g, 1, kPiecesColumn); }, Nothing});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = ExactRowsById(c.window.file);
        TypeAndClose(c.window, c.type);
        EXPECT_FALSE(c.window.form()->Visible());
        ExpectNoPendingLine();
        c.expect(Compare(before, ExactRowsById(c.window.file)));
    }
    EXPECT_TRUE(Boxes().empty());
}

// A column's completion that also writes another line of the table, injected into the manual sheet and
// 初始库存: that side door is refused, the other line stays as stored, the clerk is told and the test
// report names the window's grid; the line the clerk typed is stored and completed as ever.
TEST_F(SharedLineTablesTest, ASideDoorFromTheSheetOrInitialStockIsRefusedAndReported) {
    struct SideDoorCase {
        const HolderWindow& window;
        std::function<void(TDBGrid*)> type; // the typing; then Tab leaves the column
        int other;                          // the shown line the completion also writes
        const char* owner;
        std::function<void(const Changes&)> expect;
    } cases[] = {{kSheetWindow,
                  [](TDBGrid* g) {
                      DBGridInput::ClickCell(g, 0, kSheetCode);
                      DBGridInput::PressKey(g, VK_DOWN);
                      DBGridInput::TypeText(g, "GG3");
                  },
                  0, "Form1.DBGrid3", Added({{"M1", "GG3"}, {"M2", "钢管"}, {"M10", "HT'1"}})},
                 {kInitialStockWindow, [](TDBGrid* g) { TypeInto(g, 0, kPiecesColumn, "4"); }, 1, "Form46.DBGrid1",
                  Changed({{"Mcs", "4.0"}, {"Msl", "24.0"}})}};
    for (const SideDoorCase& c : cases) {
        SCOPED_TRACE(c.window.name);
        SideDoorReports reports;
        const auto before = ExactRowsById(c.window.file);
        TBookmark other = 0;
        TypeAndClose(c.window, [&](TDBGrid* g) {
            TDataSet& lines = *g->DataSet();
            other = lines.DisplayBookmark(c.other);
            c.type(g);
            const TNotifyEvent completion = g->OnColExit;
            g->OnColExit = [&, completion](TObject* sender) {
                completion(sender);
                lines.GotoBookmark(other);
                lines.Edit();
                lines.FieldByName("M3")->SetAsString("旁门");
                lines.Post();
            };
            DBGridInput::PressKey(g, VK_TAB);
            g->OnColExit = completion;
        });
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].write, "Edit");
        EXPECT_EQ(reports.Reports()[0].owner, c.owner);
        EXPECT_EQ(reports.Reports()[0].row, other);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, std::string("“") + c.window.file +
                                           "”中的这一行不是正在输入的行，不能在这里修改，修改没有保存！");
        EXPECT_FALSE(c.window.form()->Visible());
        ExpectNoPendingLine();
        c.expect(Compare(before, ExactRowsById(c.window.file)));
    }
}

// The fault a completion may meet: a gate that refuses once the line is in edit and leaves it so. The
// holder passes every event to the window and then refuses each edit.
class RefusingHolder : public LineTableHolder {
public:
    explicit RefusingHolder(LineTableHolder& window) : window_(window) {}
    TDBGrid& HeldGrid() override { return window_.HeldGrid(); }
    void HeldBeforeScroll(TDataSet& lines) override { window_.HeldBeforeScroll(lines); }
    void HeldAfterScroll(TDataSet& lines) override { window_.HeldAfterScroll(lines); }
    void HeldNewRecord(TDataSet& lines) override { window_.HeldNewRecord(lines); }
    void HeldBeforeEdit(TDataSet& lines) override { window_.HeldBeforeEdit(lines); }
    void HeldAfterEdit(TDataSet& lines) override {
        window_.HeldAfterEdit(lines);
        Abort();
    }
    void HeldBeforePost(TDataSet& lines) override { window_.HeldBeforePost(lines); }
    void HeldBeforeDelete(TDataSet& lines) override { window_.HeldBeforeDelete(lines); }

private:
    LineTableHolder& window_;
};

// The line typed is stored as closing stores it; the completion that follows is refused, and nothing of it
// stays pending or is stored.
TEST_F(SharedLineTablesTest, ACompletionRefusedAsItsWindowClosesLeavesNoPendingLine) {
    for (const auto& [w, table, holder, piecesField] :
         {std::tuple<const HolderWindow*, SharedTable, LineTableHolder*, const char*>{
              &kRentOutWindow, SharedTable::RentOut, Form18, "M16"},
          {&kReturnWindow, SharedTable::Return, Form19, "M11"}}) {
        SCOPED_TRACE(w->name);
        const auto before = ExactRowsById(w->file);
        RefusingHolder refusing(*holder);
        TypeAndClose(*w, [&](TDBGrid* g) {
            AddLine(g);
            DBGridInput::TypeText(g, "GG3");
            LineTables->Hold(table, refusing);
        });
        LineTables->Hold(table, *holder);
        EXPECT_FALSE(w->form()->Visible());
        ExpectNoPendingLine();
        Added({{"M1", "GG3"}, {"M2", ""}})(Compare(before, ExactRowsById(w->file)));
    }
}

} // namespace
