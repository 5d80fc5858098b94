// Stored lines of the rent-out and return windows change only when the user changes them: browsing in
// every display mode and column, Tab, Enter and Esc, the date buttons, 杂费, documents numbered by hand,
// 删除 and 撤销, and lines written elsewhere; a click with a new line open acts on the clicked line, and a
// paste or an input method reaches a closed cell.
#include <gtest/gtest.h>

#include "contracts/change_locks.h"
#include "shell/settings_window.h"
#include "support/document_fixture.h"
#include "support/edit_password_home.h"
#include "support/table_rows.h"

namespace {

enum Action { kOpen, kClickCell, kMoveLine, kPreviousNext, kModeChange, kClose };
const char* const kActionNames[] = {"open",      "click a cell", "move to another line",
                                    "前单/后单", "mode change",  "close"};
enum { kCode = 0, kDate = 1, kName = 2, kPieces = 4, kQuantity = 5 };

// A stored line as the user agreed it, unlike the catalogue: another daily rent and fee price, a quantity
// that is not pieces × length, an amount that is not price × quantity, and no counts of the other way.
struct AgreedLine {
    const char* document;
    int n;
    const char* code;
    const char* name;
    const char* unit;
    double pieces;
    double quantity;
    double rent;
};

class UntouchedLinesTest : public DocumentTest {
protected:
    void WriteLines() override {
        for (const DocumentWindowCase& w : kDocumentWindows)
            for (const AgreedLine& line : {AgreedLine{"HT'1-1", 1, "GG6", "钢管", "米", 3.4, 18, 0.012},
                                           AgreedLine{"HT'1-1", 1, "KJ", "扣件", "个", 5, 4, 0.02},
                                           AgreedLine{"HT'1-2", 2, "GG3", "钢管", "米", 2, 7, 0.01},
                                           AgreedLine{"HT'1-2", 2, "GG6", "钢管", "米", 1.5, 8, 0.013}})
                Agreed(w, line);
    }
    static void Agreed(const DocumentWindowCase& w, const AgreedLine& line) {
        AddRow("tavo21.DB", {{"M1", line.code},
                             {"M2", line.name},
                             {"M3", "协议"},
                             {"M4", line.unit},
                             {"M6", line.rent},
                             {"M8", "2024-04-01"},
                             {"M9", 0.3},
                             {"M10", "HT'1"},
                             {"M13", 7.0},
                             {"M18", w.kind},
                             {"M19", "运费"},
                             {"M20", line.document},
                             {"M21", line.n},
                             {w.pieces, line.pieces},
                             {w.quantity, line.quantity}});
    }
    void SetUp() override {
        DocumentTest::SetUp();
        home.emplace(Folder() / "home");
        home->Set("pw");
    }
    void TearDown() override {
        Locks->editLock = 0;
        home.reset();
        DocumentTest::TearDown();
    }
    // The grid the mode shows: the document list in 汇总显示, the lines otherwise.
    static TDBGrid* Shown(const DocumentWindowCase& w) {
        return w.form()->RadioGroup1->ItemIndex() == 0 ? w.list() : w.grid();
    }
    static void ClickIfUsable(TControl* control) {
        if (UserInput::CanUse(control)) UserInput::Click(control);
    }
    static void Act(const DocumentWindowCase& w, Action action, int mode) {
        TDocumentWindow& f = *w.form();
        switch (action) {
        case kOpen:
        case kClose:
            break;
        case kClickCell:
            DBGridInput::ClickCell(Shown(w), 1, Shown(w)->SelectedIndex());
            break;
        case kMoveLine:
            DBGridInput::PressKey(Shown(w), VK_DOWN);
            DBGridInput::PressKey(Shown(w), VK_UP);
            DBGridInput::PressKey(Shown(w), VK_DOWN);
            break;
        case kPreviousNext:
            ClickIfUsable(f.SpeedButton8);
            ClickIfUsable(f.SpeedButton7);
            ClickIfUsable(f.SpeedButton8);
            break;
        case kModeChange:
            for (const int other : {(mode + 1) % 3, (mode + 2) % 3, mode})
                UserInput::Pick(f.RadioGroup1, other);
            break;
        }
        if (action == kClose) UserInput::Click(f.BitBtn4);
    }
    std::optional<EditPasswordHome> home;
};

TEST_F(UntouchedLinesTest, BrowsingChangesNoStoredLineAndAsksNoPassword) {
    const std::vector<std::string> stored = ExactRows("tavo21.DB");
    ASSERT_EQ(stored.size(), 8u);
    Locks->editLock = 1;
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const int mode : {1, 2, 0}) {
            for (const int column : {kCode, kName, kPieces, kQuantity, kDate}) {
                for (const Action action :
                     {kOpen, kClickCell, kMoveLine, kPreviousNext, kModeChange, kClose}) {
                    SCOPED_TRACE(std::string(w.name) + ", mode " + std::to_string(mode) + ", column " +
                                 std::to_string(column) + ", " + kActionNames[action]);
                    InWindow(w, [&] {
                        // The column is chosen on a line, then the mode; the window opens as it was closed.
                        UserInput::Pick(w.form()->RadioGroup1, 1);
                        DBGridInput::ClickCell(w.grid(), 0, column);
                        UserInput::Pick(w.form()->RadioGroup1, mode);
                        Act(w, action, mode);
                    });
                    if (action == kOpen) InWindow(w, [] {});
                    ASSERT_EQ(ExactRows("tavo21.DB"), stored);
                    ASSERT_EQ(Prompts(), 0);
                    ASSERT_TRUE(Boxes().empty()) << LastBox().text;
                }
            }
        }
    }
}

