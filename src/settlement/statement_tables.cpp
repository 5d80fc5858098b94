// The work tables are key-less: rows come back in the order they were appended, so readers that select
// without an ordering get the statement as computed.
#include "settlement/statement_tables.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/field.h"
#include "platform/sys/numbers.h"

namespace {

// The order here fixes the order of AppendLines' values and LineAt's indexes 0 to 14; SelectLines
// reads the row id at 15 and m10 at 16.
const char* const kLineColumns[] = {"m1",  "m2",  "m3",  "m4",  "m5",  "m6",  "m8", "m9",
                                    "m11", "m13", "m16", "m17", "m18", "m19", "mz"};
// AppendStatementRows passes its 18 values in exactly this order.
const char* const kStatementColumns[] = {"m1",  "m2",  "m3",  "m4",  "m5",  "m6",  "m7",  "m8",  "m9",
                                         "m11", "m13", "m14", "m15", "m16", "m17", "m18", "m19", "mz"};
// tavo2tr.DB has no M15; its sorted statement leaves the fee mark out.
const char* const kSortedColumns[] = {"m1", "m2",  "m3",  "m4",  "m5",  "m6",  "m7",  "m8",
                                      "m9", "m11", "m13", "m14", "m16", "m17", "m18", "m19"};
// kSortedColumns with mz added as a 17th column, matching the value WriteSortedStatement pushes
// last.
const char* const kBufferColumns[] = {"m1",  "m2",  "m3",  "m4",  "m5",  "m6",  "m7",  "m8", "m9",
                                      "m11", "m13", "m14", "m16", "m17", "m18", "m19", "mz"};
const char* const kRefundColumns[] = {"m2", "m3", "m4", "m5", "m6", "m7", "m8", "m11", "m14", "m16"};

// A blank number is written as SQL NULL rather than 0.
Variant Value(const std::optional<double>& number) {
    return number ? Variant(*number) : Variant();
}

Variant DateValue(const std::optional<TDateTime>& date) {
    // Dates are stored as ISO text, which is the only form Date below reads back.
    return date ? Variant(DateToIso(*date)) : Variant();
}

// Read in place from the statement's row: a line's values make no Variant.
std::optional<double> Number(VariantRef value) {
    if (value.IsNumber()) return value.Number();
    double number = 0;
    if (value.IsText() && TryStrToFloat(std::string(value.Text()), number)) return number;
    return std::nullopt;
}

// Only ISO text counts as a date; a NULL, a number or any other text gives a blank.
std::optional<TDateTime> Date(VariantRef value) {
    TDateTime date = 0;
    if (value.IsText() && TryIsoToDate(std::string(value.Text()), date)) return date;
    return std::nullopt;
}

// A NULL reads as an empty string, and a number is turned back into text with FloatToStr.
std::string Text(VariantRef value) {
    if (value.IsText()) return std::string(value.Text());
    if (value.IsNumber()) return FloatToStr(value.Number());
    return "";
}

// "alias.table" of an attached table file.
std::string QualifiedName(TDatabase& db, const std::string& path) {
    return db.Attach(path) + "." + TDatabase::TableNameOf(path);
}

// For example, {"m1", "m2", "m3"} gives "m1, m2, m3".
std::string ColumnList(const char* const* begin, const char* const* end) {
    std::string list;
    for (const char* const* column = begin; column != end; ++column)
        list += (list.empty() ? "" : ", ") + std::string(*column);
    return list;
}

// The table emptied, then one prepared insert into its file; its readers see the rows once it is done.
class RowAppender {
public:
    template <size_t N>
    RowAppender(TTable& table, const char* const (&columns)[N])
        : db_(table.Database()), path_(table.FilePath()) {
        // The table is emptied through its data set before the file path is checked.
        table.EmptyTable();
        if (path_.empty()) TableMissing(table.TableName());
        Prepare(columns, N);
    }
    // By file name, emptied without any data set's help; the data sets over it read afresh.
    template <size_t N>
    RowAppender(TDatabase& db, const char* fileName, const char* const (&columns)[N])
        : db_(db), path_(db.FindFile(fileName)) {
        if (path_.empty()) TableMissing(fileName);
        // Empties by SQL because this constructor has no data set; the file path is listed with
        // the statement.
        db_.Execute("DELETE FROM " + QualifiedName(db_, path_), {}, {path_});
        Prepare(columns, N);
    }
    // Touching the file on destruction is what lets readers see the new rows, so a reader must
    // reopen only after the appender is gone.
    ~RowAppender() { db_.Touch(path_); }
    RowAppender(const RowAppender&) = delete;
    RowAppender& operator=(const RowAppender&) = delete;

