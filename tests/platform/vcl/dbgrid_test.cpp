// The data grid and lookup boxes driven as a user drives them: typing, keys, clicks, painting.
#include <optional>

#include <gtest/gtest.h>

#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/vcl/dbctrls.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"
#include "support/headless_test.h"
#include "support/side_doors.h"

namespace {
using Log = std::vector<std::string>;

class GridWindow : public TForm {
public:
    explicit GridWindow(TComponent* owner) : TForm(owner) {
        Name = "GridWindow";
        Table1 = new TTable("Table1");
        Table1->SetTableName("lines.DB");
        DataSource1 = new TDataSource("DataSource1");
        DataSource1->SetDataSet(Table1);
        DBGrid1 = new TDBGrid(this);
        DBGrid1->Name = "DBGrid1";
        DBGrid1->SetParent(this);
        for (const char* f : {"M1", "M2", "M13"})
            DBGrid1->Columns().Add()->SetFieldName(f);
        DBGrid1->SetDataSource(DataSource1);
        Edit1 = new TEdit(this);
        Edit1->SetParent(this);
        DBGrid1->OnColExit = [this](TObject*) {
            log.push_back("ColExit " + std::to_string(DBGrid1->SelectedIndex()) +
                          " M1=" + Table1->FieldByName("M1")->AsString());
        };
        DBGrid1->OnColEnter = [this](TObject*) {
            log.push_back("ColEnter " + std::to_string(DBGrid1->SelectedIndex()));
        };
        DBGrid1->OnCellClick = [this](TColumn* c) { log.push_back("CellClick " + c->FieldName()); };
        Table1->AfterEdit = [this](TDataSet*) { log.push_back("AfterEdit"); };
        Table1->OnNewRecord = [this](TDataSet*) { log.push_back("NewRecord"); };
    }
    ~GridWindow() override {
        delete DataSource1;
        delete Table1;
    }
    TTable* Table1;
    TDataSource* DataSource1;
    TDBGrid* DBGrid1;
    TEdit* Edit1;
    Log log;
};
GridWindow* Form1 = nullptr;

class GridTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        CreateTable({"lines.DB",
                     {{"M1", TFieldType::ftString, 10},
                      {"M2", TFieldType::ftString, 10},
                      {"M13", TFieldType::ftFloat, 0}},
                     {},
                     {}},
                    "lines.DB");
        TTable fill;
        fill.SetTableName("lines.DB");
        fill.Open();
        for (const char* m1 : {"A", "B", "C"}) {
            fill.Append();
            fill.FieldByName("M1")->SetAsString(m1);
            fill.Post();
        }
        Application->CreateForm(Form1);
        Form1->Table1->Open();
        Form1->Show();
        Form1->DBGrid1->SetFocus();
        Form1->log.clear();
    }
    TTable& T() { return *Form1->Table1; }
    TDBGrid* G() { return Form1->DBGrid1; }
};
} // namespace

TEST_F(GridTest, FirstKeyStartsTheEditAndTheTextReachesTheFieldBeforeColExit) {
    DBGridInput::TypeText(G(), "X");
    EXPECT_EQ(Form1->log, (Log{"AfterEdit"}));
    EXPECT_EQ(T().State(), dsEdit);
    EXPECT_EQ(G()->EditorText(), "X");
    DBGridInput::TypeText(G(), "Y");
    DBGridInput::PressKey(G(), VK_TAB);
    EXPECT_EQ(Form1->log, (Log{"AfterEdit", "ColExit 0 M1=XY", "ColEnter 1"}));
    Form1->log.clear();
    DBGridInput::PressKey(G(), VK_DOWN); // a row change posts and fires no column event
    EXPECT_TRUE(Form1->log.empty());
    EXPECT_EQ(T().State(), dsBrowse);
    EXPECT_EQ(T().RecNo(), 2);
    T().First();
    EXPECT_EQ(T().FieldByName("M1")->AsString(), "XY");
}

TEST_F(GridTest, TheFirstKeyIntoACellReplacesItsTextThoughTheEditorStayedOpen) {
    DBGridInput::PressKey(G(), VK_RETURN); // the editor opens on A
    DBGridInput::TypeText(G(), "X");
    EXPECT_EQ(G()->EditorText(), "X");
    DBGridInput::PressKey(G(), VK_DOWN); // the editor stays open on B
    EXPECT_TRUE(G()->EditorMode());
    EXPECT_TRUE(G()->EditorTextSelected());
    DBGridInput::TypeText(G(), "YZ");
    DBGridInput::PressKey(G(), VK_RETURN);
    EXPECT_EQ(T().FieldByName("M1")->AsString(), "YZ");
    T().First();
    EXPECT_EQ(T().FieldByName("M1")->AsString(), "X");
}