// Tab and Enter (in either key mode) out of every column of a stored line, and a letter typed and taken
// back with Esc before the line or the column is left: nothing was changed, so nothing is completed.
TEST_F(UntouchedLinesTest, KeysAloneChangeNoStoredLineAndAskNoPassword) {
    const std::vector<std::string> stored = ExactRows("tavo21.DB");
    Locks->editLock = 1;
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (int column = 0; column < w.grid()->Columns().Count(); ++column) {
            for (const int keyMode : {0, 1}) {
                for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
                    SCOPED_TRACE(std::string(w.name) + ", column " + std::to_string(column) + ", key mode " +
                                 std::to_string(keyMode) + (key == VK_TAB ? ", Tab" : ", Enter"));
                    Form16->RadioGroup1->SetItemIndex(keyMode);
                    InWindow(w, [&] {
                        UserInput::Pick(w.form()->RadioGroup1, 1);
                        DBGridInput::ClickCell(w.grid(), 0, column);
                        DBGridInput::PressKey(w.grid(), key);
                        DBGridInput::PressKey(w.grid(), key);
                    });
                    ASSERT_EQ(ExactRows("tavo21.DB"), stored);
                    ASSERT_EQ(Prompts(), 0);
                    ASSERT_TRUE(Boxes().empty()) << LastBox().text;
                }
            }
        }
    }
    Form16->RadioGroup1->SetItemIndex(0);
    enum Leave { kOtherLine, kTab, kCloseWindow };
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const int column : {kCode, kPieces, kQuantity}) {
            for (const int escapes : {1, 2}) {
                for (const Leave leave : {kOtherLine, kTab, kCloseWindow}) {
                    SCOPED_TRACE(std::string(w.name) + ", column " + std::to_string(column) + ", Esc × " +
                                 std::to_string(escapes) + ", leaving " + std::to_string(leave));
                    const int prompts = Prompts();
                    InWindow(w, [&] {
                        UserInput::Pick(w.form()->RadioGroup1, 1);
                        DBGridInput::ClickCell(w.grid(), 0, column);
                        AnswerPassword("pw"); // the stored line asks before it takes the letter
                        DBGridInput::TypeText(w.grid(), column == kCode ? "K" : "9");
                        for (int i = 0; i < escapes; ++i)
                            DBGridInput::PressKey(w.grid(), VK_ESCAPE);
                        if (leave == kOtherLine) DBGridInput::ClickCell(w.grid(), 1, column);
                        if (leave == kTab) DBGridInput::PressKey(w.grid(), VK_TAB);
                    });
                    ASSERT_EQ(ExactRows("tavo21.DB"), stored);
                    ASSERT_EQ(Prompts(), prompts + 1) << "only the one for the letter";
                    ASSERT_TRUE(Boxes().empty()) << LastBox().text;
                }
            }
        }
    }
}

