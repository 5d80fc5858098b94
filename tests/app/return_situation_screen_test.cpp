// The return situation and its loss dialog shown through Qt on the offscreen platform: the item rows with
// their subtotals and the booked losses, the dialog's boxes, at their sizes and not blank.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "billing/loss_conversion_dialog.h"
#include "billing/return_status_window.h"
#include "contracts/movement_lines.h"
#include "platform/db/table.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"

namespace {

// Appends one row to tavo21.DB for contract HT001 and posts it; each call opens its own table.
// Kind 1 rows are dated 2024-04-01 and keep pieces and quantity in M16 and M17; any other kind is
// dated 2024-04-09 and uses M11 and M5 instead. Either date falls inside the 1 to 30 April range
// set on Form13 below.
void AddLine(const char* code, const char* name, const char* size, int kind, double pieces, double quantity,
             double amount = 0) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M1")->SetAsString(code);
    lines.FieldByName("M2")->SetAsString(name);
    lines.FieldByName("M3")->SetAsString(size);
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M8")->SetAsDateTime(EncodeDate(2024, 4, kind == 1 ? 1 : 9));
    lines.FieldByName("M10")->SetAsString("HT001");
    lines.FieldByName(kind == 1 ? "M16" : "M11")->SetAsFloat(pieces);
    lines.FieldByName(kind == 1 ? "M17" : "M5")->SetAsFloat(quantity);
    lines.FieldByName("M18")->SetAsInteger(kind);
    // Only kind -2 rows carry an amount in M13 and the 丢失处理 mark in M19; for other kinds the
    // amount argument is ignored.
    if (kind == -2) {
        lines.FieldByName("M13")->SetAsFloat(amount);
        lines.FieldByName("M19")->SetAsString("丢失处理");
    }
    lines.Post();
}

TEST(ReturnSituationScreen, RowsAndTheLossDialogAreDrawn) {
    ScreensApp qt;
    ScreensFolder folder;
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        // Five rows in all: three of kind 1, one of kind -1 and one of kind -2 (2 pieces, 12
        // units, amount 240); the check on Table3 below expects five records.
        AddLine("G6", "钢管", "6米", 1, 200, 1200);
        AddLine("G3", "钢管", "3米", 1, 100, 300);
        AddLine("G6", "钢管", "6米", -1, 150, 900);
        AddLine("K1", "扣件", "直角", 1, 500, 500);
        AddLine("G6", "钢管", "6米", -2, 2, 12, 240);
        Form1->Edit1->SetText("宏达建筑工程有限公司");
        Form1->Edit3->SetText("HT001");
        Form13->DateTimePicker1->SetDate(EncodeDate(2024, 4, 1));
        Form13->DateTimePicker2->SetDate(EncodeDate(2024, 4, 30));
        // The filter is set before BitBtn7Click and ShowLossAndConversionTotal so that both work
        // on the HT001 rows.
        Form13->Table2->SetFilter(LossAndConversionFilter("HT001"));
        Form13->BitBtn7Click(Form13);
        Form13->ShowLossAndConversionTotal();
        Form13->Show();
        QImage shot = Shot(backend, Form13, "return_situation_window");
        EXPECT_EQ(shot.width(), 782);
        EXPECT_GT(Colours(shot), 20);
        EXPECT_EQ(Form13->Table3->RecordCount(), 5);
        UserInput::Click(Form13->BitBtn6);
        EXPECT_GT(Colours(Shot(backend, Form13, "return_situation_help")), 4);
        UserInput::Click(Form13->Button3);

        // Table3 is put on its first row before the dialog's boxes are filled and it is shown.
        Form13->Table3->First();
        Form35->Edit2->SetText("48");
        Form35->Edit4->SetText("288");
        Form35->lineDate->SetDate(EncodeDate(2024, 4, 30));
        Form35->Show();
        QImage dialog = Shot(backend, Form35, "loss_dialog");
        EXPECT_EQ(dialog.width(), 277);
        EXPECT_GT(Colours(dialog), 10);
        // Hidden again so that the BitBtn3 click below opens it afresh rather than finding it
        // already shown.
        Form35->Hide();

        // 丢失处理 opens above the stay-on-top return situation: transient for it, and on top as well.
        bool seen = false;
        // A zero-delay timer fires only when an event loop runs, so this check runs while the
        // BitBtn3 click below is still inside its call; seen stays false if the click returns
        // without running the loop with the dialog open.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = backend.WidgetOf(Form35);
            ASSERT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->windowHandle()->transientParent(), backend.WidgetOf(Form13)->windowHandle());
            EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
            seen = true;
            // Closing the dialog ends its run, which lets the click below return to the test.
            Form35->Close();
        });
        UserInput::Click(Form13->BitBtn3);
        EXPECT_TRUE(seen);
        Form13->Hide();
    }
}

} // namespace
