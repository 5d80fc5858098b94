// Preview and print of a rent-out or return note: the layout chosen by the subtotal view, the heading
// filled, then the report run. The document windows' print buttons call these with what their controls
// show, once the line being typed is left.
#pragma once

#include <string>

#include "contracts/document_window.h"
#include "platform/db/dataset.h"
#include "platform/vcl/vcl.h"

struct NotePrintSource {
    TForm* window = nullptr;          // the document window; a preview lifts its stay-on-top style
    bool subtotalView = false;        // 显示小计
    int displayMode = 1;              // 0 汇总显示, 1 分单显示, 2 合并显示
    std::string caption;              // the window's kind: "出租单"/"借入单" or "退租单"/"返还单"
    std::string customer;             // the document's customer
    std::string documentNumber;       // the document number shown
    TDataSet* subtotalRows = nullptr; // the subtotal view ("小计" rows included)
};

// What a document window shows: its kind, customer, number, display mode and subtotal tick. The
// subtotal view's rows are handed in (the window's view over tavo21t.DB).
NotePrintSource NoteSourceOf(TDocumentWindow& window, TDataSet* subtotalRows);

void PreviewRentOutNote(const NotePrintSource& source);
void PrintRentOutNote(const NotePrintSource& source);
void PreviewReturnNote(const NotePrintSource& source);
void PrintReturnNote(const NotePrintSource& source);
