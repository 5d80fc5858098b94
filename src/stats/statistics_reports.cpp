// The workbench's two reports over the ticked contracts, per contract and item name, written into
// tavot.db in the layout chosen in their window: 租赁费明细统计 (the pass's rent of the lines, the rent
// received apportioned by each item's share) and 未退数量统计 (quantities and pieces still out).
#include <array>
#include <map>
#include <optional>
#include <strings.h>

#include "common/optional_fields.h"
#include "contracts/contract_register_window.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"

namespace {

struct ClassPair {
    const char* word;
    const char* first;
    const char* second; // nullptr: the class has no second value
};

} // namespace

struct StatisticsReportKind {
    const char* amounts;   // the contract's two amounts (c9, c10)
    // The movement lines' columns added up per item name, each as a number the way sum() takes it (a text by
    // its leading number); rent: the rent (v1); still out: quantity out, back, pieces out, back (v1, v2
    // the differences).
    const char* summed;
    const char* lines;     // conditions on the movement lines that count, each after " and "
    bool apportion;        // rent: v2 = v1 ÷ c9 × c10
    ClassPair classes[3];  // tested in this order
    std::vector<const char*> totalled;
    const char* groupedView; // 纵向排列's rows by row id: they are written in contract and item order
    bool nameTotal;        // 汇总统计 ends with a 合计 row
};

namespace {

using ReportKind = StatisticsReportKind;

const ReportKind kRent{
    "M9, M10",
    "M7+0",
    "",
    true,
    {{"钢管", "m2", "m3"}, {"模板", "m6", "m7"}, {"扣件", "m4", "m5"}},
    {"m13", "m14", "m2", "m3", "m4", "m5", "m6", "m7"},
    "select m1,m11,m12,m13,m14,m16,m15,m2 as fys,m3 as fss from tavot order by rowid",
    true,
};

// An empty sum on either side leaves the difference empty. A fee line is no equipment at the site.
const ReportKind kStillOut{
    "M12, M13",
    "M17+0, M5+0, M16+0, M11+0",
    " and (mz is null or mz=0)",
    false,
    {{"钢管", "m2", "m3"}, {"模板", "m6", "m7"}, {"扣件", "m4", nullptr}},
    {"m13", "m14", "m2", "m3", "m4", "m6", "m7"},
    "select m1,m11,m12,m13,m14,m16,m15,m3 as fgs,m2 as fys from tavot order by rowid",
    false,
};

const char* const kContractsInPeriod =
    "select M1 from tavo3 where m15<1 and m6>=:date1 and m6<=:date2 order by M1";

struct ItemGroup {
    std::string number, item;
    Variant customer, opened, settled, amount1, amount2; // the contract's own values
    std::optional<double> value1, value2;
};

// The money text's value: rounded to two decimals, empty as 0.
double MoneyOf(std::optional<double> value) {
    return MoneyValue(value.value_or(0));
}

void SetMoney(TDataSet& table, const char* column, std::optional<double> value) {
    table.FieldByName(column)->SetAsFloat(MoneyOf(value));
}

std::string TextOf(VariantRef value) {
    return StoredText(FieldDef{}, value);
}

// The rows of tavot.db written through one prepared statement, each value stored as the table's field
// stores it: a large book's rows pass through, and none of them is held.
class ReportRows {
public:
    explicit ReportRows(TTable& table)
        : db_(table.Database()), path_(table.FilePath()), defs_(table.FieldDefs()) {
        if (path_.empty()) TableMissing(table.TableName());
        std::string names, marks;
        for (const FieldDef& def : defs_) {
            names += (names.empty() ? "" : ", ") + QuoteName(def.name);
            marks += marks.empty() ? "?" : ", ?";
        }
        insert_.emplace(db_, "INSERT INTO " + db_.QualifiedTable(path_) + " (" + names + ") VALUES (" + marks + ")",
                        std::vector<std::string>{path_});
        Clear();
    }
    ~ReportRows() { db_.Touch(path_); }
    ReportRows(const ReportRows&) = delete;
    ReportRows& operator=(const ReportRows&) = delete;

