// Table files as data sets: reading rows by id, write-through, key order, the stored order of key-less
// tables.
#include "platform/db/table.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/db/data_version.h"
#include "platform/db/database.h"
#include "platform/db/row_order.h"
#include "platform/db/row_prefetch.h"
#include "platform/db/row_reads.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"
#include "platform/sys/text.h"

namespace fs = std::filesystem;

namespace {

using RowIds = std::shared_ptr<const TRowIds>;

// The row ids an unfiltered open read, taken by the unfiltered opens of the same file in the same order
// (the same statement) that follow while a table open on them holds them and nothing can have changed
// them: no write through the connection (its write mark) and none by another program (SQLite's data
// version of the file). A file attached anew (replaced, or detached to make room) has another schema
// name, so another statement.
struct RowIdList {
    const TDatabase* db = nullptr;
    std::string select;
    TDatabase::WriteMark written;
    long long dataVersion = 0;
    std::weak_ptr<const TRowIds> ids;
};

// The table as a connection of its own names it, the file being its main database.
std::string MainTableRef(const std::string& path) {
    return "main." + QuoteName(TDatabase::TableNameOf(path));
}

// The positions of the named columns among the fields, letter case ignored; a name not there is left out.
std::vector<int> ColumnsNamed(const std::vector<FieldDef>& fields, const std::vector<std::string>& names) {
    std::vector<int> columns;
    for (const auto& name : names)
        for (size_t i = 0; i < fields.size(); ++i)
            if (SameText(fields[i].name, name)) columns.push_back(static_cast<int>(i));
    return columns;
}

// The file's name without the folders of a table name ("org/tavo3.dt", "org\\tavo3.dt").
std::string FileNameOf(std::string tableName) {
    std::replace(tableName.begin(), tableName.end(), '\\', '/');
    return fs::path(tableName).filename().string();
}

// Whether the file attaches: within an open's read, the look at the file that also finds it there.
bool Attaches(TDatabase& db, const std::string& path) {
    try {
        db.Attach(path);
        return true;
    } catch (const EDatabaseError& error) {
        if (error.Kind() != DbFailure::Missing) throw;
        return false;
    }
}

RowIds SharedRowIds(TDatabase& db, const std::string& path, const std::string& select,
                    const std::function<RowIds()>& read) {
    static std::vector<RowIdList> lists;
    std::erase_if(lists, [](const RowIdList& l) { return l.ids.expired(); });
    // Taken before the rows are read, so a change made while they are read is noticed next time.
    RowIdList now{&db, select, db.WrittenMark(path), DataVersion(db, path), {}};
    for (const auto& l : lists)
        if (l.db == now.db && l.select == now.select && l.written == now.written &&
            l.dataVersion == now.dataVersion)
            if (RowIds ids = l.ids.lock()) return ids;
    RowIds ids = read();
    std::erase_if(lists, [&](const RowIdList& l) { return l.db == now.db && l.select == now.select; });
    now.ids = ids;
    lists.push_back(std::move(now));
    return ids;
}

} // namespace

void TTable::SetTableName(const std::string& name) {
    CheckInactive();
    tableName_ = name;
    database_ = nullptr;
}

void TTable::SetDatabaseName(const std::string& directory) {
    CheckInactive();
    databaseName_ = directory;
    database_ = nullptr;
}

void TTable::SetReadOnly(bool readOnly) {
    CheckInactive();
    readOnly_ = readOnly;
}

std::string TTable::Directory() const {
    std::string name = tableName_;
    std::replace(name.begin(), name.end(), '\\', '/');
    fs::path dir = fs::path(databaseName_.empty() ? "." : databaseName_) / fs::path(name).parent_path();
    return dir.string();
}

TDatabase& TTable::Database() const {
    return database_ ? *database_ : TDatabase::ForDirectory(Directory());
}

std::string TTable::FilePath() const {
    return Database().FindFile(FileNameOf(tableName_));
}

std::string TTable::TableRef() {
    return Database().QualifiedTable(path_);
}

