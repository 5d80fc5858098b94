// The contract register driven as a user: its lists, searches and 筛选, typing in the grid behind the edit
// lock, the grid's refused deletes and new rows, 删除, closing, the pick with pending requests and 合同修改.
#include <algorithm>
#include <functional>

#include "billing/return_status_window.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/register_fixture.h"
#include "shell/clean_data_window.h"
#include "shell/deleted_contracts_window.h"
#include "stock/sales_window.h"

namespace {

// Live rent-out numbers in the order the register lists them. This order puts ab-005 before
// HT-006, which is not text order.
const Numbers kRentOut = {"HT-001", "HT-002", "ab-005", "HT-006"};
// kRentOut with the rent-in RI-003 added, as listed when neither direction is ticked.
const Numbers kAllLive = {"HT-001", "HT-002", "RI-003", "ab-005", "HT-006"};

// The six boxes of the date range: year, month and day of its start, then of its end.
std::vector<std::string> RangeTexts() {
    return {Form23->Edit5->Text(), Form23->ComboBox2->Text(), Form23->Edit6->Text(),
            Form23->Edit7->Text(), Form23->ComboBox3->Text(), Form23->Edit8->Text()};
}

TEST_F(RegisterTest, OpensOnTheCurrentContractsDirectionWithItSelected) {
    // The screen size is set before opening because the register's position depends on it.
    backend.SetScreenSize(800, 600);
    // Set before opening, so the expectation below shows that opening the register clears it.
    LineTables->gridEditing = 1;
    OpenRegister();
    EXPECT_TRUE(Form23->Visible());
    EXPECT_EQ(Form23->Top(), 0) << "an 800-wide screen puts the register at the top";
    EXPECT_EQ(Listed(Form23->DBGrid1), kRentOut) << "a blank direction is rent-out";
    EXPECT_EQ(Chosen(Form23->DBGrid1), "HT-001");
    // The range start depends on the direction, 2024-3-5 here and 2024-2-1 for rent-in, while the
    // end stays 2024-5-7.
    EXPECT_EQ(RangeTexts(), (std::vector<std::string>{"2024", "3", "5", "2024", "5", "7"}));
    EXPECT_EQ(LineTables->gridEditing, 0);

    // Selecting a rent-in contract ticks RadioButton2, and reopening lists rent-in only, with that
    // contract chosen.
    Select("RI-003");
    EXPECT_TRUE(Form23->RadioButton2->Checked());
    OpenRegister();
    EXPECT_EQ(Listed(Form23->DBGrid1), Numbers{"RI-003"});
    EXPECT_EQ(Chosen(Form23->DBGrid1), "RI-003");
    EXPECT_EQ(RangeTexts(), (std::vector<std::string>{"2024", "2", "1", "2024", "5", "7"}));
}

TEST_F(RegisterTest, SelectionTicksTheDirectionAndListsOnlyOnAChange) {
    EXPECT_EQ(Form5->salesDocumentShown, 1);
    Select("RI-003");
    EXPECT_EQ(Listed(Form23->DBGrid1), Numbers{"RI-003"}) << "the tick listed rent-in";
    // Closing the query makes Query1->Active the sign of a new listing: a second selection in the
    // same direction must leave it closed.
    Form23->Query1->Close();
    Select("RI-003");
    EXPECT_FALSE(Form23->Query1->Active()) << "the same direction lists nothing";
    Select("HT-002");
    EXPECT_TRUE(Form23->RadioButton1->Checked());
    EXPECT_EQ(Listed(Form23->DBGrid1), kRentOut);
}

TEST_F(RegisterTest, ListCommands) {
    struct Case {
        const char* name;
        std::function<void()> act;
        Numbers listed;
        bool rentOutTicked, rentInTicked;
        const char* from;
        const char* to;
    };
    // Sets both range ends and presses 筛选 (Button2). Edit3 and Edit4 then show the range unpadded,
    // as 2024-1-1.
    auto filter = [](int y1, int m1, int d1, int y2, int m2, int d2) {
        Form23->rangeStart->SetDate(y1, m1, d1);
        Form23->rangeEnd->SetDate(y2, m2, d2);
        UserInput::Click(Form23->Button2);
    };
    // Each case starts from rent-out ticked and 全部 (Button3), so no filter or search carries over.
    // A search ticks neither direction, and 全部 after it lists every live contract of both
    // directions.
    const Case cases[] = {
        {"rent-in ticked", [] { UserInput::Click(Form23->RadioButton2); }, {"RI-003"}, false, true, "", ""},
        {"筛选",
         [&] { filter(2024, 1, 1, 2024, 3, 5); },
         {"HT-001", "HT-002"},
         true,
         false,
         "2024-1-1",
         "2024-3-5"},
        {"筛选 of rent-in",
         [&] {
             UserInput::Click(Form23->RadioButton2);
             filter(2024, 2, 2, 2024, 5, 7);
         },
         {},
         false,
         true,
         "2024-2-2",
         "2024-5-7"},
        {"全部 after 筛选",
         [&] {
             filter(2024, 1, 1, 2024, 1, 31);
             UserInput::Click(Form23->Button3);
         },
         kRentOut, true, false, "", ""},
        {"全部 after a search",
         [] {
             UserInput::Type(Form23->Edit2, "公司");
             UserInput::Click(Form23->BitBtn2);
             UserInput::Click(Form23->Button3);
         },
         kAllLive, false, false, "", ""},
    };
    OpenRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserInput::Click(Form23->RadioButton1);
        UserInput::Click(Form23->Button3);
        c.act();
        EXPECT_EQ(Listed(Form23->DBGrid1), c.listed);
        EXPECT_EQ(Form23->RadioButton1->Checked(), c.rentOutTicked);
        EXPECT_EQ(Form23->RadioButton2->Checked(), c.rentInTicked);
        EXPECT_EQ(Form23->Edit3->Text(), c.from);
        EXPECT_EQ(Form23->Edit4->Text(), c.to);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegisterTest, FilterWithAnImpossibleDateLeavesTheListClosed) {
    OpenRegister();
    Form23->ComboBox2->SetText("2");
    Form23->Edit6->SetText("31");
    // February 31 is no date, so 筛选 refuses it with 日期格式错误!. Query1 stays closed and the grid
    // empty until 全部 lists again.
    UserInput::Click(Form23->Button2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"日期格式错误!"});
    EXPECT_FALSE(Form23->Query1->Active());
    EXPECT_TRUE(Listed(Form23->DBGrid1).empty());
    UserInput::Click(Form23->Button3);
    EXPECT_EQ(Listed(Form23->DBGrid1), kRentOut);
}

