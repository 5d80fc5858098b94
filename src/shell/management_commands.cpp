// The main window's management commands: the contract register, statistics, sales, backup, the catalogue
// and price lists, and stock. Each prepares its window as far as it needs and shows it.
#include "common/date_entry_triple.h"
#include "common/edit_password_gate.h"
#include "contracts/catalogue_window.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_register_window.h"
#include "contracts/price_list_window.h"
#include "contracts/shared_line_tables.h"
#include "data/schema_upgrade.h"
#include "platform/db/query.h"
#include "shell/backup_window.h"
#include "shell/main_window.h"
#include "stats/statistics_window.h"
#include "stock/sales_window.h"
#include "stock/stock_window.h"

namespace {

// The statistics period's parameters: the hidden boxes' dates, 1900-01-01 and today when empty.
void BindPeriod(TQuery& query, const OpeningRange& period) {
    // Both statistics queries that use the period bind it again right after their SQL is set. Both
    // bounds are inclusive, because the SQL compares m6>=:date1 and m6<=:date2.
    query.ParamByName("date1").SetAsDate(period.from);
    query.ParamByName("date2").SetAsDate(period.to);
}

// The number given to a brand-new sales header, and the customer name that carries the same
// number.
const char* const kNewSalesNumber = "S000001";
const char* const kNewSalesCustomer = "新客户S000001";

// The caller puts the table into Append or Edit mode first and posts afterwards; this only fills
// M1, M2 and M3.
void WriteNewSalesHeader(TTable& headers) {
    headers.FieldByName("M1")->SetAsString(kNewSalesNumber);
    headers.FieldByName("M2")->SetAsString("0");
    headers.FieldByName("M3")->SetAsString(kNewSalesCustomer);
}

} // namespace

// The contract table gets its later columns before the register can show them. The shared
// gridEditing flag is set to 0 here, while the statistics and catalogue commands set it to 1.
void TForm2::SpeedButton9Click(TObject*) {
    UpgradeContractColumns(*Form15->Table1, *Form27->Query1);
    Form23->ShowDirectionList();
    LineTables->gridEditing = 0;
    Form23->Show();
}

// One period, read from the statistics window's Edit3 and Edit4, drives all three steps: clearing
// M0, filling the list and finding the earliest opening date.
void TForm2::SpeedButton10Click(TObject*) {
    TForm27& statistics = *Form27;
    const OpeningRange period = RangeOfTexts(statistics.Edit3->Text(), statistics.Edit4->Text());
    TQuery& list = *statistics.Query1;
    list.Close();
    // The update covers both directions of every open contract in the period. The list that
    // follows shows only one direction.
    list.SetSQL("update tavo3 set M0='' where m15<1 and m6>=:date1 and m6<=:date2");
    BindPeriod(list, period);
    list.ExecSQL();

    // The rent-out choice also takes contracts whose m20 is empty. The leading " and" joins this
    // text onto the where clause.
    const std::string direction =
        statistics.RadioButton1->Checked() ? " and (m20='租出合同' or  m20='')" : " and m20='租入合同'";
    list.SetSQL("select m0,m1,m2,m6,m14,m11 from tavo3 where m15<1 and m6>=:date1 and m6<=:date2" +
                direction);
    BindPeriod(list, period);
    list.Open();

    // The earliest opening date in the period starts the second date row. When no contract falls
    // in the period, min(m6) is null and that row starts at today instead.
    TQuery& earliest = *statistics.Query2;
    earliest.Close();
    earliest.SetSQL("select min(m6) as m6 from tavo3 where m15<1 and m6>=:date1 and m6<=:date2");
    BindPeriod(earliest, period);
    earliest.Open();
    TField* first = earliest.FieldByName("m6");
    WriteDateRow(statistics.UpDown2, statistics.ComboBox2, statistics.Edit6,
                 first->IsNull() ? Date() : first->AsDateTime());
    // The third and fourth date rows always start at today.
    WriteDateRow(statistics.UpDown3, statistics.ComboBox3, statistics.Edit8, Date());
    WriteDateRow(statistics.UpDown4, statistics.ComboBox4, statistics.Edit10, Date());

    // The list's cursor moves to the contract shown in the main window, if the list holds it. An
    // empty list skips the search.
    if (!list.IsEmpty()) list.Locate("m1", {Variant(CurrentContractShown())}, loCaseInsensitive);
    LineTables->gridEditing = 1;
    statistics.Show();
}

