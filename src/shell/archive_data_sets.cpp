// The list of the data sets around archive work.
#include "shell/archive_data_sets.h"

#include <memory>

#include "billing/bill_window.h"
#include "billing/payments_window.h"
#include "billing/return_status_window.h"
#include "contracts/catalogue_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_register_window.h"
#include "contracts/price_list_window.h"
#include "contracts/shared_line_tables.h"
#include "contracts/termination_window.h"
#include "settlement/holiday_window.h"
#include "settlement/sheet_print_layout.h"
#include "shell/deleted_contracts_window.h"
#include "shell/login_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_note_layout.h"
#include "stock/sales_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"

namespace {

// Adds one data set of a window through a pointer to its unique_ptr member. A window that does not
// exist adds nothing. The list keeps only the raw pointer, so it is valid only while that window
// and its data set stay alive.
template <class Form, class DataSet>
void Add(std::vector<ArchiveDataSet>& sets, Form* form, std::unique_ptr<DataSet> Form::*member,
         ArchiveReopen reopen) {
    if (form) sets.push_back({(form->*member).get(), reopen});
}

} // namespace

// Entries go in closing order. Only a backup appends the bill's statement buffer, and it always
// goes last.
std::vector<ArchiveDataSet> ArchiveDataSets(bool backup) {
    using enum ArchiveReopen;
    std::vector<ArchiveDataSet> sets;
    // The four shared line tables come first, and only when the shared holder exists. Each of them
    // is reopened.
    if (LineTables)
        for (SharedTable table :
             {SharedTable::Catalogue, SharedTable::RentOut, SharedTable::Return, SharedTable::Sheet})
            sets.push_back({&LineTables->Table(table), Reopened});
    Add(sets, Form3, &TForm3::Table1, Reopened);
    // Both of Form4's tables are reopened only when the file to restore is missing.
    Add(sets, Form4, &TForm4::Table1, ReopenedWhenNoFile);
    Add(sets, Form4, &TForm4::Table2, ReopenedWhenNoFile);
    Add(sets, Form5, &TForm5::Table1, Reopened);
    Add(sets, Form5, &TForm5::Table3, Reopened);
    // The sheet print opens its tables again at its next run.
    Add(sets, Form7, &TForm7::Table1, LeftClosed);
    Add(sets, Form7, &TForm7::Table2, LeftClosed);
    Add(sets, Form13, &TForm13::Table2, Reopened);
    // The return situation's work tables are opened again by its next recount.
    Add(sets, Form13, &TForm13::Table1, LeftClosed);
    Add(sets, Form13, &TForm13::Table3, LeftClosed);
    Add(sets, Form13, &TForm13::Query1, LeftClosed);
    Add(sets, Form14, &TForm14::Table2, Reopened);
    Add(sets, Form15, &TForm15::Table1, Reopened);
    Add(sets, Form15, &TForm15::Query2, LeftClosed);
    Add(sets, Form23, &TForm23::Query1, LeftClosed);
    Add(sets, Form30, &TForm30::Query1, LeftClosed);
    Add(sets, Form31, &TForm31::Query1, LeftClosed);
    Add(sets, Form31, &TForm31::Query2, LeftClosed);
    Add(sets, Form36, &TForm36::Table1, Reopened);
    Add(sets, Form41, &TForm41::Table1, Reopened);
    Add(sets, Form51, &TForm51::Table1, Reopened);
    // Form is named explicitly, so the form pointer and the member pointer are both read against
    // StockRegisterForm instead of each argument deducing its own class.
    Add<StockRegisterForm>(sets, Form47, &TForm47::Table1, Reopened);
    Add<StockRegisterForm>(sets, Form48, &TForm48::Table1, Reopened);
    Add(sets, Form44, &TForm44::Table1, Reopened);
    // This query is reopened, unlike every other query in the list, which is left closed.
    Add(sets, Form44, &TForm44::Query2, Reopened);
    // Form11's Table2 is added only for a backup and is never reopened.
    if (backup) Add(sets, Form11, &TForm11::Table2, LeftClosed);
    return sets;
}
