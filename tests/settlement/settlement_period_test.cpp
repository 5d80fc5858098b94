// The settlement period: the end rule by the day it is chosen, the start rule by what the contract holds,
// the two rules excluding each other, and the boxes' own change rules.
#include <gtest/gtest.h>

#include "common/please_wait.h"
#include "settlement_fixture.h"

namespace {

class SettlementPeriodTest : public SettlementFixture {
protected:
    void PrepareFolder() override {
        SettlementFixture::PrepareFolder();
        WriteContract({"C2", "否", ""}); // return lines only
        WriteLine("C2", -1, "2024-03-05", 10);
        WriteContract({"C5", "是", "2024-03-20"});
        WriteContract({"C6", "否", "2023-05-20"});
    }
    static std::string Period() {
        return DateToStr(Form1->DateTimePicker2->Date()) + " " + DateToStr(Form1->DateTimePicker1->Date());
    }
    static std::string StartBoxes() {
        return Form1->Edit5->Text() + "-" + Form1->ComboBox1->Text() + "-" + Form1->Edit6->Text();
    }
    static std::string EndBoxes() {
        return Form1->Edit7->Text() + "-" + Form1->ComboBox2->Text() + "-" + Form1->Edit8->Text();
    }
};

TEST_F(SettlementPeriodTest, EndRuleByTheDayItIsChosen) {
    struct Case {
        const char* contract;
        TDateTime today;
        int item;
        const char* period;
        int ruleAfter;
        const char* message;
    };
    const Case cases[] = {
        {"C1", EncodeDate(2024, 1, 15), 0, "2023-12-01 2023-12-31", 0, nullptr},
        {"C1", EncodeDate(2024, 3, 13), 1, "2024-03-01 2024-03-13", 1, nullptr},
        {"C5", EncodeDate(2024, 5, 7), 1, "2024-03-01 2024-03-20", -1,
         "该合同已终结，结算截止日期不能大于终结前的结算日期！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        backend.UseVirtualClock(c.today);
        Open(c.contract);
        Form1->RadioGroup3->SetItemIndex(-1);
        Form1->RadioGroup1->SetItemIndex(-1);
        const size_t boxes = Boxes().size();
        UserInput::Pick(Form1->RadioGroup3, c.item);
        EXPECT_EQ(Period(), c.period);
        EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), c.ruleAfter);
        EXPECT_EQ(Form1->startMode, -1);
        EXPECT_EQ(dateLoadingFlag, 0);
        if (c.message) {
            EXPECT_EQ(LastBox().text, c.message);
        } else {
            EXPECT_EQ(Boxes().size(), boxes);
        }
    }
}

TEST_F(SettlementPeriodTest, StartRuleByWhatTheContractHolds) {
    struct Case {
        const char* contract;
        int item;
        const char* start; // the start afterwards
        int startMode;
        const char* message;
    };
    const Case cases[] = {
        {"C6", 1, "2023-05-21", 1, nullptr},                          // the day after the last settlement
        {"C1", 1, "2024-03-01", 0, nullptr},                          // never settled: the earliest rent-out
        {"C1", 0, "2024-03-01", 0, nullptr},                          // 最早
        {"C2", 0, "2024-05-01", 0, "   此合同您还没有录入出租单！   "}, // no rent-out: the start stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contract) + " " + std::to_string(c.item));
        Open(c.contract);
        Form1->RadioGroup1->SetItemIndex(-1);
        UserInput::Pick(Form1->RadioGroup3, 1); // this month: 2024-05-01 to 2024-05-07
        const size_t boxes = Boxes().size();
        UserInput::Pick(Form1->RadioGroup1, c.item);
        EXPECT_EQ(DateToStr(Form1->DateTimePicker2->Date()), c.start);
        EXPECT_EQ(DateToStr(Form1->DateTimePicker1->Date()), "2024-05-07");
        EXPECT_EQ(Form1->startMode, c.startMode);
        EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), -1);
        EXPECT_FALSE(Form29->Visible());
        EXPECT_EQ(dateLoadingFlag, 0);
        if (c.message) {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(LastBox().text, c.message);
        } else {
            int y, m, d;
            DecodeDate(Form1->DateTimePicker2->Date(), y, m, d);
            EXPECT_EQ(StartBoxes(), std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
        }
    }
}

TEST_F(SettlementPeriodTest, BoxesFreeThePeriodFromItsRules) {
    UserInput::Pick(Form1->RadioGroup1, 0);
    ASSERT_EQ(Form1->startMode, 0);
    // A start picked by hand clears both rules and marks the start as typed.
    UserInput::Click(Form1->Edit6);
    UserInput::PickDay(Form1->MonthCalendar1, EncodeDate(2024, 3, 10));
    EXPECT_EQ(Form1->startMode, -1);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(DateToStr(Form1->DateTimePicker2->Date()), "2024-03-10");

    // A picked end keeps the end rule; an end on the 31st moved to February is clamped to its last day
    // and frees the end from its rule.
    UserInput::Pick(Form1->RadioGroup3, 1);
    UserInput::Click(Form1->Edit8);
    UserInput::PickDay(Form1->MonthCalendar1, EncodeDate(2024, 3, 31));
    EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), 1);
    Form1->startMode = 7;
    UserInput::Pick(Form1->ComboBox2, 1);
    EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), -1);
    EXPECT_EQ(EndBoxes(), "2024-2-29");
    EXPECT_EQ(DateToStr(Form1->DateTimePicker1->Date()), "2024-02-29");
    EXPECT_EQ(Form1->startMode, 7); // the end leaves the start's mark alone

    // A start year moved onto a day the year lacks is clamped as well.
    UserInput::Click(Form1->Edit6);
    UserInput::PickDay(Form1->MonthCalendar1, EncodeDate(2024, 2, 29));
    UserInput::Step(Form1->UpDown1, btNext);
    EXPECT_EQ(StartBoxes(), "2025-2-28");
    EXPECT_EQ(DateToStr(Form1->DateTimePicker2->Date()), "2025-02-28");
}

} // namespace