TEST_F(GridTest, TheCellEditorHoldsNoMoreThanTheColumn) {
    DBGridInput::TypeText(G(), "钢管钢管钢X"); // M1 holds 10 GBK bytes
    EXPECT_EQ(G()->EditorText(), "钢管钢管钢");
    DBGridInput::PressKey(G(), VK_RETURN);
    EXPECT_EQ(T().FieldByName("M1")->AsString(), "钢管钢管钢");
}

TEST_F(GridTest, AnEditCancelledByItsEventDropsTheKey) {
    T().AfterEdit = [](TDataSet* ds) { ds->Cancel(); };
    DBGridInput::TypeText(G(), "Z");
    EXPECT_EQ(T().State(), dsBrowse);
    EXPECT_FALSE(G()->EditorMode());
    EXPECT_EQ(T().FieldByName("M1")->AsString(), "A");
}

TEST_F(GridTest, DownOnTheLastRowAppendsOnceEnterOpensTheEditor) {
    T().Last();
    Form1->log.clear();
    DBGridInput::PressKey(G(), VK_DOWN);
    EXPECT_EQ(T().State(), dsInsert);
    EXPECT_EQ(Form1->log, (Log{"NewRecord"}));
    DBGridInput::PressKey(G(), VK_DOWN); // an untouched new row stays the last
    EXPECT_EQ(T().State(), dsInsert);
    EXPECT_EQ(T().DisplayCount(), 4);
    DBGridInput::PressKey(G(), VK_UP); // and leaving it upwards drops it
    EXPECT_EQ(T().State(), dsBrowse);
    EXPECT_EQ(T().RecordCount(), 3);
    DBGridInput::PressKey(G(), VK_RETURN);
    EXPECT_TRUE(G()->EditorMode());
    EXPECT_EQ(G()->EditorText(), "C");
    EXPECT_EQ(T().State(), dsBrowse); // opening the editor is not yet an edit
}

