// The recount of the return situation: which lines count where, the number forms, the order and the
// subtotals, the items sharing a code, and the refused period.
#include <gtest/gtest.h>

#include "billing/bill_window.h"
#include "contracts/current_contract.h"
#include "return_situation_fixture.h"

namespace {

class ReturnRecountTest : public ReturnSituationFixture {
protected:
    void PrepareFolder() override {
        lines = {
            // Start and end days count in the period, after the end nowhere; fees and deleted lines never.
            {"days", "GG6", "钢管", "6米", "米", "2024-03-01", 1, 10, 60, 0, 0},
            {"days", "GG6", "钢管", "6米", "米", "2024-03-31", -1, 0, 0, 4, 24},
            {"days", "GG6", "钢管", "6米", "米", "2024-04-01", 1, 5, 30, 0, 0},
            {"days", "F1", "钢管", "清理上油", "米", "2024-03-10", 1, 100, 100, 0, 0, 1, 50},
            {"*", "GG6", "钢管", "6米", "米", "2024-03-10", 1, 7, 42, 0, 0},
            {"*days", "GG6", "钢管", "6米", "米", "2024-03-10", 1, 7, 42, 0, 0},
            {"days", "KJ", "扣件", "直角", "个", "2024-04-02", 1, 9, 9, 0, 0},
            // Carry-over before the start; every kind through its own columns, empty values as 0.
            {"kinds", "GG6", "钢管", "6米", "米", "2024-02-01", 1, 20, 120, 0, 0},
            {"kinds", "GG6", "钢管", "6米", "米", "2024-02-10", -1, 0, 0, 5, 30},
            {"kinds", "GG6", "钢管", "6米", "米", "2024-03-05", 1, 10, 60, 0, 0},
            {"kinds", "GG6", "钢管", "6米", "米", "2024-03-06", -1, 0, 0, 12, 72},
            {"kinds", "GG6", "钢管", "6米", "米", "2024-03-07", -2, std::nullopt, std::nullopt, 3, 18},
            {"kinds", "GG6", "钢管", "6米", "米", "2024-03-08", -3, std::nullopt, std::nullopt, -3, -18},
            {"kinds", "KJ", "扣件", "直角", "个", "2024-01-08", 1, 4, std::nullopt, 0, 0},
            // Quantities to the thousandth.
            {"round", "MB", "模板", "1.5平", "平米", "2024-03-02", 1, 1, 2.0005, 0, 0},
            {"round", "MB", "模板", "1.5平", "平米", "2024-03-03", -1, 0, 0, 0, 1.2344},
            // Two sizes under one name, then another name.
            {"names", "KJ", "扣件", "直角", "个", "2024-03-02", 1, 2, 2, 0, 0},
            {"names", "GG6", "钢管", "6米", "米", "2024-03-02", 1, 1, 6, 0, 0},
            {"names", "GG3", "钢管", "3米", "米", "2024-02-02", 1, 2, 6, 0, 0},
            // Two items sharing a code: each counted once, neither crossed.
            {"shared", "X", "钢管", "6米", "米", "2024-02-01", 1, 1, 6, 0, 0},
            {"shared", "X", "钢管", "3米", "米", "2024-02-01", 1, 2, 6, 0, 0},
            {"shared", "X", "钢管", "6米", "米", "2024-03-04", 1, 10, 60, 0, 0},
            {"shared", "X", "钢管", "3米", "米", "2024-03-04", -1, 0, 0, 1, 3},
        };
        ReturnSituationFixture::PrepareFolder();
    }
};

struct RecountCase {
    const char* contract;
    int items; // carry-over rows: one per item with a counted line up to the end
    std::vector<std::string> rows;
};

TEST_F(ReturnRecountTest, CountsEachItemOverThePeriod) {
    const RecountCase cases[] = {
        {"days", 1, {"GG6|钢管|6米|米|0|0|10|60|4|24|6|36", "|小计|||0|0|10|60|4|24|6|36"}},
        {"kinds",
         2,
         {"GG6|钢管|6米|米|15|90|10|60|12|72|13|78", "|小计|||15|90|10|60|12|72|13|78",
          "KJ|扣件|直角|个|4|0|0|0|0|0|4|0", "|小计|||4|0|0|0|0|0|4|0"}},
        {"round",
         1,
         {"MB|模板|1.5平|平米|0|0|1|2.001|0|1.234|1|0.767", "|小计|||0|0|1|2.001|0|1.234|1|0.767"}},
        {"names",
         3,
         {"GG3|钢管|3米|米|2|6|0|0|0|0|2|6", "GG6|钢管|6米|米|0|0|1|6|0|0|1|6", "|小计|||2|6|1|6|0|0|3|12",
          "KJ|扣件|直角|个|0|0|2|2|0|0|2|2", "|小计|||0|0|2|2|0|0|2|2"}},
        {"shared",
         2,
         {"X|钢管|3米|米|2|6|0|0|1|3|1|3", "X|钢管|6米|米|1|6|10|60|0|0|11|66",
          "|小计|||3|12|10|60|1|3|12|69"}},
        {"none", 0, {"|小计|||0|0|0|0|0|0|0|0"}},
    };
    OpenReturnSituation([&] {
        for (const RecountCase& c : cases) {
            SCOPED_TRACE(c.contract);
            Current->Set(std::string("客户") + c.contract, c.contract);
            Recount("2024-03-01", "2024-03-31");
            EXPECT_EQ(ShownRows(), c.rows);
            EXPECT_EQ(Form13->Edit3->Text(), c.contract);
            EXPECT_EQ(Form13->Edit1->Text(), std::string("客户") + c.contract);
            // The cursor rests on the last subtotal; the copy of the lines is left closed.
            EXPECT_EQ(Form13->Table3->FieldByName("M2")->AsString(), "小计");
            EXPECT_TRUE(Form13->Table3->Eof() || Form13->Table3->RecNo() == Form13->Table3->RecordCount());
            EXPECT_FALSE(Form11->Table3->Active());
            EXPECT_EQ(Form13->Table1->RecordCount(), c.items);
        }
    });
}

TEST_F(ReturnRecountTest, TheCopyOfTheLinesHoldsTheCountedLines) {
    OpenReturnSituation([&] {
        Current->Set("", "days");
        Recount("2024-03-01", "2024-03-31");
    });
    TTable copy;
    copy.SetTableName("tavo21t.DB");
    copy.Open();
    std::vector<std::string> rows;
    for (copy.First(); !copy.Eof(); copy.Next())
        rows.push_back(copy.FieldByName("M1")->AsString() + "|" + copy.FieldByName("M8")->AsString() + "|" +
                       copy.FieldByName("M16")->AsString() + "|" + copy.FieldByName("M11")->AsString() + "|" +
                       copy.FieldByName("M18")->AsString() + "|" + copy.FieldByName("Mz")->AsString());
    EXPECT_EQ(rows, (std::vector<std::string>{"GG6|2024-03-01|10|0||", "GG6|2024-03-31|0|4||"}));
}

TEST_F(ReturnRecountTest, AnEndBeforeTheStartIsRefusedAndTheRowsStay) {
    OpenReturnSituation([&] {
        Current->Set("", "days");
        Recount("2024-03-01", "2024-03-31");
        const std::vector<std::string> before = ShownRows();
        UserInput::Click(Form13->CheckBox1);
        Current->Set("", "kinds");
        Recount("2024-03-02", "2024-03-01");
        EXPECT_EQ(LastBox().text, "截止日期不能小于起始日期！");
        EXPECT_EQ(LastBox().caption, "提示");
        EXPECT_TRUE(Form13->CheckBox1->Checked());
        UserInput::Click(Form13->CheckBox1);
        EXPECT_EQ(ShownRows(), before);
        Current->Set("", "days");
        EXPECT_EQ(Form13->Edit3->Text(), "days");
        // Equal dates are a period of one day.
        Recount("2024-03-31", "2024-03-31");
        EXPECT_EQ(ShownRows().front(), "GG6|钢管|6米|米|10|60|0|0|4|24|6|36");
    });
}

} // namespace
