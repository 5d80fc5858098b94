// The settle command: the current contract over the period, a prior pass up to the day before the start
// when the start lies after the first rent-out, the period pass, the payments, the bill's footer and the
// contract's summary fields, then the bill.
#include <algorithm>

#include "billing/bill_window.h"
#include "billing/return_status_window.h"
#include "common/please_wait.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "contracts/movement_lines.h"
#include "contracts/shared_line_tables.h"
#include "data/schema_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/dialogs.h"
#include "settlement/settlement_formula.h"
#include "settlement/settlement_pass.h"
#include "settlement/settlement_window.h"
#include "settlement/statement_tables.h"
#include "stats/statistics_window.h"

namespace {

// The payments of the contract before `from` (no `to`) or from `from` to `to`, counted.
PaymentSums CountPayments(TQuery& query, const std::string& contract, TDateTime from,
                          std::optional<TDateTime> to, bool depositsIncluded) {
    std::string sql = "select m3,m4,m5 from taget where m7=:contract";
    sql += to ? " and m1>=:date1 and m1<=:date2" : " and m1<:date1";
    if (!depositsIncluded) sql += " and (m4 is null or m4<>'押金')";
    query.Close();
    query.SetSQL(sql);
    query.ParamByName("contract").SetAsString(contract);
    query.ParamByName("date1").SetAsDate(from);
    if (to) query.ParamByName("date2").SetAsDate(*to);
    query.Open();
    PaymentSums sums;
    for (query.First(); !query.Eof(); query.Next())
        CountPayment({query.FieldByName("m3")->AsFloat(), query.FieldByName("m4")->AsString(),
                      query.FieldByName("m5")->AsString()},
                     depositsIncluded, to.has_value(), sums);
    return sums;
}

// Names the lines no pass could read for want of a date, once the bill is shown: nothing the clerk
// entered is left off a bill without a word.
void TellUndatedLines(const std::vector<UndatedLine>& undated) {
    std::string message;
    for (const UndatedLine& line : undated) {
        const std::string& what = !line.remark.empty() ? line.remark : line.name;
        message += (message.empty() ? "" : "\n") + std::string("单据“") + line.document + "”中" +
                   (what.empty() ? std::string("有一行") : "的“" + what + "”") + "没有日期，未计入本次结算！";
    }
    if (!message.empty()) ShowMessage(message + "\n请在单据中补上日期后重新结算。");
}

// Stops the command with a message, the popup gone; the settlement window stays hidden.
void StopWith(const std::string& message) {
    Form29->Hide();
    ShowMessage(message);
}

} // namespace

void TForm1::BitBtn4Click(TObject*) {
    Settle(ChosenAlgorithm());
}

void TForm1::BitBtn1Click(TObject* sender) {
    if (!RadioButton1->Checked()) {
        BitBtn4Click(sender);
        return;
    }
    SaveSheetAndHide();
}

