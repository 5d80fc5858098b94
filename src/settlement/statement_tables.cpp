// Rows are appended in display order: the tables keep the order rows were written in, so readers that
// select without an ordering get the statement as computed.
#include "settlement/statement_tables.h"

#include "billing/bill_window.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/numbers.h"

namespace {

std::optional<double> OptionalNumber(const TDataSet& data, const char* name) {
    const TField* field = data.FindField(name);
    if (!field || field->IsNull()) return std::nullopt;
    return field->AsFloat();
}

std::optional<TDateTime> OptionalDate(const TDataSet& data, const char* name) {
    const TField* field = data.FindField(name);
    if (!field || field->IsNull()) return std::nullopt;
    return field->AsDateTime();
}

std::string Text(const TDataSet& data, const char* name) {
    const TField* field = data.FindField(name);
    return field ? field->AsString() : std::string();
}

void Set(TDataSet& data, const char* name, const std::string& value) {
    data.FieldByName(name)->SetAsString(value);
}

void Set(TDataSet& data, const char* name, const std::optional<double>& value) {
    if (value) data.FieldByName(name)->SetAsFloat(*value);
}

void SetDate(TDataSet& data, const char* name, const std::optional<TDateTime>& value) {
    if (value) data.FieldByName(name)->SetAsDateTime(*value);
}

// Closes the reader, empties the table and opens the reader live on it.
TQuery& Refill(TQuery& query, TTable& table, const char* selectSql) {
    query.Close();
    table.EmptyTable();
    query.SetSQL(selectSql);
    query.Open();
    return query;
}

void AppendLine(TDataSet& data, const MovementLine& line) {
    data.Append();
    Set(data, "m1", line.m1);
    Set(data, "m2", line.m2);
    Set(data, "m3", line.m3);
    Set(data, "m4", line.m4);
    Set(data, "m5", line.m5);
    Set(data, "m6", line.m6);
    SetDate(data, "m8", line.m8);
    Set(data, "m9", line.m9);
    Set(data, "m11", line.m11);
    Set(data, "m13", line.m13);
    Set(data, "m16", line.m16);
    Set(data, "m17", line.m17);
    Set(data, "m18", line.m18);
    Set(data, "m19", line.m19);
    Set(data, "mz", line.mz);
    data.Post();
}

} // namespace

MovementLine ReadMovementLine(const TDataSet& lines) {
    MovementLine line;
    line.m1 = Text(lines, "m1");
    line.m2 = Text(lines, "m2");
    line.m3 = Text(lines, "m3");
    line.m4 = Text(lines, "m4");
    line.m5 = OptionalNumber(lines, "m5");
    line.m6 = OptionalNumber(lines, "m6");
    line.m8 = OptionalDate(lines, "m8");
    line.m9 = OptionalNumber(lines, "m9");
    line.m11 = OptionalNumber(lines, "m11");
    line.m13 = OptionalNumber(lines, "m13");
    line.m16 = OptionalNumber(lines, "m16");
    line.m17 = OptionalNumber(lines, "m17");
    line.m18 = Text(lines, "m18");
    line.m19 = Text(lines, "m19");
    line.mz = OptionalNumber(lines, "mz");
    return line;
}

void WriteMovementCopy(const std::vector<MovementLine>& lines) {
    TTable& table = *Form11->Table3;
    table.Close();
    table.EmptyTable();
    table.Open();
    for (const MovementLine& line : lines)
        AppendLine(table, line);
    table.Close();
}

void WriteWorkingSet(const std::vector<MovementLine>& rows) {
    TQuery& query = Refill(*Form11->Query1, *Form11->Table2, kWorkingSetSql);
    for (const MovementLine& row : rows)
        AppendLine(query, row);
}

void WriteStatement(const std::vector<StatementRow>& rows, const char* selectSql) {
    TQuery& query = Refill(*Form11->Query1, *Form11->Table1, selectSql);
    for (const StatementRow& row : rows) {
        query.Append();
        Set(query, "m1", row.m1);
        Set(query, "m2", row.m2);
        Set(query, "m3", row.m3);
        Set(query, "m4", row.m4);
        Set(query, "m5", row.m5);
        Set(query, "m6", row.m6);
        Set(query, "m7", row.m7);
        SetDate(query, "m8", row.m8);
        Set(query, "m9", row.m9);
        Set(query, "m11", row.m11);
        Set(query, "m13", row.m13);
        SetDate(query, "m14", row.m14);
        if (query.FindField("m15")) SetDate(query, "m15", row.m15);
        Set(query, "m16", row.m16);
        Set(query, "m17", row.m17);
        Set(query, "m18", row.m18);
        Set(query, "m19", row.m19);
        Set(query, "mz", row.mz);
        query.Post();
    }
}
