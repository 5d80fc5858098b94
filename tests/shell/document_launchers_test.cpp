// The main window's commands that open the document, return-situation, settlement and payments windows:
// what each window finds prepared for the current contract, and the refusal without any contract.
#include <gtest/gtest.h>

#include "billing/payments_window.h"
#include "billing/return_status_window.h"
#include "common/please_wait.h"
#include "contracts/contract_details_window.h"
#include "contracts/document_window.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/movement_fixture.h"

namespace {

// The refusal text shown by each of the four document commands when no contract exists.
const char* const kNoContract = "尚未建立合同，请先点击左侧新建合同";

// PrepareFolder writes the movement fixture only while withContracts is true, then runs each
// function in lines.
class DocumentLaunchersTest : public AppTest {
protected:
    void PrepareFolder() override {
        if (withContracts) WriteMovementFixture();
        for (const auto& line : lines)
            line();
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->SetWidth(800);
        Form2->Show();
    }
    void Select(const std::string& number) {
        UserInput::Type(Form2->Edit1, number);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    // Opens a document window by its menu item; the body looks at it before it is closed.
    void OpenDocument(TMenuItem* item, TForm* window, const std::function<void()>& body) {
        bool shown = false;
        // The handler is registered before the pick because the window is shown modally. shown
        // proves the handler ran, and closing the window inside it lets the pick return.
        OnModal(window, [&] {
            shown = true;
            body();
            window->Close();
        });
        UserInput::Pick(item);
        EXPECT_TRUE(shown);
    }

    bool withContracts = true;
    std::vector<std::function<void()>> lines;
};

class NoContractTest : public DocumentLaunchersTest {
protected:
    // Overrides without calling the base, so no fixture is written and no contract exists.
    void PrepareFolder() override { withContracts = false; }
};

// Each of the four commands, through both its menu item and its speed button, shows exactly one
// refusal box. No modal opens, and neither the settlement window nor the wait window appears. The
// payments command N23 needs no contract and opens empty.
TEST_F(NoContractTest, FourCommandsRefuseAndPaymentsOpen) {
    struct Command {
        TMenuItem* item;
        TSpeedButton* button;
    };
    for (const Command& c : {Command{Form2->N15, Form2->SpeedButton4}, Command{Form2->N14, Form2->SpeedButton3},
                             Command{Form2->N17, Form2->SpeedButton1}, Command{Form2->N16, Form2->SpeedButton6}}) {
        SCOPED_TRACE(c.item->Caption());
        for (const auto& press : {std::function<void()>([&] { UserInput::Pick(c.item); }),
                                  std::function<void()>([&] { UserInput::Click(c.button); })}) {
            const size_t before = Boxes().size();
            press();
            ASSERT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(LastBox().text, kNoContract);
            EXPECT_EQ(LastBox().caption, "提示信息");
        }
    }
    EXPECT_TRUE(backend.ModalsShown().empty());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(Form29->Visible());

    const size_t before = Boxes().size();
    UserInput::Pick(Form2->N23);
    EXPECT_EQ(Boxes().size(), before);
    EXPECT_TRUE(Form36->Visible());
    EXPECT_EQ(Form36->Label8->Caption(), "");
}

TEST_F(DocumentLaunchersTest, ContractWithoutDocumentsOpensOnItsFirstNumber) {
    Select("HT'1");
    // Both flags are cleared first, to show that opening sets documentNumberMode to 1 and closing
    // leaves gridEditing at 0.
    LineTables->gridEditing = LineTables->documentNumberMode = 0;
    for (TDocumentWindow* window : {static_cast<TDocumentWindow*>(Form18), static_cast<TDocumentWindow*>(Form19)}) {
        SCOPED_TRACE(window->Name);
        OpenDocument(window == Form18 ? Form2->N15 : Form2->N14, window, [&] {
            EXPECT_EQ(window->Label6->Caption(), "甲公司");
            EXPECT_EQ(window->Label7->Caption(), "HT'1-1");
            EXPECT_EQ(window->documentSequence, 1);
            // The line date and the range end are today's date in these tests, unpadded; the quote
            // in HT'1 is kept in the document number.
            EXPECT_EQ(window->lineDate->JoinedText(), "2024-5-7");
            EXPECT_EQ(window->rangeEnd->JoinedText(), "2024-5-7");
            EXPECT_EQ(window->rangeStart->JoinedText(), "2024-3-5"); // the opening date
            EXPECT_EQ(window->Edit2->Text(), "");
            EXPECT_TRUE(window->Query1->IsEmpty());
        });
        EXPECT_TRUE(LineTables->RentOutLines().IsEmpty());
        EXPECT_TRUE(LineTables->ReturnLines().IsEmpty());
    }
    EXPECT_EQ(LineTables->documentNumberMode, 1);
    EXPECT_EQ(LineTables->gridEditing, 0) << "closing the window ends the grid's editing";
    EXPECT_TRUE(Boxes().empty());
}

class ManyDocumentsTest : public DocumentLaunchersTest {
protected:
    // HT-2 gets rent-out documents 1 to 12 dated n + 10, so 2024-04-11 to 2024-04-22, and return
    // documents 1 and 2, the second written twice.
    void PrepareFolder() override {
        WriteMovementFixture();
        for (int n = 1; n <= 12; ++n)
            WriteMovementLine("HT-2", 1, n, "2024-04-" + std::to_string(n + 10));
        WriteMovementLine("HT-2", -1, 1, "2024-04-20");
        WriteMovementLine("HT-2", -1, 2, "2024-04-22");
        WriteMovementLine("HT-2", -1, 2, "2024-04-22");
        WriteMovementLine("*", 1, 13, "2024-04-29", 0, "2024430101010"); // deleted
        WriteMovementLine("HT'1", -1, 1, "2024-05-01", 0, "HT'1-x");     // no number after the hyphen
    }
};

// The last document is chosen by sequence, so it is HT-2-12 and not HT-2-9, which would sort last
// as text. The return window lists two documents, and ReturnLines holds the two lines of document
// 2.
TEST_F(ManyDocumentsTest, LastDocumentInSequenceOrder) {
    Select("HT-2");
    OpenDocument(Form2->N15, Form18, [] {
        EXPECT_EQ(Form18->Label7->Caption(), "HT-2-12");
        EXPECT_EQ(Form18->documentSequence, 12);
        EXPECT_EQ(Form18->Query1->RecordCount(), 12);
        EXPECT_EQ(Form18->rangeStart->JoinedText(), "2024-4-11");
        EXPECT_EQ(LineTables->RentOutLines().RecordCount(), 1);
        EXPECT_EQ(LineTables->RentOutLines().FieldByName("M20")->AsString(), "HT-2-12");
    });
    OpenDocument(Form2->N14, Form19, [] {
        EXPECT_EQ(Form19->Label7->Caption(), "HT-2-2");
        EXPECT_EQ(Form19->documentSequence, 2);
        EXPECT_EQ(Form19->Query1->RecordCount(), 2);
        EXPECT_EQ(Form19->rangeStart->JoinedText(), "2024-4-20");
        EXPECT_EQ(LineTables->ReturnLines().RecordCount(), 2);
    });
    EXPECT_TRUE(Boxes().empty());
}

// HT'1-x has nothing numeric after the hyphen, so its sequence is 0, yet the window still opens on
// it and its one line.
TEST_F(ManyDocumentsTest, NumberWithoutSequenceOpensWithSequence0) {
    Select("HT'1");
    OpenDocument(Form2->N14, Form19, [] {
        EXPECT_EQ(Form19->Label7->Caption(), "HT'1-x");
        EXPECT_EQ(Form19->documentSequence, 0);
        EXPECT_EQ(LineTables->ReturnLines().RecordCount(), 1);
    });
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentLaunchersTest, PickListsHoldEachEntryOnceAcrossOpenings) {
    Select("HT'1");
    // In GBK order; the name list does not look at the deleted mark of the code.
    const std::vector<std::string> names{"钢管", "旧管", "扣件"};
    const std::vector<std::string> codes{"GG6", "GG3", "KJ", "F1", "F2"};
    // Opening twice must not add entries again: the lists keep three names and five codes.
    for (int opening = 0; opening < 2; ++opening) {
        OpenDocument(Form2->N15, Form18, [&] {
            EXPECT_EQ(Form18->DBGrid2->Columns()[2]->PickList.Values(), names);
            EXPECT_EQ(Form18->DBGrid2->Columns()[0]->PickList.Values(), codes);
            // After filling, the catalogue is left at its end and the pick-list query on the name
            // list's last row.
            EXPECT_TRUE(LineTables->Catalogue().Eof());
            EXPECT_EQ(Form18->pickListQuery->FieldByName("m1")->AsString(),
                      "扣件"); // the name list's last row
        });
    }
    Select("HT-2");
    OpenDocument(Form2->N14, Form19, [&] {
        EXPECT_EQ(Form19->DBGrid1->Columns()[2]->PickList.Values(), std::vector<std::string>{"钢管"});
        EXPECT_EQ(Form19->DBGrid1->Columns()[0]->PickList.Values(), std::vector<std::string>{"GG6"});
    });
}

TEST_F(DocumentLaunchersTest, TheNumberComesFromTheCurrentContractNotTheBox) {
    Select("HT'1");
    // Typing without Enter changes only the box; the current contract, and so the document number,
    // stays HT'1.
    UserInput::Type(Form2->Edit1, "HT-2"); // typed, Enter not pressed
    OpenDocument(Form2->N14, Form19, [] { EXPECT_EQ(Form19->Label7->Caption(), "HT'1-1"); });
}

class ReturnSituationTest : public DocumentLaunchersTest {
protected:
    // HT-2's rent-out documents are dated 2024-02-10 and 2024-01-20, the second one earlier. Its
    // -2 and -3 lines carry 120.5 and -20.25, and its return carries 1000; HT'1 has only a -2 line
    // of 7.
    void PrepareFolder() override {
        WriteMovementFixture();
        WriteMovementLine("HT-2", 1, 1, "2024-02-10");
        WriteMovementLine("HT-2", 1, 2, "2024-01-20");
        WriteMovementLine("HT-2", -2, 1, "2024-04-01", 120.5);
        WriteMovementLine("HT-2", -3, 1, "2024-04-02", -20.25);
        WriteMovementLine("HT-2", -1, 1, "2024-04-03", 1000);
        WriteMovementLine("HT'1", -2, 1, "2024-04-01", 7);
    }
    // While Form13 is shown modally, the wait window is hidden again and keeps its counting
    // caption.
    void OpenReturnSituation(const std::function<void()>& body) {
        bool shown = false;
        OnModal(Form13, [&] {
            shown = true;
            EXPECT_FALSE(Form29->Visible());
            EXPECT_EQ(Form29->Caption(), "  正在统计，请稍等...");
            body();
            Form13->Close();
        });
        UserInput::Click(Form2->SpeedButton1);
        EXPECT_TRUE(shown);
    }
};

// The first opening covers 2024-05-01 to 2024-05-07 and sums the two loss lines, 120.5 - 20.25 =
// 100.25, leaving out the 1000 return. After CheckBox2, the next opening starts at the earlier
// rent-out date, 2024-01-20.
TEST_F(ReturnSituationTest, PeriodLossesAndTotal) {
    Select("HT-2");
    Form13->DateTimePicker1->SetDate(EncodeDate(2020, 1, 1));
    OpenReturnSituation([] {
        EXPECT_EQ(DateToStr(Form13->DateTimePicker1->Date()), "2024-05-01");
        EXPECT_EQ(DateToStr(Form13->DateTimePicker2->Date()), "2024-05-07");
        EXPECT_EQ(Form13->Table2->RecordCount(), 2);
        EXPECT_EQ(Form13->Edit2->Text(), "￥100.25");
        UserInput::Click(Form13->CheckBox2);
    });
    OpenReturnSituation([] { EXPECT_EQ(DateToStr(Form13->DateTimePicker1->Date()), "2024-01-20"); });
    EXPECT_TRUE(Boxes().empty());

    // A contract without rent-out lines: said, then the window opens with the start unchanged.
    Select("HT'1");
    OpenReturnSituation([] {
        EXPECT_EQ(DateToStr(Form13->DateTimePicker1->Date()), "2024-01-20");
        EXPECT_EQ(Form13->Table2->RecordCount(), 1);
        EXPECT_EQ(Form13->Edit2->Text(), "￥7.00");
    });
    // The only box in the whole test is the one for HT'1.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(LastBox().text, "   此合同您还没有录入出租单！   ");
}

// Selecting HT-2 and then HT'1 leaves HT'1 current. Everything set on Form1 beforehand is reset
// when SpeedButton6 shows it modeless, and the filter doubles the quote in HT'1.
TEST_F(DocumentLaunchersTest, SettlementWindowIsPreparedAndShownModeless) {
    Select("HT-2");
    Select("HT'1");
    Form1->RadioGroup2->SetItemIndex(3);
    Form1->Edit4->SetText("2024-04-30");
    Form1->RadioGroup1->SetItemIndex(0);
    Form1->startMode = -2; // not set yet
    UserInput::Click(Form2->SpeedButton6);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(backend.ModalsShown().empty());
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 1); // empty date rule: 只算尾
    EXPECT_TRUE(Form1->RadioButton4->Checked());
    EXPECT_EQ(Form1->Edit4->Text(), "");
    EXPECT_EQ(Form1->startMode, -1);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(LineTables->ReturnLines().Filter(), "m10='HT''1' and m18=-1");
    EXPECT_TRUE(Form1->Panel2->Visible());