// 更改本行日期 and 更改本单全部日期 with the cell editor open: the line's own date changes nothing and asks
// nothing; another date changes only the dates.
TEST_F(UntouchedLinesTest, DateButtonsWriteOnlyTheDate) {
    const auto allButDates = [] {
        return Stored({"M1", "M2", "M3", "M4", "M6", "M9", "M13", "M16", "M17", "M11", "M5", "M19", "M20", "M21"});
    };
    const std::vector<std::string> values = allButDates();
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const bool sameDate : {true, false}) {
            for (const int column : {kCode, kPieces}) {
                SCOPED_TRACE(std::string(w.name) + (sameDate ? ", the line's date" : ", another date") +
                             ", column " + std::to_string(column));
                const std::vector<std::string> stored = ExactRows("tavo21.DB");
                Locks->editLock = sameDate ? 1 : 0;
                InWindow(w, [&] {
                    UserInput::Pick(w.form()->RadioGroup1, 1);
                    for (TSpeedButton* button : {w.form()->SpeedButton6, w.allDates()}) {
                        DBGridInput::ClickCell(w.grid(), 0, column);
                        w.form()->lineDate->SetDate(2024, 4, sameDate ? 1 : 9 + column);
                        UserInput::Click(button);
                    }
                });
                Locks->editLock = 0;
                if (sameDate) {
                    ASSERT_EQ(ExactRows("tavo21.DB"), stored);
                    ASSERT_EQ(Prompts(), 0);
                } else {
                    ASSERT_EQ(allButDates(), values);
                }
                ASSERT_TRUE(Boxes().empty()) << LastBox().text;
            }
        }
    }
}

// 杂费 with the code cell's editor open: refused by the edit lock it changes nothing; 确定 with a fee on a
// line of its own leaves every stored line as it was; a fee written into the line changes only the fee.
TEST_F(UntouchedLinesTest, FeeDialogWritesOnlyTheFee) {
    enum Fee { kLocked, kOwnLine, kIntoTheLine };
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const Fee fee : {kLocked, kOwnLine, kIntoTheLine}) {
            SCOPED_TRACE(std::string(w.name) + ", case " + std::to_string(fee));
            const std::vector<std::string> stored = ExactRows("tavo21.DB");
            const auto allButFee = [] {
                return Stored({"M1", "M2", "M3", "M4", "M6", "M8", "M16", "M17", "M11", "M5", "M20", "M21"});
            };
            const std::vector<std::string> values = allButFee();
            Locks->editLock = fee == kLocked ? 1 : 0;
            const int prompts = Prompts();
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 1);
                DBGridInput::ClickCell(w.grid(), 0, kCode);
                if (fee == kLocked) AnswerPassword("pw");
                UserInput::Click(w.feeButton());
                TFeeDialog& d = *w.dialog();
                ASSERT_EQ(d.Visible(), fee != kLocked);
                if (fee == kLocked) return;
                d.CheckBox1->SetChecked(fee == kOwnLine);
                UserInput::Type(d.Edit1, "0.4");
                UserInput::Click(d.BitBtn4);
                EXPECT_FALSE(d.Visible());
            });
            Locks->editLock = 0;
            std::vector<std::string> now = ExactRows("tavo21.DB");
            if (fee == kOwnLine) {
                ASSERT_EQ(now.size(), stored.size() + 1);
                now.pop_back();
            }
            if (fee == kIntoTheLine)
                ASSERT_EQ(allButFee(), values);
            else
                ASSERT_EQ(now, stored);
            ASSERT_EQ(Prompts(), prompts + (fee == kLocked ? 1 : 0)) << "杂费's own only";
            ASSERT_TRUE(Boxes().empty()) << LastBox().text;
        }
    }
}

