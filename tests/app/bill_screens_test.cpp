// The settlement bill of a settled contract and its payments window through Qt on the offscreen platform
// (pictures written to the build folder for a person to look at).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "billing/bill_layouts.h"
#include "billing/bill_window.h"
#include "billing/rent_summary_window.h"
#include "common/flag_during.h"
#include "billing/payments_window.h"
#include "platform/qt/report_painter.h"
#include "platform/sys/files.h"
#include "settlement/settlement_fixture.h"
#include "settlement/statement_tables.h"
#include "shell/creation_order.h"

namespace {

TEST(BillScreens, BillAndPaymentsOfASettledContract) {
    ScreensApp qt;
    ScreensFolder folder;
    SetProgramFolder(TAVO_BINARY_DIR "/dist"); // the button pictures
    WriteContract({"HT2026001", "否", ""});
    WriteLine("HT2026001", 1, "2024-03-01", 100);
    WriteLine("HT2026001", -1, "2024-04-10", 40);
    WriteLine("HT2026001", 1, "2024-04-15", 0, 1230, "运费");
    WritePayment("HT2026001", "2024-03-20", 50, "租金");
    WritePayment("HT2026001", "2024-04-05", -300, "退押金", "押-租");
    {
        QtBackend backend;
        TApplication application;
        CreateSplash();
        CreateWindows();
        Form2->Edit1->SetText("HT2026001");
        Form2->PanelC();
        UserInput::Click(Form2->SpeedButton6);
        Form1->periodStart->SetDate(EncodeDate(2024, 3, 1));
        Form1->periodEnd->SetDate(EncodeDate(2024, 4, 30));
        Form1->DateTimePicker2->SetDate(EncodeDate(2024, 3, 1));
        Form1->DateTimePicker1->SetDate(EncodeDate(2024, 4, 30));
        UserInput::Click(Form1->BitBtn4);
        ASSERT_TRUE(Form11->Visible());
        UserInput::Click(Form11->CheckBox9);
        EXPECT_GT(Colours(Shot(backend, Form11, "bill")), 8);
        {
            // Listed by name without the warning box, which would wait for a person here.
            const FlagDuring quiet(byNameReapply, 1, 0);
            Form11->CheckBox1->SetChecked(true);
            EXPECT_GT(Colours(Shot(backend, Form11, "bill_by_name")), 8);
            Form11->CheckBox3->SetChecked(true);
            Shot(backend, Form11, "bill_by_name_subtotals");
            Form11->CheckBox3->SetChecked(false);
            Form11->CheckBox1->SetChecked(false);
        }
        UserInput::Click(Form11->BitBtn4);
        Shot(backend, Form11, "bill_help");
        UserInput::Click(Form11->Button3);

        // 打   印 to "打印到文件(PDF)": the cumulative bill, and with 打印件数 the landscape one; their texts
        // come back from the files, the contract number and the amount with its separators included.
        ChoosePdf(backend, folder.File("bill.pdf"));
        UserInput::Click(Form11->BitBtn5);
        Form11->CheckBox6->SetChecked(true);
        ChoosePdf(backend, folder.File("bill_landscape.pdf"));
        UserInput::Click(Form11->BitBtn5);
        Form11->CheckBox6->SetChecked(false);
        ASSERT_NE(Form11->Edit4->Text().find(','), std::string::npos) << Form11->Edit4->Text();
        for (const char* file : {"bill.pdf", "bill_landscape.pdf"}) {
            const std::string text = PdfText(folder.File(file));
            for (const std::string& part : {std::string("HT2026001"), Form11->Edit4->Text(), std::string("在租数量")})
                EXPECT_NE(text.find(part), std::string::npos) << file << " lacks " << part << ":\n" << text;
        }

        // The first page of the cumulative bill, and of the same rows in the straight listing's layout with
        // its two-line titles, as the Qt renderer draws them.
        for (BillReportParts* bill : {&Form17->QuickRep4, &Form50->QuickRep4}) {
            if (bill == &Form50->QuickRep4) {
                Form11->Query1->SetSQL(kStraightListingStatementSql);
                Form11->Query1->Open();
            }
            bill->labels.period->Caption = "2024-03-01 － 2024-04-30";
            bill->labels.customer->Caption = Form11->Edit5->Text();
            bill->labels.receivable->Caption = Form11->Edit4->Text() + Form11->Label8->Caption();
            bill->labels.otherReceivables->Caption = Form11->Label5->Caption();
            bill->labels.arrears->Caption = Form11->Label10->Caption();
            const ReportDocument document = bill->report->Layout();
            QImage page(794, 1123, QImage::Format_RGB32);
            page.fill(Qt::white);
            {
                QPainter painter(&page);
                PaintReportPage(painter, document.pages.at(0), QSizeF(794, 1123));
            }
            if (bill == &Form50->QuickRep4) {
                ChoosePdf(backend, folder.File("bill_straight.pdf"));
                bill->report->Print();
                const std::string text = PdfText(folder.File("bill_straight.pdf"));
                for (const char* part : {"HT2026001", "出库", "退库", "在用", "截至日期"})
                    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
            }
            const std::string name = bill == &Form50->QuickRep4 ? "print_bill_straight" : "print_bill_cumulative";
            EXPECT_TRUE(page.save(QString::fromStdString(TAVO_BINARY_DIR "/" + name + ".png")));
            EXPECT_GT(Colours(page), 2);
        }

        UserInput::Click(Form11->BitBtn6);
        ASSERT_TRUE(Form22->Visible());
        EXPECT_GT(Colours(Shot(backend, Form22, "rent_summary")), 4);
        UserInput::Click(Form22->BitBtn1);
        UserInput::Click(Form11->BitBtn1);

        UserInput::Click(Form2->SpeedButton13);
        UserInput::Click(Form36->BitBtn3);
        EXPECT_GT(Colours(Shot(backend, Form36, "payments_totals")), 4);
        UserInput::Click(Form36->BitBtn2);
        EXPECT_GT(Colours(Shot(backend, Form36, "payments_help")), 4);
        UserInput::Click(Form36->Button1);
        Form36->Close();
    }
    SetProgramFolder("");
}

} // namespace