TEST_F(RegisterTest, Searches) {
    struct Case {
        TEdit* box;
        TBitBtn* button;
        const char* text;
        Numbers found;
    };
    // The number search (Edit1, BitBtn1) ignores case and skips the deleted DEL-004. The name
    // search (Edit2, BitBtn2) trims blanks, takes % and _ literally and is case-sensitive. For
    // example, _建 would match HT-006's 丙X建材 abc if _ were a wildcard, yet only RI-003 is found.
    const Case cases[] = {
        {Form23->Edit1, Form23->BitBtn1, "ht-001", {"HT-001"}},
        {Form23->Edit1, Form23->BitBtn1, "AB-005", {"ab-005"}}, // stored in lower case
        {Form23->Edit1, Form23->BitBtn1, "del-004", {}},        // deleted
        {Form23->Edit2, Form23->BitBtn2, " 公司 ", {"HT-001", "HT-002", "ab-005"}},
        {Form23->Edit2, Form23->BitBtn2, "%公", {"ab-005"}}, // % is a character, not a wildcard
        {Form23->Edit2, Form23->BitBtn2, "_建", {"RI-003"}},
        {Form23->Edit2, Form23->BitBtn2, "abc", {"HT-006"}}, // of any date
        {Form23->Edit2, Form23->BitBtn2, "ABC", {}},
    };
    OpenRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UserInput::Click(Form23->RadioButton1);
        UserInput::Type(c.box, c.text);
        UserInput::Click(c.button);
        EXPECT_EQ(Listed(Form23->DBGrid1), c.found);
        // Every search unticks both directions and searches contracts of both, as the RI-003 hit
        // shows.
        EXPECT_FALSE(Form23->RadioButton1->Checked());
        EXPECT_FALSE(Form23->RadioButton2->Checked());
    }
}