    void Set(const char* column, const Variant& value) {
        const int i = Index(column);
        row_[i] = StoreValue(defs_[i], value);
    }
    void SetText(const char* column, const std::string& text) {
        const int i = Index(column);
        row_[i] = StoreText(defs_[i], text);
    }
    void SetMoney(const char* column, std::optional<double> value) {
        const int i = Index(column);
        row_[i] = StoreNumber(defs_[i], MoneyOf(value));
    }
    double Number(const char* column) const { return StoredNumber(row_[Index(column)]); }
    std::string Text(const char* column) const { return TextOf(row_[Index(column)]); }
    void Append() {
        for (size_t i = 0; i < row_.size(); ++i)
            insert_->BindBorrowed(static_cast<int>(i) + 1, row_[i]);
        insert_->Step();
        insert_->Rewind();
        Clear();
    }

private:
    // The columns are named by the same few literals row after row: each is looked up by name once.
    int Index(const char* column) const {
        for (const auto& [name, index] : named_)
            if (name == column) return index;
        for (size_t i = 0; i < defs_.size(); ++i)
            if (SameText(defs_[i].name, column)) {
                named_.emplace_back(column, static_cast<int>(i));
                return static_cast<int>(i);
            }
        DatabaseError(std::string("tavot: Field '") + column + "' not found");
    }
    void Clear() {
        row_.clear();
        for (const FieldDef& def : defs_)
            row_.push_back(BlankValue(def));
    }

