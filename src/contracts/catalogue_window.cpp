// The catalogue editor: layout, the code checks, soft deletion with undo, the gates and the close purge.
#include "contracts/catalogue_window.h"

#include "common/edit_password_gate.h"
#include "common/flag_during.h"
#include "common/grid_enter_key.h"
#include "contracts/change_locks.h"
#include "contracts/price_list_window.h"
#include "platform/db/query.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/layout.h"
#include "shell/program_pictures.h"
#include "shell/settings_window.h"

TForm3* Form3 = nullptr;

namespace {
const char* const kCodeRequired = "编号必须输入！";
const char* const kCodeUsed = "库中已经有此编号，不能重复！";
const char* const kOutOfEveryList = "*";
const char* const kPurge = "delete from tavo where m2='*' or m2=''";

// One paragraph a line; the memo wraps them.
const char* const kHelpLines[] = {
    "    单位请从下拉列表中选择或直接输入，如“米”、“平米”、“根”、“块”、“吨”。",
    "    按米出租的器材（如钢管），单位填“米”，并在长度(米)一栏填入每根的长度，录入单据时输入根数即可"
    "自动换算出米数；按平米出租的器材在面积(平米)一栏填入每件的面积。",
    "    名称和规格相同而单位不同的器材，编号请用不同的字母区分，如按平米计的P3012和按块计的Z3012。",
    "    编号必须输入，同一价格格式内不能重复。",
};

std::string ChosenListId() {
    return IntToStr(Form41->ChosenId());
}
} // namespace