TEST_F(RegisterTest, ClosingAfterSearchesTicksTheDirectionBeforeThem) {
    // Runs once per direction, with two searches in a row, to check that closing goes back to the
    // direction ticked before the first search.
    for (TRadioButton* direction : {Form23->RadioButton1, Form23->RadioButton2}) {
        OpenRegister();
        UserInput::Click(direction);
        for (const char* text : {"甲", "乙"}) {
            UserInput::Type(Form23->Edit2, text);
            UserInput::Click(Form23->BitBtn2);
        }
        // Closes the register as its close box would, after which the list is back to that
        // direction's contracts.
        UserInput::CloseBox(Form23);
        EXPECT_FALSE(Form23->Visible());
        EXPECT_TRUE(direction->Checked());
        EXPECT_EQ(Listed(Form23->DBGrid1), direction == Form23->RadioButton1 ? kRentOut : Numbers{"RI-003"});
    }
}

TEST_F(RegisterTest, TypingInTheGridAsksForTheEditPasswordWhileLocked) {
    struct Case {
        int editLock;
        std::optional<std::string> answer; // nullopt: cancelled
        bool prompted, stored;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {1, "Ab1", true, true, {}},
        {1, "x", true, false, {"密码错误!"}},
        {1, std::nullopt, true, false, {}},
        {0, std::nullopt, false, true, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // n runs from 1 to 4, giving the names L, M, N and O, so a name stored by an earlier case
        // cannot satisfy a later one.
        const std::string name(1, static_cast<char>('K' + ++n)); // each key typed asks again
        Locks->editLock = c.editLock;
        // Only the boxes shown after this point belong to this case.
        const size_t boxes = Boxes().size();
        // The answer is queued before the register opens, and cases without a prompt queue
        // nothing.
        if (c.prompted) AnswerPrompt(c.answer);
        OpenRegister();
        // Row 1, column 1 is HT-002's name, the M2 read back below. VK_DOWN then leaves the row,
        // which ends the edit.
        DBGridInput::ClickCell(Form23->DBGrid1, 1, 1);
        DBGridInput::TypeText(Form23->DBGrid1, name);
        DBGridInput::PressKey(Form23->DBGrid1, VK_DOWN);
        EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M2"] == name, c.stored);
        const std::vector<std::string> shown = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + boxes, shown.end()), c.boxes);
        // Every case ends with the list query back in browse state, whether the edit was stored or
        // dropped.
        EXPECT_EQ(Form23->Query1->State(), dsBrowse);
    }
}

TEST_F(RegisterTest, IdNumberIsTypedButTheContractNumberIsNot) {
    OpenRegister();
    // Column 4 of HT-001 takes the ID number, which is stored in M21.
    DBGridInput::ClickCell(Form23->DBGrid1, 0, 4);
    DBGridInput::TypeText(Form23->DBGrid1, "110101199001011234");
    // Column 0 is the contract number: X9 typed there changes no row and creates none.
    DBGridInput::ClickCell(Form23->DBGrid1, 1, 0);
    DBGridInput::TypeText(Form23->DBGrid1, "X9");
    DBGridInput::PressKey(Form23->DBGrid1, VK_UP);
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-001")["M21"], "110101199001011234");
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M1"], "HT-002");
    EXPECT_TRUE(StoredRow("tavo3.DB", "M1", "X9").empty());
}