    TDatabase& db_;
    std::string path_;
    std::vector<FieldDef> defs_;
    std::vector<Variant> row_;
    mutable std::vector<std::pair<const char*, int>> named_;
    std::optional<TStatement> insert_;
};

void BindPeriod(TQuery& query, const OpeningRange& period) {
    query.ParamByName("date1").SetAsDate(period.from);
    query.ParamByName("date2").SetAsDate(period.to);
}

std::optional<double> NumberOf(VariantRef value) {
    if (IsBlank(value)) return std::nullopt;
    return StoredNumber(value);
}

std::optional<double> Minus(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

struct TextOrder {
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

// The groups of the ticked contracts opened in the period, per contract number and item name in that
// order, read one at a time as they are written. The contracts are read in the order of their number;
// each number's movement lines are looked up by it and added up per item name, in the order the lines were
// stored: one contract's groups are held at a time, and no sort runs over all the lines. A number that
// two ticked contracts share takes its lines once for each.
class GroupReader {
public:
    GroupReader(TQuery& query, const ReportKind& kind, const OpeningRange& period) : kind_(kind) {
        query.Close();
        query.SetSQL(std::string("select M1, M2, M6, M14, ") + kind.amounts +
                     " from tavo3 where M0='√' and M15<1 and M6>=:date1 and M6<=:date2 order by M1");
        BindPeriod(query, period);
        contracts_ = query.Stream();
        lines_.SetDatabaseName(query.DatabaseName());
        lines_.SetSQL(std::string("select M2, ") + kind.summed + " from tavo21 where M10=:number" + kind.lines);
        lines_.ParamByName("number").SetAsString("");
        linesOf_ = lines_.Stream();
        number_ = linesOf_->ParameterIndex("number");
        summed_ = linesOf_->ColumnCount() - 1;
        more_ = contracts_->Step();
        at_ = sums_.end();
    }
    // The next group; false after the last.
    bool Next(ItemGroup& group) {
        while (at_ == sums_.end())
            if (!ReadNumber()) return false;
        group.number = contract_.number;
        group.customer = contract_.customer;
        group.opened = contract_.opened;
        group.settled = contract_.settled;
        group.amount1 = contract_.amount1;
        group.amount2 = contract_.amount2;
        group.item = at_->first;
        const Sums& sums = at_->second;
        ++at_;
        if (kind_.apportion) {
            group.value1 = sums[0];
            const std::optional<double> due = NumberOf(group.amount1), paid = NumberOf(group.amount2);
            // Nothing receivable leaves nothing to apportion.
            group.value2.reset();
            if (group.value1 && due && paid) group.value2 = *due == 0 ? 0 : *group.value1 / *due * *paid;
        } else {
            group.value1 = Minus(sums[0], sums[1]);
            group.value2 = Minus(sums[2], sums[3]);
        }
        return true;
    }

private:
    using Sums = std::array<std::optional<double>, 4>;

    // The next contract number's sums per item name; false after the last number.
    bool ReadNumber() {
        if (!more_) return false;
        sums_.clear();
        contract_.number = TextOf(contracts_->ColumnRef(0));
        do {
            contract_.customer = contracts_->Column(1);
            contract_.opened = contracts_->Column(2);
            contract_.settled = contracts_->Column(3);
            contract_.amount1 = contracts_->Column(4);
            contract_.amount2 = contracts_->Column(5);
            linesOf_->Reset();
            linesOf_->Bind(number_, contracts_->Column(0));
            while (linesOf_->Step()) {
                Sums& sums = sums_[TextOf(linesOf_->ColumnRef(0))];
                for (int i = 0; i < summed_; ++i) {
                    const VariantRef value = linesOf_->ColumnRef(i + 1);
                    if (!value.IsNull()) sums[i] = sums[i].value_or(0) + StoredNumber(value);
                }
            }
            more_ = contracts_->Step();
        } while (more_ && TextOf(contracts_->ColumnRef(0)) == contract_.number);
        at_ = sums_.begin();
        return true;
    }

    const ReportKind& kind_;
    std::unique_ptr<TStatement> contracts_;
    TQuery lines_;
    std::unique_ptr<TStatement> linesOf_;
    int number_ = 0, summed_ = 0; // the lines' parameter and how many columns they add up
    bool more_ = false;
    ItemGroup contract_; // the contract's own values
    std::map<std::string, Sums, TextOrder> sums_;
    std::map<std::string, Sums, TextOrder>::const_iterator at_;
};

void WriteContract(ReportRows& rows, const ItemGroup& group) {
    rows.SetText("m1", group.number);
    rows.Set("m12", group.customer);
    rows.Set("m16", group.opened);
    rows.Set("m15", group.settled);
    rows.Set("m13", group.amount1);
    rows.Set("m14", group.amount2);
}

bool SameNumber(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The per-item query lists the groups of ticked contracts in the order of the contract list (contract
// number), which holds every such contract: one walk down both pairs each contract with its groups.
void WriteByClass(ReportRows& rows, TQuery& scratch, const ReportKind& kind, GroupReader& reader,
                  const OpeningRange& period) {
    scratch.Close();
    scratch.SetSQL(kContractsInPeriod);
    BindPeriod(scratch, period);
    const std::unique_ptr<TStatement> contracts = scratch.Stream();
    std::map<std::string, double> totals;
    std::vector<ItemGroup> same; // the groups of the contract last paired; a number listed twice shares them
    ItemGroup ahead;             // the next group, read but not yet paired
    bool more = reader.Next(ahead);
    while (contracts->Step()) {
        const std::string number = TextOf(contracts->ColumnRef(0));
        if (same.empty() || same.front().number != number) {
            same.clear();
            while (more && ahead.number == number) {
                same.push_back(std::move(ahead));
                more = reader.Next(ahead);
            }
        }
        std::map<const ClassPair*, std::pair<std::optional<double>, std::optional<double>>> pairs;
        for (const ItemGroup& group : same) {
            for (const ClassPair& pair : kind.classes) {
                if (group.item.find(pair.word) == std::string::npos) continue;
                // Several names of one class add up, so no amount is lost from the row or the total.
                auto& [value1, value2] = pairs[&pair];
                value1 = Plus(value1, group.value1);
                value2 = Plus(value2, group.value2);
                break;
            }
        }
        if (same.empty()) continue;
        WriteContract(rows, same.front());
        for (const auto& [pair, values] : pairs) {
            rows.SetMoney(pair->first, values.first);
            if (pair->second) rows.SetMoney(pair->second, values.second);
        }
        for (const char* column : kind.totalled)
            totals[column] += rows.Number(column);
        rows.Append();
    }
    rows.SetText("m1", "合计");
    for (const char* column : kind.totalled)
        rows.SetMoney(column, totals[column]);
    rows.Append();
}

// On the contract of the workbench's current row; else on the total row.
void PlaceOnContract(TTable& table, const std::string& current) {
    table.Last();
    const int totalRow = table.RecNo();
    for (table.First(); !table.Eof(); table.Next())
        if (table.RecNo() != totalRow && SameNumber(table.FieldByName("m1")->AsString(), current)) return;
    table.Last();
}

// A row per group, as stored.
void SetGroup(ReportRows& rows, const ItemGroup& group) {
    rows.SetText("m11", group.item);
    rows.SetMoney("m2", group.value1);
    rows.SetMoney("m3", group.value2);
}

void WriteByItem(ReportRows& rows, GroupReader& reader) {
    for (ItemGroup group; reader.Next(group);) {
        WriteContract(rows, group);
        SetGroup(rows, group);
        rows.Append();
    }
}

// Per item name in the tables' order of texts: the sums of the two amounts of its rows as they would be
// stored in 纵向排列.
using NameSums = std::map<std::string, std::pair<double, double>, TextOrder>;

NameSums SumByName(ReportRows& rows, GroupReader& reader) {
    NameSums sums;
    for (ItemGroup group; reader.Next(group);) {
        SetGroup(rows, group);
        auto& [sum1, sum2] = sums[rows.Text("m11")];
        sum1 += rows.Number("m2");
        sum2 += rows.Number("m3");
    }
    return sums;
}

// Read on demand: the view keeps only what the grid shows.
void ShowGroupedView(TQuery& view, const ReportKind& kind, const std::string& current) {
    view.Close();
    view.SetSQL(kind.groupedView);
    view.SetRowsOnDemand(true);
    view.Open();
    for (view.First(); !view.Eof(); view.Next())
        if (SameNumber(view.FieldByName("m1")->AsString(), current)) return;
    view.First();
}

void WriteNameSums(TTable& table, const ReportKind& kind, const NameSums& sums) {
    double total1 = 0, total2 = 0;
    for (const auto& [name, pair] : sums) {
        const auto [sum1, sum2] = pair;
        table.Append();
        table.FieldByName("m11")->SetAsString(name);
        SetMoney(table, "m2", sum1);
        SetMoney(table, "m3", sum2);
        table.Post();
        total1 += sum1;
        total2 += sum2;
    }
    if (!kind.nameTotal) return;
    table.Append();
    table.FieldByName("m11")->SetAsString("合计");
    SetMoney(table, "m2", total1);
    SetMoney(table, "m3", total2);
    table.Post();
}

} // namespace

void TForm27::RunReport(TStatisticsResultWindow& window, const StatisticsReportKind& kind) {
    const std::optional<OpeningRange> period = StartReport();
    if (!period) return;
    const std::string current = Query1->Active() && !Query1->IsEmpty() ? Query1->FieldByName("m1")->AsString() : "";
    TTable& table = *window.Table1;
    const bool byClass = window.RadioButton1->Checked(), byItem = window.RadioButton2->Checked();
    {
        TWriteBatch batch(table.Database());
        table.EmptyTable(); // in the run's transaction, so the pages it frees take the new rows
        table.Open();
        window.DBGrid1->SetVisible(byClass);
        window.DBGrid3->SetVisible(byItem);
        window.DBGrid2->SetVisible(!byClass && !byItem);
        NameSums sums;
        {
            GroupReader reader(*window.Query1, kind, *period);
            ReportRows rows(table);
            if (byClass)
                WriteByClass(rows, *Query2, kind, reader, *period);
            else if (byItem)
                WriteByItem(rows, reader);
            else
                sums = SumByName(rows, reader);
        }
        if (!byClass && !byItem) WriteNameSums(table, kind, sums);
    }
    // Opened again, the table keeps no row it wrote: its grid reads the rows it shows.
    table.Close();
    table.Open();
    if (byClass)
        PlaceOnContract(table, current);
    else if (byItem)
        ShowGroupedView(*window.Query1, kind, current);
    else
        table.Last();
    window.Show();
    window.BringToFront();
}

void TForm27::Button4Click(TObject*) {
    RunReport(*Form26, kRent);
}

void TForm27::Button5Click(TObject*) {
    RunReport(*Form28, kStillOut);
}
