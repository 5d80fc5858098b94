// The contract details window: layout, the direction mark of the number, and storing a contract.
#include "contracts/contract_details_window.h"

#include <algorithm>

#include "common/edit_password_gate.h"
#include "contracts/catalogue_window.h"
#include "contracts/change_locks.h"
#include "contracts/contract_numbering.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "contracts/daily_rent_update.h"
#include "contracts/price_list_window.h"
#include "data/table_defs.h"
#include "platform/db/query.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "platform/vcl/layout.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"

TForm15* Form15 = nullptr;
// Runs after a contract is stored when CheckBox1 is ticked. It starts as UpdateDailyRents, and an
// empty function is skipped.
std::function<void()> TForm15::dailyRentUpdate = UpdateDailyRents;

namespace {
// In the constructor each entry goes in after an empty line, so the memo shows them double-spaced.
// The entries are fixed-width pieces of paragraphs, not whole paragraphs.
const char* const kHelpLines[] = {
    "    客户信息是签订合同的对方信息。自动生成的合同号格式可在系统设置里进行更",
    "改，也可以自由输入，但不得与已有的合同号重复。",
    "    日期算法是指出库日期到退库日期天数的计算方法，如算两头是指出库当天和退",
    "库当天日期都计算在内。",
    "    格式价格，可根据签订的合同选择相应的一般或专项设置价格。点添加可新建一个",
    "价格套系，点修改可以可打开器材设置进行修改，以后新建合同时可以添加一个新的专",
    "项设置，也可以使用以前设置好的价格，不必每一个合同都添加一个价格。",
    "    如勾选更新租赁单据日租金，点确定后将根据器材设置的最新日租金更新本合同",
    "的所有已录入的租赁单据的日租金。如果两个合同使用同一个专项设置，修改此专项",
    "设置的日租金后，以后录入时这两个合同都会使用新的日租金。如果不勾选更新租赁",
    "单据日租金，以前录入的日租金不会改变，可以根据不同时间段使用不同的日租金，",
    "但是，不同算法，如累计算法和倒扣算法计算结果会有所不同。",
};

const char* const kNumberRequired = "合同号必须输入！";
const char* const kNumberUsed = "合同号重复，不能与已有的或已删除的合同号相同！";
const char* const kNumberHasDocuments = "此合同已有单据，不能更改合同号！";
const char* const kContractGone = "库中无此合同号！";
const char* const kBadDate = "请输入正确的日期格式!";
// Stored as the customer name when the name box is blank or spaces only.
const char* const kNewCustomer = "新客户";

// Only an upper-case 'Z' counts.
bool StartsWithZ(const std::string& number) {
    return !number.empty() && number[0] == 'Z';
}

// The rent-in mark "R": after a leading "Z", else after the six date digits.
std::string WithRentInMark(const std::string& number) {
    if (number.find('R') != std::string::npos) return number;
    if (StartsWithZ(number)) return "ZR" + Copy(number, 2, Length(number));
    if (Length(number) >= 6) return Copy(number, 1, 6) + "R" + Copy(number, 7, Length(number));
    return number;
}

std::string WithoutRentInMark(const std::string& number) {
    // Drops the second character after a leading Z, else the seventh, which is where
    // WithRentInMark puts the R. For example, "ZR0012" gives "Z0012" and "123456R7" gives
    // "1234567". Without any 'R' the number comes back unchanged.
    if (number.find('R') == std::string::npos) return number;
    if (StartsWithZ(number)) return "Z" + Copy(number, 3, Length(number));
    if (Length(number) >= 7) return Copy(number, 1, 6) + Copy(number, 8, Length(number));
    return number;
}

// The shared query is closed before and after, so any later check can reuse it whatever state it
// was left in. All parameters are bound as strings, and the result is the first column of the
// first row.
long long CountRows(TQuery& scratch, const std::string& sql,
                    const std::vector<std::pair<const char*, std::string>>& params) {
    scratch.Close();
    scratch.SetSQL(sql);
    for (const auto& [name, value] : params)
        scratch.ParamByName(name).SetAsString(value);
    scratch.Open();
    const long long count = scratch.Fields(0)->AsInteger();
    scratch.Close();
    return count;
}

// Any row of tavo3, deleted ones included, whose number equals this one without regard to case. The
// contract being changed (`own`, empty for a new one) does not count against itself.
bool NumberUsed(TQuery& scratch, const std::string& number, const std::string& own) {
    // Counts over tavo3 directly rather than through Table1's live-contracts filter, so deleted
    // contracts block a number too.
    return CountRows(scratch, "select count(*) from tavo3 where upper(m1) = upper(:n) and m1 <> :own",
                     {{"n", number}, {"own", own}}) > 0;
}

// Lines, payments, holiday periods or manual-sheet lines that name the contract, and the lines of its
// deleted documents ("*" + number), which an undo brings back under that number. A table whose file is
// missing has none.
bool HasDocuments(TQuery& scratch, const std::string& number) {
    // Each entry pairs a table file with the column naming the contract. The query uses the file
    // name without its extension, so "tavo21.DB" is queried as tavo21. The search stops at the
    // first table with a hit.
    const std::pair<const char*, const char*> tables[] = {
        {"tavo21.DB", "m10"}, {"tavo2.DB", "m10"}, {"taget.db", "m7"}, {"tavojr.DB", "m5"}};
    for (const auto& [file, column] : tables) {
        if (FindFileNoCase(GetCurrentDir(), file).empty()) continue;
        const std::string table = ChangeFileExt(file, "");
        // Table and column names come only from the fixed list above; the numbers are bound as
        // parameters.
        if (CountRows(scratch, "select count(*) from " + table + " where " + column + " in (:n, :deleted)",
                      {{"n", number}, {"deleted", "*" + number}}) > 0)
            return true;
    }
    return false;
}
} // namespace