TEST_F(RegisterTest, TheGridNeitherDeletesNorAddsRows) {
    OpenRegister();
    // The grid's own delete confirmation is answered with OK, yet HT-002 stays chosen and its M15
    // stays 0.
    AnswerBox("确实要删除这一行吗？", IDOK);
    DBGridInput::ClickCell(Form23->DBGrid1, 1, 1);
    DBGridInput::PressKey(Form23->DBGrid1, VK_DELETE, ssCtrl);
    EXPECT_EQ(Chosen(Form23->DBGrid1), "HT-002");
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M15"], "0");

    // Insert, then a click and VK_DOWN, leave no new row: the six stored rows are the five live
    // contracts plus DEL-004.
    DBGridInput::PressKey(Form23->DBGrid1, VK_INSERT);
    DBGridInput::ClickCell(Form23->DBGrid1, 3, 1);
    DBGridInput::PressKey(Form23->DBGrid1, VK_DOWN);
    EXPECT_EQ(Form23->Query1->State(), dsBrowse);
    EXPECT_EQ(Listed(Form23->DBGrid1), kRentOut);
    EXPECT_EQ(Chosen(Form23->DBGrid1), "HT-006");
    EXPECT_EQ(StoredRowCount("tavo3.DB"), 6);
    // The grid's confirmation is the only box shown.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"确实要删除这一行吗？"});
}

TEST_F(RegisterTest, DeleteMarksTheContractAndListsTheRangeUpToToday) {
    OpenRegister();
    // 全部 comes first, then Button4 (删除) on row 1, HT-002, sets its M15 to 1.
    UserInput::Click(Form23->Button3);
    ChooseRow(Form23->DBGrid1, 1);
    UserInput::Click(Form23->Button4);
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M15"], "1");
    EXPECT_EQ(Listed(Form23->DBGrid1), (Numbers{"HT-001", "ab-005"})) << "HT-006 opens after today";
    // The row that moved into the deleted one's place becomes chosen: ab-005 here, and HT-001
    // after ab-005 is deleted too.
    EXPECT_EQ(Chosen(Form23->DBGrid1), "ab-005");

    ChooseRow(Form23->DBGrid1, 1);
    UserInput::Click(Form23->Button4);
    EXPECT_EQ(Listed(Form23->DBGrid1), Numbers{"HT-001"});
    EXPECT_EQ(Chosen(Form23->DBGrid1), "HT-001");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RegisterTest, DeleteUnderTheDeleteLockIsSilent) {
    Locks->deleteLock = 1;
    struct Case {
        std::optional<std::string> answer;
        const char* deleted;
    };
    // A cancel and a wrong password both leave M15 at 0 and show no box; only Ab1 marks HT-001.
    const Case cases[] = {{std::nullopt, "0"}, {"x", "0"}, {"Ab1", "1"}};
    OpenRegister();
    for (const Case& c : cases) {
        AnswerPrompt(c.answer);
        ChooseRow(Form23->DBGrid1, 0);
        UserInput::Click(Form23->Button4);
        EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-001")["M15"], c.deleted);
    }
    EXPECT_TRUE(Boxes().empty());

    // Nothing to mark: no prompt (none is answered), nothing stored.
    UserInput::Type(Form23->Edit1, "none");
    UserInput::Click(Form23->BitBtn1);
    UserInput::Click(Form23->Button4);
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M15"], "0");
}

// Windows that send the user to the register with their 选择合同 and are opened again by the pick.
class PickTest : public RegisterTest {
protected:
    // The window's 选择合同, pressed while it is shown modally.
    void ChooseContractIn(TForm* window, TSpeedButton* chooseContract) {
        // OnModal runs the click when the window shows modally. The click closes the window and
        // shows the register, which the expectations check after ShowModal returns.
        OnModal(window, [chooseContract] { UserInput::Click(chooseContract); });
        window->ShowModal();
        EXPECT_FALSE(window->Visible());
        EXPECT_TRUE(Form23->Visible());
    }
    // The next modal showing of the window records the contract it is on and whether its request is
    // still set, then closes.
    void CloseWhenShown(TForm* window, const int& request) {
        // request is held by reference, so its value is read when the window shows, after the pick
        // has had its chance to clear it.
        OnModal(window, [this, window, &request] {
            opened.push_back(window->Name + " for " + Form1->Edit3->Text() +
                             (request ? " (request set)" : ""));
            window->Close();
        });
    }
    // One entry per modal showing, in showing order.
    std::vector<std::string> opened;
};

