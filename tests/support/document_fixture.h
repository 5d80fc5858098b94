// The rent-out and return windows on contract HT'1 of the movement fixture: the two windows as a table,
// opening one by its command, the password prompt's answers and the table file's lines.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "contracts/document_window.h"
#include "contracts/fee_dialog.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "support/app_fixture.h"
#include "support/movement_fixture.h"
#include "support/password_answer.h"

struct DocumentWindowCase {
    const char* name;
    TMenuItem* (*command)();
    TDocumentWindow* (*form)();
    TDBGrid* (*grid)();
    TDBGrid* (*list)();
    TTable* (*lines)();
    int kind;
    TDataSource* (*source)();
    TSpeedButton* (*allDates)(); // 更改本单全部日期
    const char* pieces;
    const char* quantity;
    const char* subtotalMessage;
    TFeeDialog* (*dialog)();
    TSpeedButton* (*feeButton)(); // 杂费
};

inline const DocumentWindowCase kDocumentWindows[] = {
    {"rent-out", [] { return Form2->N15; }, []() -> TDocumentWindow* { return Form18; },
     [] { return Form18->DBGrid2; }, [] { return Form18->DBGrid1; },
     [] { return &LineTables->RentOutLines(); }, 1, [] { return Form18->lineSource.get(); },
     [] { return Form18->SpeedButton10; }, "M16", "M17", "请取消显示小计后再进行编辑！",
     []() -> TFeeDialog* { return Form52; }, [] { return Form18->SpeedButton11; }},
    {"return", [] { return Form2->N14; }, []() -> TDocumentWindow* { return Form19; },
     [] { return Form19->DBGrid1; }, [] { return Form19->DBGrid2; },
     [] { return &LineTables->ReturnLines(); }, -1, [] { return Form19->lineSource.get(); },
     [] { return Form19->SpeedButton11; }, "M11", "M5", "请取消小计后再进行编辑！",
     []() -> TFeeDialog* { return Form37; }, [] { return Form19->SpeedButton10; }},
};

// A stored line of a window's kind.
struct NamedLine {
    std::string contract;
    std::string document; // M20
    int n;
    std::string date;
    std::string name;
    std::string size = "";
    double pieces = 0;
    double quantity = 0;
    double other = 0;
    std::string code = "GG6"; // as the catalogue has it: the completion copies the item again
};

class DocumentTest : public AppTest {
protected:
    // Lines written before start-up, after the fixture's contracts and catalogue.
    virtual void WriteLines() {}
    void PrepareFolder() override {
        WriteMovementFixture();
        WriteLines();
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->SetWidth(800);
        Form2->Show();
        UserInput::Type(Form2->Edit1, "HT'1");
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }

    // Opens the window by its command; the body works in it, then the window is closed if still open.
    void InWindow(const DocumentWindowCase& w, const std::function<void()>& body) {
        OnModal(w.form(), [&] {
            body();
            if (w.form()->Visible()) w.form()->Close();
        });
        UserInput::Pick(w.command());
    }
    // The next password prompt: typed and confirmed, or cancelled (nullopt).
    void AnswerPassword(const std::optional<std::string>& typed) { AnswerPasswordPrompt(backend, typed); }
    int Prompts() const { return PasswordPromptsShown(backend); }
    // The rows of a grid as drawn, each row's cells joined by a blank.
    static std::vector<std::string> Rows(TDBGrid* grid) {
        std::vector<std::string> rows;
        for (const TDrawnCell& cell : grid->PaintCells()) {
            if (cell.row >= static_cast<int>(rows.size())) rows.resize(cell.row + 1);
            rows[cell.row] += (cell.column ? " " : "") + cell.text;
        }
        return rows;
    }
    // A line of the window's kind stored after start-up.
    void Write(const DocumentWindowCase& w, const NamedLine& line) {
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        lines.Append();
        lines.FieldByName("M1")->SetAsString(line.code);
        lines.FieldByName("M2")->SetAsString(line.name);
        lines.FieldByName("M3")->SetAsString(line.size);
        lines.FieldByName("M10")->SetAsString(line.contract);
        lines.FieldByName("M18")->SetAsInteger(w.kind);
        lines.FieldByName("M20")->SetAsString(line.document);
        lines.FieldByName("M21")->SetAsInteger(line.n);
        lines.FieldByName("M8")->SetAsString(line.date);
        lines.FieldByName(w.pieces)->SetAsFloat(line.pieces);
        lines.FieldByName(w.quantity)->SetAsFloat(line.quantity);
        lines.FieldByName("M13")->SetAsFloat(line.other);
        lines.Post();
    }

    // The stored lines, in stored order, each as its columns' values joined by "|".
    static std::vector<std::string> Stored(std::initializer_list<const char*> columns = {"M10", "M20"}) {
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        std::vector<std::string> rows;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            std::string row;
            for (const char* column : columns)
                row += (row.empty() && column == *columns.begin() ? "" : "|") +
                       lines.FieldByName(column)->AsString();
            rows.push_back(row);
        }
        return rows;
    }
    // The values of one column down a data set's rows.
    static std::vector<std::string> Column(TDataSet& data, const char* field) {
        std::vector<std::string> values;
        for (data.First(); !data.Eof(); data.Next())
            values.push_back(data.FieldByName(field)->AsString());
        return values;
    }
    // The lines as the table file holds them.
    static int StoredLines() {
        TTable stored;
        stored.SetTableName("tavo21.DB");
        stored.Open();
        return stored.RecordCount();
    }
};
