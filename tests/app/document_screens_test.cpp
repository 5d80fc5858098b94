// The rent-out window opened by 出租单 through Qt on the offscreen platform, with a line typed and
// completed; the return situation and the payments window as they open; the return fee dialog and its
// help (pictures written to the build folder for a person to look at).
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/fixture_program.h"
#include "app/qt_shots.h"
#include "billing/payments_window.h"
#include "billing/return_status_window.h"
#include "contracts/document_window.h"
#include "contracts/fee_dialog.h"
#include "data/ship_tables.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "support/headless_test.h"
#include "support/movement_fixture.h"
#include "support/temp_data_dir.h"

namespace {

TEST(DocumentScreens, RentOutWindowCompletesATypedLine) {
    FixtureProgram program;
    QtBackend& backend = program.backend();
    bool completed = false;
    // Queued with a zero delay so it runs inside the event loop of the modal window that the click
    // on SpeedButton4 opens; the Close at its end lets that click return.
    QTimer::singleShot(0, [&] {
        Form1->Table2->Append();
        UserInput::Focus(Form18->DBGrid2);
        DBGridInput::TypeText(Form18->DBGrid2, "gg6");
        DBGridInput::PressKey(Form18->DBGrid2, VK_TAB);
        DBGridInput::TypeText(Form18->DBGrid2, "12");
        DBGridInput::PressKey(Form18->DBGrid2, VK_TAB);
        // The result goes into a flag and is checked after the window closes, so the test also
        // fails if the queued lambda never ran; the comparison is an exact floating-point equality
        // with 72.
        completed = Form1->Table2->FieldByName("M17")->AsFloat() == 72;
        const QImage shot = Shot(backend, Form18, "rent_out_completed_line");
        EXPECT_EQ(shot.width(), Form18->ClientWidth());
        EXPECT_GT(Colours(shot), 8);
        Form18->Close();
    });
    // Blocks until Form18 closes, so the M2 read below sees the line that the queued typing
    // completed.
    UserInput::Click(Form2->SpeedButton4);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Form1->Table2->FieldByName("M2")->AsString(), "钢管");

    // The please-wait popup runs the loop before the window shows: wait for the window.
    QTimer poll;
    // Every 20 ms tick does nothing until Form13 is visible; the first tick that sees it stops the
    // timer, so the shot and the close happen once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Form13->Visible()) return;
        poll.stop();
        Shot(backend, Form13, "return_situation");
        Form13->Close();
    });
    poll.start(20);
    // SpeedButton1 opens the return situation that the poll closes; the payments window from
    // SpeedButton13 is shot right after its click returns, with no timer.
    UserInput::Click(Form2->SpeedButton1);
    UserInput::Click(Form2->SpeedButton13);
    EXPECT_GT(Colours(Shot(backend, Form36, "payments")), 4);
}

TEST(DocumentScreens, RentOutWindowListAndHelpPanel) {
    // The fixture writes three rent-out movement lines for HT'1: two with 1 and one with 2 as the
    // number argument, on three different dates.
    FixtureProgram program([] {
        for (const auto& [n, date] :
             {std::pair{1, "2024-04-01"}, std::pair{1, "2024-04-03"}, std::pair{2, "2024-04-05"}})
            WriteMovementLine("HT'1", 1, n, date);
    });
    QtBackend& backend = program.backend();

    QTimer::singleShot(0, [&] {
        // The list as 汇总显示 shows it, in place of the line grid.
        Form18->RadioGroup1->SetItemIndex(0);
        Form18->DBGrid2->Hide();
        EXPECT_GT(Colours(Shot(backend, Form18, "rent_out_document_list")), 8);
        UserInput::Click(Form18->SpeedButton4);
        EXPECT_GT(Colours(Shot(backend, Form18, "rent_out_help_panel")), 8);
        UserInput::Click(Form18->Button3);
        Form18->DBGrid2->Show();
        Form18->RadioGroup1->SetItemIndex(1);
        Form18->Close();
    });
    UserInput::Click(Form2->SpeedButton4);
}