TForm3::TForm3(TComponent* owner) : TForm(owner) {
    Name = "Form3";
    SetCaption("器材设置");
    SetBorderStyle(bsSingle);
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);
    SetClientWidth(700);
    SetClientHeight(420);

    Panel2 = NewControl<TPanel>(this, this, "Panel2", 0, 0, 700, 30);
    Panel2->SetAlign(alTop);
    Panel2->SetBevelOuter(bvNone);
    const std::tuple<TSpeedButton*&, const char*, const char*, int> buttons[] = {
        {SpeedButton1, "SpeedButton1", "添加", 4},   {SpeedButton2, "SpeedButton2", "删除", 64},
        {SpeedButton3, "SpeedButton3", "插入", 124}, {SpeedButton5, "SpeedButton5", "撤消", 184},
        {SpeedButton4, "SpeedButton4", "帮助", 244},
    };
    for (const auto& [button, name, caption, left] : buttons) {
        button = NewControl<TSpeedButton>(this, Panel2, name, left, 3, 58, 24, caption);
        button->SetFlat(true);
    }
    Label1 = NewControl<TLabel>(this, Panel2, "Label1", 330, 8, 360, 13);
    Label1->Font().SetStyle(fsBold);

    Panel3 = NewControl<TPanel>(this, this, "Panel3", 0, 380, 700, 40);
    Panel3->SetAlign(alBottom);
    Panel3->SetBevelOuter(bvNone);
    // Centred in the bottom bar; the border is fixed, so the width never changes afterwards.
    BitBtn4 = NewControl<TBitBtn>(this, Panel3, "BitBtn4", (700 - 75) / 2, 6, 75, 28);
    BitBtn4->SetGlyph(ProgramPicture("button_close.png"));
    BitBtn4->ClosesWindow = true;

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 0, 30, 700, 350);
    DBGrid1->SetAlign(alClient);
    const std::tuple<const char*, const char*, int> columns[] = {
        {"M2", "编号", 64},          {"M1", "名称", 87},       {"M3", "规格", 80},
        {"M4", "单位", 69},          {"M5", "日租金（元）", 71}, {"M10", "长度(米)", 51},
        {"M8", "面积(平米)", 64},    {"M7", "重量（吨）", 64}, {"M11", "单价(丢陪,折算,销售)", 127},
    };
    for (const auto& [field, title, width] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        column->SetWidth(width);
    }
    DBGrid1->Columns()[0]->SetColor(clBtnFace);
    TColumn* unit = DBGrid1->Columns()[3];
    unit->PickList.Assign({"M", "M2", "米", "平米", "台", "根", "块", "个", "吨", "副", "套"});
    unit->DropDownRows = 11;

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 110, 60, 480, 260);
    Panel1->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel1, "Memo1", 8, 8, 464, 210);
    Memo1->SetReadOnly(true);
    for (const char* line : kHelpLines)
        Memo1->Lines().Add(line);
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 202, 226, 75, 25, "关闭");

    Table1 = std::make_unique<TTable>("Table1", "tavo.DB");
    Table1->SetFilter("m2<>'*'");
    Table1->SetFiltered(true);
    Table1->Open();
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    DBGrid1->SetDataSource(DataSource1.get());
    LineRules lineRules; // Insert is 插入
    lineRules.insertButton = SpeedButton3;
    DBGrid1->Line().SetRules(std::move(lineRules));
    Query1 = std::make_unique<TQuery>("Query1");

    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Memo1->OnClick = [this](TObject* s) { Button1Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    DBGrid1->OnColExit = [this](TObject* s) { DBGrid1ColExit(s); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->OnCellClick = [this](TColumn* c) { DBGrid1CellClick(c); };
    Table1->BeforeScroll = [this](TDataSet* d) { Table1BeforeScroll(d); };
    Table1->AfterScroll = [this](TDataSet* d) { Table1AfterScroll(d); };
    Table1->BeforeEdit = [this](TDataSet* d) { Table1BeforeEdit(d); };
    Table1->OnNewRecord = [this](TDataSet* d) { Table1NewRecord(d); };
    Table1->BeforePost = [this](TDataSet* d) { Table1BeforePost(d); };
    Table1->BeforeDelete = [this](TDataSet* d) { Table1BeforeDelete(d); };
    DataSource1->OnDataChange = [this](TDataSource* s, TField* f) { DataSource1DataChange(s, f); };
}

std::string PriceListEquipmentFilter(long long priceListId) {
    // The id is an integer, so nothing typed reaches the filter.
    return "m2<>'*' and (mz is null or mz=0) and m13='" + IntToStr(priceListId) + "'";
}

std::string TForm3::Code() const {
    return Table1->FieldByName("M2")->AsString();
}

bool TForm3::CodeMissing() const {
    return !Table1->IsEmpty() && Code().empty();
}

long long TForm3::RowsWithCode(const std::string& listId) {
    Query1->Close();
    Query1->SetSQL("select count(*) from tavo where upper(m2) = upper(:code) and m13 = :id");
    Query1->ParamByName("code").SetAsString(Code());
    Query1->ParamByName("id").SetAsString(listId);
    Query1->Open();
    const long long rows = Query1->Fields(0)->AsInteger();
    Query1->Close();
    return rows;
}

void TForm3::FormShow(TObject*) {
    // Opened anew, nothing is typed yet: a row the last close stored asks for no uniqueness check.
    DBGrid1->Line().ClearChange();
    DBGrid1->SetFocus();
}

void TForm3::SpeedButton1Click(TObject*) {
    Table1->Append();
    DBGrid1->SetSelectedIndex(0);
    DBGrid1->SetFocus();
}

void TForm3::SpeedButton3Click(TObject*) {
    Table1->Insert();
    DBGrid1->SetSelectedIndex(0);
    DBGrid1->SetFocus();
}

void TForm3::SpeedButton2Click(TObject*) {
    if (!editPasswordGate(Locks->deleteLock, GateKind::FullCheck)) return;
    TTable& rows = *Table1;
    // What is being typed into a stored row is handed over first: a text its cell refuses stops the
    // deletion before it marks anything, so that no mark waits in the row for the next post.
    if (rows.State() == dsEdit) rows.UpdateRecord();
    if (rows.State() == dsInsert) {
        // A new row nothing was typed into is simply dropped; a typed one is stored first, so that its
        // deletion can be undone like any other.
        if (!rows.Modified()) {
            rows.Cancel();
            return;
        }
        rows.Post();
    }
    if (rows.IsEmpty()) return;
    const TBookmark row = rows.GetBookmark();
    const std::string code = Code();
    const LineEntry::Writing writing(DBGrid1->Line(), {row});
    rows.Edit();
    rows.FieldByName("M2")->SetAsString("*");
    rows.Post();
    lastDeletedRow = row;
    lastDeletedCode = code;
}

void TForm3::SpeedButton5Click(TObject*) {
    skipScrollCheck = 1;
    TTable& rows = *Table1;
    rows.Cancel();
    if (lastDeletedRow == 0) return;
    const TBookmark row = lastDeletedRow;
    const LineEntry::Writing writing(DBGrid1->Line(), {row});
    // The row is found by its identity with the filter off; a row purged since is not brought back.
    rows.SetFiltered(false);
    try {
        if (rows.BookmarkValid(row)) {
            rows.GotoBookmark(row);
            rows.Edit();
            rows.FieldByName("M2")->SetAsString(lastDeletedCode);
            rows.Post();
        }
    } catch (...) {
        rows.Cancel();
        rows.SetFiltered(true);
        throw;
    }
    rows.SetFiltered(true);
    if (rows.BookmarkValid(row)) rows.GotoBookmark(row);
    lastDeletedRow = 0;
}

void TForm3::SpeedButton4Click(TObject*) {
    Panel1->Show();
}

void TForm3::Button1Click(TObject*) {
    Panel1->Hide();
}

void TForm3::DBGrid1ColExit(TObject*) {
    if (DBGrid1->SelectedIndex() != 0) return;
    if (Code().empty()) {
        ShowMessage(kCodeRequired);
        return;
    }
    // A row left as it was keeps its list and asks nothing.
    if (!DBGrid1->RowChangedByUser()) return;
    DBGrid1->RowCompleted();
    FlagDuring programEdits(gridEditing, 0, 1);
    TTable& rows = *Table1;
    const std::string listId = ChosenListId();
    rows.Edit();
    rows.FieldByName("M13")->SetAsString(listId);
    rows.Post();
    if (RowsWithCode(listId) > 1) {
        ShowMessage(kCodeUsed);
        // Out of every list, stored at once: no Esc or 删除 afterwards takes the duplicate back into its list.
        rows.Edit();
        rows.FieldByName("M13")->SetAsString(kOutOfEveryList);
        rows.Post();
    }
}

void TForm3::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    GridKeyFlags flags;
    flags.skipNextEnter = &skipNextEnter;
    gridEnterKey(kCatalogueGridKeys, flags, Form16->RadioGroup1->ItemIndex(), DBGrid1->SelectedIndex(), key,
                 shift);
}

