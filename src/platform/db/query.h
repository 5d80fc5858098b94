// Local SQL over the table files of a data directory. A select is read in full when it opens (or, asked
// for, a live one on demand); the result of a select over one table without grouping is live: changes are
// written back to that table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/sql_text.h"
#include "platform/sys/datetime.h"

class TDatabase;
class TStatement;

// A named parameter (":date1"). Dates travel as ISO text.
class TParam {
public:
    explicit TParam(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const Variant& Value() const { return value_; }
    void SetAsString(const std::string& value) { value_ = value; }
    void SetAsInteger(long long value) { value_ = value; }
    void SetAsFloat(double value) { value_ = value; }
    void SetAsDate(TDateTime value);
    void SetAsDateTime(TDateTime value); // a whole day binds as the date alone
    void SetValue(const Variant& value) { value_ = value; }
    void Clear() { value_ = Variant(); }

private:
    std::string name_;
    Variant value_;
};

class TQuery : public TDataSet {
public:
    explicit TQuery(std::string name = "") : TDataSet(std::move(name)) {}

    const std::string& SQL() const { return sql_; }
    void SetSQL(const std::string& sql); // closes the query; the parameters follow the text
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& directory);
    TDatabase& Database() const;

    int ParamCount() const { return static_cast<int>(params_.size()); }
    TParam& Params(int index) { return params_.at(index); }
    TParam& ParamByName(const std::string& name); // letter case ignored; EDatabaseError when missing

    // While closed: a live result of plain columns is read on demand: the open reads its row ids, and a
    // row's values are read from the table when they are needed, as the file holds them then, so a long
    // list keeps only what is shown. Any other result is read in full on open, as without this.
    void SetRowsOnDemand(bool onDemand);

    void ExecSQL(); // a statement without result rows
    // Runs a select whose rows the caller reads once each as it steps the statement: nothing is kept, and
    // the query itself stays closed.
    std::unique_ptr<TStatement> Stream();
    int RowsAffected() const { return rowsAffected_; }
    bool CanModify() const override { return Active() && live_; }

protected:
    void DoLoad(std::vector<FieldDef>& defs, TLoadedRows& rows, const TFilterPrep& prepareFilter) override;
    void DoInsert(TRecord& record, long long before) override;
    void DoUpdate(const TRecord& record, const std::vector<bool>& changed) override;
    void DoDelete(long long rowid) override;
    bool FieldWritable(int index) const override;
    void DoFetch(const std::vector<TRecord*>& records) override;
    void DoFetchColumns(const std::vector<long long>& ids, const std::vector<int>& columns,
                        std::vector<TColumnValues>& values) override;
    bool ReadsRowsById() const override { return live_; }
    std::string RowsFile() const override { return liveFile_; }
    TReadStamp ReadStamp() const override;

private:
    std::vector<std::string> Attach(const std::vector<std::string>& files);
    TSqlText Prepare();
    std::string Target();

    std::string sql_, databaseName_;
    std::vector<TParam> params_;
    int rowsAffected_ = 0;
    bool live_ = false;
    bool onDemand_ = false;
    std::string liveFile_;
    std::vector<std::string> origins_; // table column of each field, "" for an expression
};
