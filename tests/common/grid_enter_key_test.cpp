// The entry grids' Enter rule, pressed as a user presses keys: what reaches the grid, which keys Enter
// stands for, and the flags left behind, for the document grids and the variants of the other grids.
#include <gtest/gtest.h>

#include "common/grid_enter_key.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {

// A grid whose key-down handler is the rule; it records each key arriving and what the rule left of it.
class KeyWindow : public TForm {
public:
    // The grid gets ten columns, M0 to M9, so every column a case selects exists. The highest is
    // column 8, the sales rule's last column.
    explicit KeyWindow(TComponent* owner) : TForm(owner) {
        DBGrid1 = new TDBGrid(this);
        DBGrid1->Name = "DBGrid1";
        DBGrid1->SetParent(this);
        for (int i = 0; i < 10; ++i)
            DBGrid1->Columns().Add()->SetFieldName("M" + std::to_string(i));
        // Each key reaching the grid's key-down handler passes through the rule exactly as it
        // would in a real window. A left key of 0 means the rule swallowed it, and the loop reads
        // it that way when it checks gridGetsKey.
        DBGrid1->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
            WORD arrived = key;
            // The two flags go in by address, so whatever the rule writes to them stays on the
            // form for the test to read.
            gridEnterKey(rule, {&movedByKey, &skipNextEnter}, keyMode,
                         DBGrid1->SelectedIndex(), key, shift);
            // The loop treats the first entry as the key the user pressed and every later entry as
            // a key the rule injected. So an injected key must reach this handler after this call
            // has recorded the pressed one.
            arrivals.push_back({arrived, key});
        };
    }
    TDBGrid* DBGrid1;
    GridKeyRule rule;
    int keyMode = 0;
    int movedByKey = 0, skipNextEnter = 0;
    // first is the key as it arrived, before the rule ran. second is what the rule left for the
    // grid, where 0 means it was swallowed.
    std::vector<std::pair<WORD, WORD>> arrivals; // key arrived, key left for the grid
};
// The single form, set by Application->CreateForm. The cell-click handler captures nothing and
// reaches the flags through this pointer.
KeyWindow* Form1 = nullptr;

// Sales and purchases differ only in the third value, 8 against 7. The cases match: Enter in
// column 8 of sales, or column 7 of purchases, injects Down then Home, while Enter in column 4 of
// sales injects Tab.
constexpr GridKeyRule kSales{true, true, 8, -1, false, true};
constexpr GridKeyRule kPurchases{true, true, 7, -1, false, true};
constexpr GridKeyRule kPayments{false, false, -1, -1, true, false};
// Its fourth value, 4, matches the cases: Enter in column 4 injects Tab, while Enter in column 2
// injects nothing.
constexpr GridKeyRule kInitialStock{false, false, -1, 4, false, false};
constexpr GridKeyRule kStock = kStockRegisterGridKeys;

// The loop stores this in movedByKey before every press, so a case expecting it says the rule
// never wrote that flag.
const int kUntouched = -1;

// A case sets the pressed key and shift, keyMode, the selected column and skipNextEnter before the
// press. The rest is the expected outcome: the injected keys in order, whether the grid still gets
// the key, and both flags afterwards.
struct Case {
    const char* what;
    GridKeyRule rule;
    WORD key;
    TShiftState shift;
    int keyMode;
    int column;
    int skip;
    // expected
    std::vector<WORD> injected;
    bool gridGetsKey;
    int movedByKey;
    int skipNextEnter;
};

class GridEnterKeyTest : public HeadlessTest {};

