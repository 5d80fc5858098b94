// A program folder with a general list, one special list (-1) and their catalogue rows, shared by the
// catalogue editor, price-list and daily-rent tests. Table order interleaves the two lists, so a list's
// view and the table's order differ.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "contracts/catalogue_window.h"
#include "contracts/price_list_window.h"
#include "platform/db/table.h"
#include "settlement/settlement_window.h"
#include "shell/password_prompt.h"
#include "support/app_fixture.h"
#include "support/edit_password_home.h"
#include "support/password_answer.h"

using Row = std::map<std::string, std::string>;

inline void AddRow(const char* file, const Row& values) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    table.Append();
    for (const auto& [field, value] : values)
        table.FieldByName(field)->SetAsString(value);
    table.Post();
}

// Every stored row of a table file, in table order, as field texts.
inline std::vector<Row> StoredRows(const char* file) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    std::vector<Row> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        Row row;
        for (int i = 0; i < table.FieldCount(); ++i)
            row[table.Fields(i)->FieldName()] = table.Fields(i)->AsString();
        rows.push_back(row);
    }
    return rows;
}

// The stored catalogue rows of one list (M13), as codes in table order.
inline std::vector<std::string> CodesOf(const std::string& list) {
    std::vector<std::string> codes;
    for (const Row& row : StoredRows("tavo.DB"))
        if (row.at("M13") == list) codes.push_back(row.at("M2"));
    return codes;
}

class CatalogueTest : public AppTest {
protected:
    void PrepareFolder() override {
        AddRow("pric.db", {{"M1", "专项设置1"}, {"M2", "-1"}});
        const Row rows[] = {
            {{"M2", "G1"}, {"M1", "钢管"}, {"M3", "6米"}, {"M4", "根"}, {"M5", "0.5"}, {"M13", "0"}},
            {{"M2", "P3012"}, {"M1", "钢模板"}, {"M4", "平米"}, {"M5", "0.2"}, {"M13", "-1"}},
            {{"M2", "G2"}, {"M1", "扣件"}, {"M4", "个"}, {"M5", "0.01"}, {"M13", "0"}},
            {{"M2", "G1"}, {"M1", "钢管"}, {"M4", "米"}, {"M5", "0.6"}, {"M10", "6"}, {"M13", "-1"}},
            {{"M2", "YF"}, {"M1", "钢管"}, {"M3", "运费"}, {"M5", "3"}, {"M13", "0"}, {"Mz", "1"}},
            {{"M2", "K7"}, {"M1", "顶托"}, {"M4", "个"}, {"M5", "0.03"}, {"M13", "-1"}},
        };
        for (const Row& row : rows)
            AddRow("tavo.DB", row);
    }
    void SetUp() override {
        AppTest::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
    }
    void TearDown() override {
        home.reset();
        AppTest::TearDown();
    }

    // The price-list window's confirm on the list with this id, as a user picks it and confirms.
    void OpenList(long long id) {
        ASSERT_TRUE(Form41->Table1->Locate("M2", {Variant(id)}));
        Form41->Show();
        UserInput::Click(Form41->BitBtn4);
        ASSERT_TRUE(Form3->Visible());
    }
    // The password prompt: answered with this password, or cancelled (nullopt).
    void AnswerPassword(const std::optional<std::string>& password) {
        AnswerPasswordPrompt(backend, password);
    }
    int Prompts() const { return PasswordPromptsShown(backend); }

    std::optional<EditPasswordHome> home;
};