// Reads the row ids in table order (key order, or the stored order of key-less tables) and, when a
// filter is set, only the columns the filter needs; the rows' values are read when they are needed. An open
// that SQL's condition narrows reads the columns its walks read with the ids of its first rows.
void TTable::DoLoad(std::vector<FieldDef>& defs, TLoadedRows& rows, const TFilterPrep& prepareFilter) {
    database_ = nullptr;
    TDatabase& db = Database();
    database_ = &db; // FilePath looks in it
    TWriteBatch reads(db); // one read transaction for the open's statements
    // The name as given, else as found with its letter case ignored.
    const std::string named = (fs::path(db.Directory()) / FileNameOf(tableName_)).string();
    path_ = Attaches(db, named) ? named : FilePath();
    if (path_.empty()) {
        database_ = nullptr;
        TableMissing(tableName_);
    }
    loadedVersion_ = db.Version(path_);
    def_ = db.Definition(path_); // begins the read of the file
    loadedDataVersion_ = DataVersion(db, path_);
    defs = def_.fields;
    const IdSelect plan = PlanIdSelect(db, prepareFilter(defs));
    const std::string select = plan.Sql(TableRef());
    const bool whole = plan.where.empty() && !plan.filter;
    auto read = [&] {
        if (!plan.filter && !plan.hidden)
            if (auto ids = TakePrefetchedRowIds(db, path_, plan.Sql(MainTableRef(path_)), plan.values))
                return std::move(*ids);
        if (!plan.where.empty())
            if (auto ids = ReadWithValues(db, plan, rows)) return std::move(*ids);
        if (whole && !plan.hidden && plan.order == "rowid") return ReadEveryRowId(db, path_);
        TStatement st(db, select, {path_}, StatementUse::Reused);
        return ReadRowIds(st, plan, nullptr);
    };
    // The whole table in row id order, its ids put off: counted in the open's read transaction.
    auto load = [&]() -> RowIds {
        if (!idsWhenNeeded_ || plan.hidden || plan.order != "rowid")
            return std::make_shared<const TRowIds>(read());
        TStatement count(db, "SELECT count(*) FROM " + TableRef(), {path_}, StatementUse::Reused);
        count.Step();
        return TRowIds::Counted(db, path_, static_cast<size_t>(count.Int(0)),
                                [&db, path = path_](std::optional<long long> after, size_t limit) {
                                    return ReadRowIdsAfter(db, path, after, limit);
                                });
    };
    RowIds ids = whole ? SharedRowIds(db, path_, select, load) : std::make_shared<const TRowIds>(read());
    sharedIds_ = whole ? ids : nullptr;
    rows.ids = std::move(ids);
}

// Steps the id statement: the ids of the rows that pass what the filter left to C++ (its columns after the
// ids), in the stored order when hidden. With first, also the values of the walk columns (after the
// filter's) of the rows kept, for a block's rows of the statement at most: complete tells whether the
// statement ended there.
std::vector<long long> TTable::ReadRowIds(TStatement& st, const IdSelect& plan, TLoadedRows* first,
                                          bool* complete) const {
    const TFilterExpression* filter = plan.filter;
    const int from = plan.hidden ? 2 : 1;
    const int walkFrom = from + (filter ? static_cast<int>(filter->Columns().size()) : 0);
    for (size_t i = 0; i < plan.values.size(); ++i)
        st.Bind(static_cast<int>(i + 1), plan.values[i]);
    std::vector<Variant> probe(filter ? def_.fields.size() : 0);
    std::vector<double> keys; // the stored order of a key-less table with rows inserted between others
    std::vector<long long> ids;
    bool moved = false;
    int stepped = 0;
    if (complete) *complete = true;
    while (st.Step()) {
        if (first && stepped++ == kBlockRows) {
            *complete = false;
            break;
        }
        if (filter) {
            for (size_t k = 0; k < filter->Columns().size(); ++k)
                probe[filter->Columns()[k]] = st.Column(static_cast<int>(k) + from);
            if (!filter->Matches(probe, FilterOptions())) continue;
        }
        long long id = st.Int(0);
        ids.push_back(id);
        if (first) {
            for (size_t k = 0; k < first->values.size(); ++k)
                first->values[k].Append(st.ColumnRef(walkFrom + static_cast<int>(k)));
            ++first->valueRows;
        }
        if (!plan.hidden) continue;
        Variant key = st.Column(1);
        moved = moved || !key.IsNull();
        keys.push_back(key.IsNull() ? static_cast<double>(id) : key.Number());
    }
    if (!moved) return ids;
    std::vector<size_t> at(ids.size());
    for (size_t i = 0; i < at.size(); ++i)
        at[i] = i;
    std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<long long> sorted;
    sorted.reserve(ids.size());
    for (size_t i : at)
        sorted.push_back(ids[i]);
    return sorted;
}

