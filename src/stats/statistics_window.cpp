// The statistics workbench: window, top panel, period inputs and its queries.
#include "stats/statistics_window.h"

#include "common/date_entry_triple.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "stock/sales_window.h"

TForm27* Form27 = nullptr;

namespace {

// One date row: its label, then the year edit with its up-down, the month combo and the day edit.
TLabel* DateRow(TForm27* form, int left, int top, const char* caption, const char* labelName,
                const DateRowNames& names, TEdit*& year, TUpDown*& upDown, TComboBox*& month, TEdit*& day) {
    auto* label = NewControl<TLabel>(form, form->Panel1, labelName, left, top + 4, 84, 12, caption);
    const DateRowControls row =
        MakeDateRow(form, form->Panel1, {left + 84, top, 40, 40, 28, 20, false}, names);
    row.AssignTo(year, upDown, month, day);
    return label;
}

} // namespace

TForm27::TForm27(TComponent* owner) : TForm(owner) {
    Name = "Form27";
    SetCaption("报表统计");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clSkyBlue);
    SetBounds(0, 132, 800, 440);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 800, 76);
    Panel1->SetAlign(alTop);
    Label3 = DateRow(this, 4, 4, "建账起始日期：", "Label3", {"Edit5", "UpDown2", "ComboBox2", "Edit6"},
                     Edit5, UpDown2, ComboBox2, Edit6);
    Label4 = DateRow(this, 4, 28, "建账截止日期：", "Label4", {"Edit7", "UpDown3", "ComboBox3", "Edit8"},
                     Edit7, UpDown3, ComboBox3, Edit8);
    Label5 = DateRow(this, 393, 28, "结算截止日期：", "Label5", {"Edit9", "UpDown4", "ComboBox4", "Edit10"},
                     Edit9, UpDown4, ComboBox4, Edit10);
    RadioButton1 = NewControl<TRadioButton>(this, Panel1, "RadioButton1", 4, 54, 80, 17, "租出合同");
    RadioButton1->SetChecked(true);
    RadioButton2 = NewControl<TRadioButton>(this, Panel1, "RadioButton2", 88, 54, 80, 17, "租入合同");
    Edit3 = NewControl<TEdit>(this, Panel1, "Edit3", 230, 52, 80, 20);
    Edit3->SetVisible(false);
    Edit4 = NewControl<TEdit>(this, Panel1, "Edit4", 314, 52, 80, 20);
    Edit4->SetVisible(false);

    BitBtn1 = NewControl<TBitBtn>(this, Panel1, "BitBtn1", 710, 48, 80, 25, "关  闭");

    Query1 = std::make_unique<TQuery>("Query1");
    Query2 = std::make_unique<TQuery>("Query2");

    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
}

void TForm27::BitBtn1Click(TObject*) {
    if (Form1->deleteLock == 1) Form1->editLock = 1;
    Form1->gridEditing = 0;
    if (Query1->Active() && !Query1->IsEmpty()) {
        if (Form1->editLock != 1) Query1->Post();
        Form1->contractStampGuard = 1;
        Form5->salesDocumentShown = 1;
    }
    Hide();
}