// With a new line open (by 添加, by Enter on the last line, by 插入, typed into or not), a click on a stored
// line makes that line current: what follows acts on it.
TEST_F(UntouchedLinesTest, AClickWithANewLineOpenSelectsTheClickedLine) {
    struct Case {
        const char* name;
        std::function<void(const DocumentWindowCase&)> openNewLine;
        int clicked;      // display row, the new line counted
        const char* code; // of the line current after the click
    };
    const Case cases[] = {
        {"添加", [](const DocumentWindowCase& w) { UserInput::Click(w.form()->SpeedButton1); }, 1, "GG6"},
        {"添加 on the first line",
         [](const DocumentWindowCase& w) {
             DBGridInput::ClickCell(w.grid(), 0, kPieces);
             UserInput::Click(w.form()->SpeedButton1);
         },
         0, "GG3"},
        {"Enter on the last line",
         [](const DocumentWindowCase& w) {
             Form16->RadioGroup1->SetItemIndex(1);
             DBGridInput::ClickCell(w.grid(), 1, kPieces);
             DBGridInput::PressKey(w.grid(), VK_RETURN);
             Form16->RadioGroup1->SetItemIndex(0);
         },
         1, "GG6"},
        {"插入 above the second line",
         [](const DocumentWindowCase& w) {
             DBGridInput::ClickCell(w.grid(), 1, kPieces);
             UserInput::Click(w.form()->SpeedButton3);
         },
         2, "GG6"},
        {"添加, a code typed",
         [](const DocumentWindowCase& w) {
             UserInput::Click(w.form()->SpeedButton1);
             DBGridInput::TypeText(w.grid(), "KJ");
         },
         1, "GG6"},
    };
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            std::string current;
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 1);
                c.openNewLine(w);
                ASSERT_EQ(w.lines()->State(), dsInsert);
                DBGridInput::ClickCell(w.grid(), c.clicked, kPieces);
                current = w.lines()->FieldByName("M1")->AsString();
                EXPECT_EQ(w.grid()->SelectedIndex(), kPieces);
                UserInput::Click(w.form()->SpeedButton2); // 删除 takes the line acted on
                UserInput::Click(w.form()->SpeedButton5); // and 撤销 gives it back
            });
            EXPECT_EQ(current, c.code);
        }
    }
}

// With the keys on a line's 名称 and no editor open, a paste or an input method's text goes into the cell
// as typed letters do, and leaving the cell stores it.
TEST_F(UntouchedLinesTest, APasteOrAnInputMethodReachesAClosedNameCell) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const bool paste : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (paste ? ", paste" : ", input method"));
            std::string name;
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 1);
                DBGridInput::ClickCell(w.grid(), 0, kName);
                DBGridInput::PressKey(w.grid(), VK_ESCAPE);
                ASSERT_FALSE(w.grid()->EditorMode());
                if (paste) {
                    GetBackend().SetClipboardText("扣件");
                    DBGridInput::PressKey(w.grid(), 'V', ssCtrl);
                } else {
                    for (char32_t ch : {U'扣', U'件'})
                        UserInput::TypeChar(w.grid(), ch);
                }
                EXPECT_EQ(w.grid()->EditorText(), "扣件");
                DBGridInput::PressKey(w.grid(), VK_TAB);
                name = w.lines()->FieldByName("M2")->AsString();
            });
            EXPECT_EQ(name, "扣件");
        }
    }
}

// A code typed into a stored line and not yet completed, then 删除 and 撤销: the window's own writes
// complete nothing, so the line comes back with its agreed values and no other line changes.
TEST_F(UntouchedLinesTest, DeletingATypedLineCompletesNothing) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        SCOPED_TRACE(w.name);
        const std::vector<std::string> stored = ExactRows("tavo21.DB");
        InWindow(w, [&] {
            UserInput::Pick(w.form()->RadioGroup1, 1);
            DBGridInput::ClickCell(w.grid(), 0, kCode);
            DBGridInput::TypeText(w.grid(), "GG6");
            UserInput::Click(w.form()->SpeedButton2);
            UserInput::Click(w.form()->SpeedButton5);
        });
        ASSERT_EQ(ExactRows("tavo21.DB"), stored);
        ASSERT_TRUE(Boxes().empty()) << LastBox().text;
    }
}

// What was typed into a line that 删除 took (a new line dropped, a stored line marked) completes no other
// line: not the line clicked next, not the current one as the window closes.
TEST_F(UntouchedLinesTest, TypingOfADeletedLineCompletesNoOtherLine) {
    for (const DocumentWindowCase& w : kDocumentWindows)
        for (const bool newLine : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (newLine ? ", a new line dropped" : ", a stored line deleted"));
            const std::vector<std::string> stored = ExactRows("tavo21.DB");
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 1);
                if (newLine)
                    UserInput::Click(w.form()->SpeedButton1);
                else
                    DBGridInput::ClickCell(w.grid(), 1, kNameColumn);
                DBGridInput::TypeText(w.grid(), "abc");
                UserInput::Click(w.form()->SpeedButton2);
                DBGridInput::ClickCell(w.grid(), 0, kCode);
                UserInput::CloseBox(w.form());
            });
            const std::vector<std::string> now = ExactRows("tavo21.DB");
            ASSERT_EQ(now.size(), stored.size());
            int changed = 0;
            for (size_t i = 0; i < now.size(); ++i)
                changed += now[i] != stored[i] ? 1 : 0;
            EXPECT_EQ(changed, newLine ? 0 : 1); // the deleted line's mark alone
            EXPECT_TRUE(Boxes().empty()) << LastBox().text;
        }
}