TForm15::TForm15(TComponent* owner) : TForm(owner) {
    Name = "Form15";
    SetCaption("详细信息");
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(640);
    SetClientHeight(470);

    GroupBox1 = NewControl<TGroupBox>(this, this, "GroupBox1", 8, 8, 305, 150, "客户信息");
    Label5 = NewControl<TLabel>(this, GroupBox1, "Label5", 12, 24, 40, 13, "名称：");
    Edit5 = NewControl<TEdit>(this, GroupBox1, "Edit5", 120, 20, 175, 21);
    Label1 = NewControl<TLabel>(this, GroupBox1, "Label1", 12, 56, 40, 13, "地址：");
    Edit1 = NewControl<TEdit>(this, GroupBox1, "Edit1", 120, 52, 175, 21);
    Label2 = NewControl<TLabel>(this, GroupBox1, "Label2", 12, 88, 40, 13, "电话：");
    Edit2 = NewControl<TEdit>(this, GroupBox1, "Edit2", 120, 84, 175, 21);
    Label8 = NewControl<TLabel>(this, GroupBox1, "Label8", 12, 120, 108, 13, "经办人身份证号码：");
    Edit8 = NewControl<TEdit>(this, GroupBox1, "Edit8", 120, 116, 175, 21);

    GroupBox2 = NewControl<TGroupBox>(this, this, "GroupBox2", 320, 8, 312, 150, "合同信息");
    Label6 = NewControl<TLabel>(this, GroupBox2, "Label6", 12, 24, 60, 13, "合同类型：");
    // Read-only display of the direction text the radio buttons set; StoreContract writes it to
    // M20.
    Edit6 = NewControl<TEdit>(this, GroupBox2, "Edit6", 80, 20, 90, 21, kRentOutContract);
    Edit6->SetEnabled(false);
    RadioButton1 = NewControl<TRadioButton>(this, GroupBox2, "RadioButton1", 184, 22, 50, 17, "租出");
    RadioButton1->SetChecked(true);
    RadioButton2 = NewControl<TRadioButton>(this, GroupBox2, "RadioButton2", 240, 22, 50, 17, "租入");
    Label7 = NewControl<TLabel>(this, GroupBox2, "Label7", 12, 56, 60, 13, "合同号：");
    Edit7 = NewControl<TEdit>(this, GroupBox2, "Edit7", 80, 52, 150, 21);
    // FormShow enables the number box only when the numbering setting is free entry.
    Edit7->SetEnabled(false);
    Label4 = NewControl<TLabel>(this, GroupBox2, "Label4", 12, 88, 60, 13, "建立日期：");
    Edit4 = NewControl<TEdit>(this, GroupBox2, "Edit4", 80, 84, 150, 21);
    Label3 = NewControl<TLabel>(this, GroupBox2, "Label3", 12, 120, 60, 13, "合同号：");
    // Hidden, yet FillForChange fills Edit3 from M7 and StoreContract writes it back.
    Label3->SetVisible(false);
    Edit3 = NewControl<TEdit>(this, GroupBox2, "Edit3", 80, 116, 150, 21);
    Edit3->SetVisible(false);

    Label9 = NewControl<TLabel>(this, this, "Label9", 8, 172, 90, 13, "器材格式价格：");
    DBLookupComboBox1 = NewControl<TDBLookupComboBox>(this, this, "DBLookupComboBox1", 100, 168, 180, 21);
    DBLookupComboBox1->SetKeyField("M1");
    DBLookupComboBox1->SetListField("M1");
    DBLookupComboBox1->DropDownRows = 40;
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 286, 167, 45, 23, "添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 334, 167, 45, 23, "修改");
    RadioGroup2 = NewControl<TRadioGroup>(this, this, "RadioGroup2", 8, 196, 420, 40, "日期算法");
    RadioGroup2->SetColumns(4);
    RadioGroup2->Items().Assign({"只算头", "只算尾", "算两头", "两头都不算"});
    // The item index is stored in M19 unchanged and read back through DateCountingRuleOf.
    RadioGroup2->SetItemIndex(drTailOnly);
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 440, 212, 190, 17, "更新租赁单据日租金");
    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 244, 624, 180);
    DBGrid1->SetReadOnly(true);
    const std::pair<const char*, const char*> columns[] = {
        {"M2", "编号"}, {"M1", "名称"},         {"M3", "规格"},
        {"M4", "单位"}, {"M5", "日租金（元）"}, {"M10", "长度"},
        {"M8", "面积"}, {"M7", "重量"},         {"M11", "单价(丢陪,折算,销售)"}};
    for (const auto& [field, title] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    // Shows Form3's catalogue rows, so Form3 must already exist when this window is made.
    DBGrid1->SetDataSource(Form3->DataSource1.get());
    DBGrid1->Line().SetRules({}); // no command adds a line here: Insert adds none either

    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 150, 432, 90, 28, "确定");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 275, 432, 90, 28, "取消");
    BitBtn6 = NewControl<TBitBtn>(this, this, "BitBtn6", 400, 432, 90, 28, "帮   助");
    CloseBoxButton = BitBtn2;

    // Wide enough for the longest help line (38 characters of 12 pixels) to stay whole.
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 96, 8, 480, 400);
    Panel1->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel1, "Memo1", 8, 8, 464, 350);
    Memo1->SetReadOnly(true);
    for (const char* line : kHelpLines) {
        Memo1->Lines().Add("");
        Memo1->Lines().Add(line);
    }
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 202, 366, 75, 25, "关闭");

    Table1 = std::make_unique<TTable>("Table1", "tavo3.DB");
    Table1->SetFilter(kLiveContractsFilter);
    Table1->SetFiltered(true);
    Table1->Open();
    Query2 = std::make_unique<TQuery>("Query2");
    // Each bound box's maximum length comes from its contract column, so typed text fits when
    // stored.
    const std::pair<TEdit*, const char*> boundBoxes[] = {{Edit5, "M2"}, {Edit1, "M4"}, {Edit2, "M5"},
                                                         {Edit8, "M21"}, {Edit7, "M1"}, {Edit3, "M7"}};
    for (const auto& [box, column] : boundBoxes)
        box->SetMaxLength(ColumnSize(ContractTableDef(), column));

    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    RadioButton1->OnClick = [this](TObject* sender) { RadioButton1Click(sender); };
    RadioButton2->OnClick = [this](TObject* sender) { RadioButton2Click(sender); };
    DBLookupComboBox1->OnCloseUp = [this](TObject* sender) { DBLookupComboBox1CloseUp(sender); };
    SpeedButton1->OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
    SpeedButton2->OnClick = [this](TObject* sender) { SpeedButton2Click(sender); };
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
    BitBtn2->OnClick = [this](TObject* sender) { BitBtn2Click(sender); };
    BitBtn6->OnClick = [this](TObject* sender) { BitBtn6Click(sender); };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
}

