// Contract "C1" of 客户甲 (stored sheet total 250.00, general price list) made current, the settlement
// window opened on it and 手动直列 chosen. The catalogue holds AB01 (钢模板, 1.5平, 平米, 0.02 a day,
// 1.5 square metres a piece, no weight) and GG6 (钢管, 6米, 米, 0.05, 6 metres a piece).
#pragma once

#include <algorithm>
#include <string>

#include "platform/db/table.h"
#include "platform/sys/numbers.h"
#include "settlement/manual_sheet.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

class SheetTest : public AppTest {
protected:
    void PrepareFolder() override {
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        contracts.Append();
        contracts.FieldByName("M1")->SetAsString("C1");
        contracts.FieldByName("M2")->SetAsString("客户甲");
        contracts.FieldByName("M3")->SetAsString("250.00");
        contracts.FieldByName("M11")->SetAsString("否");
        contracts.FieldByName("M15")->SetAsInteger(0);
        contracts.Post();
        TTable catalogue;
        catalogue.SetTableName("tavo.DB");
        catalogue.Open();
        struct Item {
            const char *code, *name, *size, *unit;
            double rent;
            const char* factorColumn;
            double factor;
        };
        for (const Item& i : {Item{"AB01", "钢模板", "1.5平", "平米", 0.02, "M8", 1.5},
                              Item{"GG6", "钢管", "6米", "米", 0.05, "M10", 6}}) {
            catalogue.Append();
            catalogue.FieldByName("M1")->SetAsString(i.name);
            catalogue.FieldByName("M2")->SetAsString(i.code);
            catalogue.FieldByName("M3")->SetAsString(i.size);
            catalogue.FieldByName("M4")->SetAsString(i.unit);
            catalogue.FieldByName("M5")->SetAsFloat(i.rent);
            catalogue.FieldByName(i.factorColumn)->SetAsFloat(i.factor);
            catalogue.FieldByName("M13")->SetAsString("0");
            catalogue.FieldByName("Mz")->SetAsInteger(0);
            catalogue.Post();
        }
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->Show();
        UserInput::Type(Form2->Edit1, "C1");
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
        UserInput::Click(Form2->SpeedButton6);
        UserInput::Click(Form1->RadioButton1);
    }

    static TDBGrid* Grid() { return Form1->DBGrid3; }
    static TTable& Sheet() { return LineTables->SheetLines(); }
    // A cell of the current line as a user fills it: clicked, typed, left with Enter.
    static void TypeCell(int column, const std::string& text) {
        DBGridInput::ClickCell(Grid(), std::max(0, Sheet().DisplayIndex()), column);
        DBGridInput::TypeText(Grid(), text);
        DBGridInput::PressKey(Grid(), VK_RETURN);
    }
    static std::string Cell(const char* field) { return Sheet().FieldByName(field)->AsString(); }
    static std::string Money(const char* field) { return FormatFixed(Sheet().FieldByName(field)->AsFloat(), 2); }
    // The stored sheet total of C1.
    static std::string StoredTotal() {
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        contracts.Locate("M1", {Variant(std::string("C1"))});
        return contracts.FieldByName("M3")->AsString();
    }
    static int StoredLines() { return StoredRowCount("tavo2.DB"); }
    // The current line as the completion stores AB01 typed on C1's sheet: the catalogue's code and name, the
    // contract's stamp and the default dates.
    static void ExpectCompletedAb01() {
        EXPECT_EQ(Cell("M10"), "C1");
        EXPECT_EQ(Cell("M14"), "2024-05-06");
        EXPECT_EQ(Cell("M8"), "2024-05-07");
        EXPECT_EQ(Cell("M1"), "AB01");
        EXPECT_EQ(Cell("M2"), "钢模板");
    }
};