    // Every value is bound anew for each row, and the texts live until the row is written.
    void Append(std::initializer_list<Variant> values) { Insert(values.begin(), values.end()); }
    void Append(const std::vector<Variant>& values) { Insert(values.data(), values.data() + values.size()); }

private:
    void Insert(const Variant* begin, const Variant* end) {
        int index = 0;
        for (const Variant* value = begin; value != end; ++value)
            insert_->BindBorrowed(++index, *value);
        insert_->Step();
        // Rewinding leaves the one prepared insert ready for the next row.
        insert_->Rewind();
    }
    void Prepare(const char* const* columns, size_t count) {
        std::string marks;
        for (size_t i = 0; i < count; ++i)
            marks += i ? ", ?" : "?";
        insert_.emplace(db_,
                        "INSERT INTO " + QualifiedName(db_, path_) + " (" +
                            ColumnList(columns, columns + count) + ") VALUES (" + marks + ")",
                        std::vector<std::string>{path_});
    }

    TDatabase& db_;
    std::string path_;
    std::optional<TStatement> insert_;
};

std::string EquipmentOnly(bool equipmentOnly) {
    // A blank fee mark counts as equipment as well as a 0.
    return equipmentOnly ? " AND (mz = 0 OR mz IS NULL)" : "";
}

void OpenReader(TQuery& reader, const char* selectSql) {
    // With no SQL the reader stays closed.
    if (!selectSql) return;
    reader.SetSQL(selectSql);
    reader.Open();
}

void AppendLines(TTable& table, const std::vector<MovementLine>& lines) {
    RowAppender appender(table, kLineColumns);
    for (const MovementLine& l : lines)
        appender.Append({l.m1, l.m2, l.m3, l.m4, Value(l.m5), Value(l.m6), DateValue(l.m8), Value(l.m9),
                         Value(l.m11), Value(l.m13), Value(l.m16), Value(l.m17), l.m18, l.m19, Value(l.mz)});
}

// Every column of kStatementColumns.
void AppendStatementRows(RowAppender& appender, const std::vector<StatementRow>& rows) {
    for (const StatementRow& r : rows)
        appender.Append({r.m1, r.m2, r.m3, r.m4, Value(r.m5), Value(r.m6), Value(r.m7), DateValue(r.m8),
                         Value(r.m9), Value(r.m11), Value(r.m13), DateValue(r.m14), DateValue(r.m15),
                         Value(r.m16), Value(r.m17), r.m18, r.m19, Value(r.mz)});
}

// A line from a row whose first columns are kLineColumns.
MovementLine LineAt(const TStatement& select) {
    // Indexes 0 to 14 follow kLineColumns.
    const auto at = [&select](int column) { return select.ColumnRef(column); };
    MovementLine l;
    l.m1 = Text(at(0)), l.m2 = Text(at(1)), l.m3 = Text(at(2)), l.m4 = Text(at(3));
    l.m5 = Number(at(4)), l.m6 = Number(at(5)), l.m8 = Date(at(6)), l.m9 = Number(at(7));
    l.m11 = Number(at(8)), l.m13 = Number(at(9)), l.m16 = Number(at(10)), l.m17 = Number(at(11));
    l.m18 = Text(at(12)), l.m19 = Text(at(13)), l.mz = Number(at(14));
    return l;
}

// The date of line "l" of `source`: a line stored without one takes the date of its document's first dated
// line, so a fee entered on a document is charged on the document's day.
std::string LineDate(const std::string& source) {
    // An empty m8 counts as no date. The document's line is matched by m10, m20 and the sign of
    // the kind (positive against non-positive), and the first dated one in rowid order is taken.
    // If no such line exists the date stays NULL.
    return "COALESCE(NULLIF(l.m8, ''), (SELECT d.m8 FROM " + source +
           " d WHERE d.m10 = l.m10 AND d.m20 = l.m20 AND (CAST(d.m18 AS REAL) > 0) = (CAST(l.m18 AS REAL) > 0) "
           "AND NULLIF(d.m8, '') IS NOT NULL ORDER BY d.rowid LIMIT 1))";
}

// The select list of kLineColumns over `source` read as "l", the date by LineDate; the kind becomes text
// as the line shows it ("1", "-1") when kindAsText.
std::string SelectedLineColumns(const std::string& source, bool kindAsText) {
    std::string selected;
    for (const std::string column : kLineColumns) {
        selected += selected.empty() ? "" : ", ";
        // With kindAsText a stored 1.0 is selected as "1", while a fraction such as 1.5 goes out
        // in SQLite's own text form.
        if (column == "m8")
            selected += LineDate(source);
        else if (column == "m18" && kindAsText)
            selected += "CASE WHEN l.m18 = CAST(l.m18 AS INTEGER) THEN CAST(CAST(l.m18 AS INTEGER) AS TEXT) "
                        "ELSE CAST(l.m18 AS TEXT) END";
        else
            selected += "l." + column;
    }
    return selected;
}

// Lines of tavo21.DB with their row id, in stored order; condition over its columns, bound to values.
template <typename Each>
void SelectLines(TDatabase& db, const std::string& condition, const std::vector<Variant>& values, Each each) {
    const std::string path = db.FindFile("tavo21.DB");
    if (path.empty()) TableMissing("tavo21.DB");
    const std::string source = QualifiedName(db, path);
    TStatement select(db,
                      "SELECT " + SelectedLineColumns(source, false) + ", l.rowid, l.m10 FROM " + source + " l" +
                          condition + " ORDER BY l.rowid",
                      {path});
    // Parameters are numbered from 1, in the order of the ? marks in condition.
    for (size_t i = 0; i < values.size(); ++i)
        select.Bind(static_cast<int>(i) + 1, values[i]);
    while (select.Step()) {
        MovementLine l = LineAt(select);
        // The row id is kept so that WriteStatisticsLineRents can update the same stored row
        // later.
        l.id = static_cast<long long>(select.ColumnRef(15).Number());
        each(Text(select.ColumnRef(16)), std::move(l));
    }
}

// Whether a kind in the work copy is the text its stored kind in tavo21.DB reads as. The copy writes a
// whole number as its digits and keeps a text; a blank or a whole number of up to 15 digits reads so
// from either (a fraction or a longer number is written by SQLite's rules, not the program's).
bool KindAsStored(const std::string& kind) {
    // A kind failing this was written differently in the copy, and CopyContractLinesInto then
    // reads from tavo21.DB itself.
    return kind.empty() || IsShortWholeNumber(kind);
}

// Periods of tavojr.DB in table order with their contract number.
template <typename Each>
void SelectHolidayPeriods(TDatabase& db, const std::string& condition, const std::vector<Variant>& values,
                          Each each) {
    const std::string path = db.FindFile("tavojr.DB");
    if (path.empty()) TableMissing("tavojr.DB");
    // Columns 0 to 3 are the start, end, refund and contract; a missing date becomes 0.
    TStatement select(db, "SELECT m2, m3, m4, m5 FROM " + QualifiedName(db, path) + condition + " ORDER BY rowid",
                      {path});
    for (size_t i = 0; i < values.size(); ++i)
        select.Bind(static_cast<int>(i) + 1, values[i]);
    while (select.Step()) {
        HolidayPeriod period;
        period.start = Date(select.ColumnRef(0)).value_or(0);
        period.end = Date(select.ColumnRef(1)).value_or(0);
        period.refund = Number(select.ColumnRef(2));
        each(Text(select.ColumnRef(3)), period);
    }
}

} // namespace