// A value its cell cannot take, typed before the close box, is said and the window stays; taken back with
// Esc, the window closes and opens again, every stored line as it was.
TEST_F(UntouchedLinesTest, ClosingWithAValueTheCellCannotTakeSaysSoAndStays) {
    for (const DocumentWindowCase& w : kDocumentWindows)
        for (const bool newLine : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (newLine ? ", a new line" : ", a stored line"));
            const std::vector<std::string> stored = ExactRows("tavo21.DB");
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 0);
                if (newLine) UserInput::Click(w.form()->SpeedButton1);
                else UserInput::Pick(w.form()->RadioGroup1, 1);
                DBGridInput::ClickCell(w.grid(), 0, kPieces);
                DBGridInput::TypeText(w.grid(), "abc");
                UserInput::CloseBox(w.form());
                EXPECT_EQ(w.form()->ModalResult(), mrNone);
                EXPECT_EQ(LastBox().text, "“abc”不是有效的数字！");
                DBGridInput::PressKey(w.grid(), VK_ESCAPE);
                UserInput::CloseBox(w.form());
                EXPECT_EQ(w.form()->ModalResult(), mrCancel); // the window ends once the close is done
            });
            bool opened = false;
            InWindow(w, [&] { opened = w.form()->Visible(); });
            EXPECT_TRUE(opened);
            EXPECT_EQ(ExactRows("tavo21.DB"), stored);
        }
}

TEST_F(UntouchedLinesTest, TypedCodeInTheCodeColumnStillCompletesTheLine) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (typed ? ", code typed" : ", Tab alone"));
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 1);
                DBGridInput::ClickCell(w.grid(), 0, kCode); // HT'1-2's GG3 line
                if (typed) DBGridInput::TypeText(w.grid(), "gg6");
                DBGridInput::PressKey(w.grid(), VK_TAB);
            });
            TTable lines;
            lines.SetTableName("tavo21.DB");
            lines.Open();
            ASSERT_TRUE(lines.Locate("M18;M20", {Variant(w.kind), Variant("HT'1-2")}));
            EXPECT_EQ(lines.FieldByName("M1")->AsString(), typed ? "GG6" : "GG3");
            EXPECT_DOUBLE_EQ(lines.FieldByName("M6")->AsFloat(), typed ? 0.05 : 0.01)
                << "the catalogue's rent for a typed code, the agreed one otherwise";
            EXPECT_EQ(lines.FieldByName("M21")->AsInteger(), 2) << "in its document still";
            // The agreed line again for the next round.
            lines.Edit();
            lines.FieldByName("M1")->SetAsString("GG3");
            lines.FieldByName("M6")->SetAsFloat(0.01);
            lines.Post();
        }
    }
}

