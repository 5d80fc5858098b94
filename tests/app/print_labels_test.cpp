// The texts printed outside the ruled tables: with the largest amounts and a long customer name every one
// stands whole in its box, measured as the Song face draws it, inside the part of the page a printer
// reaches; the capitals and the 本期应收 formula read back whole from the PDF. A text too wide for its cell
// shows whole characters only.
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "app/print_measures.h"
#include "app/qt_shots.h"
#include "billing/bill_layouts.h"
#include "common/amount_in_capitals.h"
#include "contracts/rent_out_note_layout.h"
#include "contracts/rent_out_subtotal_layout.h"
#include "contracts/return_subtotal_layout.h"
#include "platform/db/table.h"
#include "settlement/holiday_note_print.h"
#include "settlement/settlement_window.h"
#include "settlement/sheet_print_layout.h"
#include "shell/creation_order.h"
#include "shell/settings_window.h"
#include "stock/sales_note_layout.h"

namespace {

const char* const kCustomer = "上海浦东新区建筑工程机械设备租赁有限公司"; // 20 characters
const char* const kPhone = "0571-88886666";

// A period's receivable with its formula and footer lines: over a hundred million with 角 and 分 after a
// holiday refund, and the largest amount the program keeps.
struct Amounts {
    const char* receivable;
    const char* formula;
    const char* otherReceivables;
    const char* arrears;
};
const Amounts kAmounts[] = {
    {"￥146,481,820.28", "=租金149827932.33+其它应收2179953.56-报停退费5526065.61",
     "其它应收=丢失赔偿1250000.00+损坏赔偿380000.00+运费549953.56",
     "累计欠款146481820.28=前期欠款0.00+本期应收146481820.28-本期已收0.00-本期减免0.00"},
    {"￥999,999,999,999.99", "=租金999999999999.99+其它应收999999999999.99-报停退费999999999999.99",
     "其它应收=丢失赔偿500000000000.00+运费499999999999.99",
     "累计欠款999999999999.99=前期欠款0.00+本期应收999999999999.99-本期已收0.00-本期减免0.00"},
};

void FillBill(BillReportParts& parts, const Amounts& a) {
    BillReportLabels& l = parts.labels;
    l.period->Caption = "2024-03-01 － 2024-04-30";
    l.pageTotal->Caption = "2";
    l.title->Caption = "华达建筑设备租赁有限公司租赁结算单";
    l.phone->Caption = kPhone;
    l.customer->Caption = kCustomer;
    l.capitals->Caption = amountInCapitals(a.receivable);
    l.otherReceivables->Caption = a.otherReceivables;
    l.arrears->Caption = a.arrears;
    l.receivable->Caption = std::string(a.receivable) + a.formula;
}

// The names of a report's page texts: everything it prints outside its ruled table.
std::set<std::string> PageTextNames(const TQuickRep& report) {
    std::set<std::string> names;
    for (const TQRPrintable* item : report.PageItems())
        names.insert(item->Name);
    return names;
}

class PrintLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateSplash();
        CreateWindows();
        Form16->Edit1->SetText("华达建筑设备租赁有限公司");
        Form16->Edit2->SetText(kPhone);
    }
    // `count` rows of a layout's table file.
    static void FillRows(TTable& rows, int count) {
        for (int i = 0; i < count; ++i) {
            rows.Append();
            rows.FieldByName("M2")->SetAsString("钢管");
            rows.Post();
        }
    }
    static TTable& Opened(TTable& table) {
        if (!table.Active()) table.Open();
        return table;
    }

    ScreensApp qt;
    ScreensFolder folder;
    QtBackend backend;
    TApplication application;
};

