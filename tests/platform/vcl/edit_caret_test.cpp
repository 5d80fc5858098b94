// Typing at the caret of an edit: the character replaces the selection or goes in at the caret, Backspace
// removes the selection or the character before the caret; a text set in code puts the caret at the end.
#include <gtest/gtest.h>

#include "platform/sys/text.h"
#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {
class Window : public TForm {
public:
    explicit Window(TComponent* owner) : TForm(owner) {
        Edit1 = new TEdit(this);
        Edit1->SetParent(this);
    }
    TEdit* Edit1;
};

Window* Form1 = nullptr;

class EditCaret : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Application->CreateForm(Form1);
        Form1->Show();
    }
};
} // namespace

TEST_F(EditCaret, TypingGoesToTheCaret) {
    struct Case {
        std::string text;
        int selStart, selLength;
        char32_t key;
        std::string typed;
        int caret;
    };
    for (const Case& c : std::vector<Case>{
             {"Z2024", 1, 0, '-', "Z-2024", 2},
             {"Z2024", 1, 3, 'X', "ZX4", 2},
             {"Z2024", 3, 0, 8, "Z224", 2},
             {"Z2024", 1, 3, 8, "Z4", 1},
             {"Z2024", 0, 0, 8, "Z2024", 0},
             {"岚石建筑", 2, 0, U'租', "岚石租建筑", 3},
             {"岚石建筑", 4, 0, 8, "岚石建", 3},
         }) {
        Form1->Edit1->SetText(c.text);
        Form1->Edit1->SetSelStart(c.selStart);
        Form1->Edit1->SetSelLength(c.selLength);
        UserInput::TypeChar(Form1->Edit1, c.key);
        EXPECT_EQ(Form1->Edit1->Text(), c.typed) << c.text << " + " << int(c.key);
        EXPECT_EQ(Form1->Edit1->SelStart(), c.caret) << c.text << " + " << int(c.key);
        EXPECT_EQ(Form1->Edit1->SelLength(), 0);
    }
}

TEST_F(EditCaret, ATextSetInCodePutsTheCaretAtTheEnd) {
    Form1->Edit1->SetText("Z2024");
    Form1->Edit1->SetSelStart(1);
    Form1->Edit1->SetText("Z2025");
    EXPECT_EQ(Form1->Edit1->SelStart(), 5);
    UserInput::TypeChar(Form1->Edit1, '7');
    EXPECT_EQ(Form1->Edit1->Text(), "Z20257");
}

// A handler that rewrites the text on a change leaves the caret at the end of its text.
TEST_F(EditCaret, AChangeHandlerThatRewritesTheTextKeepsTheCaretAtTheEnd) {
    Form1->Edit1->SetText("ab");
    Form1->Edit1->SetSelStart(0);
    Form1->Edit1->OnChange = [](TObject*) { Form1->Edit1->SetText(UpperCase(Form1->Edit1->Text())); };
    UserInput::TypeChar(Form1->Edit1, 'x');
    EXPECT_EQ(Form1->Edit1->Text(), "XAB");
    EXPECT_EQ(Form1->Edit1->SelStart(), 3);
}
