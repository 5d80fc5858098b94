// The daily-rent update as 确定 of the contract details window runs it with 更新租赁单据日租金 ticked: every
// live line of the contract takes its item's daily rent, and its unit and quantities where the unit changed.
#include <gtest/gtest.h>

#include "common/please_wait.h"
#include "contracts/catalogue_fixture.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_numbering.h"
#include "contracts/document_window.h"
#include "platform/vcl/user_input.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"

namespace {

const char* const kContract = "C'1"; // a quote, so the filter must escape it

class DailyRentUpdateTest : public CatalogueTest {
protected:
    void PrepareFolder() override {
        CatalogueTest::PrepareFolder();
        AddRow("tavo3.DB", {{"M1", kContract}, {"M2", "甲公司"}, {"M15", "-1"}, {"M6", "2024-01-02"}});
        AddRow("tavo3.DB", {{"M1", "C2"}, {"M2", "乙公司"}, {"M15", "-1"}, {"M6", "2024-01-02"}});
        const Row items[] = {
            {{"M2", "ABC"}, {"M4", "个"}, {"M5", "1.5"}, {"M13", "-1"}},
            {{"M2", "T1"}, {"M4", "吨"}, {"M5", "2"}, {"M13", "-1"}},
            {{"M2", "A2"}, {"M4", "平米"}, {"M5", "0.4"}, {"M8", "2"}, {"M13", "-1"}},
            {{"M2", "YF"}, {"M1", "钢管"}, {"M3", "运费"}, {"M5", "4"}, {"M13", "-1"}, {"Mz", "1"}},
            {{"M2", "abc"}, {"M4", "个"}, {"M5", "9"}, {"M13", "-1"}}, // the first of a code wins
        };
        for (const Row& item : items)
            AddRow("tavo.DB", item);
    }

    struct Line {
        const char* contract;
        const char* code;
        const char* kind;
        const char* unit;
        const char* rent;
        const char* piecesOut;
        const char* quantityOut;
        const char* piecesBack;
        const char* quantityBack;
    };
    void AddLines(const std::vector<Line>& lines) {
        for (const Line& l : lines)
            AddRow("tavo21.DB", {{"M10", l.contract},
                                 {"M1", l.code},
                                 {"M18", l.kind},
                                 {"M4", l.unit},
                                 {"M6", l.rent},
                                 {"M16", l.piecesOut},
                                 {"M17", l.quantityOut},
                                 {"M11", l.piecesBack},
                                 {"M5", l.quantityBack}});
    }

    // 修改 of the contract, the box ticked, 确定.
    void ConfirmWithUpdate(const std::string& number) {
        Form2->SetWidth(800);
        Form2->Show();
        ASSERT_TRUE(Form15->Table1->Locate("M1", {Variant(number)}));
        Form16->RadioGroup3->SetItemIndex(cnFreeEntry);
        Form15->FillForChange();
        Form15->Show();
        UserInput::Click(Form15->CheckBox1);
        UserInput::Click(Form15->BitBtn1);
    }

    // Unit, rent, quantity out and quantity back of each stored line, in table order.
    std::vector<std::string> StoredLines() {
        std::vector<std::string> lines;
        for (const Row& r : StoredRows("tavo21.DB"))
            lines.push_back(r.at("M1") + " " + r.at("M4") + " " + r.at("M6") + " " + r.at("M17") + " " +
                            r.at("M5"));
        return lines;
    }
};

TEST_F(DailyRentUpdateTest, LinesTakeTheirListsRentsAndNewUnits) {
    AddLines({
        {kContract, "abc", "1", "个", "1", "2", "2", "", ""},      // priced from ABC
        {kContract, "G1", "1", "根", "0.5", "10", "10", "", ""},   // 根 -> 米 of 6: 60
        {kContract, "G1", "-1", "根", "0.5", "", "", "4", "4"},    // a return: 24
        {"*C'1", "G1", "1", "根", "0.5", "10", "10", "", ""},      // deleted: kept
        {kContract, "T1", "1", "根", "1", "5", "5", "", ""},       // 吨 without weight: quantities stay
        {kContract, "A2", "1", "平米", "0.3", "3", "3", "", ""},   // same unit: only the rent
        {kContract, "G1", "-3", "根", "0.5", "", "", "-2", "-2"},  // conversion: negative pieces stay
        {kContract, "YF", "1", "", "0", "", "", "", ""},           // a fee line
        {kContract, "ZZ", "1", "个", "7", "1", "1", "", ""},       // not in the list
        {"C2", "G1", "1", "根", "0.5", "10", "10", "", ""},        // another contract
    });
    std::vector<int> dateEditAllowed;
    LineTables->RentOutLines().AfterEdit = [&](TDataSet*) {
        dateEditAllowed.push_back(Form18->dateEditAllowed);
    };
    ConfirmWithUpdate(kContract);

    EXPECT_EQ(StoredLines(), (std::vector<std::string>{
                                 "abc 个 1.5 2 ",
                                 "G1 米 0.6 60 ",
                                 "G1 米 0.6  24",
                                 "G1 根 0.5 10 ",
                                 "T1 吨 2 5 ",
                                 "A2 平米 0.4 3 ",
                                 "G1 米 0.6  -2",
                                 "YF  4  ",
                                 "ZZ 个 7 1 ",
                                 "G1 根 0.5 10 ",
                             }));
    EXPECT_EQ(dateEditAllowed, std::vector<int>(7, 1));
    EXPECT_EQ(Form18->dateEditAllowed, 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form29->Caption(), "  正在更新，请稍等...");
    EXPECT_FALSE(Form29->Visible());
    EXPECT_TRUE(LineTables->RentOutLines().Filtered());
    EXPECT_EQ(LineTables->RentOutLines().Filter(), "m10='C''1'");
    EXPECT_TRUE(LineTables->RentOutLines().Eof());
    EXPECT_EQ(LineTables->RentOutLines().RecordCount(), 8);
}

TEST_F(DailyRentUpdateTest, AContractWithoutLinesChangesNothing) {
    AddLines({{kContract, "G1", "1", "根", "0.5", "10", "10", "", ""}});
    const auto before = StoredLines();
    ConfirmWithUpdate("C2");
    EXPECT_EQ(StoredLines(), before);
    EXPECT_EQ(Form29->Caption(), "  正在更新，请稍等...");
    EXPECT_FALSE(Form29->Visible());
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