// On the first opening the window goes to the last header and sets salesDocumentShown. On later
// openings it returns to the header whose number its Edit1 still holds.
void TForm2::SpeedButton12Click(TObject*) {
    TForm5& sales = *Form5;
    TTable& headers = *sales.Table3;
    if (sales.salesDocumentShown != 0) {
        headers.Locate("M1", {Variant(sales.Edit1->Text())}, loCaseInsensitive);
    } else {
        sales.salesDocumentShown = 1;
        headers.Last();
    }
    // An empty table gets one fresh header, so the boxes always have a record to show.
    if (headers.IsEmpty()) {
        headers.Append();
        WriteNewSalesHeader(headers);
        headers.Post();
    } else if (headers.FieldByName("M1")->AsString() == "Edit1") { // stored from the window's untouched boxes
        headers.Edit();
        // Such a header is rewritten in place with the fresh values, rather than a second header
        // being added.
        WriteNewSalesHeader(headers);
        headers.Post();
    }
    // The boxes always show a stored header: closing saves them into it.
    sales.Edit1->SetText(headers.FieldByName("M1")->AsString());
    sales.Edit2->SetText(headers.FieldByName("M2")->AsString());
    sales.Edit3->SetText(headers.FieldByName("M3")->AsString());
    sales.ShowLinesOf(sales.Edit1->Text());

    // The first column's pick list is cleared before it is filled, so reopening the window does
    // not repeat the codes. It lists the m2 codes of catalogue rows whose m13 is '0'.
    TStrings& codes = sales.DBGrid1->Columns()[0]->PickList;
    codes.Clear();
    TQuery generalCodes("Query1");
    generalCodes.SetSQL("select m2 from tavo where m13='0'");
    generalCodes.Open();
    for (generalCodes.First(); !generalCodes.Eof(); generalCodes.Next())
        codes.Add(generalCodes.FieldByName("m2")->AsString());
    sales.ShowModal();
}

void TForm2::SpeedButton2Click(TObject*) {
    // The menu mode is set before the password check, so it is already set even when the check is
    // cancelled.
    Form20->ShowMenuMode();
    // The edit password is asked only while the delete or the edit lock is on. A failed or
    // cancelled check leaves the backup window hidden.
    if (Locks->deleteLock == 1 || Locks->editLock == 1) {
        if (!editPasswordGate(1, GateKind::FullCheck)) return;
    }
    // The current contract reaches the disk before the tables are archived.
    TTable& contracts = *Form15->Table1;
    // This is skipped on an empty table, where Edit would have no record to work on. UpdateRecord
    // takes in what the details window's controls hold before the Post.
    if (!contracts.IsEmpty()) {
        contracts.Edit();
        contracts.UpdateRecord();
        contracts.Post();
    }
    // The backup window is kept above the other windows while it is open.
    Form20->SetFormStyle(fsStayOnTop);
    Form20->Show();
}

void TForm2::SpeedButton7Click(TObject*) {
    Form41->Show();
}

// The menu command sets both the shared gridEditing flag and the catalogue's own flag before
// showing the catalogue.
void TForm2::N11Click(TObject*) {
    LineTables->gridEditing = 1;
    Form3->gridEditing = 1;
    Form3->Show();
}

// Shows the stock window as it is, with no preparation.
void TForm2::SpeedButton15Click(TObject*) {
    Form44->Show();
}