    // Shown again through N16 for rent-in HT-2, the window takes rule index 2, the sheet filter
    // m10='HT-2', and Panel1 instead of Panel2.
    Form1->Hide();
    Form1->RadioButton1->SetChecked(true);
    Select("HT-2");
    UserInput::Pick(Form2->N16);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 2);
    EXPECT_TRUE(Form1->RadioButton3->Checked());
    EXPECT_EQ(LineTables->SheetLines().Filter(), "m10='HT-2'");
    EXPECT_EQ(Form1->Edit2->Text(), "250.00");
    EXPECT_TRUE(Form1->Panel1->Visible());
    EXPECT_FALSE(Form1->Panel2->Visible());
}

TEST_F(DocumentLaunchersTest, PaymentsListTheContractsRows) {
    // Three payment rows are added with the filter off, two of them for HT'1. With the filter back
    // on, opening for HT'1 lists only those two, clears Edit3, sets gridEditing to 1 and dates the
    // entry 2024-5-7.
    TTable& payments = *Form36->Table1;
    payments.SetFiltered(false);
    for (const char* contract : {"HT'1", "HT-2", "HT'1"}) {
        payments.Append();
        payments.FieldByName("M1")->SetAsString("2024-05-01");
        payments.FieldByName("M7")->SetAsString(contract);
        payments.FieldByName("M3")->SetAsFloat(100);
        payments.Post();
    }
    payments.SetFiltered(true);
    Form36->Edit3->SetText("70");
    Form36->gridEditing = 0;
    Select("HT'1");
    UserInput::Click(Form2->SpeedButton13);
    EXPECT_TRUE(Form36->Visible());
    EXPECT_TRUE(backend.ModalsShown().empty());
    EXPECT_EQ(payments.RecordCount(), 2);
    EXPECT_EQ(Form36->Label8->Caption(), "HT'1");
    EXPECT_EQ(Form36->Label9->Caption(), "甲公司");
    EXPECT_EQ(Form36->Edit3->Text(), "");
    EXPECT_EQ(Form36->gridEditing, 1);
    EXPECT_EQ(Form36->paymentDate->JoinedText(), "2024-5-7");
}

} // namespace
