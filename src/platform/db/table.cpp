// Table files as data sets: loading, write-through, key order, the insertion order of key-less tables.
#include "platform/db/table.h"

#include <filesystem>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"
#include "platform/sys/text.h"

namespace fs = std::filesystem;

namespace {
constexpr long long kOrderGap = 1024; // room left for later insertions when rows are moved up
}

void TTable::SetTableName(const std::string& name) {
    CheckInactive();
    tableName_ = name;
}

void TTable::SetDatabaseName(const std::string& directory) {
    CheckInactive();
    databaseName_ = directory;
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
    return TDatabase::ForDirectory(Directory());
}

std::string TTable::FilePath() const {
    std::string name = tableName_;
    std::replace(name.begin(), name.end(), '\\', '/');
    return Database().FindFile(fs::path(name).filename().string());
}

std::string TTable::Alias() {
    return Database().Attach(path_);
}

void TTable::DoLoad(std::vector<FieldDef>& defs, std::vector<TRecord>& rows,
                    const TFilterPrep& prepareFilter) {
    path_ = FilePath();
    if (path_.empty())
        DatabaseError("Table does not exist. File: " + fs::path(tableName_).filename().string());
    TDatabase& db = Database();
    loadedVersion_ = db.Version(path_);
    def_ = db.Definition(path_);
    defs = def_.fields;
    keyIndex_.clear();
    for (const auto& k : def_.primaryKey)
        for (size_t i = 0; i < defs.size(); ++i)
            if (SameText(defs[i].name, k)) keyIndex_.push_back(static_cast<int>(i));
    std::string order;
    for (const auto& k : def_.primaryKey)
        order += (order.empty() ? "" : ", ") + QuoteName(k);
    std::string from = " FROM " + Alias() + "." + QuoteName(TDatabase::TableNameOf(path_)) + " ORDER BY " +
                       (order.empty() ? "rowid" : order);
    std::string columns = "rowid";
    for (const auto& f : defs)
        columns += ", " + QuoteName(f.name);
    int n = static_cast<int>(defs.size());
    auto read = [&](TStatement& st) {
        TRecord& r = rows.emplace_back();
        r.rowid = st.Column(0).Int();
        r.values.reserve(n);
        for (int i = 0; i < n; ++i)
            r.values.push_back(st.Column(i + 1));
    };
    const TFilterExpression* filter = prepareFilter(defs);
    if (!filter) {
        TStatement st(db, "SELECT " + columns + from, {path_});
        while (st.Step())
            read(st);
        return;
    }
    // Filtered: a first pass reads only the filter's columns; the rows that pass are then read whole.
    std::string probeColumns = "rowid";
    for (int c : filter->Columns())
        probeColumns += ", " + QuoteName(defs[c].name);
    std::vector<long long> keep;
    size_t total = 0;
    {
        TStatement st(db, "SELECT " + probeColumns + from, {path_});
        std::vector<Variant> probe(n);
        while (st.Step()) {
            ++total;
            for (size_t k = 0; k < filter->Columns().size(); ++k)
                probe[filter->Columns()[k]] = st.Column(static_cast<int>(k + 1));
            if (filter->Matches(probe, FilterOptions())) keep.push_back(st.Column(0).Int());
        }
    }
    if (keep.size() * 8 < total) {
        TStatement st(db,
                      "SELECT " + columns + " FROM " + Alias() + "." +
                          QuoteName(TDatabase::TableNameOf(path_)) + " WHERE rowid = ?",
                      {path_});
        for (long long id : keep) {
            st.Bind(1, id);
            if (st.Step()) read(st);
            st.Reset();
        }
        return;
    }
    TStatement st(db, "SELECT " + columns + from, {path_});
    for (size_t next = 0; next < keep.size() && st.Step();)
        if (st.Column(0).Int() == keep[next]) {
            read(st);
            ++next;
        }
}

void TTable::Wrote() {
    TDatabase& db = Database();
    bool fresh = db.Version(path_) == loadedVersion_;
    db.Touch(path_);
    if (fresh) loadedVersion_ = db.Version(path_);
}

bool TTable::Stale() const {
    return !path_.empty() && Database().Version(path_) != loadedVersion_;
}

void TTable::DoInsert(TRecord& record, const TRecord* before) {
    TDatabase& db = Database();
    std::string table = Alias() + "." + QuoteName(TDatabase::TableNameOf(path_));
    for (size_t i = 0; i < def_.fields.size(); ++i)
        if (def_.fields[i].type == TFieldType::ftAutoInc && record.values[i].IsNull()) {
            TStatement st(db,
                          "SELECT coalesce(max(" + QuoteName(def_.fields[i].name) + "), 0) + 1 FROM " + table,
                          {path_});
            st.Step();
            record.values[i] = st.Column(0);
        }
    TWriteBatch batch(db);
    Variant rowid;
    if (before) { // key-less: the new row takes an id between its neighbours in stored order
        long long low = 0, high = before->rowid;
        {
            TStatement st(db, "SELECT coalesce(max(rowid), 0) FROM " + table + " WHERE rowid < ?", {path_});
            st.Bind(1, high);
            st.Step();
            low = st.Column(0).Int();
        }
        if (high - low < 2) {
            // No id left between them: move this row and the following ones up, through negative ids
            // so that no two rows share an id on the way.
            db.Execute("UPDATE " + table + " SET rowid = -(rowid + ?) WHERE rowid >= ?", {kOrderGap, high},
                       {path_});
            db.Execute("UPDATE " + table + " SET rowid = -rowid WHERE rowid < 0", {}, {path_});
            ShiftRowids(high, kOrderGap);
            high += kOrderGap;
        }
        rowid = low + (high - low) / 2;
    }
    std::string columns = "rowid", marks = "?";
    std::vector<Variant> values{rowid};
    for (size_t i = 0; i < def_.fields.size(); ++i) {
        columns += ", " + QuoteName(def_.fields[i].name);
        marks += ", ?";
        values.push_back(record.values[i]);
    }
    db.Execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values, {path_});
    record.rowid = db.LastInsertRowid();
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
    Database().Execute("UPDATE " + Alias() + "." + QuoteName(TDatabase::TableNameOf(path_)) + " SET " + sets +
                           " WHERE rowid = ?",
                       values, {path_});
    Wrote();
}

void TTable::DoDelete(const TRecord& record) {
    Database().Execute("DELETE FROM " + Alias() + "." + QuoteName(TDatabase::TableNameOf(path_)) +
                           " WHERE rowid = ?",
                       {record.rowid}, {path_});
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
    if (path.empty())
        DatabaseError("Table does not exist. File: " + fs::path(tableName_).filename().string());
    TDatabase& db = Database();
    db.Execute("DELETE FROM " + db.Attach(path) + "." + QuoteName(TDatabase::TableNameOf(path)), {}, {path});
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