// Documents numbered by hand or by older data (letters, a leading zero, a blank, nothing after the
// hyphen) beside HT'1-3: a click, a new code typed and 添加 keep every line in its document.
TEST_F(UntouchedLinesTest, OddDocumentNumbersKeepTheirLines) {
    struct Odd {
        const char* number;
        int n;
        int listRow;
    };
    const Odd odds[] = {{"HT'1-A", 4, 3}, {"HT'1-03", 5, 4}, {"HT'1- 3", 6, 5}, {"HT'1-", 7, 6}};
    for (const DocumentWindowCase& w : kDocumentWindows) {
        Agreed(w, {"HT'1-3", 3, "GG6", "钢管", "米", 1, 6, 0.05});
        for (const Odd& odd : odds)
            Agreed(w, {odd.number, odd.n, "GG6", "钢管", "米", 1, 6, 0.05});
    }
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const Odd& odd : odds) {
            SCOPED_TRACE(std::string(w.name) + " " + odd.number);
            const int before = StoredLines();
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 0);
                DBGridInput::DblClickCell(w.list(), odd.listRow, 0);
                ASSERT_EQ(w.form()->Label7->Caption(), odd.number);
                DBGridInput::ClickCell(w.grid(), 0, kCode);
                DBGridInput::ClickCell(w.grid(), 0, kName);
                DBGridInput::ClickCell(w.grid(), 0, kCode);
                DBGridInput::TypeText(w.grid(), "KJ");
                DBGridInput::PressKey(w.grid(), VK_TAB);
                UserInput::Click(w.form()->SpeedButton1);
                DBGridInput::TypeText(w.grid(), "GG3");
                DBGridInput::PressKey(w.grid(), VK_TAB);
            });
            EXPECT_EQ(StoredLines(), before + 1) << "the added line only";
            TTable lines;
            lines.SetTableName("tavo21.DB");
            lines.Open();
            std::vector<std::string> document, third;
            for (lines.First(); !lines.Eof(); lines.Next()) {
                EXPECT_FALSE(lines.FieldByName("M1")->AsString().empty()) << "no blank line";
                if (lines.FieldByName("M18")->AsInteger() != w.kind) continue;
                const std::string number = lines.FieldByName("M20")->AsString();
                const std::string line = lines.FieldByName("M1")->AsString() + "|" +
                                         lines.FieldByName("M10")->AsString() + "|" +
                                         lines.FieldByName("M21")->AsString();
                if (number == odd.number) document.push_back(line);
                if (number == "HT'1-3") third.push_back(line);
            }
            const std::string tail = "|HT'1|" + std::to_string(odd.n);
            EXPECT_EQ(document, (std::vector<std::string>{"KJ" + tail, "GG3" + tail}));
            EXPECT_EQ(third, (std::vector<std::string>{"GG6|HT'1|3"}));
        }
    }
}

TEST_F(UntouchedLinesTest, DeleteThenUndoGivesBackTheOneLineAndPutsTheCursorOnIt) {
    const std::vector<std::string> stored = ExactRows("tavo21.DB");
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const int column : {kCode, kDate, kName, kPieces, kQuantity}) {
            SCOPED_TRACE(std::string(w.name) + ", column " + std::to_string(column));
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 1);
                DBGridInput::ClickCell(w.grid(), 1, column); // HT'1-2's second line
                UserInput::Click(w.form()->SpeedButton2);
                ASSERT_EQ(w.lines()->RecordCount(), 1);
                UserInput::Click(w.form()->SpeedButton5);
                EXPECT_EQ(w.lines()->RecordCount(), 2);
                EXPECT_EQ(w.lines()->RecNo(), 2);
                EXPECT_EQ(w.lines()->FieldByName("M1")->AsString(), "GG6");
                EXPECT_EQ(w.lines()->FieldByName(w.pieces)->AsFloat(), 1.5);
            });
            ASSERT_EQ(ExactRows("tavo21.DB"), stored);
            EXPECT_TRUE(Boxes().empty());
        }
    }
}

TEST_F(UntouchedLinesTest, LineWrittenElsewhereShowsAtTheNextOpening) {
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const int mode : {1, 2}) {
            SCOPED_TRACE(std::string(w.name) + ", mode " + std::to_string(mode));
            size_t shown = 0;
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, mode);
                shown = Rows(w.grid()).size();
            });
            Agreed(w, {"HT'1-2", 2, "KJ", "扣件", "个", 1, 1, 0.01});
            InWindow(w, [&] { EXPECT_EQ(Rows(w.grid()).size(), shown + 1); });
        }
    }
}

} // namespace

// Tab, or the Enter that stands for it, out of a stored line's code that the catalogue knows goes on to
// 件数, typed or not; an untouched line is not written.
TEST_F(UntouchedLinesTest, TabFromAFoundCodeGoesToThePiecesWritingNothing) {
    const std::vector<std::string> stored = ExactRows("tavo21.DB");
    Locks->editLock = 1;
    for (const DocumentWindowCase& w : kDocumentWindows) {
        for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
            SCOPED_TRACE(std::string(w.name) + (key == VK_TAB ? ", Tab" : ", Enter"));
            Form16->RadioGroup1->SetItemIndex(0);
            int column = -1;
            InWindow(w, [&] {
                UserInput::Pick(w.form()->RadioGroup1, 1);
                DBGridInput::ClickCell(w.grid(), 0, kCode);
                DBGridInput::PressKey(w.grid(), key);
                column = w.grid()->SelectedIndex();
            });
            EXPECT_EQ(column, kPieces);
            ASSERT_EQ(ExactRows("tavo21.DB"), stored);
            ASSERT_EQ(Prompts(), 0);
            ASSERT_TRUE(Boxes().empty()) << LastBox().text;
        }
    }
}
