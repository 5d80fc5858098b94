// The settlement period: the start and end boxes with their shared calendar, the start rule (最早,
// 接上次结算日期), the end rule (截止到上月, 截止到本月) and the terminated-contract clamp.
#include "common/flag_during.h"
#include "common/please_wait.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/movement_lines.h"
#include "platform/vcl/dialogs.h"
#include "settlement/settlement_window.h"

// Held at 1 while code fills the date boxes, so their change handlers keep RadioGroup3's rule.
// Entering a box or pressing UpDown1 sets it back to 0.
int dateLoadingFlag = 0;

namespace {
const char* const kTerminatedEnd = "该合同已终结，结算截止日期不能大于终结前的结算日期！";
} // namespace

// Gives the terminated contract's last settlement date (M14) only when M14 reads as a date and the
// end lies after it. An end equal to that date, or a contract that is not terminated, gives
// nothing.
std::optional<TDateTime> TerminatedClamp(TDataSet& contract, TDateTime end) {
    if (!IsTerminated(contract.FieldByName("M11")->AsString())) return std::nullopt;
    TDateTime last;
    if (!TryStrToDate(contract.FieldByName("M14")->AsString(), last) || end <= last) return std::nullopt;
    return last;
}

void TForm1::WirePeriodHandlers() {
    Edit6->OnClick = [this](TObject*) { StartDayClick(); };
    Edit8->OnClick = [this](TObject*) {
        dateSeparatorProbe();
        periodEnd->DayClick();
    };
    // A day change by the user frees the end from its rule.
    for (TEdit* day : {Edit6, Edit8})
        day->OnChange = [this](TObject*) {
            if (dateLoadingFlag == 0) RadioGroup3->SetItemIndex(-1);
        };
    // Touching a box ends whatever filling a rule left unfinished.
    for (TWinControl* box : std::initializer_list<TWinControl*>{Edit5, ComboBox1, Edit7, ComboBox2, Edit8, UpDown2})
        box->OnEnter = [](TObject*) { dateLoadingFlag = 0; };
    UpDown1->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { dateLoadingFlag = 0; };
    // A pick fills the boxes itself: their change rules stay out of it.
    TNotifyEvent pick = MonthCalendar1->OnClick;
    MonthCalendar1->OnClick = [pick](TObject* sender) {
        const FlagDuring loading(dateLoadingFlag, 1, 0);
        pick(sender);
    };
    RadioGroup1->OnClick = [this](TObject* s) { RadioGroup1Click(s); };
    RadioGroup3->OnClick = [this](TObject* s) { RadioGroup3Click(s); };
}

// A box that does not read as a date leaves the picker as it was.
void TForm1::BoxIntoPicker(const DateEntryTriple& box, TDateTimePicker* picker) {
    TDateTime date;
    if (box.TryDate(date)) picker->SetDate(date);
}

void TForm1::ClearRules() {
    RadioGroup1->SetItemIndex(-1);
    RadioGroup3->SetItemIndex(-1);
}

// A typed start drops both rules, and startMode -1 marks a start that no rule chose.
void TForm1::StartBoxChanged() {
    ClearRules();
    startMode = -1;
    BoxIntoPicker(*periodStart, DateTimePicker2);
}

void TForm1::EndBoxChanged() {
    RadioGroup3->SetItemIndex(-1);
    BoxIntoPicker(*periodEnd, DateTimePicker1);
}

// When Edit5 is empty, the start is first set to the first of the current month, then the day is
// picked.
void TForm1::StartDayClick() {
    dateSeparatorProbe();
    if (Edit5->Text().empty()) {
        int year, month, day;
        DecodeDate(Date(), year, month, day);
        periodStart->SetDate(year, month, 1);
    }
    periodStart->DayClick();
}

// For example, a last date on the 17th gives a period from the 1st to the 17th of that month,
// copied into both pickers.
void TForm1::SetPeriodToMonthOf(TDateTime last) {
    int year, month, day;
    DecodeDate(last, year, month, day);
    periodStart->SetDate(year, month, 1);
    periodEnd->SetDate(year, month, day);
    BoxIntoPicker(*periodStart, DateTimePicker2);
    BoxIntoPicker(*periodEnd, DateTimePicker1);
}

void TForm1::FormShow(TObject*) {
    BoxIntoPicker(*periodEnd, DateTimePicker1);
    BoxIntoPicker(*periodStart, DateTimePicker2);
    // With no contract row there is nothing to clamp, but the pickers are still filled from the
    // boxes.
    if (Form15->Table1->IsEmpty()) return;
    if (const auto last = TerminatedClamp(*Form15->Table1, DateTimePicker1->Date())) {
        SetPeriodToMonthOf(*last);
        RadioGroup3->SetItemIndex(-1);
    }
}

void TForm1::RadioGroup1Click(TObject*) {
    dateLoadingFlag = 1;
    RadioGroup3->SetItemIndex(-1);
    try {
        TDataSet& contract = *Form15->Table1;
        const std::string lastSettled = contract.FieldByName("M14")->AsString();
        // Index 1 with a stored settlement date starts the day after it (startMode 1). Any other
        // case searches for the earliest rent-out (startMode 0), and a failed search counts as
        // none.
        if (RadioGroup1->ItemIndex() == 1 && !lastSettled.empty()) {
            DateTimePicker2->SetDate(StrToDate(lastSettled) + 1);
            startMode = 1;
        } else {
            ShowPleaseWait("  正在查找最早日期，请稍等...");
            startMode = 0;
            std::optional<TDateTime> earliest;
            try {
                earliest = EarliestRentOut(*Query1, Current->Number());
            } catch (const std::exception&) {
            }
            Form29->Hide();
            if (!earliest) {
                ShowMessage("   此合同您还没有录入" + Form18->Label1->Caption() + "！   ");
                dateLoadingFlag = 0;
                return;
            }
            DateTimePicker2->SetDate(*earliest);
            dateSeparatorProbe();
        }
        // The start boxes are filled from the picker while the flag is 1, so their changes clear
        // no rule.
        int year, month, day;
        DecodeDate(DateTimePicker2->Date(), year, month, day);
        Edit6->SetText(std::to_string(day));
        UpDown1->SetPosition(year);
        ComboBox1->SetText(std::to_string(month));
    } catch (const std::exception&) {
        // Any other failure, such as an M14 that is no date, leaves startMode at -1.
        startMode = -1;
    }
    dateLoadingFlag = 0;
}

void TForm1::RadioGroup3Click(TObject*) {
    dateLoadingFlag = 1;
    RadioGroup1->SetItemIndex(-1);
    startMode = -1;
    TDateTime target = Date();
    // Index 0 ends at the last day of the previous month. Any other index ends today, which
    // reaches DateTimePicker1 only through SetPeriodToMonthOf.
    if (RadioGroup3->ItemIndex() == 0) {
        target = StartOfMonth(Date()) - 1;
        DateTimePicker1->SetDate(target);
    }
    // At start-up no contract is current yet: the clamp waits for the window to be shown.
    if (Visible() && !Form15->Table1->IsEmpty()) {
        if (const auto last = TerminatedClamp(*Form15->Table1, target)) {
            ShowMessage(kTerminatedEnd);
            RadioGroup3->SetItemIndex(-1);
            target = *last;
        }
    }
    // The start also moves, to the first of the end's month: an end on the 15th of a month gives
    // the 1st to the 15th.
    SetPeriodToMonthOf(target);
    dateLoadingFlag = 0;
}