TEST_F(GridTest, UpFromANewRowDropsItOrPostsItThenMovesUp) {
    struct Case {
        const char* name;
        std::function<void()> toNewRow;
        int rowsAfter;
        const char* currentAfter;
    } cases[] = {
        {"appended, untouched: only dropped",
         [this] {
             T().Last();
             DBGridInput::PressKey(G(), VK_DOWN);
         },
         3, "C"},
        {"inserted between rows, untouched: dropped, then up",
         [this] {
             T().Next();
             DBGridInput::PressKey(G(), VK_INSERT);
         },
         3, "A"},
        {"inserted on the first row, untouched: dropped", [this] { DBGridInput::PressKey(G(), VK_INSERT); },
         3, "A"},
        {"inserted between rows, typed into: posted, then up",
         [this] {
             T().Next();
             DBGridInput::PressKey(G(), VK_INSERT);
             DBGridInput::TypeText(G(), "N");
         },
         4, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.toNewRow();
        ASSERT_EQ(T().State(), dsInsert);
        DBGridInput::PressKey(G(), VK_UP);
        EXPECT_EQ(T().State(), dsBrowse);
        EXPECT_EQ(T().RecordCount(), c.rowsAfter);
        EXPECT_EQ(T().FieldByName("M1")->AsString(), c.currentAfter);
        TearDown();
        SetUp();
    }
}

TEST_F(GridTest, AColumnChosenByColExitWinsAndColExitRunsOnce) {
    struct Case {
        const char* name;
        std::function<void()> leaveColumn0;
    } cases[] = {
        {"Tab", [this] { DBGridInput::PressKey(G(), VK_TAB); }},
        {"a click on another column", [this] { DBGridInput::ClickCell(G(), 0, 1); }},
        {"SelectedIndex set in code", [this] { G()->SetSelectedIndex(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto logExit = G()->OnColExit;
        G()->OnColExit = [&, logExit](TObject* sender) {
            logExit(sender);
            G()->SetSelectedIndex(2);
        };
        G()->OnCellClick = nullptr;
        c.leaveColumn0();
        EXPECT_EQ(Form1->log, (Log{"ColExit 0 M1=A", "ColEnter 2"}));
        EXPECT_EQ(G()->SelectedIndex(), 2);
        TearDown();
        SetUp();
    }
}

TEST_F(GridTest, CtrlDeleteAsksUnlessTheKeyIsSwallowedInsertInserts) {
    struct Case {
        const char* name;
        bool swallow;
        int answer;
        int rowsLeft;
        size_t boxes;
    } cases[] = {
        {"confirmed", false, IDOK, 2, 1}, {"refused", false, IDCANCEL, 3, 1}, {"swallowed", true, 0, 3, 0}};
    for (const auto& c : cases) {
        size_t before = Boxes().size();
        G()->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
            if (c.swallow && key == VK_DELETE && (shift & ssCtrl)) key = 0;
        };
        if (c.answer) AnswerNextBox(c.answer);
        DBGridInput::PressKey(G(), VK_DELETE, ssCtrl);
        EXPECT_EQ(T().RecordCount(), c.rowsLeft) << c.name;
        EXPECT_EQ(Boxes().size() - before, c.boxes) << c.name;
        TearDown(); // the next case on fresh rows
        SetUp();
    }
    T().Next();
    DBGridInput::PressKey(G(), VK_INSERT);
    EXPECT_EQ(T().State(), dsInsert);
    EXPECT_EQ(T().RecNo(), 2);
}

// A hidden column is never the current one: ←, →, Home and End pass over it to the next column shown, or
// stay where they are when none is shown that way.
TEST_F(GridTest, TheColumnKeysPassOverAHiddenColumn) {
    struct Case {
        const char* name;
        int hidden, from;
        WORD key;
        int to;
    } cases[] = {
        {"→ over the middle column", 1, 0, VK_RIGHT, 2}, {"← over the middle column", 1, 2, VK_LEFT, 0},
        {"→ with only a hidden one after", 2, 1, VK_RIGHT, 1}, {"← with only a hidden one before", 0, 1, VK_LEFT, 1},
        {"Home with the first hidden", 0, 2, VK_HOME, 1},      {"End with the last hidden", 2, 0, VK_END, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        G()->Columns()[c.hidden]->SetVisible(false);
        G()->SetSelectedIndex(c.from);
        DBGridInput::PressKey(G(), c.key);
        EXPECT_EQ(G()->SelectedIndex(), c.to);
        TearDown();
        SetUp();
    }
}

TEST_F(GridTest, ClickingACellMovesRowAndColumn) {
    DBGridInput::ClickCell(G(), 2, 1);
    EXPECT_EQ(T().FieldByName("M1")->AsString(), "C");
    EXPECT_EQ(G()->SelectedIndex(), 1);
    EXPECT_EQ(Form1->log, (Log{"ColExit 0 M1=C", "ColEnter 1", "CellClick M2"}));
    Form1->log.clear();
    G()->SetSelectedIndex(2); // code moves columns with the same events
    EXPECT_EQ(Form1->log, (Log{"ColExit 1 M1=C", "ColEnter 2"}));
}

// A click makes the clicked row current whether a new row is open or not, dropped when untouched or
// stored when typed into, appended at the end or inserted between rows.
TEST_F(GridTest, AClickMakesTheClickedRowCurrentWithANewRowOpen) {
    struct Case {
        const char* name;
        std::function<void()> toNewRow;
        int clickedRow; // display row, the new row counted
        const char* current;
        int rows;
    } cases[] = {
        {"appended, untouched", [this] { T().Append(); }, 1, "B", 3},
        {"appended by Down, untouched",
         [this] {
             T().Last();
             DBGridInput::PressKey(G(), VK_DOWN);
         },
         1, "B", 3},
        {"appended, typed into",
         [this] {
             T().Append();
             DBGridInput::TypeText(G(), "N");
         },
         1, "B", 4},
        {"inserted between rows, untouched, the row below",
         [this] {
             T().Next();
             DBGridInput::PressKey(G(), VK_INSERT);
         },
         2, "B", 3},
        {"inserted between rows, untouched, the row above",
         [this] {
             T().Next();
             DBGridInput::PressKey(G(), VK_INSERT);
         },
         0, "A", 3},
        {"inserted between rows, typed into",
         [this] {
             T().Next();
             DBGridInput::PressKey(G(), VK_INSERT);
             DBGridInput::TypeText(G(), "N");
         },
         3, "C", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.toNewRow();
        DBGridInput::ClickCell(G(), c.clickedRow, 1);
        EXPECT_EQ(T().State(), dsBrowse);
        EXPECT_EQ(T().FieldByName("M1")->AsString(), c.current);
        EXPECT_EQ(T().RecordCount(), c.rows);
        EXPECT_EQ(G()->SelectedIndex(), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(GridTest, PaintingReadsThePaintedRowAndItsRecordNumber) {
    G()->OnDrawColumnCell = [](TObject* sender, const TRect& rect, int dataCol, TColumn* column,
                               TGridDrawState state) {
        auto* grid = static_cast<TDBGrid*>(sender);
        grid->Canvas.Brush.Color = grid->DataSet()->RecNo() % 2 ? 0xEEEEEE : 0x62DAEE;
        if (state & gdSelected) {
            grid->Canvas.Brush.Color = 0xC86464;
            grid->Canvas.Font.SetColor(clWhite);
        }
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    T().Next();
    auto cells = G()->PaintCells();
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0].text, "A");
    EXPECT_EQ(cells[0].background, 0xEEEEEE);
    EXPECT_EQ(cells[4].background, 0x62DAEE);
    EXPECT_EQ(cells[3].text, "B");
    EXPECT_EQ(cells[3].background, 0xC86464);
    EXPECT_EQ(cells[3].textColor, clWhite);
    EXPECT_EQ(cells[6].background, 0xEEEEEE);
    EXPECT_EQ(T().RecNo(), 2); // painting leaves the cursor alone
}

TEST_F(GridTest, ColumnsFollowTheDataSetByFieldName) {
    CreateTable({"view.DB", {{"M2", TFieldType::ftString, 10}, {"M1", TFieldType::ftString, 10}}, {}, {}},
                "view.DB");
    TTable view;
    view.SetTableName("view.DB");
    view.Open();
    view.Append();
    view.FieldByName("M1")->SetAsString("v1");
    view.FieldByName("M2")->SetAsString("v2");
    view.Post();
    Form1->DataSource1->SetDataSet(&view);
    auto cells = G()->PaintCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].text, "v1");
    EXPECT_EQ(cells[1].text, "v2");
    EXPECT_EQ(cells[2].text, ""); // no M13 in this table
    Form1->DataSource1->SetDataSet(Form1->Table1);
}

TEST_F(GridTest, ReadOnlyGridTakesNoTyping) {
    G()->SetReadOnly(true);
    DBGridInput::TypeText(G(), "Q");
    EXPECT_EQ(T().State(), dsBrowse);
    EXPECT_TRUE(Form1->log.empty());
}

TEST_F(GridTest, LookupPickMovesTheListCursor) {
    auto* combo = new TDBLookupComboBox(Form1);
    combo->SetParent(Form1);
    combo->SetListSource(Form1->DataSource1);
    combo->SetListField("M1");
    combo->SetKeyField("M1");
    Log log;
    combo->OnClick = [&](TObject*) { log.push_back("Click " + T().FieldByName("M1")->AsString()); };
    combo->OnCloseUp = [&](TObject*) { log.push_back("CloseUp"); };
    EXPECT_EQ(combo->Items(), (std::vector<std::string>{"A", "B", "C"}));
    DBLookupInput::Pick(combo, 2);
    EXPECT_EQ(log, (Log{"Click C", "CloseUp"}));
    EXPECT_EQ(combo->Text(), "C");
    combo->SetKeyValue("B"); // code: the cursor follows, no events
    EXPECT_EQ(T().RecNo(), 2);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(log.size(), 2u);
}

namespace {

// A window's own data source dies before the controls its base class deletes: the grid must not reach it.
TEST_F(GridTest, ASourceDestroyedFirstIsForgotten) {
    auto* source = new TDataSource("Other");
    source->SetDataSet(Form1->Table1);
    G()->SetDataSource(source);
    delete source;
    EXPECT_EQ(G()->DataSource(), nullptr);
    G()->SetDataSource(Form1->DataSource1);
    EXPECT_EQ(G()->DataSet(), Form1->Table1);
}

} // namespace

// A typed number too large for sums to stay exact once overflowed a settlement; it is refused with the
// text as typed, the cell's old value stays and nothing reaches the file.
TEST_F(GridTest, ANumberTypedIntoACellMustBeFiniteAndBelowATrillion) {
    const std::string tooLarge = "”超出范围，数值的绝对值必须小于1000000000000！";
    struct Case {
        const char* typed;
        std::string box; // "" when taken
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"1e308", "“1e308" + tooLarge, "7.5"},
        {"-1e12", "“-1e12" + tooLarge, "7.5"},
        {"1e400", "“1e400" + tooLarge, "7.5"}, // beyond a double
        {"1,000,000,000,000", "“1,000,000,000,000" + tooLarge, "7.5"},
        {"inf", "“inf”不是有效的数字！", "7.5"},
        {"nan", "“nan”不是有效的数字！", "7.5"},
        {"abc", "“abc”不是有效的数字！", "7.5"},
        {"999999999999.99", "", "999999999999.99"},
        {"-5", "", "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        T().First();
        T().Edit();
        T().FieldByName("M13")->SetAsFloat(7.5);
        T().Post();
        G()->SetSelectedIndex(2);
        const size_t before = Boxes().size();
        DBGridInput::TypeText(G(), c.typed);
        DBGridInput::PressKey(G(), VK_RETURN);
        if (c.box.empty()) {
            EXPECT_EQ(Boxes().size(), before);
        } else {
            ASSERT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(LastBox().text, c.box);
            EXPECT_EQ(T().FieldByName("M13")->AsString(), "7.5"); // the field keeps its old value
        }
        if (T().State() == dsEdit) c.box.empty() ? T().Post() : T().Cancel();
        TTable stored;
        stored.SetTableName("lines.DB");
        stored.Open();
        EXPECT_EQ(stored.FieldByName("M13")->AsString(), c.stored);
    }
}

// An Enter the window turns into a Tab tells a refused text once: the Tab it stands for stops on the cell
// without writing the text again, and the text stays for correction. Each Enter the user presses is told.
TEST_F(GridTest, ARefusedTextIsToldOncePerKeyAndKeepsTheCell) {
    G()->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_RETURN) InjectKey(VK_TAB);
    };
    G()->SetSelectedIndex(2);
    DBGridInput::TypeText(G(), "abc");
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        const size_t before = Boxes().size();
        DBGridInput::PressKey(G(), VK_RETURN);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(LastBox().text, "“abc”不是有效的数字！");
        EXPECT_EQ(T().RecNo(), 1);
        EXPECT_EQ(G()->SelectedIndex(), 2);
        EXPECT_EQ(G()->EditorText(), "abc");
    }
    for (int i = 0; i < 3; ++i)
        UserInput::TypeChar(G(), 8);
    DBGridInput::TypeText(G(), "4");
    const size_t before = Boxes().size();
    DBGridInput::PressKey(G(), VK_RETURN); // taken: the Tab goes on to the next row
    EXPECT_EQ(Boxes().size(), before);
    EXPECT_EQ(T().RecNo(), 2);
    EXPECT_EQ(G()->SelectedIndex(), 0);
    T().First();
    EXPECT_EQ(T().FieldByName("M13")->AsString(), "4");
}

// An unsized number column takes 10 characters, one of amounts of money 12 (marked, or of a money
// field); marking a text column leaves it as it was.
TEST_F(GridTest, AmountsOfMoneyGetTwoCharactersMoreThanOtherNumbers) {
    CreateTable({"money.DB",
                 {{"M1", TFieldType::ftString, 10},
                  {"M13", TFieldType::ftFloat, 0},
                  {"M14", TFieldType::ftCurrency, 0}},
                 {},
                 {}},
                "money.DB");
    TTable money;
    money.SetTableName("money.DB");
    money.Open();
    Form1->DataSource1->SetDataSet(&money);
    TDBGrid* grid = G();
    grid->Columns()[1]->SetFieldName("M13");
    TColumn* amount = grid->Columns().Add();
    amount->SetFieldName("M13");
    amount->SetMoney(true);
    grid->Columns().Add()->SetFieldName("M14");
    const int number = grid->Columns()[1]->Width(), text = grid->Columns()[0]->Width();
    const int character = (number - 4) / 10; // 4 pixels of margin
    EXPECT_EQ(amount->Width(), number + 2 * character);
    EXPECT_EQ(grid->Columns()[3]->Width(), number + 2 * character);
    grid->Columns()[0]->SetMoney(true);
    EXPECT_EQ(grid->Columns()[0]->Width(), text);
    Form1->DataSource1->SetDataSet(Form1->Table1);
}

// The window's completion on leaving a column writes another line: during line entry that is a side door,
// refused (the row stays as stored) and reported; declared through the owner it is a command's own write,
// and outside line entry it is no line entry at all. Every grid the user can type into enters lines,
// whatever rules its window gave it; a read-only grid enters none.
TEST_F(GridTest, AWriteToALineTheOwnerDidNotOpenIsRefusedAndReported) {
    enum class Grid { Completing, NoRules, EmptyRules, ReadOnly };
    struct Case {
        const char* name;
        bool declared;
        bool byTheUser;
        Grid grid;
        const char* stored;  // row C's M2 afterwards
        const char* entered; // row A's M1 afterwards
        size_t reports;
    } cases[] = {{"side door", false, true, Grid::Completing, "", "X", 1},
                 {"declared through the owner", true, true, Grid::Completing, "fee", "X", 0},
                 {"not line entry", false, false, Grid::Completing, "fee", "A", 0},
                 {"side door from a grid given no rules", false, true, Grid::NoRules, "", "X", 1},
                 {"side door from a grid whose rules complete nothing", false, true, Grid::EmptyRules, "", "X", 1},
                 {"a read-only grid enters no line", false, true, Grid::ReadOnly, "fee", "A", 0}};
    for (const auto& c : cases) {
        SideDoorReports reports;
        const size_t boxesBefore = Boxes().size();
        T().Last();
        const TBookmark rowC = T().GetBookmark();
        T().First();
        auto writeRowC = [&] {
            std::optional<LineEntry::Writing> writing;
            if (c.declared) writing.emplace(G()->Line(), std::vector<TBookmark>{rowC});
            T().Post();
            T().GotoBookmark(rowC);
            T().Edit();
            T().FieldByName("M2")->SetAsString("fee");
            T().Post();
        };
        // A grid with a completion enters lines; the column exit runs it too. Other grids write from the
        // column exit alone.
        LineRules rules;
        rules.complete = [&](LineExit) {
            if (T().State() != dsBrowse) writeRowC();
        };
        if (c.grid == Grid::Completing) G()->Line().SetRules(rules);
        if (c.grid == Grid::EmptyRules) G()->Line().SetRules({});
        G()->SetReadOnly(c.grid == Grid::ReadOnly);
        G()->OnColExit = [&](TObject*) {
            if (c.grid == Grid::Completing)
                G()->Line().Rules().complete(LineExit::Key);
            else
                writeRowC();
        };
        if (c.byTheUser) {
            DBGridInput::TypeText(G(), "X"); // row A is opened
            DBGridInput::PressKey(G(), VK_TAB);
        } else {
            writeRowC();
        }
        ASSERT_EQ(reports.Reports().size(), c.reports) << c.name;
        if (c.reports) {
            EXPECT_EQ(reports.Reports()[0].write, "Edit") << c.name;
            EXPECT_EQ(reports.Reports()[0].owner, "GridWindow.DBGrid1") << c.name;
            EXPECT_EQ(reports.Reports()[0].row, rowC) << c.name;
            EXPECT_EQ(Boxes().size(), boxesBefore + 1) << c.name;
            EXPECT_EQ(LastBox().text, "“lines.DB”中的这一行不是正在输入的行，不能在这里修改，修改没有保存！") << c.name;
        }
        TTable check;
        check.SetTableName("lines.DB");
        check.Open();
        check.Last();
        EXPECT_EQ(check.FieldByName("M2")->AsString(), c.stored) << c.name;
        check.First();
        EXPECT_EQ(check.FieldByName("M1")->AsString(), c.entered) << c.name; // the line entered
        TearDown(); // the next case on fresh rows
        SetUp();
    }
}

namespace {

// Where the side-door check once saw nothing: a new row posted by a completion, a close the modal loop runs
// after the click that asked for it, and a write made from the window's own non-modal dialog. Each is
// refused and reported, while the owner's own new line, and a dialog's write to the line it was opened
// for, go through.
class OwnDialog : public TForm {
public:
    explicit OwnDialog(TComponent* owner) : TForm(owner) {
        Name = "OwnDialog";
        Button1 = new TButton(this);
        Button1->SetParent(this);
    }
    TButton* Button1;
};

// The application clears the pointer to each window it created when it ends, after the test: the pointer
// lives as long as the program's own window pointers do.
OwnDialog* Dialog = nullptr;

void WriteRow(TTable& table, TBookmark row, const char* value) {
    table.GotoBookmark(row);
    table.Edit();
    table.FieldByName("M2")->SetAsString(value);
    table.Post();
}

std::string StoredM2(bool last) {
    TTable check;
    check.SetTableName("lines.DB");
    check.Open();
    last ? check.Last() : check.First();
    return check.FieldByName("M2")->AsString();
}

TEST_F(GridTest, ANewRowIsPostedOnlyAsTheOwnersLine) {
    SideDoorReports reports;
    // The clerk's own new line, ↓ past the last one, typed and left.
    T().Last();
    DBGridInput::PressKey(G(), VK_DOWN);
    DBGridInput::TypeText(G(), "D");
    DBGridInput::PressKey(G(), VK_UP);
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(T().RecordCount(), 4);
    // A completion that adds a row of its own: refused and reported; declared, it is a command's write.
    for (const bool declared : {false, true}) {
        LineRules rules;
        rules.complete = [&](LineExit) {
            std::optional<LineEntry::Writing> writing;
            if (declared) writing.emplace(G()->Line(), std::vector<TBookmark>{kNewRow});
            T().Append();
            T().FieldByName("M1")->SetAsString("fee");
            T().Post();
        };
        rules.completesOn = {LineExit::Click};
        G()->Line().SetRules(rules);
        T().First();
        DBGridInput::TypeText(G(), declared ? "Y" : "X");
        DBGridInput::ClickCell(G(), 1, 0);
        G()->Line().SetRules({});
        ASSERT_EQ(reports.Reports().size(), 1u) << declared;
        EXPECT_EQ(reports.Reports()[0].write, "Post");
        EXPECT_EQ(reports.Reports()[0].row, kNewRow);
        EXPECT_EQ(T().State(), dsBrowse);
        EXPECT_EQ(T().RecordCount(), declared ? 5 : 4) << "the refused row is not stored";
    }
}

TEST_F(GridTest, ACloseAskedForByAClickIsCheckedAsThatClick) {
    SideDoorReports reports;
    T().Last();
    const TBookmark rowC = T().GetBookmark();
    T().First();
    Form1->Hide();
    Application->CreateForm(Dialog);
    OwnDialog* other = Dialog;
    auto* pick = new TButton(Form1);
    pick->SetParent(Form1);
    pick->OnClick = [&](TObject*) {
        Form1->Close(); // as 选择合同: the window closes for another that shows at once
        other->Show();
    };
    Form1->OnCloseQuery = [&](TObject*, bool&) { WriteRow(T(), rowC, "fee"); };
    OnModal(Form1, [&] {
        DBGridInput::TypeText(G(), "X");
        UserInput::Click(pick);
        // The refused close kept the window open; closed again without the write.
        Form1->OnCloseQuery = nullptr;
        Form1->Close();
    });
    Form1->ShowModal();
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].row, rowC);
    EXPECT_EQ(StoredM2(true), "");
    other->Hide();
}

TEST_F(GridTest, TheWindowsOwnDialogWritesOnlyTheLineItWasOpenedFor) {
    SideDoorReports reports;
    T().Last();
    const TBookmark rowC = T().GetBookmark();
    T().First();
    const TBookmark rowA = T().GetBookmark();
    DBGridInput::TypeText(G(), "X"); // row A is the line being entered
    Application->CreateForm(Dialog);
    OwnDialog* dialog = Dialog;
    dialog->DialogOf = Form1;
    for (const TBookmark row : {rowA, rowC}) {
        dialog->Button1->OnClick = [&](TObject*) {
            const LineEntry::Writing writing(G()->Line(), {rowA});
            WriteRow(T(), row, "fee");
        };
        dialog->Show();
        UserInput::Click(dialog->Button1);
    }
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].owner, "GridWindow.DBGrid1");
    EXPECT_EQ(reports.Reports()[0].row, rowC);
    EXPECT_EQ(StoredM2(false), "fee");
    EXPECT_EQ(StoredM2(true), "") << "a line the dialog was not opened for stays as stored";
    dialog->Hide();
}

} // namespace
