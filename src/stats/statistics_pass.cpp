// 开始统计: every ticked contract of the relisted workbench list recomputed over the statistics period by
// the statement engine's statistics scheme, its totals written into its row; the other rows blanked.
// The pass reads what it needs in one reading of each table and touches no other window's data set.
#include <optional>
#include <set>
#include <utility>

#include "contracts/contract_rules.h"
#include "platform/db/database.h"
#include "platform/sys/exception.h"
#include "platform/sys/heap.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/dialogs.h"
#include "settlement/statement_tables.h"
#include "stats/statistics_window.h"

namespace {

const char* const kPassList = "select M0,M1,M2,M6,M14,M16,M2u,M9,M10,M12,M17,M18,M13,M11,M19 from tavo3 "
                              "where m15<1 and m6>=:date1 and m6<=:date2";
const char* const kTotalColumns[] = {"M9", "M16", "M17", "M18", "M12", "M10", "M13"};

struct Payment {
    TDateTime date;
    double amount;
    std::string kind;
};

struct Received {
    double deposits = 0, rent = 0, compensation = 0, fees = 0;
};

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The workbench's own classes: every kind with 租 is rent, deposit refunds stay deposits.
void Count(const Payment& payment, Received& received) {
    const std::string& kind = payment.kind;
    if (kind == "押金" || kind == "退押金")
        received.deposits += payment.amount;
    else if (Contains(kind, "租"))
        received.rent += payment.amount;
    else if (Contains(kind, "赔偿"))
        received.compensation += payment.amount;
    else if (kind == "运费" || kind == "其它杂费")
        received.fees += payment.amount;
}

// The payments of the contracts, by number, in table order.
std::unordered_map<std::string, std::vector<Payment>> ReadPayments(TQuery& query,
                                                                   const std::set<std::string>& numbers) {
    std::unordered_map<std::string, std::vector<Payment>> payments;
    query.Close();
    query.SetSQL("select m1,m3,m4,m7 from taget where m1 is not null");
    query.Open();
    TField *date = query.FieldByName("m1"), *amount = query.FieldByName("m3"), *kind = query.FieldByName("m4"),
           *number = query.FieldByName("m7");
    for (query.First(); !query.Eof(); query.Next())
        if (numbers.count(number->AsString()))
            payments[number->AsString()].push_back({date->AsDateTime(), amount->AsFloat(), kind->AsString()});
    query.Close(); // its rows, read whole, are not kept past the pass
    return payments;
}

// A triple as a date, or the invalid-date message.
bool ReadTriple(const DateEntryTriple& triple, TDateTime& date) {
    if (triple.TryDate(date)) return true;
    ShowMessage(triple.Year->Text() + "年" + triple.Month->Text() + "月" + triple.Day->Text() +
                "日 日期格式无效！");
    return false;
}

std::set<std::string> TickedNumbers(TQuery& list) {
    std::set<std::string> numbers;
    for (list.First(); !list.Eof(); list.Next())
        if (list.FieldByName("M0")->AsString() == kContractTick) numbers.insert(list.FieldByName("M1")->AsString());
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

    // Declared before the rows read below, so it runs once they are freed, also when the pass stops.
    struct MemoryGivenBack {
        ~MemoryGivenBack() { GiveBackFreedMemory(); }
    } memoryGivenBack;
    TQuery& list = *Query1;
    TDatabase& db = list.Database();
    const std::set<std::string> ticked = TickedNumbers(list);
    const ContractLines lines = ReadLinesOfContracts(db, ticked);
    const ContractPeriods periods = ReadHolidayPeriodsOfContracts(db, ticked);
    const auto payments = ReadPayments(*Query2, ticked);
    const std::vector<MovementLine> noLines;
    int unticked = 0;
    // The scratch tables keep only the last contract's rows and nothing reads them between contracts, so
    // they are written once, after the loop, or when the pass stops, with the last contract finished.
    std::optional<std::pair<std::string, PassResult>> last;
    auto writeLast = [&] {
        if (!last) return;
        if (!earliest) WriteStatisticsWorkingSet(db, last->first, last->second);
        WriteStatisticsScratch(db, last->second.statement);
    };
    try {
        // The list's rows and the work tables go to the disk in one commit, also when the pass stops.
        TWriteBatch batch(db);
        list.DisableControls(); // the grid shows the rows once, when the pass ends
        for (list.First(); !list.Eof(); list.Next()) {
            if (list.FieldByName("M0")->AsString() != kContractTick) {
                list.Edit();
                for (const char* column : kTotalColumns)
                    list.FieldByName(column)->Clear();
                list.Post();
                ++unticked;
                continue;
            }
            const std::string number = list.FieldByName("M1")->AsString();
            TDateTime end = periodEndDate;
            if (IsTerminated(list.FieldByName("M11")->AsString())) {
                const TDateTime last = StrToDate(list.FieldByName("M14")->AsString());
                if (last <= end) end = last;
            }
            DateTimePicker1->SetDate(end);

            PassInput input;
            input.algorithm = SettlementAlgorithm::Statistics;
            input.startMode = earliest ? 0 : 1;
            input.periodStart = input.passStart = start;
            input.passEnd = end;
            input.dateRule = DateCountingRuleOf(list.FieldByName("M19")->AsOptionalInteger());
            input.dayAdjustment = DayAdjustment(input.dateRule);
            if (auto found = periods.find(number); found != periods.end()) input.holidays = found->second;
            const auto found = lines.find(number);
            const std::vector<MovementLine>& contractLines = found != lines.end() ? found->second : noLines;
            PassResult result = RunStatementPass(input, contractLines);
            if (earliest) WriteStatisticsLineRents(db, LinesUpTo(contractLines, end), result.statement, end);
            last.emplace(number, std::move(result));

            Received received;
            if (auto paid = payments.find(number); paid != payments.end())
                for (const Payment& payment : paid->second)
                    if (payment.date <= end && (earliest || payment.date >= start)) Count(payment, received);

            const PassTotals& totals = last->second.totals;
            const std::pair<const char*, double> values[] = {
                {"M9", totals.rentTotal},
                {"M16", totals.Receivable()},
                {"M17", totals.otherReceivables},
                {"M18", totals.holidayRefundTotal},
                {"M12", totals.lossCompensationTotal},
                {"M10", received.rent},
                {"M13", received.compensation},
                {"M2u", received.deposits + received.rent + received.compensation + received.fees},
            };
            list.Edit();
            for (const auto& [column, value] : values)
                list.FieldByName(column)->SetAsString(MoneyText(value));
            list.Post();
        }
        writeLast();
        list.EnableControls();
    } catch (...) {
        // Stopped early: what was written stays, the list is back on its row.
        if (list.ControlsDisabled()) list.EnableControls();
        try {
            writeLast();
        } catch (...) {
            // the first failure is the one on its way to the user
        }
        if (list.Active() && !list.IsEmpty()) list.SetRecNo(std::min(std::max(recNo, 1), list.RecordCount()));
        throw;
    }
    if (unticked == list.RecordCount()) {
        statisticsDone = 0;
        ShowMessage("请选择要统计的账单！");
    }
    if (!list.IsEmpty()) list.SetRecNo(std::min(std::max(recNo, 1), list.RecordCount()));
}