// The ids, with the values of the first rows' columns that walks read (this data set's walks, or the last
// walk over the file), in one statement. When the statement has more than a block's rows, the ids are read
// again by the statement of ids alone: in the open's read transaction, and in an order without ties, its
// first rows are the ones read with the values. nullopt when no walk has read a column, or the rows come
// in a stored order sorted after the reading.
std::optional<std::vector<long long>> TTable::ReadWithValues(TDatabase& db, const IdSelect& plan,
                                                             TLoadedRows& rows) {
    if (plan.hidden) return std::nullopt;
    std::vector<std::string> names; // by name: the file may have other columns since the last open
    for (int c : WalkColumns())
        names.push_back(FieldDefs()[c].name);
    if (names.empty()) names = db.WalkedColumns(path_);
    std::vector<int> walk = ColumnsNamed(def_.fields, names);
    if (walk.empty()) return std::nullopt;
    IdSelect withValues = plan;
    for (int c : walk) {
        withValues.columns += ", " + QuoteName(def_.fields[c].name);
        rows.values.emplace_back(0, IsTextType(def_.fields[c].type));
    }
    rows.columns = std::move(walk);
    std::vector<long long> ids;
    bool complete = true;
    {
        TStatement st(db, withValues.Sql(TableRef()), {path_}, StatementUse::Reused);
        ids = ReadRowIds(st, plan, &rows, &complete);
    }
    if (complete) return ids;
    TStatement st(db, plan.Sql(TableRef()), {path_}, StatementUse::Reused);
    return ReadRowIds(st, plan, nullptr);
}

// The file's columns a walk of this table read: the next opens of the file read them with their ids.
void TTable::WalkLearned(const std::vector<int>& columns) const {
    std::vector<std::string> names;
    for (int c : columns)
        names.push_back(def_.fields[c].name);
    Database().SetWalkedColumns(path_, std::move(names));
}

// Key order, or stored order; the filter's conditions SQLite can test go to it, and what it cannot
// decide alone is judged again in C++ on the columns the filter reads.
TTable::IdSelect TTable::PlanIdSelect(TDatabase& db, const TFilterExpression* filter) {
    IdSelect plan;
    keyIndex_ = ColumnsNamed(def_.fields, def_.primaryKey);
    for (const auto& k : def_.primaryKey)
        plan.order += (plan.order.empty() ? "" : ", ") + QuoteName(k);
    plan.hidden = plan.order.empty() && db.HasOrderColumn(path_);
    if (plan.order.empty()) plan.order = "rowid";
    plan.columns = plan.hidden ? std::string("rowid, ") + QuoteName(kOrderColumn) : "rowid";
    TSqlPrefilter pre = filter ? filter->Prefilter(def_.fields, FilterOptions()) : TSqlPrefilter{};
    plan.where = std::move(pre.where);
    plan.values = std::move(pre.values);
    plan.filter = pre.exact ? nullptr : filter; // SQLite's condition decides alone
    if (plan.filter)
        for (int c : plan.filter->Columns())
            plan.columns += ", " + QuoteName(def_.fields[c].name);
    return plan;
}

std::string TTable::IdSelect::Sql(const std::string& table) const {
    return "SELECT " + columns + " FROM " + table + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " +
           order;
}

std::optional<TRowIdQuery> TTable::RowIdQuery() {
    CheckInactive();
    path_ = FilePath();
    if (path_.empty()) return std::nullopt;
    TDatabase& db = Database();
    def_ = db.Definition(path_);
    std::unique_ptr<TFilterExpression> filter;
    if (Filtered() && !Filter().empty()) filter = std::make_unique<TFilterExpression>(Filter(), def_.fields);
    const IdSelect plan = PlanIdSelect(db, filter.get());
    if (plan.filter || plan.hidden) return std::nullopt;
    const std::string table = MainTableRef(path_);
    const bool whole = plan.where.empty() && plan.order == "rowid";
    return TRowIdQuery{&db, path_, plan.Sql(table), plan.values, whole ? table : ""};
}