TEST_F(GridEnterKeyTest, KeysInEachGridVariant) {
    // A document grid read across its cases: Enter in column 0 becomes an injected Tab and sets
    // movedByKey to 1. With skip set, Enter injects nothing and skip drops to 0. Ctrl+Delete is
    // swallowed and leaves skip at 1.
    const Case cases[] = {
        {"documents: Tab", kDocumentGridKeys, VK_TAB, 0, 0, 0, 0, {}, true, 1, 0},
        {"documents: Enter in 编号", kDocumentGridKeys, VK_RETURN, 0, 0, 0, 0, {VK_TAB}, true, 1, 0},
        {"documents: Enter in 件数",
         kDocumentGridKeys,
         VK_RETURN,
         0,
         0,
         4,
         0,
         {VK_DOWN, VK_HOME},
         true,
         0,
         0},
        {"documents: Enter in key mode 1",
         kDocumentGridKeys,
         VK_RETURN,
         0,
         1,
         2,
         0,
         {VK_DOWN, VK_HOME},
         true,
         0,
         0},
        {"documents: Enter after a click",
         kDocumentGridKeys,
         VK_RETURN,
         0,
         1,
         2,
         1,
         {},
         true,
         0,
         0},
        {"documents: Ctrl+Delete",
         kDocumentGridKeys,
         VK_DELETE,
         ssCtrl,
         0,
         3,
         1,
         {},
         false,
         0,
         1},
        {"documents: Delete", kDocumentGridKeys, VK_DELETE, 0, 0, 3, 0, {}, true, 0, 0},
        {"documents: a letter", kDocumentGridKeys, 'A', 0, 0, 0, 1, {}, true, 0, 1},
        {"catalogue: Enter", kCatalogueGridKeys, VK_RETURN, 0, 0, 4, 0, {VK_TAB}, true, kUntouched, 0},
        {"catalogue: Enter in key mode 1",
         kCatalogueGridKeys,
         VK_RETURN,
         0,
         1,
         0,
         0,
         {VK_DOWN, VK_HOME},
         true,
         kUntouched,
         0},
        {"catalogue: Enter after a click",
         kCatalogueGridKeys,
         VK_RETURN,
         0,
         0,
         1,
         1,
         {},
         true,
         kUntouched,
         0},
        {"catalogue: Ctrl+Delete",
         kCatalogueGridKeys,
         VK_DELETE,
         ssCtrl,
         0,
         1,
         0,
         {},
         false,
         kUntouched,
         0},
        {"sales: Enter in the last column",
         kSales,
         VK_RETURN,
         0,
         0,
         8,
         0,
         {VK_DOWN, VK_HOME},
         true,
         0,
         0},
        {"sales: Enter in 件数", kSales, VK_RETURN, 0, 0, 4, 0, {VK_TAB}, true, 1, 0},
        {"sales: no skip after a click", kSales, VK_RETURN, 0, 0, 0, 1, {VK_TAB}, true, 1, 1},
        {"purchases: Enter in the last column",
         kPurchases,
         VK_RETURN,
         0,
         0,
         7,
         0,
         {VK_DOWN, VK_HOME},
         true,
         0,
         0},
        {"sheet: Enter in key mode 1",
         kSheetGridKeys,
         VK_RETURN,
         0,
         1,
         4,
         0,
         {VK_TAB},
         true,
         kUntouched,
         0},
        {"sheet: Ctrl+Delete reaches the grid",
         kSheetGridKeys,
         VK_DELETE,
         ssCtrl,
         0,
         0,
         0,
         {},
         true,
         kUntouched,
         0},
        {"payments: Enter after a click",
         kPayments,
         VK_RETURN,
         0,
         0,
         2,
         1,
         {},
         true,
         kUntouched,
         0},
        {"stock: Enter in 7", kStock, VK_RETURN, 0, 0, 7, 0, {VK_DOWN, VK_HOME}, true, kUntouched, 0},
        {"stock: Enter in 5", kStock, VK_RETURN, 0, 0, 5, 0, {VK_TAB}, true, kUntouched, 0},
        {"stock: Ctrl+Delete", kStock, VK_DELETE, ssCtrl, 0, 0, 0, {}, false, kUntouched, 0},
        {"payments: Enter", kPayments, VK_RETURN, 0, 0, 2, 0, {VK_TAB}, true, kUntouched, 0},
        {"initial stock: Enter in column 4",
         kInitialStock,
         VK_RETURN,
         0,
         1,
         4,
         0,
         {VK_TAB},
         true,
         kUntouched,
         0},
        {"initial stock: Enter elsewhere",
         kInitialStock,
         VK_RETURN,
         0,
         1,
         2,
         0,
         {},
         true,
         kUntouched,
         0},
    };
    Application->CreateForm(Form1);
    Form1->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form1->arrivals.clear();
        Form1->DBGrid1->SetSelectedIndex(c.column);
        Form1->rule = c.rule;
        Form1->keyMode = c.keyMode;
        Form1->movedByKey = kUntouched;
        Form1->skipNextEnter = c.skip;

        UserInput::PressKey(Form1->DBGrid1, c.key, c.shift);

        // An ASSERT inside the loop returns from the whole test, so one case that records no
        // arrival ends all later cases too.
        ASSERT_FALSE(Form1->arrivals.empty());
        EXPECT_EQ(Form1->arrivals[0].first, c.key);
        EXPECT_EQ(Form1->arrivals[0].second != 0, c.gridGetsKey);
        // Skipping index 0, the pressed key, leaves the injected keys in the order they arrived.
        std::vector<WORD> injected;
        for (size_t i = 1; i < Form1->arrivals.size(); ++i)
            injected.push_back(Form1->arrivals[i].first);
        EXPECT_EQ(injected, c.injected);
        EXPECT_EQ(Form1->movedByKey, c.movedByKey);
        EXPECT_EQ(Form1->skipNextEnter, c.skipNextEnter);
    }
}

// A cell click is expected to produce exactly one arrival, an Enter that reaches the grid
// unchanged. Because the click has set the skip flag, the rule lets that Enter through without
// injecting anything, as in the "documents: Enter after a click" case.
TEST_F(GridEnterKeyTest, ACellClickInjectsTheEnterItSkips) {
    Application->CreateForm(Form1);
    Form1->Show();
    Form1->rule = kDocumentGridKeys;
    Form1->movedByKey = 1;
    Form1->DBGrid1->OnCellClick = [](TColumn*) {
        gridCellClick({&Form1->movedByKey, &Form1->skipNextEnter});
    };
    DBGridInput::ClickCell(Form1->DBGrid1, 0, 3);
    ASSERT_EQ(Form1->arrivals.size(), 1u);
    EXPECT_EQ(Form1->arrivals[0].first, VK_RETURN);
    EXPECT_EQ(Form1->arrivals[0].second, VK_RETURN) << "the grid opens the clicked cell's editor with it";
    EXPECT_EQ(Form1->DBGrid1->SelectedIndex(), 3);
    // The skip flag the click set is used up by the Enter it produced, which leaves 0.
    EXPECT_EQ(Form1->skipNextEnter, 0);
    EXPECT_EQ(Form1->movedByKey, 0);
}

} // namespace