void TForm1::Settle(SettlementAlgorithm algorithm) {
    UpgradeMovementFeeMark({LineTables->RentOutLines(), LineTables->ReturnLines(), *Form13->Table2},
                           *Form27->Query1);
    const TDateTime start = DateTimePicker2->Date();
    const TDateTime end = DateTimePicker1->Date();
    if (end < start) {
        Application->MessageBox("截止日期不能小于起始日期！", "提示", MB_OK);
        return;
    }
    Hide();
    ShowPleaseWait("  正在计算，请稍等...");
    Form11->billReady = 1;
    try {
        TDataSet& contract = *Form15->Table1;
        const bool terminated = IsTerminated(contract.FieldByName("M11")->AsString());
        if (terminated) {
            TDateTime last;
            if (!TryStrToDate(contract.FieldByName("M14")->AsString(), last)) {
                StopWith("该合同已终结，但没有结算日期！");
                return;
            }
            if (end > last) {
                ShowMessage("该合同已终结，结算截止日期不能大于终结前的结算日期！");
                SetPeriodToMonthOf(last);
                Form29->Hide();
                Show();
                return;
            }
        }
        Form11->ShowOptionsFor(algorithm);
        const std::string number = Current->Number();
        Edit4->SetText(DateToStr(end));

        // Without a rent-out line there is nothing to settle from: stop before anything is written.
        const std::optional<TDateTime> earliest = EarliestRentOut(*Form11->Query2, number);
        if (!earliest) {
            StopWith("请先录入出租单！");
            return;
        }
        std::vector<UndatedLine> undated;
        {
            // The work tables, the date rule, both passes and the contract's summary fields go to the disk
            // in one commit.
            TWriteBatch batch(Form11->Table3->Database());
            PassTotals prior;
            std::vector<MovementLine> lines = CopyContractLines(number);
            if (std::any_of(lines.begin(), lines.end(), [](const MovementLine& l) { return !l.m8; }))
                undated = UndatedContractLines(Form11->Table3->Database(), number);
            Form11->Edit5->SetText(Current->Customer());
            Form11->Edit6->SetText(number);

            const int rule = RadioGroup2->ItemIndex();
            Current->dayAdjustment = DayAdjustment(rule);
            contract.Edit();
            contract.FieldByName("M19")->SetAsInteger(rule);
            contract.Post();
            TakeSettlementSnapshot(std::move(lines));

            passEndText = DateToStr(start - 1);
            DateTimePicker3->SetDate(*earliest);
            const int savedMode = start > *earliest ? -1 : 0;
            startMode = 0;
            passTotals = {};
            otherReceivables = 0;
            passStartText = DateToStr(*earliest);
            if (*earliest <= start - 1) {
                jsum();
                prior = passTotals;
            }

            startMode = savedMode;
            DateTimePicker2->SetDate(start);
            passEndText = DateToStr(end);
            passStartText = DateToStr(start);
            jsum();

            const double periodReceivable = passTotals.Receivable();
            Form11->Edit4->SetText(MoneyText(periodReceivable));
            Form11->Panel2->Show();
            for (TControl* enabled : std::initializer_list<TControl*>{
                     Form11->BitBtn2, Form11->BitBtn5, Form11->BitBtn3, Form11->BitBtn6, Form11->CheckBox1})
                enabled->SetEnabled(true);

            suspensionRefundText = SuspensionRefundText(passTotals.holidayRefundTotal);
            const bool deposits = Form11->CheckBox2->Checked();
            const PaymentSums before = CountPayments(*Form11->Query2, number, start, std::nullopt, deposits);
            const PaymentSums during = CountPayments(*Form11->Query2, number, start, end, deposits);
            const double priorArrears = prior.Receivable() - before.received - before.waived;
            footerFigures = {priorArrears, periodReceivable, during.received, during.waived};
            const FormulaLines formula = BillFormula(passTotals, suspensionRefundText, footerFigures);
            Form11->Label5->SetCaption(formula.otherReceivables);
            Form11->Label8->SetCaption(formula.receivable);
            Form11->Label10->SetCaption(formula.arrears);

            if (!terminated) {
                const struct {
                    const char* field;
                    const char* name;
                    double value;
                } summary[] = {
                    {"M9", "应收租金", passTotals.rentTotal},
                    {"M16", "应收总额", periodReceivable},
                    {"M17", "其它应收(含赔偿)", otherReceivables},
                    {"M18", "假期退费", passTotals.holidayRefundTotal},
                    {"M12", "应收赔偿", passTotals.lossCompensationTotal},
                };
                // A result too large to keep is named by what it is: no one typed its figure. The figure is
                // judged as stored, rounded to the cent.
                for (const auto& figure : summary)
                    if (double stored = 0;
                        !TryStrToFloat(MoneyText(figure.value), stored) || !WithinNumberLimit(stored)) {
                        StopWith("结算结果“" + std::string(figure.name) + "”" + kNumberLimitText);
                        return;
                    }
                contract.Edit();
                for (const auto& figure : summary)
                    contract.FieldByName(figure.field)->SetAsString(MoneyText(figure.value));
                contract.FieldByName("M14")->SetAsString(Edit4->Text());
                contract.Post();
            }
        }
        Form11->Show();
        Form29->Hide();
        TellUndatedLines(undated);
    } catch (...) {
        Form29->Hide();
        throw;
    }
}
