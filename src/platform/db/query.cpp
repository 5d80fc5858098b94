// Running local SQL: attaching the files a statement names, binding parameters, reading results in full,
// writing changes of a live result back by row id.
#include "platform/db/query.h"

#include <algorithm>
#include <cctype>

#include "platform/db/database.h"
#include "platform/db/row_order.h"
#include "platform/db/row_reads.h"
#include "platform/db/schema.h"
#include "platform/db/sql_text.h"
#include "platform/db/storage.h"
#include "platform/sys/text.h"

namespace {
// Placed first in a live select's result (column 0), so DoLoad skips it when it builds the fields
// and reads each row's id from it.
const char* kRowidColumn = "__rowid";
}

void TParam::SetAsDate(TDateTime value) {
    value_ = DateToIso(value);
}

// A value with no fractional part, such as 45352.0, binds as DateToIso alone. Any fraction adds "
// hh:nn:ss" to the date. The test truncates toward zero, so a negative value with a fraction also
// takes the longer form.
void TParam::SetAsDateTime(TDateTime value) {
    if (value == static_cast<double>(static_cast<long long>(value)))
        value_ = DateToIso(value);
    else
        value_ = DateToIso(value) + " " + FormatDateTime("hh:nn:ss", value);
}

// Closing comes first. The parameter list is rebuilt from the names in the new text, so every
// value bound before is lost, even for a name that stays.
void TQuery::SetSQL(const std::string& sql) {
    Close();
    sql_ = sql;
    params_.clear();
    for (const auto& name : SqlParams(sql))
        params_.emplace_back(name);
}

void TQuery::SetDatabaseName(const std::string& directory) {
    CheckInactive();
    databaseName_ = directory;
}

// Looked up again on each call from the directory name, so a new SetDatabaseName takes effect on
// the next prepare.
TDatabase& TQuery::Database() const {
    return TDatabase::ForDirectory(databaseName_);
}

// Linear search with case ignored; with repeated names the first one wins.
TParam& TQuery::ParamByName(const std::string& name) {
    for (auto& p : params_)
        if (SameText(p.Name(), name)) return p;
    DatabaseError(Name + ": Parameter '" + name + "' not found");
}

std::vector<std::string> TQuery::Attach(const std::vector<std::string>& files) {
    std::vector<std::string> aliases;
    for (const auto& f : files)
        aliases.push_back(Database().Attach(f));
    // The aliases returned are those from the first pass.
    for (const auto& f : files)
        Database().Attach(f); // all of them still attached after the last one
    return aliases;
}

void TQuery::SetRowsOnDemand(bool onDemand) {
    CheckInactive();
    onDemand_ = onDemand;
}

void TQuery::ExecSQL() {
    CheckInactive();
    TDatabase& db = Database();
    TSqlText text = Prepare();
    Attach(text.files);
    TStatement st(db, text.sql, text.files);
    // A parameter the statement does not name gets index 0 and is skipped, so unused parameters
    // are not an error.
    for (const auto& p : params_)
        if (int i = st.ParameterIndex(p.Name())) st.Bind(i, p.Value());
    // Asked before stepping; only a statement that writes touches the files it names once it has
    // run.
    bool writes = !st.IsReadOnly();
    while (st.Step()) {
    }
    rowsAffected_ = db.Changes();
    if (writes)
        for (const auto& f : text.files)
            db.Touch(f);
}

std::unique_ptr<TStatement> TQuery::Stream() {
    CheckInactive();
    TSqlText text = Prepare();
    Attach(text.files);
    // The statement is returned bound but unstepped; no field, origin or live state of the query
    // changes.
    auto st = std::make_unique<TStatement>(Database(), text.sql, text.files);
    for (const auto& p : params_)
        if (int i = st->ParameterIndex(p.Name())) st->Bind(i, p.Value());
    return st;
}

