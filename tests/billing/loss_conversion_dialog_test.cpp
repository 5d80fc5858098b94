// The loss and conversion dialogs as one table: what the boxes fill in from the catalogue per unit
// class and factor, the line booked, the refresh of the return situation, and a bad date.
#include <gtest/gtest.h>

#include <algorithm>

#include "billing/loss_conversion_dialog.h"
#include "platform/sys/numbers.h"
#include "return_situation_fixture.h"

namespace {

class LossConversionDialogTest : public ReturnSituationFixture {
protected:
    void PrepareFolder() override {
        // Every item over-returned by 2 pieces, so that both dialogs open on it.
        for (const char* const* item : {kKJ2, kMB, kFM, kGJ, kTC, kNC}) {
            lines.push_back({"HT'1", item[0], item[1], item[2], item[3], "2024-05-01", 1, 1, 1, 0, 0});
            lines.push_back({"HT'1", item[0], item[1], item[2], item[3], "2024-05-02", -1, 0, 0, 3, 3});
        }
        ReturnSituationFixture::PrepareFolder();
    }
    static constexpr const char* kKJ2[] = {"KJ2", "扣件", "十字", "根"};
    static constexpr const char* kMB[] = {"MB", "模板", "1.5平", "平米"};
    static constexpr const char* kFM[] = {"FM", "方木", "4米", "米"};
    static constexpr const char* kGJ[] = {"GJ", "钢筋", "12", "吨"};
    static constexpr const char* kTC[] = {"TC", "托撑", "可调", "副"};
    static constexpr const char* kNC[] = {"NC", "旧料", "无", "块"};

