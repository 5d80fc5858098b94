// A line typed into the rent-out or return window's grid completed from the catalogue of the contract's
// price list: the code lookup, numbering and defaults, pieces and quantity, the auto-fill fee, the code
// list of a name, the edit lock's prompts and the subtotal view.
#include <gtest/gtest.h>

#include "contracts/change_locks.h"
#include "contracts/document_window.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/document_fixture.h"
#include "support/edit_password_home.h"
#include "support/movement_fixture.h"

namespace {

using Window = DocumentWindowCase;
constexpr auto& kWindows = kDocumentWindows;

class LineCompletionTest : public DocumentTest {
protected:
    // A new line with a typed code, left by Tab; Home selects the code column, as the add commands do.
    void TypeCode(const Window& w, const std::string& code) {
        // Append puts the grid on a fresh row, so the typed code goes into a new line; leaving the
        // cell by Tab is what triggers the completion the tests check.
        w.lines()->Append();
        UserInput::Focus(w.grid());
        DBGridInput::PressKey(w.grid(), VK_HOME);
        DBGridInput::TypeText(w.grid(), code);
        DBGridInput::PressKey(w.grid(), VK_TAB);
    }
    std::string Text(const Window& w, const char* field) { return w.lines()->FieldByName(field)->AsString(); }
    double Number(const Window& w, const char* field) { return w.lines()->FieldByName(field)->AsFloat(); }
    // IsNull tells a field that was never set apart from one set to 0. The return window's pieces
    // column depends on this, since it stays null until pieces are typed.
    bool Empty(const Window& w, const char* field) { return w.lines()->FieldByName(field)->IsNull(); }
};

// The code is typed in lower case and stored as the catalogue's GG6, so the lookup ignores case.
// Only the rent-out window fills the auto-fill fee before pieces exist.
TEST_F(LineCompletionTest, FoundCodeBecomesAFullLine) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        const bool rentOut = w.kind == 1;
        InWindow(w, [&] {
            TypeCode(w, "gg6");
            // Column 4 is the pieces column, so a found code moves the cursor past the columns the
            // completion filled.
            EXPECT_EQ(w.grid()->SelectedIndex(), 4) << "on to the pieces";
            EXPECT_EQ(w.lines()->State(), dsBrowse);
            EXPECT_EQ(Text(w, "M1"), "GG6");
            EXPECT_EQ(Text(w, "M2"), "钢管");
            EXPECT_EQ(Text(w, "M3"), "6米");
            EXPECT_EQ(Text(w, "M4"), "米");
            EXPECT_DOUBLE_EQ(Number(w, "M6"), 0.05);
            EXPECT_EQ(Number(w, "M18"), w.kind);
            EXPECT_EQ(Text(w, "M10"), "HT'1");
            EXPECT_EQ(Text(w, "M20"), "HT'1-1");
            EXPECT_EQ(Number(w, "M21"), 1);
            EXPECT_EQ(DateToStr(w.lines()->FieldByName("M8")->AsDateTime()), "2024-05-07");
            EXPECT_EQ(Number(w, w.quantity), 0);
            // These are the columns WriteDocumentLine uses for the opposite kind. A zero sum shows
            // the completion wrote only into its own side's pieces and quantity.
            EXPECT_EQ(Number(w, rentOut ? "M11" : "M16") + Number(w, rentOut ? "M5" : "M17"), 0);
            // The rent-out window converts and fills its fee at once, the return window once pieces exist.
            EXPECT_EQ(Empty(w, w.pieces), !rentOut);
            EXPECT_DOUBLE_EQ(Number(w, "M9"), rentOut ? 0.5 : 0);
            EXPECT_EQ(Text(w, "M19"), rentOut ? "清理上油" : "");
            EXPECT_EQ(Number(w, "M13"), 0);

            // Worked numbers: 10 pieces of the 6米 tube give a quantity of 60. The fee is then 60 ×
            // 0.5 = 30 on the rent-out side and 60 × 0.8 = 48 on the return side.
            DBGridInput::TypeText(w.grid(), "10");
            DBGridInput::PressKey(w.grid(), VK_TAB);
            EXPECT_EQ(Number(w, w.pieces), 10);
            EXPECT_EQ(Number(w, w.quantity), 60);
            EXPECT_DOUBLE_EQ(Number(w, "M9"), rentOut ? 0.5 : 0.8);
            EXPECT_DOUBLE_EQ(Number(w, "M13"), rentOut ? 30 : 48);
            EXPECT_EQ(Text(w, "M19"), rentOut ? "清理上油" : "修理费");
        });
        // Checked after the window closes: a found code raises no message box on either side.
        EXPECT_TRUE(Boxes().empty());
    }
    TTable stored;
    stored.SetTableName("tavo21.DB");
    stored.Open();
    // One stored line per window. Each holds its quantity of 60 in its own kind's column: M17 for
    // rent-out, M5 for return.
    ASSERT_EQ(stored.RecordCount(), 2);
    for (const int kind : {1, -1}) {
        ASSERT_TRUE(stored.Locate("M18", {Variant(kind)}));
        EXPECT_EQ(stored.FieldByName("M2")->AsString(), "钢管");
        EXPECT_EQ(stored.FieldByName("M20")->AsString(), "HT'1-1");
        EXPECT_EQ(stored.FieldByName(kind == 1 ? "M17" : "M5")->AsFloat(), 60);
    }
}

