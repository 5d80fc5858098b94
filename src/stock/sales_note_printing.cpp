// 打印预览 and 打   印 of the sales window: the customer stored, the layout put on the shown document, and
// the note run with a total of its own that the total box shows only meanwhile.
#include "common/amount_in_capitals.h"
#include "common/report_title.h"
#include "platform/sys/numbers.h"
#include "shell/settings_window.h"
#include "stock/sales_note_layout.h"
#include "stock/sales_window.h"
#include "stock/stock_lines.h"

namespace {

enum class Output { Preview, Print };

// The box gets its own text back however the run ends: the note's total is not the document's.
class TextDuring {
public:
    TextDuring(TEdit* box, const std::string& text) : box_(box), kept_(box->Text()) { box_->SetText(text); }
    ~TextDuring() { box_->SetText(kept_); }
    TextDuring(const TextDuring&) = delete;
    TextDuring& operator=(const TextDuring&) = delete;

private:
    TEdit* box_;
    std::string kept_;
};

void OpenIfClosed(TTable& table) {
    if (!table.Active()) table.Open();
}

void RunSalesNote(TForm5& sales, Output output) {
    TForm4& layout = *Form4;
    OpenIfClosed(*layout.Table1);
    OpenIfClosed(*layout.Table2);
    layout.pageCount = 0;

    TTable& header = *sales.Table3;
    if (!header.IsEmpty()) {
        header.Edit();
        header.FieldByName("M3")->SetAsString(sales.Edit3->Text());
        header.Post();
    }
    const std::string number = sales.Edit1->Text();
    layout.Table2->Locate("M1", {Variant(number)}, loCaseInsensitive);
    FilterToDocument(*layout.Table1, number);
    layout.Table1->First();

    const std::string total = MoneyText(SumOfAmounts(*sales.Table1, "M6", true));
    TextDuring shownTotal(sales.Edit2, total);
    layout.QRLabel7->Caption = total;
    layout.QRLabel9->Caption = amountInCapitals(total);
    layout.QRLabel1->Caption = reportTitle({Form16->Edit1->Text(), ""}, "销售单");
    layout.QuickRep1->Subject = number;
    output == Output::Preview ? layout.QuickRep1->Preview() : layout.QuickRep1->Print();
}

} // namespace

void TForm5::BitBtn1Click(TObject*) {
    RunSalesNote(*this, Output::Preview);
}

void TForm5::BitBtn2Click(TObject*) {
    RunSalesNote(*this, Output::Print);
}
