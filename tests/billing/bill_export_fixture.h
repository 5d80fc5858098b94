// The bill as a settlement leaves it, for the tests of its two exports: statement rows written straight
// into its table, the heading boxes and the footer filled, and one export run into a chosen file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bill_fixture.h"
#include "billing/bill_window.h"
#include "platform/db/database.h"
#include "settlement/statement_tables.h"
#include "shell/settings_window.h"

class BillExportTest : public BillFixture {
protected:
    // One statement row, every column filled but the remark.
    static StatementRow BillRow(const std::string& name, const std::string& remark = "") {
        StatementRow row;
        row.m2 = name, row.m3 = "48*3.5", row.m4 = "米", row.m5 = 40, row.m6 = 0.5, row.m7 = 100;
        row.m8 = kMar1, row.m9 = 2.5, row.m11 = 60, row.m13 = 30, row.m14 = kApr30, row.m15 = kApr30;
        row.m16 = 61, row.m17 = 100, row.m18 = "出租", row.m19 = remark;
        return row;
    }

    void Bill(SettlementAlgorithm algorithm, bool byName, const std::vector<StatementRow>& rows) {
        if (!Form11->Visible()) SettleBy(5);
        Form11->billAlgorithm = algorithm;
        Form11->CheckBox1->SetChecked(byName);
        {
            TWriteBatch batch(Form11->Table1->Database());
            WriteStatement(*Form11->Query1, *Form11->Table1, rows, kStraightListingStatementSql);
        }
        Form1->DateTimePicker2->SetDate(kMar1);
        Form1->DateTimePicker1->SetDate(kApr30);
        Form16->Edit1->SetText("华达&子");
        Form16->Edit2->SetText("0571-1");
        Form11->Edit5->SetText("客户<甲>");
        Form11->Edit6->SetText("C1");
        Form11->Edit4->SetText("550.00");
        Form11->Label8->SetCaption("=A");
        Form11->Label5->SetCaption("");
        Form11->Label10->SetCaption("欠款");
    }

    // The file the button wrote, chosen afresh.
    std::filesystem::path Export(TBitBtn* button, const std::string& fileName) {
        const std::filesystem::path file = Folder() / fileName;
        std::filesystem::remove(file);
        ChooseFile(file.string());
        UserInput::Click(button);
        return file;
    }
};