TEST(DocumentScreens, ReturnFeeDialogAndItsHelp) {
    FixtureProgram program;
    Form19->PrepareForCurrentContract();
    TTable& lines = *Form1->Table5;
    lines.Append();
    // M18 set to -1 gives this line the return kind, the same value the other tests pass as the
    // return window's kind.
    for (const auto& [field, text] : {std::pair{"M1", "GG6"}, std::pair{"M2", "钢管"}, std::pair{"M4", "米"},
                                      std::pair{"M19", "修理费|12.5米"}, std::pair{"M10", "HT'1"},
                                      std::pair{"M18", "-1"}, std::pair{"M20", "HT'1-1"}})
        lines.FieldByName(field)->SetAsString(text);
    lines.Post();
    EXPECT_GT(Colours(Shot(program.backend(), Form19, "return_document")), 8);

    // The assertion needs Form37 to be visible as soon as this call returns, so the dialog is shot
    // without a timer.
    Form19->SpeedButton10Click(Form19);
    ASSERT_TRUE(Form37->Visible());
    const QImage shot = Shot(program.backend(), Form37, "fee_dialog_return");
    EXPECT_EQ(shot.width(), Form37->ClientWidth());
    EXPECT_GT(Colours(shot), 8);
    Form37->BitBtn1Click(Form37);
    EXPECT_GT(Colours(Shot(program.backend(), Form37, "fee_dialog_return_help")), 4);
    Form37->Close();
}

TEST(DocumentScreens, RentOutWindowShowsTheSubtotalView) {
    ScreensApp qt;
    TempDataDir folder;
    // The working folder is saved here and put back at the end, after the inner blocks have
    // destroyed the table and the Qt objects.
    const std::string previous = GetCurrentDir();
    MakeShippedTables(folder.Path());
    SetCurrentDir(folder.Path());
    WriteMovementFixture();
    {
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        // All three lines belong to document HT'1-1 with kind 1; they differ in code, name, size,
        // pieces and quantity.
        const struct {
            const char *code, *name, *size;
            double pieces, quantity;
        } rows[] = {
            {"GG6", "钢管", "6米", 2, 12}, {"KJ", "扣件", "直角", 10, 10}, {"GG3", "钢管", "3米", 3, 9}};
        for (const auto& r : rows) {
            lines.Append();
            lines.FieldByName("M1")->SetAsString(r.code);
            lines.FieldByName("M2")->SetAsString(r.name);
            lines.FieldByName("M3")->SetAsString(r.size);
            lines.FieldByName("M8")->SetAsString("2024-03-10");
            lines.FieldByName("M10")->SetAsString("HT'1");
            lines.FieldByName("M16")->SetAsFloat(r.pieces);
            lines.FieldByName("M17")->SetAsFloat(r.quantity);
            lines.FieldByName("M18")->SetAsInteger(1);
            lines.FieldByName("M20")->SetAsString("HT'1-1");
            lines.FieldByName("M21")->SetAsInteger(1);
            lines.Post();
        }
    }
    {
        // The backend, application and windows live in this block, so they are gone before the
        // working folder is restored.
        QtBackend backend;
        TApplication application;
        CreateSplash();
        CreateWindows();
        // The contract number is entered and PanelC is called before SpeedButton4 opens the
        // rent-out window for that contract.
        Form2->SetWidth(800);
        Form2->Edit1->SetText("HT'1");
        Form2->PanelC();

        int rows = 0;
        QTimer::singleShot(0, [&] {
            UserInput::Click(Form18->CheckBox1);
            rows = Form18->Table1->RecordCount();
            EXPECT_GT(Colours(Shot(backend, Form18, "rent_out_subtotal_view")), 8);
            Form18->Close();
        });
        UserInput::Click(Form2->SpeedButton4);
        // The count is read inside the window after CheckBox1 is clicked, and is checked only once
        // the window has closed.
        EXPECT_EQ(rows, 5);
    }
    SetCurrentDir(previous);
}

} // namespace
