// The return situation over a small folder: contract "HT'1" (甲公司, general price list) of the
// movement fixture, a catalogue with one item per unit class and the lines each test writes, opened
// through the main window's 退还情况 as the user opens it (virtual today 2024-05-07).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "billing/return_status_window.h"
#include "platform/vcl/dbgrid.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/movement_fixture.h"

struct LineRow {
    const char* contract;
    const char* code;
    const char* name;
    const char* size;
    const char* unit;
    const char* date;
    int kind;
    std::optional<double> m16, m17, m11, m5;
    int mz = 0;
    double m13 = 0;
    const char* remark = "";
};

inline void WriteLines(const std::vector<LineRow>& rows) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    for (const LineRow& r : rows) {
        lines.Append();
        lines.FieldByName("M10")->SetAsString(r.contract);
        lines.FieldByName("M1")->SetAsString(r.code);
        lines.FieldByName("M2")->SetAsString(r.name);
        lines.FieldByName("M3")->SetAsString(r.size);
        lines.FieldByName("M4")->SetAsString(r.unit);
        lines.FieldByName("M8")->SetAsString(r.date);
        lines.FieldByName("M18")->SetAsInteger(r.kind);
        for (auto [column, value] : {std::pair{"M16", r.m16}, {"M17", r.m17}, {"M11", r.m11}, {"M5", r.m5}})
            if (value) lines.FieldByName(column)->SetAsFloat(*value);
        if (r.mz) lines.FieldByName("mz")->SetAsInteger(r.mz);
        lines.FieldByName("M13")->SetAsFloat(r.m13);
        lines.FieldByName("M19")->SetAsString(r.remark);
        lines.Post();
    }
}

// Catalogue rows of the general list beyond the movement fixture's: name, code, size, unit, daily
// rent, the factor column and its value (empty: none), unit price.
struct ItemRow {
    const char* name;
    const char* code;
    const char* size;
    const char* unit;
    const char* factorColumn;
    std::optional<double> factor;
    std::optional<double> price;
};

inline void WriteItems(const std::vector<ItemRow>& rows) {
    TTable catalogue;
    catalogue.SetTableName("tavo.DB");
    catalogue.Open();
    for (const ItemRow& r : rows) {
        catalogue.Append();
        catalogue.FieldByName("M1")->SetAsString(r.name);
        catalogue.FieldByName("M2")->SetAsString(r.code);
        catalogue.FieldByName("M3")->SetAsString(r.size);
        catalogue.FieldByName("M4")->SetAsString(r.unit);
        catalogue.FieldByName("M5")->SetAsFloat(0.1);
        if (r.factor) catalogue.FieldByName(r.factorColumn)->SetAsFloat(*r.factor);
        if (r.price) catalogue.FieldByName("M11")->SetAsFloat(*r.price);
        catalogue.FieldByName("M13")->SetAsString("0");
        catalogue.FieldByName("Mz")->SetAsInteger(0);
        catalogue.Post();
    }
}

class ReturnSituationFixture : public AppTest {
protected:
    void PrepareFolder() override {
        WriteMovementFixture();
        WriteItems({{"模板", "MB", "1.5平", "平米", "M8", 1.5, 10},
                    {"钢筋", "GJ", "12", "吨", "M7", std::nullopt, 3000},
                    {"托撑", "TC", "可调", "副", "M10", std::nullopt, 5},
                    {"方木", "FM", "4米", "米", "M10", 0, 8},
                    {"扣件", "KJ2", "十字", "根", "M10", std::nullopt, 12.5}});
        WriteLines(lines);
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->SetWidth(800);
        Form2->Show();
        UserInput::Type(Form2->Edit1, "HT'1");
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    // Opens the window by its command; the body works in it, then it is closed.
    void OpenReturnSituation(const std::function<void()>& body) {
        OnModal(Form13, [&] {
            body();
            Form13->Close();
        });
        UserInput::Click(Form2->SpeedButton1);
    }
    // Recounts over a period as the user does.
    static void Recount(const char* start, const char* end) {
        Form13->DateTimePicker1->UserPick(StrToDate(start));
        Form13->DateTimePicker2->UserPick(StrToDate(end));
        UserInput::Click(Form13->BitBtn7);
    }
    // The rows as shown:
    // code|name|size|unit|结转件数|结转数量|出库件数|出库数量|退库件数|退库数量|未退件数|未退数量.
    static std::vector<std::string> ShownRows() {
        TTable& rows = *Form13->Table3;
        std::vector<std::string> texts;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            std::string text;
            for (const char* c :
                 {"M1", "M2", "M3", "M4", "jzjs", "jzsl", "M16", "M17", "M11", "M5", "wtgs", "wtsl"})
                text += (text.empty() && c == std::string("M1") ? "" : "|") + rows.FieldByName(c)->AsString();
            texts.push_back(text);
        }
        return texts;
    }
    // Makes the item row of the code current, as a click on its row does.
    static void PickItem(const std::string& code) {
        TTable& rows = *Form13->Table3;
        int row = 0;
        for (rows.First(); !rows.Eof() && rows.FieldByName("M1")->AsString() != code; rows.Next())
            ++row;
        DBGridInput::ClickCell(Form13->DBGrid1, row, 1);
    }

    std::vector<LineRow> lines;
};
