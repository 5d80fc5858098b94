// Contracts of both directions, one deleted, one terminated, one opened after today (2024-05-07), with
// HT-001 current as after a login, and helpers to read the register's lists as a user sees them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contracts/contract_register_window.h"
#include "platform/vcl/dbgrid.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "support/app_fixture.h"
#include "support/edit_password_home.h"
#include "support/password_answer.h"
#include "support/table_rows.h"

using Numbers = std::vector<std::string>;

// Seeds six contracts in tavo3.DB, then sets the edit password Ab1, shows the main window Form2 at
// width 800 and selects HT-001 through its number box.
class RegisterTest : public AppTest {
protected:
    void PrepareFolder() override {
        struct Contract {
            const char* number;
            const char* customer;
            const char* direction;
            const char* opened;
            const char* settled; // M14, "" = never settled
            const char* terminated;
            int priceList;
        };
        const Contract contracts[] = {
            {"HT-001", "甲公司", "", "2024-03-05", "2024-04-30", "否", 0},
            {"HT-002", "乙公司", "租出合同", "2024-01-10", "", "", 0},
            {"RI-003", "丙_建材", "租入合同", "2024-02-01", "2024-03-31", "否", 0},
            {"DEL-004", "甲公司分部", "租出合同", "2024-02-02", "", "否", 1},
            {"ab-005", "丁%公司", "租出合同", "2023-12-01", "2024-01-31", "是", 0},
            {"HT-006", "丙X建材 abc", "租出合同", "2024-06-01", "", "否", 0},
        };
        for (const Contract& c : contracts) {
            std::vector<std::pair<const char*, Variant>> row = {
                {"M1", c.number},      {"M2", c.customer},   {"M3", "12.00"},
                {"M4", "地址"},        {"M5", "5551234"},    {"M6", c.opened},
                {"M11", c.terminated}, {"M15", c.priceList}, {"M20", c.direction}};
            // M14 is written only for settled contracts; an unsettled one leaves the field unset.
            if (*c.settled) row.push_back({"M14", c.settled});
            AddRow("tavo3.DB", row);
        }
    }
    void SetUp() override {
        AppTest::SetUp();
        // home needs the folder set up by AppTest::SetUp, and it is reset before AppTest::TearDown
        // runs.
        home.emplace(Folder());
        home->Set("Ab1");
        Form2->SetWidth(800);
        Form2->Show();
        Select("HT-001");
    }
    void TearDown() override {
        home.reset();
        AppTest::TearDown();
    }

    // Types the number and presses Enter in Edit1, as a user selects a contract.
    void Select(const std::string& number) {
        UserInput::Type(Form2->Edit1, number);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    void OpenRegister() { UserInput::Click(Form2->SpeedButton9); }

    // The contract numbers a grid shows, top to bottom.
    static Numbers Listed(TDBGrid* grid) {
        Numbers numbers;
        // Only column 0 cells are taken, as painted top to bottom.
        for (const TDrawnCell& cell : grid->PaintCells())
            if (cell.column == 0) numbers.push_back(cell.text);
        return numbers;
    }
    static std::string Chosen(TDBGrid* grid) {
        TDataSet* list = grid->DataSet();
        // Gives "" when the grid's dataset is closed or empty; otherwise it gives field m1 of the
        // current row.
        return list->Active() && !list->IsEmpty() ? list->FieldByName("m1")->AsString() : "";
    }
    static void ChooseRow(TDBGrid* grid, int row) { DBGridInput::ClickCell(grid, row, 0); }

    // The password prompt answered with the text, or cancelled.
    void AnswerPrompt(const std::optional<std::string>& answer) { AnswerPasswordPrompt(backend, answer); }

    // Held in an optional so it is built only after the folder exists and dropped first at
    // teardown.
    std::optional<EditPasswordHome> home;
};