void TQuery::DoLoad(std::vector<FieldDef>& defs, TLoadedRows& rows, const TFilterPrep& prepareFilter) {
    TDatabase& db = Database();
    TSqlText text = Prepare();
    Attach(text.files);
    live_ = text.singleTableSelect;
    liveFile_ = live_ ? text.files[0] : "";
    std::string sql = text.sql;
    if (live_) { // the row id rides along so that changes find their row
        // The row id goes right after the first keyword, taken as six letters. For "  select m1
        // from t", the first non-space is at 2, so `at` is 8, giving "  select rowid AS __rowid,
        // m1 from t". A blank text leaves `at` at 0.
        size_t at = Trim(sql).empty() ? 0 : sql.find_first_not_of(" \t\r\n") + 6;
        sql = sql.substr(0, at) + " rowid AS " + kRowidColumn + "," + sql.substr(at);
    }
    if (text.singleTableSelect && !text.ordered) { // the rows in the table's own order
        // Trailing blanks and semicolons are stripped so that the appended ORDER BY stays inside
        // the statement. Rowid breaks ties between equal keys.
        while (!sql.empty() && (std::isspace(static_cast<unsigned char>(sql.back())) || sql.back() == ';'))
            sql.pop_back();
        std::string key = OrderKey(db, text.files[0]);
        if (key != "rowid") sql += " ORDER BY " + key + ", rowid";
    }
    TStatement st(db, sql, text.files);
    for (const auto& p : params_)
        if (int i = st.ParameterIndex(p.Name())) st.Bind(i, p.Value());
    // Skips the row id column that was put in front, so field i is result column columns[i].
    int first = live_ ? 1 : 0;
    std::vector<int> columns; // the result columns shown as fields: not the hidden row order
    for (int c = first; c < st.ColumnCount(); ++c)
        if (st.ColumnName(c) != kOrderColumn) columns.push_back(c);
    int n = static_cast<int>(columns.size());
    origins_.clear();
    std::vector<bool> typed;
    // A column without a declared type starts as ftString, and the loop after the read sets its
    // type from its values.
    for (int c : columns) {
        std::string declared = st.ColumnDeclaredType(c);
        defs.push_back(declared.empty() ? FieldDef{st.ColumnName(c), TFieldType::ftString, 0}
                                        : FieldFromDeclared(st.ColumnName(c), declared));
        typed.push_back(!declared.empty());
        origins_.push_back(live_ ? st.ColumnOrigin(c) : "");
    }
    // Only stored columns of declared types: an expression's value, or its type, needs the rows read.
    const bool onDemand = onDemand_ && live_ && std::find(typed.begin(), typed.end(), false) == typed.end() &&
                          std::find(origins_.begin(), origins_.end(), "") == origins_.end();
    std::vector<long long> ids; // read on demand: the row ids alone
    // A row without an integer row id gets minus its position (the third row gets -3), so each
    // such row still has a distinct id.
    for (long long count = 1; st.Step(); ++count) {
        // a result row without a stored row gets an id of its own, for bookmarks
        const VariantRef id = live_ ? st.ColumnRef(0) : VariantRef();
        const long long rowid = id.IsInt() ? id.Int() : -count;
        // On demand, no record is kept; only the ids are. This is sound because on demand requires
        // every column to be typed, so the type loop needs no records.
        if (onDemand) {
            ids.push_back(rowid);
            continue;
        }
        TRecord& r = rows.records.emplace_back();
        r.rowid = rowid;
        r.values.reserve(columns.size());
        for (int c : columns)
            r.values.push_back(st.Column(c));
    }
    if (onDemand) rows.ids = std::make_shared<const TRowIds>(std::move(ids));
    // Uses the first non-null value. A column that is null in every row stays ftString.
    for (int i = 0; i < n; ++i) { // an expression's type is the type of its first value
        if (typed[i]) continue;
        for (const auto& r : rows.records) {
            const Variant& v = r.values[i];
            if (v.IsNull()) continue;
            defs[i].type = v.IsInt()    ? TFieldType::ftInteger
                           : v.IsReal() ? TFieldType::ftFloat
                                        : TFieldType::ftString;
            break;
        }
    }
    // When no field comes from the table, the result is not live, although the row ids were read.
    if (std::all_of(origins_.begin(), origins_.end(), [](const std::string& o) { return o.empty(); }))
        live_ = false;
    prepareFilter(defs); // the filter works on the result in memory
}

