// Opening a document window on the current contract: the flags, dates, document list, the last document
// and the line grid's pick lists.
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/shared_line_tables.h"

std::string TDocumentWindow::PriceListText() {
    return std::to_string(Form15->Table1->FieldByName("M15")->AsInteger());
}

void TDocumentWindow::PrepareForCurrentContract() {
    LineTables->gridEditing = 1;
    LineTables->documentNumberMode = 1;
    Label6->SetCaption(Current->Customer());
    const TDateTime today = Date();
    lineDate->SetDate(today);
    rangeEnd->SetDate(today);

    ReopenDocumentList();
    RangeStartFromList();
    Edit2->SetText("");

    // The list scroll shows the last document, or the first one to come when there is none.
    Query1->Last();
    // Read again: another data set or program may have written lines since the last opening.
    FilterShownDocument(true);
    FillPickLists();
}

void TDocumentWindow::FillPickLists() {
    TStrings& names = lineGrid->Columns()[2]->PickList;
    names.Clear();
    TQuery& query = *pickListQuery;
    query.Close();
    query.SetSQL("select m1 from tavo where m13 = :list group by m1 order by m1");
    query.ParamByName("list").SetAsString(PriceListText());
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        names.Add(query.FieldByName("m1")->AsString());

    TStrings& codes = lineGrid->Columns()[0]->PickList;
    codes.Clear();
    TTable& catalogue = LineTables->Catalogue();
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
        codes.Add(catalogue.FieldByName("M2")->AsString());
}