TEST_F(PickTest, PickServesEveryRequestInOrderOnThePickedContract) {
    // Four requests are raised: by Form19, by Form1 (the settlement window, which its button hides
    // instead of a modal showing), by Form13 and by Form18.
    ChooseContractIn(Form19, Form19->SpeedButton13);
    Form1->Show();
    UserInput::Click(Form1->SpeedButton13);
    EXPECT_FALSE(Form1->Visible());
    ChooseContractIn(Form13, Form13->SpeedButton13);
    ChooseContractIn(Form18, Form18->SpeedButton13);
    EXPECT_EQ(Form2->pendingRentOut + Form2->pendingReturn + Form2->pendingReturnStatus +
                  Form2->pendingSettlement,
              4);

    CloseWhenShown(Form18, Form2->pendingRentOut);
    CloseWhenShown(Form19, Form2->pendingReturn);
    CloseWhenShown(Form13, Form2->pendingReturnStatus);
    // Cleared, so the expectation after the pick shows that picking sets it.
    Current->contractStampGuard = 0;
    ChooseRow(Form23->DBGrid1, 1);
    UserInput::Click(Form23->BitBtn4);
    // The pick serves Form18, Form19 and Form13 in that order, not in the order the requests were
    // made. Each is shown with its request already cleared, and the settlement window comes last.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"Form18 for HT-002", "Form19 for HT-002", "Form13 for HT-002"}));
    EXPECT_FALSE(Form23->Visible());
    EXPECT_TRUE(Form1->Visible()) << "the settlement window opens last, not modal";
    EXPECT_EQ(Form2->Edit1->Text(), "HT-002");
    EXPECT_EQ(Form1->Edit1->Text(), "乙公司");
    EXPECT_EQ(Current->contractStampGuard, 1);
    EXPECT_EQ(Form2->pendingRentOut + Form2->pendingReturn + Form2->pendingReturnStatus +
                  Form2->pendingSettlement,
              0);
}

TEST_F(PickTest, WithAnEmptyListTheRequestsOpenOnTheContractBefore) {
    ChooseContractIn(Form18, Form18->SpeedButton13);
    // The search for none empties the list before ✓ (BitBtn4) is pressed.
    UserInput::Type(Form23->Edit1, "none");
    UserInput::Click(Form23->BitBtn1);
    CloseWhenShown(Form18, Form2->pendingRentOut);
    UserInput::Click(Form23->BitBtn4);
    EXPECT_EQ(opened, (std::vector<std::string>{"Form18 for HT-001"}));
    EXPECT_FALSE(Form23->Visible());
    EXPECT_EQ(Form2->Edit1->Text(), "HT-001");
}

TEST_F(PickTest, ClosingTheRegisterDropsTheRequests) {
    ChooseContractIn(Form18, Form18->SpeedButton13);
    // Closing the register clears pendingRentOut, so a later pick reopens nothing.
    UserInput::CloseBox(Form23);
    EXPECT_EQ(Form2->pendingRentOut, 0);
    OpenRegister();
    ChooseRow(Form23->DBGrid1, 1);
    LineTables->gridEditing = 1;
    UserInput::Click(Form23->BitBtn4);
    EXPECT_EQ(LineTables->gridEditing, 0);
    // The one modal showing is the one ChooseContractIn made.
    EXPECT_EQ(backend.ModalsShown().size(), 1u) << "only the showing that asked";
    EXPECT_EQ(Form2->Edit1->Text(), "HT-002");
}

TEST_F(PickTest, ChangeRunsThePickThenOpensTheDetails) {
    ChooseContractIn(Form18, Form18->SpeedButton13);
    CloseWhenShown(Form18, Form2->pendingRentOut);
    ChooseRow(Form23->DBGrid1, 1);
    // Button1 (合同修改) first serves the pending request on HT-002, then opens the details window for
    // that same contract.
    UserInput::Click(Form23->Button1);
    EXPECT_EQ(opened, (std::vector<std::string>{"Form18 for HT-002"}));
    EXPECT_TRUE(Form15->Visible());
    EXPECT_EQ(Form15->Tag, 0);
    EXPECT_EQ(Form15->Edit7->Text(), "HT-002");
    EXPECT_EQ(Form15->Edit5->Text(), "乙公司");
    EXPECT_EQ(Form15->RadioGroup2->ItemIndex(), 1) << "an empty rule reads as 只算尾";
    // CheckBox1 being visible marks the change mode, as in the details tests.
    EXPECT_TRUE(Form15->CheckBox1->Visible());
}

