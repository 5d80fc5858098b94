// A contract "C1" of 客户甲 with a rent-out on 2024-03-01, a return on 2024-04-10, a freight fee on
// 2024-04-15 and payments around them, made current through the main window and its settlement window
// opened, for the tests of the period, the settle command and the bill.
#pragma once

#include <string>

#include "platform/db/table.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

struct ContractRow {
    const char* number;
    const char* terminated;
    const char* lastSettled; // M14, may be empty
};

inline void WriteContract(const ContractRow& row) {
    TTable contracts;
    contracts.SetTableName("tavo3.DB");
    contracts.Open();
    contracts.Append();
    contracts.FieldByName("M1")->SetAsString(row.number);
    contracts.FieldByName("M2")->SetAsString("客户甲");
    contracts.FieldByName("M11")->SetAsString(row.terminated);
    contracts.FieldByName("M15")->SetAsInteger(0);
    if (*row.lastSettled) contracts.FieldByName("M14")->SetAsString(row.lastSettled);
    contracts.Post();
}

// Kind 1 rent-out, -1 return; a fee line carries its amount in M13 and its remark.
inline void WriteLine(const std::string& contract, int kind, const char* date, double quantity, double fee = 0,
                      const char* remark = "") {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M1")->SetAsString(fee ? "F1" : "G1");
    lines.FieldByName("M2")->SetAsString("钢管");
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M6")->SetAsFloat(fee ? 0 : 0.1);
    lines.FieldByName("M8")->SetAsString(date);
    lines.FieldByName("M10")->SetAsString(contract);
    lines.FieldByName("M18")->SetAsInteger(kind);
    lines.FieldByName(kind > 0 ? "M17" : "M5")->SetAsFloat(quantity);
    lines.FieldByName("M13")->SetAsFloat(fee);
    lines.FieldByName("M19")->SetAsString(remark);
    lines.FieldByName("mz")->SetAsInteger(fee ? 1 : 0);
    lines.Post();
}

inline void WritePayment(const std::string& contract, const char* date, double amount, const char* kind,
                         const char* method = "现金") {
    TTable payments;
    payments.SetTableName("taget.db");
    payments.Open();
    payments.Append();
    payments.FieldByName("M1")->SetAsString(date);
    payments.FieldByName("M3")->SetAsFloat(amount);
    payments.FieldByName("M4")->SetAsString(kind);
    payments.FieldByName("M5")->SetAsString(method);
    payments.FieldByName("M7")->SetAsString(contract);
    payments.Post();
}

class SettlementFixture : public AppTest {
protected:
    void PrepareFolder() override {
        WriteContract({"C1", "否", ""});
        WriteLine("C1", 1, "2024-03-01", 100);
        WriteLine("C1", -1, "2024-04-10", 40);
        WriteLine("C1", 1, "2024-04-15", 0, 30, "运费");
        WritePayment("C1", "2024-02-20", 1000, "押金");
        WritePayment("C1", "2024-03-20", 50, "租金");
        WritePayment("C1", "2024-04-05", -300, "退押金", "押-租");
        WritePayment("C1", "2024-04-20", 20, "减免租金");
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->Show();
        Open("C1");
    }
    // The contract made current and the settlement window opened for it.
    void Open(const std::string& number) {
        Form1->Hide();
        UserInput::Type(Form2->Edit1, number);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
        UserInput::Click(Form2->SpeedButton6);
    }
    // Both days picked in the calendar, which pages to their months.
    void Period(TDateTime start, TDateTime end) {
        UserInput::Click(Form1->Edit6);
        UserInput::PickDay(Form1->MonthCalendar1, start);
        UserInput::Click(Form1->Edit8);
        UserInput::PickDay(Form1->MonthCalendar1, end);
    }
    void Settle(TDateTime start, TDateTime end) {
        Period(start, end);
        UserInput::Click(Form1->BitBtn4);
    }
    static std::string Field(const char* contract, const char* field) {
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        contracts.Locate("M1", {Variant(std::string(contract))});
        return contracts.FieldByName(field)->AsString();
    }
    static std::string Contract(const char* field) { return Field("C1", field); }
    static int Rows(const char* table) { return StoredRowCount(table); }
};