std::vector<MovementLine> ReadContractLines(TDatabase& db, const std::string& contractNumber,
                                            bool equipmentOnly) {
    std::vector<MovementLine> lines;
    SelectLines(db, " WHERE m10 = ?" + EquipmentOnly(equipmentOnly), {Variant(contractNumber)},
                [&](const std::string&, MovementLine line) { lines.push_back(std::move(line)); });
    return lines;
}

ContractLines ReadLinesOfContracts(TDatabase& db, const std::set<std::string>& contractNumbers) {
    ContractLines lines;
    // An empty set returns at once; otherwise a single scan reads every contract's lines and keeps
    // those in the set, each in stored order.
    if (contractNumbers.empty()) return lines;
    SelectLines(db, "", {}, [&](const std::string& number, MovementLine line) {
        if (contractNumbers.count(number)) lines[number].push_back(std::move(line));
    });
    return lines;
}

// Lists the lines whose LineDate is NULL, meaning no date of their own and none on their document.
std::vector<UndatedLine> UndatedContractLines(TDatabase& db, const std::string& contractNumber) {
    const std::string path = db.FindFile("tavo21.DB");
    if (path.empty()) TableMissing("tavo21.DB");
    const std::string source = QualifiedName(db, path);
    TStatement select(db,
                      "SELECT l.m20, l.m19, l.m2 FROM " + source + " l WHERE l.m10 = ? AND " + LineDate(source) +
                          " IS NULL ORDER BY l.rowid",
                      {path});
    select.Bind(1, Variant(contractNumber));
    std::vector<UndatedLine> undated;
    while (select.Step())
        undated.push_back({Text(select.ColumnRef(0)), Text(select.ColumnRef(1)), Text(select.ColumnRef(2))});
    return undated;
}