TEST_F(RegisterTest, ChangeWithAnEmptyListOpensTheCurrentContract) {
    OpenRegister();
    UserInput::Type(Form23->Edit1, "none");
    UserInput::Click(Form23->BitBtn1);
    // With no row listed, 合同修改 opens the details window on the current contract, HT-001.
    UserInput::Click(Form23->Button1);
    EXPECT_TRUE(Form15->Visible());
    EXPECT_EQ(Form15->Edit7->Text(), "HT-001");
}

TEST_F(RegisterTest, UndeleteAndCleanDataOpenTheirWindows) {
    OpenRegister();
    // Button5 opens Form30, listing the deleted DEL-004. Form33's Edit1 gets text first, so that
    // clearing on opening can be seen.
    UserInput::Click(Form23->Button5);
    EXPECT_TRUE(Form30->Visible());
    EXPECT_EQ(Listed(Form30->DBGrid1), Numbers{"DEL-004"});
    Form33->Edit1->SetText("old");
    UserInput::Click(Form23->Button7);
    EXPECT_TRUE(Form33->Visible());
    EXPECT_EQ(Form33->Edit1->Text(), "");
}

// A list longer than the rows a data set keeps read: every contract is listed in order with its own
// values, the current one is chosen at the end, and a name typed in the grid goes to that contract's row.
class LongRegisterTest : public RegisterTest {
protected:
    // 6000 rows are added to the register's own, enough to go past what a data set keeps read.
    static constexpr int kMore = 6000;
    void PrepareFolder() override {
        RegisterTest::PrepareFolder();
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        TWriteBatch batch(contracts.Database());
        for (int i = 0; i < kMore; ++i) {
            contracts.Append();
            contracts.FieldByName("M1")->SetAsString(Number(i));
            contracts.FieldByName("M2")->SetAsString("客户" + std::to_string(i));
            contracts.FieldByName("M6")->SetAsString("2024-01-01");
            contracts.FieldByName("M15")->SetAsInteger(0);
            contracts.FieldByName("M20")->SetAsString("租出合同");
            contracts.Post();
        }
    }
    // Five-digit numbers from L10000 to L15999 keep text order and numeric order the same.
    static std::string Number(int i) { return "L" + std::to_string(10000 + i); }
};

TEST_F(LongRegisterTest, ListsEveryContractAndEditsTheChosenRow) {
    Locks->editLock = 0;
    // The last added contract is made current, so opening must take the list to its end to choose
    // it.
    Select(Number(kMore - 1));
    OpenRegister();
    EXPECT_EQ(Chosen(Form23->DBGrid1), Number(kMore - 1));
    const Numbers shown = Listed(Form23->DBGrid1);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), Number(kMore - 1));
    EXPECT_EQ(shown[shown.size() - 2], Number(kMore - 2));

    // The expected order is the four rent-out contracts first, then every added one in the order
    // appended.
    Numbers expected = kRentOut;
    for (int i = 0; i < kMore; ++i)
        expected.push_back(Number(i));
    // Walking Query1 from First to Eof reads every listed row, not only those the grid shows.
    TDataSet& list = *Form23->Query1;
    Numbers numbers, names;
    for (list.First(); !list.Eof(); list.Next()) {
        numbers.push_back(list.FieldByName("m1")->AsString());
        names.push_back(list.FieldByName("m2")->AsString());
    }
    EXPECT_EQ(numbers, expected);
    // Index 3 is HT-006, and index 4 + 3000 is added contract 3000, whose name is 客户3000.
    EXPECT_EQ(names[3], "丙X建材 abc");
    EXPECT_EQ(names[4 + kMore / 2], "客户" + std::to_string(kMore / 2));

    Select(Number(kMore - 2));
    OpenRegister();
    const Numbers again = Listed(Form23->DBGrid1);
    // The row index is found among what the grid shows, since the chosen contract sits near the
    // end.
    const int row =
        static_cast<int>(std::find(again.begin(), again.end(), Number(kMore - 2)) - again.begin());
    ASSERT_LT(row, static_cast<int>(again.size()));
    DBGridInput::ClickCell(Form23->DBGrid1, row, 1);
    DBGridInput::TypeText(Form23->DBGrid1, "新客户");
    DBGridInput::PressKey(Form23->DBGrid1, VK_DOWN);
    // Only the edited row changes, while its neighbours on both sides keep their names.
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", Number(kMore - 2))["M2"], "新客户");
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", Number(kMore - 1))["M2"], "客户" + std::to_string(kMore - 1));
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", Number(kMore - 3))["M2"], "客户" + std::to_string(kMore - 3));
    // VK_DOWN moved to the last contract, and Prior goes back to the edited row to read its new
    // name from the list.
    EXPECT_EQ(Chosen(Form23->DBGrid1), Number(kMore - 1));
    EXPECT_EQ(Form23->Query1->State(), dsBrowse);
    Form23->Query1->Prior();
    EXPECT_EQ(Form23->Query1->FieldByName("m2")->AsString(), "新客户");
}

} // namespace

