// The document windows opened on contract HT'1 of the movement fixture, with document HT'1-1 holding two
// rent-out and two return lines as the line completion leaves them: 钢管 GG6 (10 pieces, 60 米) with its
// side's auto-fill fee (清理上油 at 0.5 out, 修理费 at 0.8 back) and 扣件 KJ (5 个) with the remark
// "运费|12.5米". Contracts HT'3 (no lines) and HT'4 (one line each way) price by lists without rows.
#pragma once

#include <functional>
#include <memory>

#include "support/document_fixture.h"

struct DocumentLine {
    const char* code;
    const char* name;
    const char* size;
    const char* unit;
    double pieces, quantity, rent, price, fee;
    const char* remark;
};

inline void WriteDocumentLine(int kind, const DocumentLine& line, const std::string& contract = "HT'1") {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    auto set = [&](const char* field, const std::string& text) {
        lines.FieldByName(field)->SetAsString(text);
    };
    set("M1", line.code);
    set("M2", line.name);
    set("M3", line.size);
    set("M4", line.unit);
    set("M8", "2024-05-02");
    set("M10", contract);
    set("M19", line.remark);
    set("M20", contract + "-1");
    lines.FieldByName("M21")->SetAsInteger(1);
    lines.FieldByName("M18")->SetAsInteger(kind);
    lines.FieldByName(kind == 1 ? "M16" : "M11")->SetAsFloat(line.pieces);
    lines.FieldByName(kind == 1 ? "M17" : "M5")->SetAsFloat(line.quantity);
    lines.FieldByName("M6")->SetAsFloat(line.rent);
    lines.FieldByName("M9")->SetAsFloat(line.price);
    lines.FieldByName("M13")->SetAsFloat(line.fee);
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

class DocumentFeeTest : public DocumentTest {
protected:
    // The type of the fee the completion fills into a 钢管 line of the side.
    static const char* AutoFee(int kind) { return kind == 1 ? "清理上油" : "修理费"; }
    void WriteLines() override {
        WriteContractWithEmptyList("HT'3", "丙公司", -5);
        WriteContractWithEmptyList("HT'4", "丁公司", -6);
        for (const int kind : {1, -1}) {
            const bool out = kind == 1;
            WriteDocumentLine(kind, {"GG6", "钢管", "6米", "米", 10, 60, 0.05, out ? 0.5 : 0.8,
                                     out ? 30.0 : 48.0, AutoFee(kind)});
            WriteDocumentLine(kind, {"KJ", "扣件", "直角", "个", 5, 5, 0.01, 0.2, 0, "运费|12.5米"});
            WriteDocumentLine(kind, {"GG6", "钢管", "6米", "米", 1, 6, 0.05, 0, 0, ""}, "HT'4");
        }
    }
    void MakeCurrent(const std::string& contract) {
        UserInput::Type(Form2->Edit1, contract);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    // As the document tests open a window, with the first line selected by a click on its remark: the code
    // column is not selected, so the changes the tests make do not mark the line for completion.
    void InWindow(const DocumentWindowCase& side, const std::function<void()>& body) {
        DocumentTest::InWindow(side, [&] {
            if (!side.lines()->IsEmpty()) DBGridInput::ClickCell(side.grid(), 0, 10);
            body();
        });
    }
    static std::unique_ptr<TTable> Stored(const char* name) {
        auto table = std::make_unique<TTable>();
        table->SetTableName(name);
        table->Open();
        return table;
    }
};