void TTable::DoFetch(const std::vector<TRecord*>& records) {
    std::vector<std::string> names;
    for (const auto& f : def_.fields)
        names.push_back(f.name);
    ReadRecordsById(Database(), path_, names, records);
}

void TTable::DoFetchColumns(const std::vector<long long>& ids, const std::vector<int>& columns,
                            std::vector<TColumnValues>& values) {
    std::vector<std::string> names;
    for (int c : columns)
        names.push_back(def_.fields[c].name);
    ReadColumnsById(Database(), path_, names, ids, values);
}

void TTable::Wrote() {
    TDatabase& db = Database();
    bool fresh = db.Version(path_) == loadedVersion_;
    db.Touch(path_);
    if (fresh) loadedVersion_ = db.Version(path_);
}

TDataSet::TReadStamp TTable::ReadStamp() const {
    const TDatabase& db = Database();
    const TDatabase::WriteMark mark = db.WrittenMark(path_);
    return {db.BatchSerial(), mark.version, mark.changes};
}

// Written through the connection since the open, or by another program (a row it added is then found).
bool TTable::Stale() const {
    return !path_.empty() && (Database().Version(path_) != loadedVersion_ ||
                              DataVersion(Database(), path_) != loadedDataVersion_);
}

void TTable::DoInsert(TRecord& record, long long before) {
    TDatabase& db = Database();
    std::vector<std::string> columns;
    for (size_t i = 0; i < def_.fields.size(); ++i) {
        columns.push_back(QuoteName(def_.fields[i].name));
        if (def_.fields[i].type == TFieldType::ftAutoInc && record.values[i].IsNull()) {
            TStatement st(db, "SELECT coalesce(max(" + columns.back() + "), 0) + 1 FROM " + TableRef(),
                          {path_});
            st.Step();
            record.values[i] = st.Column(0);
        }
    }
    record.rowid = InsertRow(db, path_, columns, record.values, before);
    Wrote();
}

void TTable::DoUpdate(const TRecord& record, const std::vector<bool>& changed) {
    std::string sets;
    std::vector<Variant> values;
    for (size_t i = 0; i < changed.size(); ++i)
        if (changed[i]) { // only what was changed, so a write by another data set is not undone
            sets += (sets.empty() ? "" : ", ") + QuoteName(def_.fields[i].name) + " = ?";
            values.push_back(record.values[i]);
        }
    if (sets.empty()) return;
    values.emplace_back(record.rowid);
    TDatabase& db = Database();
    db.Execute("UPDATE " + TableRef() + " SET " + sets + " WHERE rowid = ?", values, {path_},
               StatementUse::Reused);
    if (db.Changes() == 0) RowChangedError();
    Wrote();
}

void TTable::DoDelete(long long rowid) {
    TDatabase& db = Database();
    db.Execute("DELETE FROM " + TableRef() + " WHERE rowid = ?", {rowid}, {path_}, StatementUse::Reused);
    if (db.Changes() == 0) RowChangedError();
    Wrote();
}

int TTable::CompareKeys(const TRecord& a, const TRecord& b) const {
    for (int k : keyIndex_)
        if (int c = CompareStored(a.values[k], b.values[k])) return c;
    return 0;
}

void TTable::EmptyTable() {
    if (Active()) CheckBrowseMode();
    std::string path = Active() ? path_ : FilePath();
    if (path.empty()) TableMissing(tableName_);
    TDatabase& db = Database();
    db.Execute("DELETE FROM " + db.QualifiedTable(path), {}, {path});
    db.Touch(path);
    if (Active()) Refresh();
}

void TTable::CreateTable() {
    CheckInactive();
    std::string path = FilePath();
    TableDef def = def_;
    if (def.fields.empty()) {
        if (path.empty()) DatabaseError("Field definitions of " + tableName_ + " are unknown");
        def = Database().Definition(path);
    }
    std::string name = tableName_;
    std::replace(name.begin(), name.end(), '\\', '/');
    ::CreateTable(def, (fs::path(Directory()) / fs::path(name).filename()).string());
}
