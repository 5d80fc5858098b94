// Contracts, a catalogue with fee rows and movement lines in the table files of the current folder, for
// the tests of the document windows and of the commands that open them.
//
// Contracts: "HT'1" (甲公司, general price list, opened 2024-03-05, no date rule) and "HT-2" (乙公司,
// special list -1, terminated, date rule 2). The general list holds GG6 and GG3 (钢管, per metre, 6 and
// 3 metres a piece), KJ (扣件, counted), the fee rows F1 (钢管, rent-out auto-fill) and F2 (钢管, return
// auto-fill) and a deleted row; the special list holds its own GG6.
#pragma once

#include <optional>
#include <string>

#include "platform/db/table.h"
#include "platform/sys/datetime.h"

struct CatalogueRow {
    const char* name;
    const char* code;
    const char* size;
    const char* unit;
    double rent;
    std::optional<double> length;
    double price;
    const char* autoFill;
    int fee;
    const char* list;
};

inline void WriteMovementFixture() {
    TTable contracts;
    contracts.SetTableName("tavo3.DB");
    contracts.Open();
    struct Contract {
        const char* number;
        const char* customer;
        int priceList;
        const char* terminated;
        const char* rule;
    };
    for (const Contract& c : {Contract{"HT'1", "甲公司", 0, "否", ""}, Contract{"HT-2", "乙公司", -1, "是", "2"}}) {
        contracts.Append();
        contracts.FieldByName("M1")->SetAsString(c.number);
        contracts.FieldByName("M2")->SetAsString(c.customer);
        contracts.FieldByName("M3")->SetAsString("250.00");
        contracts.FieldByName("M6")->SetAsString("2024-03-05");
        contracts.FieldByName("M11")->SetAsString(c.terminated);
        contracts.FieldByName("M15")->SetAsInteger(c.priceList);
        if (*c.rule) contracts.FieldByName("M19")->SetAsString(c.rule);
        contracts.Post();
    }

    TTable catalogue;
    catalogue.SetTableName("tavo.DB");
    catalogue.Open();
    const CatalogueRow rows[] = {
        {"钢管", "GG6", "6米", "米", 0.05, 6, 0, "0", 0, "0"},
        {"钢管", "GG3", "3米", "米", 0.03, 3, 0, "0", 0, "0"},
        {"扣件", "KJ", "直角", "个", 0.01, std::nullopt, 0.2, "0", 0, "0"},
        {"钢管", "F1", "清理上油", "米", 0, std::nullopt, 0.5, "1", 1, "0"},
        {"钢管", "F2", "修理费", "米", 0, std::nullopt, 0.8, "2", 1, "0"},
        {"旧管", "*", "", "米", 0, std::nullopt, 0, "0", 0, "0"},
        {"钢管", "GG6", "6米", "米", 0.07, 6, 0, "0", 0, "-1"},
    };
    for (const CatalogueRow& r : rows) {
        catalogue.Append();
        catalogue.FieldByName("M1")->SetAsString(r.name);
        catalogue.FieldByName("M2")->SetAsString(r.code);
        catalogue.FieldByName("M3")->SetAsString(r.size);
        catalogue.FieldByName("M4")->SetAsString(r.unit);
        catalogue.FieldByName("M5")->SetAsFloat(r.rent);
        if (r.length) catalogue.FieldByName("M10")->SetAsFloat(*r.length);
        catalogue.FieldByName("M11")->SetAsFloat(r.price);
        catalogue.FieldByName("M12")->SetAsString(r.autoFill);
        catalogue.FieldByName("M13")->SetAsString(r.list);
        catalogue.FieldByName("Mz")->SetAsInteger(r.fee);
        catalogue.Post();
    }
}

// One stored movement line.
inline void WriteMovementLine(const std::string& contract, int kind, int n, const std::string& date,
                              double fee = 0, const std::string& documentNumber = "") {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M1")->SetAsString("GG6");
    lines.FieldByName("M10")->SetAsString(contract);
    lines.FieldByName("M18")->SetAsInteger(kind);
    lines.FieldByName("M20")->SetAsString(documentNumber.empty() ? contract + "-" + std::to_string(n)
                                                                 : documentNumber);
    lines.FieldByName("M21")->SetAsInteger(n);
    lines.FieldByName("M8")->SetAsString(date);
    lines.FieldByName("M13")->SetAsFloat(fee);
    lines.Post();
}
