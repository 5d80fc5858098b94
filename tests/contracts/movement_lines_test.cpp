// Movement lines: document numbers, marks, and the filters and document list over a real tavo21.DB.
#include <gtest/gtest.h>

#include "contracts/movement_lines.h"
#include "data/table_defs.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "support/headless_test.h"

namespace {

// DocumentNumber joins the contract and the sequence with "-". DocumentSequence accepts only plain
// digits after contract plus "-". Leading zeros are allowed (C1-007 gives 7). A letter, a decimal
// point, an empty suffix or a value too large for an int gives nullopt.
TEST(MovementLines, DocumentNumbersAreWrittenAndReadBack) {
    EXPECT_EQ(DocumentNumber("2405071", 3), "2405071-3");
    EXPECT_EQ(DocumentNumber("HT-7", 12), "HT-7-12");
    const struct {
        const char* contract;
        const char* number;
        std::optional<int> n;
    } cases[] = {
        {"2405071", "2405071-3", 3},
        {"HT-7", "HT-7-12", 12},
        {"HT-7", "HT-7-1a", std::nullopt},
        {"HT-7", "HT-7-", std::nullopt},
        {"HT", "HT-", std::nullopt},
        {"C1", "C1-7.5", std::nullopt},
        {"C1", "C1-007", 7},
        {"C1", "C1-99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentSequence(c.contract, c.number), c.n) << c.number;
}

// IsFeeLine is true for 1 as a double or an int, and false for null and 0.0. IsContractLine
// compares exactly, so a star prefix, a different case or a trailing space each fail.
TEST(MovementLines, KindsMarksAndFeeLines) {
    EXPECT_EQ(lkRentOut, 1);
    EXPECT_EQ(lkReturn, -1);
    EXPECT_EQ(lkLoss, -2);
    EXPECT_EQ(lkConversion, -3);
    EXPECT_TRUE(IsFeeLine(Variant(1.0)));
    EXPECT_TRUE(IsFeeLine(Variant(1)));
    EXPECT_FALSE(IsFeeLine(Variant()));
    EXPECT_FALSE(IsFeeLine(Variant(0.0)));
    EXPECT_EQ(DeletedDocumentMark("C1"), "*C1");
    EXPECT_TRUE(IsContractLine("C1", "C1"));
    for (const char* deleted : {"*", "*C1", "c1", "C1 "})
        EXPECT_FALSE(IsContractLine(deleted, "C1")) << deleted;
}

// Worked example: 2024-3-5 09:07:04.250 joins 2024, 3, 5, 9, 7, 4 unpadded, then the leading digit
// of the milliseconds, 2. So 47 ms adds 4, 0 ms adds 0, and 23:59:59.999 gives 2024352359599.
TEST(MovementLines, DeletionStampJoinsTheUnpaddedPartsAndOneMillisecondDigit) {
    const struct {
        int hour, minute, second, msec;
        const char* stamp;
    } cases[] = {
        {9, 7, 4, 250, "2024359742"},
        {9, 7, 4, 47, "2024359744"},
        {9, 7, 4, 0, "2024359740"},
        {23, 59, 59, 999, "2024352359599"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeletionStamp(EncodeDate(2024, 3, 5) + EncodeTime(c.hour, c.minute, c.second, c.msec)),
                  c.stamp);
}

class MovementLineAccess : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Each test works on a real tavo21.DB created from MovementLineTableDef.
        CreateTable(MovementLineTableDef(), "tavo21.DB");
        lines.SetTableName("tavo21.DB");
        lines.Open();
    }

    // `stamp`: M20 of a deleted line in place of the document number.
    void Add(const std::string& contract, LineKind kind, int n, TDateTime date, const std::string& code,
             const std::string& stamp = "") {
        lines.Append();
        lines.FieldByName("M1")->SetAsString(code);
        lines.FieldByName("M10")->SetAsString(contract);
        lines.FieldByName("M18")->SetAsInteger(kind);
        // A deleted line carries its stamp in M20 in place of the document number, while M21 keeps
        // the sequence.
        lines.FieldByName("M20")->SetAsString(stamp.empty() ? DocumentNumber(contract, n) : stamp);
        lines.FieldByName("M21")->SetAsInteger(n);
        lines.FieldByName("M8")->SetAsDateTime(date);
        lines.Post();
    }

    // Sets and enables the filter, then collects M1 of every matching row in table order.
    std::vector<std::string> Codes(const std::string& filter) {
        lines.SetFilter(filter);
        lines.SetFiltered(true);
        std::vector<std::string> codes;
        for (lines.First(); !lines.Eof(); lines.Next())
            codes.push_back(lines.FieldByName("M1")->AsString());
        return codes;
    }

    TTable lines{"lines"};
};

// The quote in O'Neil-1 must survive inside each filter string. Lines of "other", the starred
// deleted document E and the deleted line F are left out of the contract filters. The March range
// keeps A but drops C from April.
TEST_F(MovementLineAccess, FiltersTakeAContractNumberWithAQuote) {
    const std::string contract = "O'Neil-1";
    Add(contract, lkRentOut, 1, EncodeDate(2024, 3, 1), "A");
    Add(contract, lkReturn, 1, EncodeDate(2024, 3, 9), "B");
    Add(contract, lkRentOut, 2, EncodeDate(2024, 4, 2), "C");
    Add("other", lkRentOut, 1, EncodeDate(2024, 3, 1), "D");
    Add(DeletedDocumentMark(contract), lkRentOut, 3, EncodeDate(2024, 3, 1), "E", "2024571015301");
    Add(kDeletedLineMark, lkRentOut, 3, EncodeDate(2024, 3, 1), "F", "2024571015301");

    EXPECT_EQ(Codes(ContractLinesFilter(contract, lkRentOut)), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Codes(ContractLinesFilter(contract, lkReturn)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Codes(ContractLinesFilter(contract, lkRentOut, {"2024-3-1", "2024-3-31"})),
              (std::vector<std::string>{"A"}));
    EXPECT_EQ(Codes(DocumentLinesFilter(DocumentNumber(contract, 1), lkRentOut)),
              (std::vector<std::string>{"A"}));
    EXPECT_EQ(Codes(DocumentLinesFilter(DocumentNumber(contract, 1), lkReturn)),
              (std::vector<std::string>{"B"}));
    // Deleted lines are found only through their mark together with the stamp, so E and F are told
    // apart by the mark.
    EXPECT_EQ(Codes(DeletedLinesFilter(DeletedDocumentMark(contract), "2024571015301")),
              (std::vector<std::string>{"E"}));
    EXPECT_EQ(Codes(DeletedLinesFilter(kDeletedLineMark, "2024571015301")), (std::vector<std::string>{"F"}));
}

// Columns are sequence, document number and date. Rows sort by sequence as a number (10 after 2),
// then by date. The duplicate lines C and D collapse into one row, and the starred line G is left
// out.
TEST_F(MovementLineAccess, DocumentListIsInSequenceOrderWithinItsDates) {
    const std::string contract = "O'Neil-1";
    // Stored out of order: sequence 10 before 2, and two dates in document 2.
    Add(contract, lkRentOut, 10, EncodeDate(2024, 2, 1), "A");
    Add(contract, lkRentOut, 2, EncodeDate(2024, 5, 3), "B");
    Add(contract, lkRentOut, 2, EncodeDate(2024, 5, 1), "C");
    Add(contract, lkRentOut, 2, EncodeDate(2024, 5, 1), "D");
    Add(contract, lkRentOut, 1, EncodeDate(2024, 6, 1), "E");
    Add(contract, lkReturn, 1, EncodeDate(2024, 6, 2), "F");
    Add("*" + contract, lkRentOut, 3, EncodeDate(2024, 6, 2), "G");

    auto rows = [](TQuery& query) {
        std::vector<std::string> result;
        for (query.First(); !query.Eof(); query.Next())
            result.push_back(query.Fields(0)->AsString() + " " + query.Fields(1)->AsString() + " " +
                             DateToStr(query.Fields(2)->AsDateTime()));
        return result;
    };
    TQuery query;
    OpenDocumentList(query, contract, lkRentOut);
    EXPECT_EQ(rows(query),
              (std::vector<std::string>{"1 O'Neil-1-1 2024-06-01", "2 O'Neil-1-2 2024-05-01",
                                        "2 O'Neil-1-2 2024-05-03", "10 O'Neil-1-10 2024-02-01"}));
    // The May range keeps only document 2's two dates.
    OpenDocumentList(query, contract, lkRentOut, DateRange{EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 31)});
    EXPECT_EQ(rows(query), (std::vector<std::string>{"2 O'Neil-1-2 2024-05-01", "2 O'Neil-1-2 2024-05-03"}));
    OpenDocumentList(query, contract, lkReturn);
    EXPECT_EQ(rows(query), (std::vector<std::string>{"1 O'Neil-1-1 2024-06-02"}));
}

} // namespace