// An unknown code is kept exactly as typed, without upper-casing, and the cursor goes only to
// column 1. Only the rent-out window warns with a box; the return window stays silent.
TEST_F(LineCompletionTest, UnknownCodeIsKeptAsTyped) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        const size_t before = Boxes().size();
        InWindow(w, [&] {
            TypeCode(w, "zz");
            EXPECT_EQ(w.grid()->SelectedIndex(), 1);
            EXPECT_EQ(Text(w, "M1"), "zz");
            EXPECT_EQ(Text(w, "M2"), "");
            EXPECT_EQ(Number(w, "M18"), w.kind);
            EXPECT_EQ(Text(w, "M20"), "HT'1-1");
            EXPECT_EQ(Empty(w, w.pieces), w.kind == -1);
        });
        if (w.kind == 1) {
            ASSERT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(LastBox().text, "必须输入器材库中已有的编号，如没有可以到器材设置中添加!");
        } else {
            EXPECT_EQ(Boxes().size(), before);
        }
    }
    // Each window still stores its typed line, so two rows exist after both sides.
    EXPECT_EQ(StoredLines(), 2);
}

TEST_F(LineCompletionTest, InvalidLineDateLeavesTheLineBeingEdited) {
    const Window& w = kWindows[0];
    InWindow(w, [&] {
        // Emptying Edit1 makes the window's date invalid before the code is typed.
        UserInput::Type(w.form()->Edit1, "");
        const size_t before = Boxes().size();
        TypeCode(w, "GG6");
        ASSERT_GT(Boxes().size(), before);
        // The expected text is assembled from the window's own ComboBox1 and Edit3, so it follows
        // whatever those boxes hold.
        EXPECT_EQ(LastBox().text, "年" + w.form()->ComboBox1->Text() + "月" + w.form()->Edit3->Text() +
                                      "日 日期格式无效！")
            << "the window's own words";
        // The line is neither posted nor stored, and stays in insert state.
        EXPECT_EQ(w.lines()->State(), dsInsert);
        EXPECT_EQ(StoredLines(), 0);
        // Two Escapes are pressed so the pending insert is dropped before the window closes.
        DBGridInput::PressKey(w.grid(), VK_ESCAPE);
        DBGridInput::PressKey(w.grid(), VK_ESCAPE);
    });
}

TEST_F(LineCompletionTest, OnlyTheOneDocumentDisplayStampsTheNumbers) {
    for (const Window& w : kWindows) {
        // Modes 0 and 2 of RadioGroup1 are the display modes checked here. Mode 1 is restored at
        // the end so the window closes in its usual mode.
        for (const int mode : {0, 2}) {
            SCOPED_TRACE(std::string(w.name) + " mode " + std::to_string(mode));
            InWindow(w, [&] {
                // The contract's lines as 合并显示 shows them.
                w.form()->RadioGroup1->SetItemIndex(mode);
                w.lines()->SetFilter(ContractLinesFilter("HT'1", LineKind(w.kind)));
                // These modes show no editable grid; the completion alone must still not number the line.
                w.grid()->SetVisible(true);
                w.grid()->SetReadOnly(false);
                w.lines()->Append();
                w.lines()->FieldByName("M10")->SetAsString("HT'1");
                // The preset document number must survive the completion, and M21 must stay null.
                w.lines()->FieldByName("M20")->SetAsString("HT'1-7");
                UserInput::Focus(w.grid());
                DBGridInput::PressKey(w.grid(), VK_HOME);
                DBGridInput::TypeText(w.grid(), "GG3");
                DBGridInput::PressKey(w.grid(), VK_TAB);
                EXPECT_EQ(Text(w, "M2"), "钢管");
                EXPECT_EQ(Text(w, "M20"), "HT'1-7");
                EXPECT_TRUE(Empty(w, "M21"));
                // Label7 shows the preset HT'1-7 only in mode 2; mode 0 keeps showing HT'1-1.
                EXPECT_EQ(w.form()->Label7->Caption(), mode == 2 ? "HT'1-7" : "HT'1-1");
                w.form()->RadioGroup1->SetItemIndex(1);
            });
        }
    }
}

