// 重新统计 of the return situation: the contract's counted lines copied into tavo21t.DB, the carry-over
// per item into bkw.db and the rows shown into bkwt.db, all written in one commit.
#include "billing/bill_window.h"
#include "billing/return_recount.h"
#include "billing/return_status_window.h"
#include "common/optional_fields.h"
#include "contracts/current_contract.h"
#include "platform/db/database.h"

namespace {

// Reading and copying share this clause, so both see the same lines. There is no lower date bound
// because lines before the start feed the carry-over. A line counts only while mz is null or 0.
const char* const kCountedLines = " from tavo21 where M10=:contract and (mz is null or mz=0) and M8<=:date1";

// Both statements carry the same two parameters.
void BindContractAndEnd(TQuery& query, const std::string& contract, TDateTime end) {
    query.ParamByName("contract").SetAsString(contract);
    query.ParamByName("date1").SetAsDate(end);
}

// The contract's equipment lines up to the end, whatever their kind; a deleted line no longer holds
// the number, so it does not count.
std::vector<CountedLine> ReadCountedLines(TQuery& query, const std::string& contract, TDateTime end) {
    // Query1 is reused for several statements, so it is closed before its SQL changes.
    query.Close();
    query.SetSQL(std::string("select M1,M2,M3,M8,M4,M5,M11,M16,M17") + kCountedLines);
    BindContractAndEnd(query, contract, end);
    query.Open();
    std::vector<CountedLine> lines;
    for (query.First(); !query.Eof(); query.Next()) {
        CountedLine& line = lines.emplace_back();
        line.item = {query.FieldByName("M1")->AsString(), query.FieldByName("M2")->AsString(),
                     query.FieldByName("M3")->AsString(), query.FieldByName("M4")->AsString()};
        line.m8 = query.FieldByName("M8")->AsDateTime();
        line.m16 = OptionalNumber(query.FieldByName("M16"));
        line.m17 = OptionalNumber(query.FieldByName("M17"));
        line.m11 = OptionalNumber(query.FieldByName("M11"));
        line.m5 = OptionalNumber(query.FieldByName("M5"));
    }
    return lines;
}

// tavo21t.DB holds the nine columns of each counted line, copied inside the database; its data set is
// left closed.
void CopyCountedLines(TTable& copy, TQuery& query, const std::string& contract, TDateTime end) {
    // The copy table is emptied while closed, so it ends up holding only this recount's lines. The
    // insert ... select runs as one statement without fetching rows.
    copy.Close();
    copy.EmptyTable();
    query.Close();
    query.SetSQL(std::string("insert into tavo21t (M1,M2,M3,M8,M4,M5,M11,M16,M17) select "
                             "M1,M2,M3,M8,M4,M5,M11,M16,M17") +
                 kCountedLines);
    BindContractAndEnd(query, contract, end);
    query.ExecSQL();
}

void PutItem(TTable& table, const ReturnItem& item) {
    table.FieldByName("M1")->SetAsString(item.m1);
    table.FieldByName("M2")->SetAsString(item.m2);
    table.FieldByName("M3")->SetAsString(item.m3);
    table.FieldByName("M4")->SetAsString(item.m4);
}

// Each pair names a column and the float written into it on the current record.
void PutNumbers(TTable& table, std::initializer_list<std::pair<const char*, double>> values) {
    for (const auto& [column, value] : values)
        table.FieldByName(column)->SetAsFloat(value);
}

// The table is emptied while closed and then reopened, so the Append calls that follow have an
// open, empty data set.
void Reset(TTable& table) {
    table.Close();
    table.EmptyTable();
    table.Open();
}

// Each period row with the carry-over row of the same item (all four item columns), by name, then
// size; code and unit settle ties.
std::vector<ReturnCounts> ReadPairedRows(TQuery& query) {
    // The inner join keeps only items present in both tables. The recount writes every item into
    // both, so none drop. Sorting by name first gives ReturnRowsWithSubtotals its groups.
    query.Close();
    query.SetSQL(
        "select bkwt.M1 as M1,bkwt.M2 as M2,bkwt.M3 as M3,bkwt.M4 as M4,bkw.jzjs as jzjs,bkw.jzsl as "
        "jzsl,bkwt.m11 as m11,bkwt.m16 as m16,bkwt.m17 as m17,bkwt.m5 as m5,bkw.jzjs+bkwt.m16-bkwt.m11 as "
        "wtgs,bkw.jzsl+bkwt.m17-bkwt.m5 as wtsl from bkwt,bkw where bkw.m1=bkwt.m1 and bkw.m2=bkwt.m2 and "
        "bkw.m3=bkwt.m3 and bkw.m4=bkwt.m4 order by bkwt.m2,bkwt.m3,bkwt.m1,bkwt.m4");
    query.Open();
    std::vector<ReturnCounts> rows;
    for (query.First(); !query.Eof(); query.Next()) {
        auto number = [&](const char* column) { return query.FieldByName(column)->AsFloat(); };
        rows.push_back({{query.FieldByName("M1")->AsString(), query.FieldByName("M2")->AsString(),
                         query.FieldByName("M3")->AsString(), query.FieldByName("M4")->AsString()},
                        number("jzjs"),
                        number("jzsl"),
                        number("m16"),
                        number("m17"),
                        number("m11"),
                        number("m5"),
                        number("wtgs"),
                        number("wtsl")});
    }
    return rows;
}

} // namespace