// Takes the key from Form41's current row, so the combo shows whichever price list Form41's cursor
// is on.
void TForm15::ShowPriceListChoice() {
    // The price-list window is created after this one, so the combo joins its list on first use.
    DBLookupComboBox1->SetListSource(Form41->DataSource1.get());
    DBLookupComboBox1->SetKeyValue(Form41->Table1->FieldByName("M1")->AsString());
}

// Narrows Form3's rows, and so this window's grid too, to the equipment of the chosen price list.
void TForm15::FilterCatalogue() {
    Form3->Table1->SetFilter(PriceListEquipmentFilter(Form41->ChosenId()));
}

// Tag 0 marks a change; BitBtn1Click treats Tag 1 as a new contract. changedContract_ keeps the
// number the window was filled from, the target of the later store.
void TForm15::FillForChange() {
    TTable& contracts = *Table1;
    auto text = [&](const char* field) { return contracts.FieldByName(field)->AsString(); };
    Tag = 0;
    // The direction first: its mark must not alter the stored number shown after it.
    (text("M20") == kRentInContract ? RadioButton2 : RadioButton1)->SetChecked(true);
    changedContract_ = text("M1");
    Edit7->SetText(changedContract_);
    Edit5->SetText(text("M2"));
    Edit1->SetText(text("M4"));
    Edit2->SetText(text("M5"));
    Edit4->SetText(text("M6"));
    Edit3->SetText(text("M7"));
    Edit8->SetText(text("M21"));
    RadioGroup2->SetItemIndex(DateCountingRuleOf(contracts.FieldByName("M19")->AsOptionalInteger()));
    Form41->Table1->Locate("M2", {Variant(contracts.FieldByName("M15")->AsInteger())});
    ShowPriceListChoice();
    CheckBox1->SetVisible(true);
}