std::vector<MovementLine> CopyContractLinesInto(TTable& copy, const std::string& contractNumber,
                                                bool equipmentOnly) {
    // The copy is closed and emptied before the single INSERT ... SELECT fills it in stored order.
    copy.Close();
    copy.EmptyTable();
    TDatabase& db = copy.Database();
    const std::string source = db.FindFile("tavo21.DB"), target = copy.FilePath();
    if (source.empty() || target.empty()) TableMissing(source.empty() ? "tavo21.DB" : copy.TableName());
    // The kind becomes text as the line shows it: "1", "-1"; a whole number without its decimals.
    const std::string columns = ColumnList(std::begin(kLineColumns), std::end(kLineColumns));
    const std::string from = QualifiedName(db, source);
    db.Execute("INSERT INTO " + QualifiedName(db, target) + " (" + columns + ") SELECT " +
                   SelectedLineColumns(from, true) + " FROM " + from + " l WHERE l.m10 = ?" +
                   EquipmentOnly(equipmentOnly) + " ORDER BY l.rowid",
               {Variant(contractNumber)}, {source, target});
    // Touching the copy lets its data sets read the new rows.
    db.Touch(target);
    // Read back from the copy, whose rows lie together, rather than looked up again among other contracts'.
    std::vector<MovementLine> lines;
    TStatement select(db, "SELECT " + columns + " FROM " + QualifiedName(db, target) + " ORDER BY rowid",
                      {target});
    while (select.Step()) {
        lines.push_back(LineAt(select));
        // On the first kind that does not match, the lines come from tavo21.DB with their row ids
        // instead; the copy keeps the rows already written.
        if (!KindAsStored(lines.back().m18)) return ReadContractLines(db, contractNumber, equipmentOnly);
    }
    return lines;
}

void WriteLineRows(TQuery& reader, TTable& table, const std::vector<MovementLine>& rows) {
    // The reader is closed before its table is emptied and refilled.
    reader.Close();
    AppendLines(table, rows);
}

void WriteStatement(TQuery& reader, TTable& table, const std::vector<StatementRow>& rows,
                    const char* selectSql) {
    reader.Close();
    {
        RowAppender appender(table, kStatementColumns);
        AppendStatementRows(appender, rows);
    }
    OpenReader(reader, selectSql);
}

void WriteSortedStatement(TQuery& reader, TTable& table, const std::vector<StatementRow>& rows,
                          const char* selectSql, bool withFeeMark) {
    reader.Close();
    {
        std::optional<RowAppender> appender;
        // Both column sets start with the same 16 values; only kBufferColumns takes mz as a 17th.
        if (withFeeMark) appender.emplace(table, kBufferColumns);
        else appender.emplace(table, kSortedColumns);
        for (const StatementRow& r : rows) {
            std::vector<Variant> values{r.m1,         r.m2,         r.m3,          r.m4,
                                        Value(r.m5),  Value(r.m6),  Value(r.m7),   DateValue(r.m8),
                                        Value(r.m9),  Value(r.m11), Value(r.m13),  DateValue(r.m14),
                                        Value(r.m16), Value(r.m17), Variant(r.m18), Variant(r.m19)};
            if (withFeeMark) values.push_back(Value(r.mz));
            appender->Append(values);
        }
    }
    OpenReader(reader, selectSql);
}

void WriteStatisticsScratch(TDatabase& db, const std::vector<StatementRow>& rows) {
    RowAppender appender(db, "tavo2t.DB", kStatementColumns);
    AppendStatementRows(appender, rows);
}

// Working set row i is paired with statement row i, so result.statement needs at least as many
// rows as the working set.
void WriteStatisticsWorkingSet(TDatabase& db, const std::string& contractNumber, const PassResult& result) {
    static const char* const columns[] = {"m1", "m2",  "m3",  "m4",  "m5",  "m6",  "m7",  "m8",
                                          "m9", "m10", "m11", "m13", "m14", "m16", "m17", "m18"};
    RowAppender appender(db, "tavo2tr.DB", columns);
    for (size_t i = 0; i < result.workingSet.size(); ++i) {
        const MovementLine& l = result.workingSet[i];
        const StatementRow& priced = result.statement[i];
        const Variant end = DateValue(priced.m14);
        // A carry-over row keeps its item columns and unit price, leaves m10 as an empty text and
        // m5, m11, m13 and m16 blank, and keeps only its quantity m17.
        if (l.m18 == "2")
            appender.Append({l.m1, l.m2, l.m3, l.m4, Variant(), Value(l.m6), Value(priced.m7), DateValue(l.m8),
                             Value(l.m9), "", Variant(), Variant(), end, Variant(), Value(l.m17), l.m18});
        else // a period line: its code, name, size, unit and unit price stay behind
            appender.Append({"", "", "", "", Value(l.m5), Value(l.m6), Value(priced.m7), DateValue(l.m8),
                             Variant(), contractNumber, Value(l.m11), Value(l.m13), end, Value(l.m16),
                             Value(l.m17), l.m18});
    }
}