// Leaving the name column (index 2) fills the code column's pick list with the codes of that name.
// An empty name lists every code, so KJ appears. A name with no codes empties the list.
TEST_F(LineCompletionTest, LeavingTheNameListsItsCodes) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        InWindow(w, [&] {
            const TStrings& codes = w.grid()->Columns()[0]->PickList;
            w.lines()->Append();
            UserInput::Focus(w.grid());
            w.grid()->SetSelectedIndex(2);
            DBGridInput::TypeText(w.grid(), "钢管");
            DBGridInput::PressKey(w.grid(), VK_TAB);
            // The other price list's GG6 is not offered again.
            EXPECT_EQ(codes.Values(), (std::vector<std::string>{"GG6", "GG3", "F1", "F2"}));

            DBGridInput::PressKey(w.grid(), VK_ESCAPE);
            DBGridInput::PressKey(w.grid(), VK_ESCAPE);
            w.lines()->Append();
            w.grid()->SetSelectedIndex(2);
            DBGridInput::PressKey(w.grid(), VK_TAB);
            EXPECT_EQ(codes.Values(), (std::vector<std::string>{"GG6", "GG3", "KJ", "F1", "F2"}));

            w.grid()->SetSelectedIndex(2);
            DBGridInput::TypeText(w.grid(), "无此");
            DBGridInput::PressKey(w.grid(), VK_TAB);
            EXPECT_EQ(codes.Count(), 0);
            DBGridInput::PressKey(w.grid(), VK_ESCAPE);
            DBGridInput::PressKey(w.grid(), VK_ESCAPE);
        });
    }
}

// With the edit lock on, each price field asks for a password. Answers are queued in prompt order:
// first the rent M6, then the price M9.
TEST_F(LineCompletionTest, EditLockAsksForEachPrice) {
    EditPasswordHome home(Folder() / "home");
    home.Set("pw");
    Locks->editLock = 1;
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        const size_t before = Boxes().size();
        InWindow(w, [&] {
            // Two cancels: M6 keeps its default 0, M9 stays null, and no box appears.
            AnswerPassword(std::nullopt);
            AnswerPassword(std::nullopt);
            TypeCode(w, "kj");
            EXPECT_EQ(Text(w, "M2"), "扣件");
            EXPECT_EQ(Number(w, "M6"), 0) << "the default";
            EXPECT_TRUE(Empty(w, "M9"));
            EXPECT_EQ(Boxes().size(), before) << "a cancel says nothing";

            // The wrong password leaves M6 at 0 and shows the box; the right one lets M9 take the
            // catalogue's 0.2.
            AnswerPassword("wrong");
            AnswerPassword("pw");
            DBGridInput::PressKey(w.grid(), VK_ESCAPE);
            TypeCode(w, "KJ");
            ASSERT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(LastBox().text, "密码错误!");
            EXPECT_EQ(Number(w, "M6"), 0);
            EXPECT_DOUBLE_EQ(Number(w, "M9"), 0.2);
        });
    }
    // Each window stores two lines, so four in all.
    EXPECT_EQ(StoredLines(), 4);
}

// With CheckBox1 ticked the grid shows the read-only subtotal view. Typing there and leaving by
// mouse shows the window's subtotal message and sets typedIntoSubtotal to 1.
TEST_F(LineCompletionTest, SubtotalViewWritesNothing) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        InWindow(w, [&] {
            w.form()->CheckBox1->SetChecked(true);
            UserInput::Focus(w.grid());
            DBGridInput::TypeText(w.grid(), "gg6"); // into the read-only view
            DBGridInput::ClickCell(w.grid(), 0, 3); // typed, then left by the mouse
            ASSERT_FALSE(Boxes().empty());
            EXPECT_EQ(LastBox().text, w.subtotalMessage);
            EXPECT_EQ(w.form()->typedIntoSubtotal, 1);
            const size_t shown = Boxes().size();
            DBGridInput::PressKey(w.grid(), VK_TAB); // Tab clears the typed mark: nothing to say
            EXPECT_EQ(Boxes().size(), shown);
            EXPECT_EQ(w.form()->Table1->FieldByName("M2")->AsString(), "小计");
            EXPECT_EQ(StoredLines(), 0);
            w.form()->CheckBox1->SetChecked(false);
        });
    }
}

} // namespace