// shownContractNumber is what BitBtn1Click compares against, to decide whether the uniqueness
// check is needed.
void TForm15::FormShow(TObject*) {
    FilterCatalogue();
    shownContractNumber = Edit7->Text();
    if (Form16->RadioGroup3->ItemIndex() != cnFreeEntry) {
        Edit7->SetEnabled(false);
        return;
    }
    Edit7->SetEnabled(true);
    const std::string number = Edit7->Text();
    // Under free entry, a rent-out contract loses a leading rent-in mark: "ZR0012" becomes
    // "Z0012". Numbers without a leading Z are left as they are.
    if (RadioButton1->Checked() && number.compare(0, 2, "ZR") == 0) Edit7->SetText("Z" + number.substr(2));
}

// CheckBox1 is shown only by FillForChange, so the rent update is offered for changed contracts
// and hidden again here.
void TForm15::FormCloseQuery(TObject*, bool&) {
    CheckBox1->SetVisible(false);
}

void TForm15::RadioButton1Click(TObject*) {
    Edit6->SetText(kRentOutContract);
    Edit7->SetText(WithoutRentInMark(Edit7->Text()));
}

void TForm15::RadioButton2Click(TObject*) {
    Edit6->SetText(kRentInContract);
    Edit7->SetText(WithRentInMark(Edit7->Text()));
}

void TForm15::DBLookupComboBox1CloseUp(TObject*) {
    FilterCatalogue();
}

// Runs the price-list window's add command, then rebinds the combo so it shows the list now
// current there.
void TForm15::SpeedButton1Click(TObject*) {
    Form41->SpeedButton1->Click();
    ShowPriceListChoice();
}

void TForm15::SpeedButton2Click(TObject*) {
    Form41->BitBtn4->Click();
}