TEST_F(PrintLabelsTest, EveryTextOutsideTheTableStandsWholeOnThePage) {
    struct Case {
        TQuickRep* report;
        const char* rows; // the table file of its rows, none: the layout's own table
        std::function<void(const Amounts&)> fill;
        std::function<std::vector<std::string>(const Amounts&)> whole; // read back whole from the PDF (the
                                                                       // sheet's capitals join "大写：")
        const char* picture = nullptr;
    };
    auto bill = [](BillReportParts& parts) { return [&parts](const Amounts& a) { FillBill(parts, a); }; };
    auto billWords = [](const Amounts& a) {
        return std::vector<std::string>{amountInCapitals(a.receivable),
                                        std::string(a.receivable) + a.formula};
    };
    auto note = [](TQRLabel* customer, TQRLabel* number, TQRLabel* phone) {
        return [=](const Amounts&) {
            customer->Caption = kCustomer;
            number->Caption = "HT2026001-12";
            phone->Caption = kPhone;
        };
    };
    auto none = [](const Amounts&) { return std::vector<std::string>{}; };
    auto sheet = [](const Amounts& a) {
        Form7->Table2->Edit();
        Form7->Table2->FieldByName("M3")->SetAsString(a.receivable);
        Form7->Table2->Post();
        Form7->totalInCapitals = amountInCapitals(a.receivable);
    };
    auto sales = [](const Amounts& a) {
        Form4->QRLabel7->Caption = a.receivable;
        Form4->QRLabel9->Caption = amountInCapitals(a.receivable);
    };
    auto amountWords = [](const Amounts& a) {
        return std::vector<std::string>{a.receivable, amountInCapitals(a.receivable)};
    };
    const Case cases[] = {
        {Form17->QuickRep1.report, "tavo2t.DB", bill(Form17->QuickRep1), billWords, "print_labels_deduction"},
        {Form38->QuickRep1.report, "tavo2t.DB", bill(Form38->QuickRep1), billWords},
        {Form17->QuickRep4.report, "tavo2t.DB", bill(Form17->QuickRep4), billWords,
         "print_labels_cumulative"},
        {Form17->QuickRep2.report, "tavo2t.DB", bill(Form17->QuickRep2), billWords, "print_labels_landscape"},
        {Form38->QuickRep2.report, "tavo2t.DB", bill(Form38->QuickRep2), billWords},
        {Form50->QuickRep4.report, "tavo2t.DB", bill(Form50->QuickRep4), billWords, "print_labels_straight"},
        {Form7->QuickRep1, nullptr, sheet, amountWords, "print_labels_sheet"},
        {Form49->QuickRep1, "tavojrt.DB", note(Form49->QRLabel14, Form49->QRLabel34, Form49->QRLabel40),
         none},
        {Form4->QuickRep1, nullptr, sales, amountWords, "print_labels_sales_note"},
        {Form6->QuickRep1, "tavo21.DB", note(Form6->QRLabel14, Form6->QRLabel34, Form6->QRLabel40), none},
        {Form39->QuickRep1, "tavo21t.DB", note(Form39->QRLabel14, Form39->QRLabel34, Form39->QRLabel40),
         none},
        {Form17->QuickRep3, "tavo21.DB", note(Form17->QRLabel1, Form17->QRLabel80, Form17->QRLabel86), none},
        {Form40->QuickRep3, "tavo21t.DB", note(Form40->QRLabel1, Form40->QRLabel80, Form40->QRLabel5), none},
        {Form6->QuickRep2, "bkwt.db", note(Form6->QRLabel36, Form6->QRLabel33, Form6->QRLabel45), none},
    };

    // The sheet's contract and the sales note's header carry the customer.
    Opened(*Form7->Table2).Append();
    Form7->Table2->FieldByName("M1")->SetAsString("HT2026001");
    Form7->Table2->FieldByName("M2")->SetAsString(kCustomer);
    Form7->Table2->Post();
    Opened(*Form4->Table2).Append();
    Form4->Table2->FieldByName("M3")->SetAsString(kCustomer);
    Form4->Table2->Post();

    const int border = TQuickRep::PrintableBorder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report->Owner()->Name + "." + c.report->Name);
        const ReportRows rows(c.report, c.rows);
        ASSERT_NE(rows.Table(), nullptr);
        FillRows(*rows.Table(), 40);
        const std::set<std::string> names = PageTextNames(*c.report);
        for (const Amounts& amounts : kAmounts) {
            SCOPED_TRACE(amounts.receivable);
            c.fill(amounts);
            Form4->pageCount = 0; // the sales note's caller resets it before each run
            const ReportDocument document = c.report->Layout();
            ASSERT_GE(document.pages.size(), 2u) << "a full page and the last";
            int placed = 0;
            for (const ReportPage& page : document.pages)
                for (const ReportText& text : page.texts) {
                    if (!names.count(text.name)) continue;
                    ++placed;
                    EXPECT_LE(DrawnWidth(text), text.width) << text.name << " " << text.text;
                    EXPECT_GE(text.font.size, 6) << text.name;
                    EXPECT_GE(text.left, border) << text.name;
                    EXPECT_GE(text.top, border) << text.name;
                    EXPECT_LE(text.left + text.width, page.width - border) << text.name;
                    EXPECT_LE(text.top + text.height, page.height - border) << text.name;
                }
            EXPECT_GE(placed, 10);

            const std::vector<std::string> whole = c.whole(amounts);
            if (whole.empty()) continue;
            const std::string pdf = folder.File(c.report->Owner()->Name + c.report->Name +
                                                std::to_string(&amounts - kAmounts) + ".pdf");
            ChoosePdf(backend, pdf);
            Form4->pageCount = 0;
            c.report->Print();
            const std::vector<PdfWord> words = PdfWords(pdf);
            const ReportPage& first = document.pages[0];
            for (const std::string& text : whole) {
                int found = 0;
                for (const PdfWord& w : words)
                    if ((w.text == text || w.text == "大写：" + text) && w.left >= border * 0.75 &&
                        w.right <= (first.width - border) * 0.75)
                        ++found;
                EXPECT_EQ(found, static_cast<int>(document.pages.size())) << text << " on every page";
            }
        }
        Form4->pageCount = 0;
        if (c.picture)
            PagePicture(c.report, c.picture,
                        c.report->Orientation == ReportOrientation::Landscape ? QSize(1123, 794)
                                                                              : QSize(794, 1123));
    }
}

