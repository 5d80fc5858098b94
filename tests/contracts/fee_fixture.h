// The document windows opened on contract HT'1 of the movement fixture, with document HT'1-1 holding two
// rent-out and two return lines: 钢管 GG6 (10 pieces, 60 米) without a remark and 扣件 KJ (5 个) with the
// remark "运费|12.5米". Contracts HT'3 (no lines) and HT'4 (one line each way) price by lists without rows.
#pragma once

#include <functional>
#include <memory>

#include "support/app_fixture.h"
#include "support/document_sides.h"
#include "support/movement_fixture.h"

inline void WriteDocumentLine(int kind, const char* code, const char* name, const char* spec,
                              const char* unit, double pieces, double quantity, const char* remark,
                              const std::string& contract = "HT'1") {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    auto set = [&](const char* field, const std::string& text) {
        lines.FieldByName(field)->SetAsString(text);
    };
    set("M1", code);
    set("M2", name);
    set("M3", spec);
    set("M4", unit);
    set("M8", "2024-05-02");
    set("M10", contract);
    set("M19", remark);
    set("M20", contract + "-1");
    lines.FieldByName("M21")->SetAsInteger(1);
    lines.FieldByName("M18")->SetAsInteger(kind);
    lines.FieldByName(kind == 1 ? "M16" : "M11")->SetAsFloat(pieces);
    lines.FieldByName(kind == 1 ? "M17" : "M5")->SetAsFloat(quantity);
    lines.FieldByName("M6")->SetAsFloat(0.05);
    lines.Post();
}

inline void WriteContractWithEmptyList(const char* number, const char* customer, int priceList) {
    TTable contracts;
    contracts.SetTableName("tavo3.DB");
    contracts.Open();
    contracts.Append();
    contracts.FieldByName("M1")->SetAsString(number);
    contracts.FieldByName("M2")->SetAsString(customer);
    contracts.FieldByName("M6")->SetAsString("2024-03-05");
    contracts.FieldByName("M15")->SetAsInteger(priceList);
    contracts.Post();
}

class DocumentFeeTest : public AppTest {
protected:
    void PrepareFolder() override {
        WriteMovementFixture();
        WriteContractWithEmptyList("HT'3", "丙公司", -5);
        WriteContractWithEmptyList("HT'4", "丁公司", -6);
        for (const int kind : {1, -1}) {
            WriteDocumentLine(kind, "GG6", "钢管", "6米", "米", 10, 60, "");
            WriteDocumentLine(kind, "KJ", "扣件", "直角", "个", 5, 5, "运费|12.5米");
            WriteDocumentLine(kind, "GG6", "钢管", "6米", "米", 1, 6, "", "HT'4");
        }
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->SetWidth(800);
        Form2->Show();
        MakeCurrent("HT'1");
    }
    void MakeCurrent(const std::string& contract) {
        UserInput::Type(Form2->Edit1, contract);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    // Opens the side's window by its command; the body works in it before it is closed.
    void InWindow(const DocumentSide& side, const std::function<void()>& body) {
        OnModal(side.form(), [&] {
            body();
            side.form()->Close();
        });
        UserInput::Pick(side.command());
    }
    static std::unique_ptr<TTable> Stored(const char* name) {
        auto table = std::make_unique<TTable>();
        table->SetTableName(name);
        table->Open();
        return table;
    }
};