void TForm3::DBGrid1CellClick(TColumn*) {
    GridKeyFlags flags;
    flags.skipNextEnter = &skipNextEnter;
    gridCellClick(flags);
}

void TForm3::Table1BeforeScroll(TDataSet*) {
    if (skipScrollCheck != 0 || !Visible() || Table1->IsEmpty()) return;
    if (Code().empty()) ShowMessage(kCodeRequired); // the move goes on
}

void TForm3::Table1AfterScroll(TDataSet*) {
    skipScrollCheck = 1;
}

void TForm3::DataSource1DataChange(TDataSource*, TField* field) {
    if (field) skipScrollCheck = 0; // a typed value: the row is checked when it is left
}

void TForm3::Table1BeforeEdit(TDataSet*) {
    storedCode_ = Code();
    if (gridEditing > 0) editPasswordGateOrAbort(Locks->editLock);
}

// A stored item whose code was erased: its code is taken back when the line is stored, so the close's
// purge never deletes an item for it. An item deleted with 删除 has no code to take back.
bool TForm3::CodeToTakeBack() const {
    return Table1->State() == dsEdit && Code().empty() && !storedCode_.empty() && storedCode_ != kOutOfEveryList;
}

void TForm3::Table1NewRecord(TDataSet*) {
    editPasswordGateOrAbort(Locks->addLock);
    skipScrollCheck = 0;
}

void TForm3::Table1BeforePost(TDataSet*) {
    TTable& rows = *Table1;
    if (CodeToTakeBack()) {
        ShowMessage(kCodeRequired);
        rows.FieldByName("M2")->SetAsString(storedCode_);
    }
    TField* list = rows.FieldByName("M13");
    if (rows.State() != dsInsert || !list->AsString().empty()) return;
    // A new row left before its code column: it still joins the list, under the same uniqueness rule.
    const std::string listId = ChosenListId();
    list->SetAsString(listId);
    if (!Code().empty() && RowsWithCode(listId) > 0) {
        ShowMessage(kCodeUsed);
        list->SetAsString(kOutOfEveryList);
    }
}

void TForm3::Table1BeforeDelete(TDataSet*) {
    editPasswordGateOrAbort(Locks->deleteLock);
}

void TForm3::BitBtn4Click(TObject*) {
    if (CodeMissing()) {
        ShowMessage(kCodeRequired);
        return;
    }
    SaveAndPurge();
}

void TForm3::FormCloseQuery(TObject*, bool&) {
    gridEditing = 0;
    if (CodeMissing() && !CodeToTakeBack()) {
        // Out of the list, so the purge takes it (a new row too).
        const LineEntry::Writing writing(DBGrid1->Line(), {Table1->GetBookmark(), kNewRow});
        Table1->Edit();
        Table1->FieldByName("M13")->SetAsString(kOutOfEveryList);
        Table1->Post();
    }
    SaveAndPurge();
}

void TForm3::SaveAndPurge() {
    gridEditing = 0;
    if (!Table1->IsEmpty()) {
        const LineEntry::Writing writing(DBGrid1->Line(), {Table1->GetBookmark(), kNewRow});
        Table1->Edit();
        Table1->Post();
    }
    Hide();
    TQuery purge("Query1");
    purge.SetSQL(kPurge);
    purge.ExecSQL();
    // The row 撤消 would bring back is gone, and its row id may be given to the next new row.
    lastDeletedRow = 0;
    // The purge went past the grid's rows: they are read again, so no purged line is shown or written next.
    Table1->Refresh();
}