// Another program deletes the chosen contract while the list is open: ✓ and 合同修改 say so in Chinese and
// list again, the window staying for another choice, the current contract unchanged.
TEST_F(RegisterTest, AContractAnotherProgramDeletedIsNotPicked) {
    // Each case picks row 1. After the first case deletes HT-002, the list is HT-001, ab-005,
    // HT-006, so row 1 is ab-005 for the second case.
    const struct {
        const char* command;
        TControl* button;
        const char* deleted;
        Numbers listedAfter;
    } cases[] = {
        {"✓", Form23->BitBtn4, "HT-002", {"HT-001", "ab-005", "HT-006"}},
        {"合同修改", Form23->Button1, "ab-005", {"HT-001", "HT-006"}},
    };
    OpenRegister();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChooseRow(Form23->DBGrid1, 1);
        ASSERT_EQ(Chosen(Form23->DBGrid1), c.deleted);
        // The chosen row is deleted by SQL run apart from the program's data sets, while the list
        // still shows it.
        ASSERT_TRUE(RunElsewhere((Folder() / "tavo3.DB").string(),
                                 "DELETE FROM tavo3 WHERE M1 = '" + std::string(c.deleted) + "'"));
        UserInput::Click(c.button);
        // Besides the message, the window stays, the details window stays closed, HT-001 stays
        // current and the reread list lacks the deleted contract.
        EXPECT_EQ(LastBox().text, "所选合同已被其它程序删除，合同列表已重新读取！");
        EXPECT_TRUE(Form23->Visible());
        EXPECT_FALSE(Form15->Visible());
        EXPECT_EQ(Form2->Edit1->Text(), "HT-001");
        EXPECT_EQ(Listed(Form23->DBGrid1), c.listedAfter);
    }
}

// A contract another program added after the start is listed and made current by ✓.
TEST_F(RegisterTest, AContractAnotherProgramAddedIsPicked) {
    // The row is inserted before the register opens, so the first listing already includes it.
    ASSERT_TRUE(RunElsewhere((Folder() / "tavo3.DB").string(),
                             "INSERT INTO tavo3 (M1, M2, M6, M15, M20) "
                             "VALUES ('HT-007', '戊公司', '2024-05-01', 0, '租出合同')"));
    OpenRegister();
    ASSERT_EQ(Listed(Form23->DBGrid1), (Numbers{"HT-001", "HT-002", "ab-005", "HT-006", "HT-007"}));
    // Row 4 is HT-007, listed after HT-006.
    ChooseRow(Form23->DBGrid1, 4);
    UserInput::Click(Form23->BitBtn4);
    EXPECT_TRUE(Boxes().empty()) << LastBox().text;
    EXPECT_FALSE(Form23->Visible());
    EXPECT_EQ(Form2->Edit1->Text(), "HT-007");
    EXPECT_EQ(Form1->Edit1->Text(), "戊公司");
    // The pick also puts the new contract's name into the main window's ListView2.
    EXPECT_EQ(Form2->ListView2->Items(1).SubItems()[0], "戊公司");
}
