// The sales window TForm5: one sales document at a time, its header in tavo5.DB and its lines in tavo4.DB.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm5 : public TForm {
public:
    explicit TForm5(TComponent* owner);

    TLabel* Label1;
    TEdit* Edit1; // document number
    TLabel* Label3;
    TEdit* Edit3; // customer
    TLabel* Label2;
    TEdit* Edit2;     // document total
    TDBGrid* DBGrid1; // the document's lines; column 0 (编号) offers the catalogue codes

    std::unique_ptr<TTable> Table3; // tavo5.DB, headers
    std::unique_ptr<TTable> Table1; // tavo4.DB, lines, filtered to the shown document
    std::unique_ptr<TDataSource> DataSource1;

    // 0 until the window has been opened once: the opener then shows the last document, afterwards the
    // one named in Edit1.
    int salesDocumentShown = 0;
};

extern TForm5* Form5;