    // The last stored line: M1|M11|M5|M13|M9|M6|M18|M19|mds|mzs|M8|M10.
    static std::string LastLine() {
        TTable stored;
        stored.SetTableName("tavo21.DB");
        stored.Open();
        stored.Last();
        std::string text;
        for (const char* c : {"M1", "M11", "M5", "M13", "M9", "M6", "M18", "M19", "mds", "mzs", "M8", "M10"})
            text += (text.empty() && c == std::string("M1") ? "" : "|") + stored.FieldByName(c)->AsString();
        return text;
    }
};

struct Booking {
    bool conversion;
    const char* code;
    const char* pieces;             // typed, then Enter
    const char* filled;             // quantity|price after Enter
    std::optional<const char*> qty; // typed afterwards
    std::optional<const char*> price;
    const char* line; // M11|M5|M13|M9|M6|M18|M19|mds|mzs
};

TEST_F(LossConversionDialogTest, BooksTheLineByUnitClassAndFactor) {
    const Booking bookings[] = {
        {false, "KJ2", "10", "10|12.5", {}, {}, "10|10|125|12.5|0.1|-2|丢失处理|10|"},
        {true, "KJ2", "3", "3|12.5", {}, "20", "-3|-3|-60|12.5|0.1|-3|折算处理||3"},
        {true, "KJ2", "3", "3|12.5", {}, "0", "-3|-3|0|0|0.1|-3|退回处理||3"},
        {false, "MB", "3", "4.5|10", {}, {}, "3|4.5|45|10|0.1|-2|丢失处理|4.5|"},
        // An emptied quantity books pieces × factor without money.
        {true, "MB", "2", "3|10", "", {}, "-2|-3|0|0|0.1|-3|退回处理||3"},
        // A factor of 0 counts; an empty one, a unit without class or no catalogue row book no quantity.
        {false, "FM", "2", "0|8", {}, {}, "2|0|0|8|0.1|-2|丢失处理|0|"},
        {false, "GJ", "2", "-2|3000", {}, {}, "2|||3000|0.1|-2|丢失处理||"},
        {true, "GJ", "2", "2|3000", {}, {}, "-2|||0|0.1|-3|退回处理||"},
        {false, "TC", "2", "-2|5", {}, {}, "2|||5|0.1|-2|丢失处理||"},
        {true, "NC", "2", "2|", {}, {}, "-2|||||-3|退回处理||"},
        // Pieces that are no whole number count as 0.
        {false, "KJ2", "2.5", "0|12.5", {}, {}, "0|0|0|12.5|0.1|-2|丢失处理|0|"},
    };
    OpenReturnSituation([&] {
        for (const Booking& b : bookings) {
            SCOPED_TRACE(std::string(b.code) + (b.conversion ? " conversion " : " loss ") + b.pieces);
            TLossConversionDialog* dialog =
                b.conversion ? static_cast<TLossConversionDialog*>(Form43) : Form35;
            PickItem(b.code);
            OnModal(dialog, [&] {
                dialog->Edit5->SetText(""); // a price left from the case before
                UserInput::Type(dialog->Edit2, b.pieces);
                UserInput::PressKey(dialog->Edit2, VK_RETURN);
                EXPECT_EQ(dialog->FocusedControl(), dialog->Edit4);
                EXPECT_EQ(dialog->Edit4->Text() + "|" + dialog->Edit5->Text(), b.filled);
                if (b.qty) UserInput::Type(dialog->Edit4, *b.qty);
                if (b.price) UserInput::Type(dialog->Edit5, *b.price);
                UserInput::Click(dialog->BitBtn4);
                EXPECT_NE(dialog->ModalResult(), mrNone);
            });
            UserInput::Click(b.conversion ? Form13->BitBtn8 : Form13->BitBtn3);
            EXPECT_EQ(LastLine(), std::string(b.code) + "|" + b.line + "|2024-05-07|HT'1");
            // The list, its total and the rows follow at once; the filter is off.
            Form13->Table2->Last();
            EXPECT_EQ(Form13->Table2->FieldByName("M1")->AsString(), b.code);
            double total = 0;
            for (Form13->Table2->First(); !Form13->Table2->Eof(); Form13->Table2->Next())
                total += Form13->Table2->FieldByName("M13")->AsFloat();
            EXPECT_EQ(Form13->Edit2->Text(), MoneyText(total));
            EXPECT_FALSE(Form13->Table3->Filtered());
        }
        // The last loss of KJ2 (0 pieces) left its balance where the bookings before put it.
        const std::vector<std::string> rows = ShownRows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), "KJ2|扣件|十字|根|0|0|1|1|7|7|-6|-6"), rows.end());
    });
}

TEST_F(LossConversionDialogTest, ABadDateWritesNothingAndTheDialogStays) {
    const std::string lastLine = LastLine();
    OpenReturnSituation([&] {
        PickItem("KJ2");
        OnModal(Form35, [&] {
            UserInput::Click(Form35->Edit3);
            EXPECT_TRUE(Form35->MonthCalendar1->Visible());
            EXPECT_EQ(Form35->MonthCalendar1->Left(), 6);
            EXPECT_EQ(Form35->MonthCalendar1->Top(), 52);
            UserInput::PickDay(Form35->MonthCalendar1, EncodeDate(2024, 5, 31));
            EXPECT_FALSE(Form35->MonthCalendar1->Visible());
            UserInput::Pick(Form35->ComboBox1, 1); // February: no change handler clamps the day
            EXPECT_EQ(Form35->Edit3->Text(), "31");
            UserInput::Click(Form35->Edit3);
            EXPECT_EQ(LastBox().text, "2024年2月31日 日期格式无效！");
            const size_t boxes = Boxes().size();
            UserInput::Click(Form35->BitBtn4);
            EXPECT_EQ(Boxes().size(), boxes + 1);
            EXPECT_TRUE(Form35->Visible());
            UserInput::CloseBox(Form35);
        });
        UserInput::Click(Form13->BitBtn3);
        EXPECT_EQ(Form13->Table2->RecordCount(), 0);
    });
    EXPECT_EQ(LastLine(), lastLine);
}

} // namespace
