// 开始统计: every ticked contract of the relisted workbench list recomputed over the statistics period by
// the statement engine's statistics scheme, its totals written into its row; the other rows blanked.
// The pass reads what it needs in one reading of each table, kept flat (no row of its own per line), and
// touches no other window's data set. Stopped or refused, it leaves the list showing what the tables hold.
#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "contracts/contract_rules.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/dialogs.h"
#include "settlement/statement_tables.h"
#include "stats/statistics_window.h"

namespace {

const char* const kPassList = "select M0,M1,M2,M6,M14,M16,M2u,M9,M10,M12,M17,M18,M13,M11,M19 from tavo3 "
                              "where m15<1 and m6>=:date1 and m6<=:date2";

// The workbench's own classes of a payment's kind: every kind with 租 is rent, deposit refunds stay
// deposits; other kinds count nowhere.
enum class Received : unsigned char { Deposit, Rent, Compensation, Fee, Nowhere };

Received ClassOf(const std::string& kind) {
    const auto has = [&kind](const char* part) { return kind.find(part) != std::string::npos; };
    if (kind == "押金" || kind == "退押金") return Received::Deposit;
    if (has("租")) return Received::Rent;
    if (has("赔偿")) return Received::Compensation;
    if (kind == "运费" || kind == "其它杂费") return Received::Fee;
    return Received::Nowhere;
}

struct ReceivedTotals {
    double deposits = 0, rent = 0, compensation = 0, fees = 0;
};

// The payments of the ticked contracts that count somewhere, in table order, each contract's chained.
class PaymentStore {
public:
    PaymentStore(TDatabase& db, const std::set<std::string>& numbers) {
        if (numbers.empty()) return;
        const std::string path = db.FindFile("taget.db");
        if (path.empty()) TableMissing("taget.db");
        for (const std::string& number : numbers)
            chains_.try_emplace(number, Chain{kNone, kNone});
        // Room for every row, taken as filled, so the payments never move while they are read.
        TStatement size(db, "SELECT max(rowid) FROM " + db.QualifiedTable(path), {path});
        if (size.Step()) payments_.reserve(static_cast<size_t>(std::clamp(size.Int(0), 0LL, 1LL << 23)));
        TStatement select(db, "SELECT m7, m1, m3, m4 FROM " + db.QualifiedTable(path) +
                                  " WHERE m1 IS NOT NULL ORDER BY rowid", {path});
        std::string number;
        while (select.Step()) {
            number = StoredLineText(select.ColumnRef(0));
            const auto chain = chains_.find(number);
            if (chain == chains_.end()) continue;
            const Received kind = ClassOf(StoredLineText(select.ColumnRef(3)));
            if (kind == Received::Nowhere) continue;
            const auto index = static_cast<unsigned>(payments_.size());
            payments_.push_back({StoredLineDate(select.ColumnRef(1)).value_or(std::numeric_limits<double>::quiet_NaN()),
                                 StoredLineNumber(select.ColumnRef(2)).value_or(0), kind, kNone});
            Chain& c = chain->second;
            (c.first == kNone ? c.first : payments_[c.last].next) = index;
            c.last = index;
        }
    }

    // What the contract received from its payments dated up to end, and from start when one is given.
    ReceivedTotals Of(const std::string& number, std::optional<TDateTime> start, TDateTime end) const {
        ReceivedTotals totals;
        const auto chain = chains_.find(number);
        for (unsigned i = chain == chains_.end() ? kNone : chain->second.first; i != kNone; i = payments_[i].next) {
            const Payment& p = payments_[i];
            if (!(p.date <= end) || (start && !(p.date >= *start))) continue;
            (p.kind == Received::Deposit        ? totals.deposits
             : p.kind == Received::Rent         ? totals.rent
             : p.kind == Received::Compensation ? totals.compensation
                                                : totals.fees) += p.amount;
        }
        return totals;
    }

private:
    static constexpr unsigned kNone = std::numeric_limits<unsigned>::max();
    struct Payment {
        TDateTime date; // NaN: a date that reads as none, counted in no period
        double amount;
        Received kind;
        unsigned next;
    };
    struct Chain {
        unsigned first, last;
    };
    std::vector<Payment> payments_;
    std::unordered_map<std::string, Chain> chains_;
};

// The list's totals written into its rows by their row ids, with statements made once for the pass; the
// list is read again once the pass is done.
class ListTotals {
public:
    explicit ListTotals(TDatabase& db) : db_(db), path_(db.FindFile("tavo3.DB")) {
        if (path_.empty()) TableMissing("tavo3.DB");
        const std::string table = db.QualifiedTable(path_);
        totals_.emplace(db, "UPDATE " + table + " SET m9=?, m16=?, m17=?, m18=?, m12=?, m10=?, m13=?, m2u=? "
                            "WHERE rowid=?", std::vector<std::string>{path_});
        blanks_.emplace(db, "UPDATE " + table + " SET m9=NULL, m16=NULL, m17=NULL, m18=NULL, m12=NULL, "
                            "m10=NULL, m13=NULL WHERE rowid=?", std::vector<std::string>{path_});
    }
    ~ListTotals() { db_.Touch(path_); }
    ListTotals(const ListTotals&) = delete;
    ListTotals& operator=(const ListTotals&) = delete;