// Only fields taken straight from a table column can be written, and only while CanModify holds.
bool TQuery::FieldWritable(int index) const {
    return CanModify() && !origins_[index].empty();
}

TSqlText TQuery::Prepare() {
    TDatabase& db = Database();
    // The callback gives PrepareSql the field names of a table file from its stored definition.
    return PrepareSql(sql_, db.TableFiles(), [&db](const std::string& path) {
        std::vector<std::string> names;
        for (const auto& f : db.Definition(path).fields)
            names.push_back(f.name);
        return names;
    });
}

// Rows of a live result read (again) from its table: the columns that come from it, null for an expression.
TDataSet::TReadStamp TQuery::ReadStamp() const {
    // A result that is not live gives an empty stamp. A live one combines the connection's batch
    // serial with its table file's write version and change count.
    if (!live_) return {};
    const TDatabase& db = Database();
    const TDatabase::WriteMark mark = db.WrittenMark(liveFile_);
    return {db.BatchSerial(), mark.version, mark.changes};
}

void TQuery::DoFetch(const std::vector<TRecord*>& records) {
    ReadRecordsById(Database(), liveFile_, origins_, records);
}

void TQuery::DoFetchColumns(const std::vector<long long>& ids, const std::vector<int>& columns,
                            std::vector<TColumnValues>& values) {
    // Field indexes are turned into table column names through origins_.
    std::vector<std::string> names;
    for (int c : columns)
        names.push_back(origins_[c]);
    ReadColumnsById(Database(), liveFile_, names, ids, values);
}

std::string TQuery::Target() {
    return Database().QualifiedTable(liveFile_);
}

void TQuery::DoInsert(TRecord& record, long long before) {
    std::vector<std::string> columns;
    std::vector<Variant> values;
    for (size_t i = 0; i < origins_.size(); ++i)
        if (!origins_[i].empty()) {
            columns.push_back(QuoteName(origins_[i]));
            values.push_back(record.values[i]);
        }
    TDatabase& db = Database();
    // Only fields with an origin are inserted. A `before` of zero or less is passed as 0, and the
    // new row's id is stored in the record.
    record.rowid = InsertRow(db, liveFile_, columns, values, before > 0 ? before : 0);
    db.Touch(liveFile_);
}

void TQuery::DoUpdate(const TRecord& record, const std::vector<bool>& changed) {
    std::string sets;
    std::vector<Variant> values;
    for (size_t i = 0; i < changed.size(); ++i)
        if (changed[i] && !origins_[i].empty()) {
            sets += (sets.empty() ? "" : ", ") + QuoteName(origins_[i]) + " = ?";
            values.push_back(record.values[i]);
        }
    // When no changed field has an origin, nothing is run and the file is not touched.
    if (sets.empty()) return;
    // The row id is bound last, after the SET values, to fill the WHERE placeholder.
    values.emplace_back(record.rowid);
    TDatabase& db = Database();
    db.Execute("UPDATE " + Target() + " SET " + sets + " WHERE rowid = ?", values, {liveFile_},
               StatementUse::Reused);
    // SQLite counts a matched row as changed even when its values stay the same, so 0 changes
    // means no row has this id any more.
    if (db.Changes() == 0) RowChangedError();
    db.Touch(liveFile_);
}

void TQuery::DoDelete(long long rowid) {
    std::vector<Variant> key(1, Variant(rowid));
    TDatabase& db = Database();
    // Deletes by row id alone. A row already gone gives 0 changes and raises RowChangedError
    // before the file is touched.
    db.Execute("DELETE FROM " + Target() + " WHERE rowid = ?", key, {liveFile_}, StatementUse::Reused);
    if (db.Changes() == 0) RowChangedError();
    db.Touch(liveFile_);
}