void TForm13::BitBtn7Click(TObject*) {
    const TDateTime start = DateTimePicker1->Date(), end = DateTimePicker2->Date();
    // A reversed period is refused before anything is read or written.
    if (end < start) {
        Application->MessageBox("截止日期不能小于起始日期！", "提示", MB_OK);
        return;
    }
    CheckBox1->SetChecked(false);
    const std::string contract = Current->Number();
    // The batch lives until the handler returns, so it spans every write below.
    TWriteBatch batch(Form11->Table3->Database());
    // The lines are read into memory before CopyCountedLines reuses Query1 for its insert.
    const std::vector<CountedLine> lines = ReadCountedLines(*Query1, contract, end);
    CopyCountedLines(*Form11->Table3, *Query1, contract, end);
    Reset(*Table1);
    Reset(*Table3);
    Edit1->SetText(Current->Customer());
    Edit3->SetText(contract);

    // Each item gets a carry-over row in Table1 and a period row in Table3. The Table3 rows are
    // only staging for the join below.
    for (const ReturnCounts& c : CountReturnItems(lines, start, end)) {
        Table1->Append();
        PutItem(*Table1, c.item);
        PutNumbers(*Table1, {{"jzjs", c.jzjs}, {"jzsl", c.jzsl}});
        Table1->Post();
        Table3->Append();
        PutItem(*Table3, c.item);
        PutNumbers(*Table3, {{"M16", c.m16},
                             {"M11", c.m11},
                             {"wtgs", c.wtgs},
                             {"M5", c.m5},
                             {"M17", c.m17},
                             {"wtsl", c.wtsl}});
        Table3->Post();
    }

    // The join must read Table3 before the reset empties it. Table3 is then refilled with the rows
    // shown, and the subtotal rows have an empty code.
    const std::vector<ReturnCounts> paired = ReadPairedRows(*Query1);
    Reset(*Table3);
    for (const ReturnCounts& r : ReturnRowsWithSubtotals(paired)) {
        Table3->Append();
        PutItem(*Table3, r.item);
        PutNumbers(*Table3, {{"jzjs", r.jzjs},
                             {"jzsl", r.jzsl},
                             {"M16", r.m16},
                             {"M17", r.m17},
                             {"M11", r.m11},
                             {"M5", r.m5},
                             {"wtgs", r.wtgs},
                             {"wtsl", r.wtsl}});
        Table3->Post();
    }
}
