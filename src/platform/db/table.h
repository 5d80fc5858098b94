// A data set over one table file: the row ids read on open (key order, or stored order for key-less
// tables), each row's values read when needed, changes written through at once. The field list is the
// file's own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/table_def.h"

class TDatabase;
class TStatement;

// The statement an open reads its row ids by, over the file as the main database of a connection of its
// own, with its bound values.
struct TRowIdQuery {
    TDatabase* database = nullptr;
    std::string path, sql;
    std::vector<Variant> values;
    std::string wholeTable; // the table as that connection names it, when every row is read in row id order
};

class TTable : public TDataSet {
public:
    explicit TTable(std::string name = "") : TDataSet(std::move(name)) {}
    // A closed table on the file.
    TTable(std::string name, const std::string& tableName) : TDataSet(std::move(name)) {
        SetTableName(tableName);
    }

    // "tavo21.DB", or a path relative to the data directory ("org/tavo3.dt"). Letter case is ignored.
    const std::string& TableName() const { return tableName_; }
    void SetTableName(const std::string& name);
    // The data directory; empty = the current directory when the table opens.
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& directory);
    bool ReadOnly() const { return readOnly_; }
    // An open of every row (no filter, no order of its own) counts them and reads their ids only when one is
    // first needed: for a large table that each command filters before it shows its rows.
    void SetIdsWhenNeeded(bool whenNeeded) { idsWhenNeeded_ = whenNeeded; }
    void SetReadOnly(bool readOnly);
    bool CanModify() const override { return Active() && !readOnly_; }

    // Full path of the table file; "" when it does not exist.
    std::string FilePath() const;
    // The file the table read at its last open, found then; "" before the first open.
    const std::string& OpenedFile() const { return path_; }
    TDatabase& Database() const;
    // Columns, key and indexes as last read from the file.
    const TableDef& Definition() const { return def_; }

    // While closed: how an open would read the row ids, when SQLite alone decides which rows and their
    // order; nullopt when C++ judges the rows too, or the file is missing.
    std::optional<TRowIdQuery> RowIdQuery();

    void EmptyTable();
    // While closed: makes the file anew and empty from the field definitions (and key and indexes)
    // read when the table was last open, or from the file as it is.
    void CreateTable();

protected:
    void DoLoad(std::vector<FieldDef>& defs, TLoadedRows& rows, const TFilterPrep& prepareFilter) override;
    bool FilterOnLoad() const override { return true; }
    void DoFetch(const std::vector<TRecord*>& records) override;
    void DoFetchColumns(const std::vector<long long>& ids, const std::vector<int>& columns,
                        std::vector<TColumnValues>& values) override;
    bool ReadsRowsById() const override { return true; }
    std::string RowsFile() const override { return path_; }
    void WalkLearned(const std::vector<int>& columns) const override;
    void DoInsert(TRecord& record, long long before) override;
    void DoUpdate(const TRecord& record, const std::vector<bool>& changed) override;
    void DoDelete(long long rowid) override;
    bool KeyOrdered() const override { return !keyIndex_.empty(); }
    int CompareKeys(const TRecord& a, const TRecord& b) const override;
    bool Stale() const override;
    TReadStamp ReadStamp() const override;
    void DoClose() override {
        database_ = nullptr;
        sharedIds_.reset();
    }

private:
    // The statement that reads the row ids (rowid first), with the filter still to judge in C++ (its
    // columns read after the ids) or null; hidden: the stored order of rows placed between others is read
    // second.
    struct IdSelect {
        std::string columns, where, order;
        std::vector<Variant> values;
        const TFilterExpression* filter = nullptr;
        bool hidden = false;
        std::string Sql(const std::string& table) const;
    };
    IdSelect PlanIdSelect(TDatabase& db, const TFilterExpression* filter);
    std::vector<long long> ReadRowIds(TStatement& st, const IdSelect& plan, TLoadedRows* first,
                                      bool* complete = nullptr) const;
    std::optional<std::vector<long long>> ReadWithValues(TDatabase& db, const IdSelect& plan,
                                                         TLoadedRows& rows);
    std::string Directory() const;
    std::string TableRef(); // schema.table of the attached file
    void Wrote();

    std::string tableName_, databaseName_, path_;
    bool readOnly_ = false;
    bool idsWhenNeeded_ = false;
    TableDef def_;
    std::vector<int> keyIndex_;
    long long loadedVersion_ = -1;
    long long loadedDataVersion_ = 0; // SQLite's count of other connections' commits to the file, at the open
    TDatabase* database_ = nullptr; // resolved once per open: the current directory of the open holds
    // The row ids an unfiltered open read or took from an earlier one, held so that later opens can take
    // them.
    std::shared_ptr<const TRowIds> sharedIds_;
};
