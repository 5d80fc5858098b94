// Printing a movement note.
#include "contracts/note_printing.h"

#include "billing/bill_layouts.h"
#include "common/report_title.h"
#include "common/stay_on_top_pause.h"
#include "contracts/current_contract.h"
#include "contracts/rent_out_note_layout.h"
#include "contracts/rent_out_subtotal_layout.h"
#include "contracts/return_subtotal_layout.h"
#include "shell/settings_window.h"

namespace {

enum class Note { RentOut, Return };
enum class Output { Preview, Print };

// The parts of one report form that RunNote fills: the report, its page counter, the title and
// phone labels reportTitle writes, and the customer and number labels.
struct NoteLayout {
    TQuickRep* report;
    int* pageCount;
    TQRLabel* title;
    TQRLabel* phone;
    TQRLabel* customer;
    TQRLabel* number;
};

// Four forms: Form39 and Form6 hold the rent-out note with and without subtotals, Form40 and
// Form17 the return note; the phone label differs between Form40 (QRLabel5) and Form17
// (QRLabel86).
NoteLayout ChooseLayout(Note note, bool subtotals) {
    if (note == Note::RentOut)
        return subtotals ? NoteLayout{Form39->QuickRep1, &Form39->pageCount, Form39->QRLabel1,
                                      Form39->QRLabel40, Form39->QRLabel14,  Form39->QRLabel34}
                         : NoteLayout{Form6->QuickRep1, &Form6->pageCount, Form6->QRLabel1,
                                      Form6->QRLabel40, Form6->QRLabel14,  Form6->QRLabel34};
    return subtotals ? NoteLayout{Form40->QuickRep3, &Form40->pageCount, Form40->QRLabel35,
                                  Form40->QRLabel5,  Form40->QRLabel1,   Form40->QRLabel80}
                     : NoteLayout{Form17->QuickRep3, &Form17->pageCount, Form17->QRLabel35,
                                  Form17->QRLabel86, Form17->QRLabel1,   Form17->QRLabel80};
}

std::string NoteKind(Note note, const std::string& caption) {
    // Caption "出租单" gives "租赁出库单"; any other caption, such as "借入单", gives "租赁借入单". Likewise only
    // "退租单" gives "租赁退库单".
    if (note == Note::RentOut) return caption == "出租单" ? "租赁出库单" : "租赁借入单";
    return caption == "退租单" ? "租赁退库单" : "租赁返还单";
}

void RunNote(Note note, Output output, const NotePrintSource& source) {
    const bool preview = output == Output::Preview;
    // At most one of the two pauses gets the window: a return preview here, before the layout is
    // filled, a rent-out preview later, after the page count is reset; printing passes null. Both
    // are locals, so the one given the window lasts until the report has run.
    StayOnTopPause returnPause(preview && note == Note::Return ? source.window : nullptr);
    NoteLayout layout = ChooseLayout(note, source.subtotalView);
    // Without subtotals the report's DataSet is left as it is.
    if (source.subtotalView) layout.report->DataSet = source.subtotalRows;
    // The heading is built from Form16's two edit texts and the note kind.
    reportTitle({Form16->Edit1->Text(), Form16->Edit2->Text()}, NoteKind(note, source.caption), layout.title,
                layout.phone);
    layout.customer->Caption = source.customer;
    *layout.pageCount = 0;
    StayOnTopPause rentOutPause(preview && note == Note::RentOut ? source.window : nullptr);
    // In mode 2 the number comes from Current rather than the label the window shows.
    layout.number->Caption = source.displayMode == 2 ? Current->Number() : source.documentNumber;
    layout.report->ReportTitle = NoteKind(note, source.caption);
    // Subject copies the number just chosen, so it follows the same mode rule.
    layout.report->Subject = layout.number->Caption;
    preview ? layout.report->Preview() : layout.report->Print();
}

} // namespace

NotePrintSource NoteSourceOf(TDocumentWindow& window, TDataSet* subtotalRows) {
    NotePrintSource source;
    source.window = &window;
    // The controls are read once, at call time; later changes in the window do not reach the
    // source.
    source.subtotalView = window.CheckBox1->Checked();
    source.displayMode = window.RadioGroup1->ItemIndex();
    source.caption = window.Label1->Caption();
    source.customer = window.Label6->Caption();
    source.documentNumber = window.Label7->Caption();
    source.subtotalRows = subtotalRows;
    return source;
}

void PreviewRentOutNote(const NotePrintSource& source) {
    RunNote(Note::RentOut, Output::Preview, source);
}

void PrintRentOutNote(const NotePrintSource& source) {
    RunNote(Note::RentOut, Output::Print, source);
}

void PreviewReturnNote(const NotePrintSource& source) {
    RunNote(Note::Return, Output::Preview, source);
}

void PrintReturnNote(const NotePrintSource& source) {
    RunNote(Note::Return, Output::Print, source);
}

// The line being typed is left first (stored and completed), as for every command; the subtotal view has none.
void TDocumentWindow::BitBtn1Click(TObject*) {
    if (!CheckBox1->Checked()) CompleteCurrentLine();
    NotePrintSource source = NoteSourceOf(*this, Table1.get());
    // lkRentOut gives the rent-out note; every other kind gives the return note.
    rules.kind == lkRentOut ? PreviewRentOutNote(source) : PreviewReturnNote(source);
}

void TDocumentWindow::BitBtn2Click(TObject*) {
    if (!CheckBox1->Checked()) CompleteCurrentLine();
    NotePrintSource source = NoteSourceOf(*this, Table1.get());
    // Same steps as the preview button, ending in a print.
    rules.kind == lkRentOut ? PrintRentOutNote(source) : PrintReturnNote(source);
}