// While the edit lock is 1, the click only runs the prompting gate and stores nothing, whatever
// the answer.
void TForm15::BitBtn1Click(TObject*) {
    if (Locks->editLock == 1) {
        editPasswordGate(Locks->editLock, GateKind::PromptOnly);
        return;
    }
    const std::string number = Edit7->Text();
    if (number.empty()) {
        ShowMessage(kNumberRequired);
        return;
    }
    const bool newContract = Tag == 1;
    TQuery scratch("Query1"); // the number checks
    // An unchanged number of an existing contract skips the test. The contract's own stored number
    // never counts against it, so changing only its case passes.
    if (newContract || number != shownContractNumber) {
        if (NumberUsed(scratch, number, newContract ? "" : changedContract_)) {
            ShowMessage(kNumberUsed);
            return;
        }
    }
    // Documents name their contract by number: a new number would orphan them.
    if (!newContract && number != changedContract_ && HasDocuments(scratch, changedContract_)) {
        ShowMessage(kNumberHasDocuments);
        return;
    }
    if (!editPasswordGate(Locks->deleteLock, GateKind::FullCheck)) return;
    std::string dateText = Edit4->Text();
    // Slashes become dashes before parsing, so both separators are accepted.
    std::replace(dateText.begin(), dateText.end(), '/', '-');
    TDateTime opened;
    if (!TryStrToDate(dateText, opened)) {
        ShowMessage(kBadDate);
        return;
    }
    if (Trim(Edit5->Text()).empty()) Edit5->SetText(kNewCustomer);

    // A change goes into the contract the window was filled from, wherever the cursor went meanwhile.
    if (newContract) {
        Table1->Append();
    } else {
        // The row is found again by the stored number. If it was removed meanwhile, nothing is
        // written.
        if (!Table1->Locate("M1", {Variant(changedContract_)})) {
            ShowMessage(kContractGone);
            return;
        }
        Table1->Edit();
    }
    // On failure StoreContract cancels the row and rethrows, so the steps below are skipped.
    StoreContract(opened);

    const std::string name = Edit5->Text();
    // Later stores from this window now target the row under its new number.
    changedContract_ = number;
    Current->Set(name, number);
    Form2->Edit1->SetText(number);
    Form2->PanelC();
    Hide();
    Current->dayAdjustment = DayAdjustment(RadioGroup2->ItemIndex());
    // Runs only after the contract is posted and the current contract updated, so the update sees
    // the stored contract.
    if (CheckBox1->Checked() && dailyRentUpdate) dailyRentUpdate();
    CheckBox1->SetChecked(false);
    CheckBox1->SetVisible(false);
}

// Table1 must already be in append or edit state. Every store, new or changed, writes "0.00" to M3
// and the not-terminated mark to M11. M8 joins name and number: "ABC" and "Z0012" give
// "ABC(Z0012)". M15 takes the chosen price list's id.
void TForm15::StoreContract(TDateTime opened) {
    TTable& row = *Table1;
    auto set = [&](const char* field, const std::string& value) {
        row.FieldByName(field)->SetAsString(value);
    };
    try {
        set("M3", "0.00");
        set("M1", Edit7->Text());
        set("M2", Edit5->Text());
        set("M8", Edit5->Text() + "(" + Edit7->Text() + ")");
        set("M4", Edit1->Text());
        set("M5", Edit2->Text());
        set("M20", Edit6->Text());
        set("M21", Edit8->Text());
        row.FieldByName("M6")->SetAsDateTime(opened);
        set("M7", Edit3->Text());
        set("M11", kNotTerminatedMark);
        row.FieldByName("M15")->SetAsInteger(Form41->ChosenId());
        row.FieldByName("M19")->SetAsInteger(RadioGroup2->ItemIndex());
        row.Post();
    } catch (...) {
        // The contracts data set is everybody's: it must not stay half edited.
        row.Cancel();
        throw;
    }
}

// Hides without storing; the window's boxes keep what was typed.
void TForm15::BitBtn2Click(TObject*) {
    CheckBox1->SetVisible(false);
    Hide();
}

void TForm15::BitBtn6Click(TObject*) {
    // The help panel is put back at its fixed place each time before it is shown.
    Panel1->SetBounds(96, 8, Panel1->Width(), Panel1->Height());
    Panel1->Show();
}

void TForm15::Button1Click(TObject*) {
    Panel1->Hide();
}