    // Each value as its money text stores it (two decimals).
    void Write(long long rowid, const double (&values)[8]) {
        int index = 0;
        for (double value : values)
            totals_->Bind(++index, Variant(MoneyValue(value)));
        totals_->Bind(++index, Variant(rowid));
        totals_->Step();
        totals_->Reset();
    }
    void Blank(long long rowid) {
        blanks_->Bind(1, Variant(rowid));
        blanks_->Step();
        blanks_->Reset();
    }

private:
    TDatabase& db_;
    std::string path_;
    std::optional<TStatement> totals_, blanks_;
};

// A triple as a date, or the invalid-date message.
bool ReadTriple(const DateEntryTriple& triple, TDateTime& date) {
    if (triple.TryDate(date)) return true;
    ShowMessage(triple.InvalidDateText());
    return false;
}

std::set<std::string> TickedNumbers(TQuery& list) {
    std::set<std::string> numbers;
    const TField *tick = list.FieldByName("M0"), *number = list.FieldByName("M1");
    for (list.First(); !list.Eof(); list.Next())
        if (tick->AsString() == kContractTick) numbers.insert(number->AsString());
    return numbers;
}

} // namespace

void TForm27::BitBtn5Click(TObject*) {
    const bool earliest = CheckBox3->Checked();
    TDateTime start = EncodeDate(1900, 1, 1), periodEndDate = 0;
    if ((!earliest && !ReadTriple(*periodStart, start)) || !ReadTriple(*periodEnd, periodEndDate)) {
        statisticsDone = 0;
        return;
    }
    statisticsDone = 1;
    const int recNo = Query1->Active() ? Query1->RecNo() : 1;
    DateTimePicker2->SetDate(start);
    Relist(kPassList);
    ApplyTerminatedFilter();

    TQuery& list = *Query1;
    TDatabase& db = list.Database();
    int unticked = 0;
    try {
        const std::set<std::string> ticked = TickedNumbers(list);
        const ContractLineStore lines(db, ticked);
        const ContractPeriods periods = ReadHolidayPeriodsOfContracts(db, ticked);
        const PaymentStore payments(db, ticked);
        std::vector<MovementLine> contractLines; // one contract's at a time, its room reused
        // The list's rows and the work tables go to the disk in one commit, also when the pass stops.
        TWriteBatch batch(db);
        std::optional<StatisticsLineRents> lineRents;
        if (earliest) lineRents.emplace(db);
        // The scratch tables keep only the last contract's rows and nothing reads them between contracts, so
        // they are written once, after the loop, or when the pass stops, with the last contract finished; in
        // the pass's commit either way.
        std::optional<std::pair<std::string, PassResult>> last;
        std::optional<TDateTime> lastEnd;
        auto writeLast = [&] {
            if (lastEnd) DateTimePicker1->SetDate(*lastEnd);
            if (!last) return;
            if (!earliest) WriteStatisticsWorkingSet(db, last->first, last->second);
            WriteStatisticsScratch(db, last->second.statement);
        };
        ListTotals listTotals(db);
        const TField *tick = list.FieldByName("M0"), *number = list.FieldByName("M1"),
                     *terminated = list.FieldByName("M11"), *lastSettled = list.FieldByName("M14"),
                     *rule = list.FieldByName("M19");
        // A row that cannot be written refuses as an edit of it does; every row passes the list's edit gate.
        auto writable = [&] {
            const long long rowid = list.CurrentRowId();
            if (rowid == 0 || !list.CanModify()) list.Edit();
            Query1BeforeEdit(&list);
            return rowid;
        };
        list.DisableControls(); // the grid shows the rows once, when the pass ends
        std::exception_ptr stopped;
        try {
            for (list.First(); !list.Eof(); list.Next()) {
                if (tick->AsString() != kContractTick) {
                    listTotals.Blank(writable());
                    ++unticked;
                    continue;
                }
                const std::string contract = number->AsString();
                TDateTime end = periodEndDate;
                if (IsTerminated(terminated->AsString())) {
                    const TDateTime settled = StrToDate(lastSettled->AsString());
                    if (settled <= end) end = settled;
                }

                PassInput input;
                input.algorithm = SettlementAlgorithm::Statistics;
                input.startMode = earliest ? 0 : 1;
                input.periodStart = input.passStart = start;
                input.passEnd = end;
                input.dateRule = DateCountingRuleOf(rule->AsOptionalInteger());
                input.dayAdjustment = DayAdjustment(input.dateRule);
                if (auto found = periods.find(contract); found != periods.end()) input.holidays = found->second;
                lines.LinesOf(contract, contractLines);
                PassResult result = RunStatementPass(input, contractLines);
                const long long rowid = writable();
                if (lineRents) lineRents->Write(LinesUpTo(contractLines, end), result.statement, end);
                last.emplace(contract, std::move(result));
                lastEnd = end;

                const ReceivedTotals received =
                    payments.Of(contract, earliest ? std::nullopt : std::optional<TDateTime>(start), end);
                const PassTotals& totals = last->second.totals;
                listTotals.Write(rowid, {totals.rentTotal, totals.Receivable(), totals.otherReceivables,
                                         totals.holidayRefundTotal, totals.lossCompensationTotal, received.rent,
                                         received.compensation,
                                         received.deposits + received.rent + received.compensation +
                                             received.fees});
            }
        } catch (...) {
            stopped = std::current_exception();
        }
        if (!stopped) {
            writeLast();
        } else {
            try {
                writeLast();
            } catch (...) {
                // the first failure is the one on its way to the user
            }
            std::rethrow_exception(stopped);
        }
    } catch (...) {
        // Stopped, or its commit refused: the list is read again, so that it and every export show what the
        // tables hold, back on its row.
        ReadAgainAfterFailure(recNo);
        throw;
    }
    list.EnableControls();
    ReopenOn(recNo); // the totals as written
    if (unticked == list.RecordCount()) {
        statisticsDone = 0;
        ShowMessage("请选择要统计的账单！");
    }
}