// A text wider than its cell is cut after its last whole character: nothing is drawn between that
// character's end and the cell's edge, where the next character would have been sliced.
TEST_F(PrintLabelsTest, ATextCutInItsCellEndsOnAWholeCharacter) {
    ReportPage page;
    page.width = 200, page.height = 40;
    ReportText text;
    text.text = "碗扣式脚手架";
    text.left = text.top = 10;
    text.width = 55, text.height = 20;
    page.texts.push_back(text);
    QImage image(page.width, page.height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, page, QSizeF(page.width, page.height));
    painter.end();
    image.save(QString::fromStdString(PictureFile("print_cut_text")));

    QFont font(ReportFontFamily(text.font.name));
    font.setPointSizeF(text.font.size);
    const QFontMetricsF metrics(font, &image);
    const double shown = ShownWidth(QString::fromStdString(text.text), metrics, text.width);
    EXPECT_DOUBLE_EQ(shown, metrics.horizontalAdvance(QString::fromUtf8("碗扣式脚")));
    EXPECT_LE(shown, text.width);
    EXPECT_GT(DarkPixels(image, QRect(text.left, 0, static_cast<int>(shown), page.height)), 20);
    int inked = 0; // beyond the last whole character
    for (int y = 0; y < page.height; ++y)
        for (int x = text.left + static_cast<int>(std::ceil(shown)); x < page.width; ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(inked, 0);
    EXPECT_EQ(ShownWidth(QString::fromUtf8("碗扣"), metrics, text.width), -1) << "a text that fits is whole";
}

// The landscape bill holds a size with its length at 10 points; the portrait bills keep 规格's width and
// print the size smaller there, whole.
TEST_F(PrintLabelsTest, TheLandscapeBillHoldsASizeWithItsLength) {
    struct Case {
        BillReportParts* parts;
        int width; // of 规格's text, 0: wide enough for the size
    };
    for (const Case& c :
         {Case{&Form17->QuickRep2, 0}, Case{&Form17->QuickRep1, 56}, Case{&Form17->QuickRep4, 52}}) {
        SCOPED_TRACE(c.parts->layout->name);
        const ReportRows rows(c.parts->report, "tavo2t.DB");
        rows.Table()->Append();
        rows.Table()->FieldByName("M3")->SetAsString("Φ48*3.5*6m");
        rows.Table()->Post();
        const ReportDocument document = c.parts->report->Layout();
        for (const ReportText& text : document.pages.at(0).texts)
            if (text.name == c.parts->report->Name + ".M3") {
                EXPECT_LE(DrawnWidth(text), text.width);
                if (c.width == 0) {
                    EXPECT_EQ(text.font.size, 10);
                } else {
                    EXPECT_EQ(text.width, c.width);
                    EXPECT_LT(text.font.size, 10);
                    EXPECT_GE(text.font.size, 6);
                }
            }
    }
}

} // namespace