// Rows are found by source[i]->id, so the source must carry tavo21.DB row ids, and priced[i] must
// belong to source[i].
void WriteStatisticsLineRents(TDatabase& db, const std::vector<const MovementLine*>& source,
                              const std::vector<StatementRow>& priced, TDateTime end) {
    const std::string path = db.FindFile("tavo21.DB");
    if (path.empty()) TableMissing("tavo21.DB");
    const std::string table = QualifiedName(db, path);
    TStatement both(db, "UPDATE " + table + " SET m14 = ?, m7 = ? WHERE rowid = ?", {path}, StatementUse::Reused);
    TStatement dateOnly(db, "UPDATE " + table + " SET m14 = ? WHERE rowid = ?", {path}, StatementUse::Reused);
    const Variant endValue(DateToIso(end));
    for (size_t i = 0; i < source.size(); ++i) {
        // A row without a priced rent updates only its end date, which leaves its stored m7 as it
        // was.
        TStatement& update = priced[i].m7 ? both : dateOnly;
        int index = 0;
        update.Bind(++index, endValue);
        if (priced[i].m7) update.Bind(++index, Variant(*priced[i].m7));
        update.Bind(++index, Variant(source[i]->id));
        update.Step();
        // Reset readies the reused statement for the next row's bindings.
        update.Reset();
    }
    db.Touch(path);
}

void WriteRefundLines(TTable& table, const std::vector<StatementRow>& rows) {
    RowAppender appender(table, kRefundColumns);
    for (const StatementRow& r : rows)
        appender.Append({r.m2, r.m3, r.m4, Value(r.m5), Value(r.m6), Value(r.m7), DateValue(r.m8),
                         Value(r.m11), DateValue(r.m14), Value(r.m16)});
}

// Fields are looked up by name, so a data set without some column gives an empty text or a blank
// for it. The cursor is left at Eof.
std::vector<StatementRow> ReadStatementRows(TDataSet& rows) {
    auto text = [&rows](const char* name) {
        const TField* field = rows.FindField(name);
        return field ? field->AsString() : std::string();
    };
    auto number = [&rows](const char* name) -> std::optional<double> {
        const TField* field = rows.FindField(name);
        if (!field || field->IsNull()) return std::nullopt;
        return field->AsFloat();
    };
    auto date = [&rows](const char* name) -> std::optional<TDateTime> {
        const TField* field = rows.FindField(name);
        if (!field || field->IsNull()) return std::nullopt;
        return field->AsDateTime();
    };
    std::vector<StatementRow> read;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        StatementRow& r = read.emplace_back();
        r.m1 = text("m1"), r.m2 = text("m2"), r.m3 = text("m3"), r.m4 = text("m4");
        r.m5 = number("m5"), r.m6 = number("m6"), r.m7 = number("m7"), r.m8 = date("m8");
        r.m9 = number("m9"), r.m11 = number("m11"), r.m13 = number("m13");
        r.m14 = date("m14"), r.m15 = date("m15"), r.m16 = number("m16"), r.m17 = number("m17");
        r.m18 = text("m18"), r.m19 = text("m19"), r.mz = number("mz");
    }
    return read;
}

std::vector<HolidayPeriod> ReadHolidayPeriods(TDatabase& db, const std::string& contractNumber) {
    std::vector<HolidayPeriod> periods;
    // Only the periods whose m5 matches the contract, in table order.
    SelectHolidayPeriods(db, " WHERE m5 = ?", {Variant(contractNumber)},
                         [&](const std::string&, const HolidayPeriod& period) { periods.push_back(period); });
    return periods;
}

ContractPeriods ReadHolidayPeriodsOfContracts(TDatabase& db, const std::set<std::string>& contractNumbers) {
    ContractPeriods periods;
    // An empty set returns at once; otherwise all periods are read in one scan and grouped by
    // contract in table order.
    if (contractNumbers.empty()) return periods;
    SelectHolidayPeriods(db, "", {}, [&](const std::string& number, const HolidayPeriod& period) {
        if (contractNumbers.count(number)) periods[number].push_back(period);
    });
    return periods;
}
