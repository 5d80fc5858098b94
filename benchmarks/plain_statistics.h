// The peers of 全选/取消 and 开始统计: a plain SQLite program doing the same reads and writes on the program's
// connection with its statements prepared once a run, and computing the same figures (the statement
// engine over the same lines, the payments counted by the workbench's classes).
#pragma once

#include <sqlite3.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/contract_rules.h"
#include "platform/db/database.h"
#include "platform/sys/datetime.h"
#include "platform/sys/numbers.h"
#include "settlement/statement_tables.h"
#include "stats/statistics_window.h"

class PlainStatement {
public:
    PlainStatement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~PlainStatement() { sqlite3_finalize(st_); }
    PlainStatement(const PlainStatement&) = delete;
    PlainStatement& operator=(const PlainStatement&) = delete;
    bool Step() {
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return rc == SQLITE_ROW;
    }
    void Run() { // steps a write through and makes it ready for its next bindings
        Step();
        sqlite3_reset(st_);
    }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(st_, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_stmt* operator*() const { return st_; }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

inline TDateTime PlainDate(const std::string& text) {
    TDateTime date = 0;
    TryIsoToDate(text, date);
    return date;
}

inline std::string PlainTable(TDatabase& db, const char* file) {
    return db.QualifiedTable(db.FindFile(file));
}

// Every listed contract's tick set to mark in one transaction, as 全选/取消 does.
inline void PlainTickAll(const char* mark) {
    TDatabase& db = TDatabase::ForDirectory("");
    const std::string contracts = PlainTable(db, "tavo3.DB");
    PlainStatement list(db.Handle(), "SELECT rowid FROM " + contracts + " WHERE m15<1");
    PlainStatement tick(db.Handle(), "UPDATE " + contracts + " SET m0=? WHERE rowid=?");
    sqlite3_exec(db.Handle(), "BEGIN", nullptr, nullptr, nullptr);
    while (list.Step()) {
        sqlite3_bind_text(*tick, 1, mark, -1, SQLITE_STATIC);
        sqlite3_bind_int64(*tick, 2, sqlite3_column_int64(*list, 0));
        tick.Run();
    }
    sqlite3_exec(db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
}

// 开始统计 with 最早日期 ticked over the contracts opened up to periodEnd.
inline void PlainPass(TDateTime periodEnd) {
    TDatabase& db = TDatabase::ForDirectory("");
    const std::string contracts = PlainTable(db, "tavo3.DB"), lines = PlainTable(db, "tavo21.DB");
    struct Contract {
        long long id;
        bool ticked;
        std::string number, terminated, lastSettled;
        std::optional<long long> rule;
    };
    std::vector<Contract> listed;
    std::set<std::string> ticked;
    {
        PlainStatement list(db.Handle(), "SELECT rowid, m0, m1, m11, m14, m19 FROM " + contracts +
                                             " WHERE m15<1 AND m6>=? AND m6<=?");
        sqlite3_bind_text(*list, 1, "1900-01-01", -1, SQLITE_STATIC);
        const std::string today = DateToIso(Date());
        sqlite3_bind_text(*list, 2, today.c_str(), -1, SQLITE_STATIC);
        while (list.Step()) {
            Contract& c = listed.emplace_back();
            c.id = sqlite3_column_int64(*list, 0);
            c.ticked = list.Text(1) == kContractTick;
            c.number = list.Text(2), c.terminated = list.Text(3), c.lastSettled = list.Text(4);
            if (sqlite3_column_type(*list, 5) != SQLITE_NULL) c.rule = sqlite3_column_int64(*list, 5);
            if (c.ticked) ticked.insert(c.number);
        }
    }
    const ContractLines contractLines = ReadLinesOfContracts(db, ticked);
    const ContractPeriods periods = ReadHolidayPeriodsOfContracts(db, ticked);
    struct Paid {
        double rent = 0, compensation = 0, all = 0;
    };
    std::unordered_map<std::string, std::vector<std::pair<TDateTime, std::pair<double, std::string>>>> payments;
    {
        PlainStatement read(db.Handle(), "SELECT m1, m3, m4, m7 FROM " + PlainTable(db, "taget.db") +
                                             " WHERE m1 IS NOT NULL");
        while (read.Step())
            if (ticked.count(read.Text(3)))
                payments[read.Text(3)].push_back(
                    {PlainDate(read.Text(0)), {sqlite3_column_double(*read, 1), read.Text(2)}});
    }
    PlainStatement totals(db.Handle(), "UPDATE " + contracts +
                                           " SET m9=?, m16=?, m17=?, m18=?, m12=?, m10=?, m13=?, m2u=? WHERE rowid=?");
    PlainStatement blank(db.Handle(), "UPDATE " + contracts +
                                          " SET m9=NULL, m16=NULL, m17=NULL, m18=NULL, m12=NULL, m10=NULL, "
                                          "m13=NULL WHERE rowid=?");
    PlainStatement both(db.Handle(), "UPDATE " + lines + " SET m14=?, m7=? WHERE rowid=?");
    PlainStatement dateOnly(db.Handle(), "UPDATE " + lines + " SET m14=? WHERE rowid=?");
    const std::vector<MovementLine> none;
    sqlite3_exec(db.Handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (const Contract& c : listed) {
        if (!c.ticked) {
            sqlite3_bind_int64(*blank, 1, c.id);
            blank.Run();
            continue;
        }
        TDateTime end = periodEnd;
        if (IsTerminated(c.terminated) && StrToDate(c.lastSettled) <= end) end = StrToDate(c.lastSettled);
        PassInput input;
        input.algorithm = SettlementAlgorithm::Statistics;
        input.periodStart = input.passStart = EncodeDate(1900, 1, 1);
        input.passEnd = end;
        input.dateRule = DateCountingRuleOf(c.rule);
        input.dayAdjustment = DayAdjustment(input.dateRule);
        if (auto found = periods.find(c.number); found != periods.end()) input.holidays = found->second;
        const auto found = contractLines.find(c.number);
        const std::vector<MovementLine>& own = found != contractLines.end() ? found->second : none;
        const PassResult result = RunStatementPass(input, own);
        const std::string endText = DateToIso(end);
        const std::vector<const MovementLine*> priced = LinesUpTo(own, end);
        for (size_t i = 0; i < priced.size(); ++i) {
            PlainStatement& update = result.statement[i].m7 ? both : dateOnly;
            int at = 0;
            sqlite3_bind_text(*update, ++at, endText.c_str(), -1, SQLITE_STATIC);
            if (result.statement[i].m7) sqlite3_bind_double(*update, ++at, *result.statement[i].m7);
            sqlite3_bind_int64(*update, ++at, priced[i]->id);
            update.Run();
        }
        Paid paid;
        if (auto p = payments.find(c.number); p != payments.end())
            for (const auto& [date, payment] : p->second) {
                const auto& [amount, kind] = payment;
                if (date > end) continue;
                if (kind == "押金" || kind == "退押金") {
                    paid.all += amount;
                } else if (kind.find("租") != std::string::npos) {
                    paid.rent += amount;
                    paid.all += amount;
                } else if (kind.find("赔偿") != std::string::npos) {
                    paid.compensation += amount;
                    paid.all += amount;
                } else if (kind == "运费" || kind == "其它杂费") {
                    paid.all += amount;
                }
            }
        const double values[] = {result.totals.rentTotal, result.totals.Receivable(),
                                 result.totals.otherReceivables, result.totals.holidayRefundTotal,
                                 result.totals.lossCompensationTotal, paid.rent, paid.compensation, paid.all};
        int at = 0;
        for (double value : values)
            sqlite3_bind_double(*totals, ++at, StrToFloat(MoneyText(value)));
        sqlite3_bind_int64(*totals, ++at, c.id);
        totals.Run();
    }
    sqlite3_exec(db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
}
