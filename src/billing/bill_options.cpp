// The bill's options: what each one reruns once a settlement has shown the bill. Restored at start-up
// they find the bill hidden and compute nothing.
#include "billing/bill_window.h"
#include "settlement/settlement_window.h"

void TForm11::Rerun(bool showAgain) {
    Form1->jsum();
    if (showAgain) FormShow(this);
}

// The whole settle command, with the algorithm the bill was computed with.
void TForm11::Resettle() {
    Form1->Settle(billAlgorithm);
}

void TForm11::CheckBox2Click(TObject* sender) {
    if (!Visible()) return;
    Resettle();
    FormShow(sender);
}

void TForm11::CheckBox4Click(TObject*) {
    if (Visible()) Rerun(CheckBox1->Checked());
}

void TForm11::CheckBox5Click(TObject*) {
    if (Visible()) Rerun(CheckBox1->Checked());
}

void TForm11::CheckBox7Click(TObject*) {
    if (Visible()) Resettle();
}

// Footer, capitals and the contract's summary follow the rows only through the whole settle command.
void TForm11::CheckBox8Click(TObject* sender) {
    if (!Visible()) return;
    Resettle();
    if (CheckBox8->Checked()) FormShow(sender);
}

void TForm11::Edit1Exit(TObject* sender) {
    if (Visible() && CheckBox8->Checked() && Edit1->Text() != settledDays_) {
        Resettle();
        FormShow(sender);
    }
}

void TForm11::CheckBox9Click(TObject*) {
    for (TDBGrid* grid : {DBGrid1, DBGrid2, DBGrid3})
        if (grid->Visible()) grid->Invalidate();
}
