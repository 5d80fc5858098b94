// The price-list window: layout, adding, renaming and deleting lists, and opening a list's catalogue.
#include "contracts/price_list_window.h"

#include "common/edit_password_gate.h"
#include "common/flag_during.h"
#include "contracts/catalogue_window.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/price_list_rules.h"
#include "contracts/shared_line_tables.h"
#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/application.h"
#include "platform/vcl/layout.h"
#include "shell/program_pictures.h"

// Null until an instance is assigned.
TForm41* Form41 = nullptr;

namespace {
// Shown in the read-only memo of the help panel.
const char* const kHelpLines[] = {
    "    从列表中选择一个器材设置格式，点确定按钮即可打开进行编辑。",
    "    点添加可新建一个专项设置，它是一般格式的复制，可以在此基础上修改价格。",
    "    在名称框中输入新的名称，点更改即可为选中的格式命名。",
};

// Copied from a general row into the new list; M13 gets the list's id.
const char* const kCopiedColumns[] = {"M2", "M1", "M3", "M4", "M5",  "M6",  "M7",
                                      "M8", "M9", "M10", "M11", "M12", "Mz"};

} // namespace

TForm41::TForm41(TComponent* owner) : TForm(owner) {
    Name = "Form41";
    SetCaption("器材设置");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(330);
    SetClientHeight(300);

    Label1 = NewControl<TLabel>(this, this, "Label1", 16, 12, 200, 13, "请选择器材设置格式：");
    DBLookupListBox1 = NewControl<TDBLookupListBox>(this, this, "DBLookupListBox1", 16, 32, 210, 180);
    Label2 = NewControl<TLabel>(this, this, "Label2", 16, 226, 40, 13, "名称：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 56, 222, 170, 21);
    // The name box is limited to the size of the M1 column in the price-list table definition.
    Edit1->SetMaxLength(ColumnSize(PriceListTableDef(), "M1"));
    SpeedButton6 = NewControl<TSpeedButton>(this, this, "SpeedButton6", 240, 221, 70, 24, "更改");
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 240, 32, 70, 25, "添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 240, 64, 70, 25, "删除");
    SpeedButton4 = NewControl<TSpeedButton>(this, this, "SpeedButton4", 240, 96, 70, 25, "帮助");
    for (TSpeedButton* button : {SpeedButton6, SpeedButton1, SpeedButton2, SpeedButton4})
        button->SetFlat(true);
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 128, 260, 75, 30);
    BitBtn4->SetGlyph(ProgramPicture("button_ok.png"));

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 10, 32, 310, 184);
    // The help panel lies over the list and starts hidden; 帮助 shows it and 关闭 hides it.
    Panel1->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel1, "Memo1", 8, 8, 294, 136);
    Memo1->SetReadOnly(true);
    for (const char* line : kHelpLines)
        Memo1->Lines().Add(line);
    Button3 = NewControl<TButton>(this, Panel1, "Button3", 117, 150, 75, 25, "关闭");

    Table1 = std::make_unique<TTable>("Table1", "pric.db");
    // Lists named "*" are deleted ones and are hidden, but their rows stay in pric.db, so the
    // count used for new ids includes them.
    Table1->SetFilter("m1<>'*'");
    Table1->SetFiltered(true);
    Table1->Open();
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    Query1 = std::make_unique<TQuery>("Query1");
    // Key and shown field are both the name M1, so the box selects by name; FormShow sets its key
    // from the current row's name.
    DBLookupListBox1->SetKeyField("M1");
    DBLookupListBox1->SetListField("M1");
    DBLookupListBox1->SetListSource(DataSource1.get());

    OnShow = [this](TObject* s) { FormShow(s); };
    DBLookupListBox1->OnClick = [this](TObject* s) { DBLookupListBox1Click(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
}

long long TForm41::ChosenId() const {
    // Read from the table's current row.
    return Table1->FieldByName("M2")->AsInteger();
}

std::string TForm41::ChosenName() const {
    return Table1->FieldByName("M1")->AsString();
}

void TForm41::FormShow(TObject*) {
    // Puts the current row's name into the box and the name edit each time the window is shown.
    DBLookupListBox1->SetKeyValue(Variant(ChosenName()));
    Edit1->SetText(ChosenName());
}

void TForm41::DBLookupListBox1Click(TObject*) {
    Edit1->SetText(ChosenName());
}

void TForm41::CopyGeneralList(long long listId) {
    // Borrows Form15's Query2 and Form3's Table1; the query's SQL is replaced and the query closed
    // at the end. It selects the rows whose M13 is '0', without those whose M2 is "*".
    TQuery& general = *Form15->Query2;
    general.Close();
    general.SetSQL("select * from tavo where m2<>'*' and m13='0'");
    general.Open();
    TTable& catalogue = *Form3->Table1;
    // Program copies ask no password: the add lock is off meanwhile, both locks as they were afterwards.
    FlagDuring addLock(Locks->addLock, 0);
    FlagDuring editLock(Locks->editLock, Locks->editLock);
    // The appends run while batch is in scope; at return the batch ends first, then the edit lock,
    // then the add lock.
    TWriteBatch batch(catalogue.Database());
    for (; !general.Eof(); general.Next()) {
        catalogue.Append();
        // A column missing on either side is skipped rather than failing. M13 is not among the
        // copied columns; it is set next.
        for (const char* column : kCopiedColumns)
            if (TField* from = general.FindField(column))
                if (TField* to = catalogue.FindField(column)) to->SetValue(from->Value());
        // Example: list id -4 stores M13 as the text "-4".
        catalogue.FieldByName("M13")->SetAsString(IntToStr(listId));
        catalogue.Post();
    }
    general.Close();
}

void TForm41::SpeedButton1Click(TObject*) {
    if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    Query1->Close();
    Query1->SetSQL("select count(*) from pric");
    Query1->Open();
    // count(*) counts every row of pric, deleted ones included: with 4 rows the new list gets id
    // -4 and name "专项设置4".
    const NewPriceList list = NewPriceListFor(static_cast<int>(Query1->Fields(0)->AsInteger()));
    Query1->Close();
    Table1->Append();
    Table1->FieldByName("M1")->SetAsString(list.name);
    Table1->FieldByName("M2")->SetAsInteger(list.id);
    Table1->Post();

    // Catalogue rows already carrying this id are removed first, so after the copy the list holds
    // only the rows copied from the general list.
    Query1->SetSQL("delete from tavo where m13 = :id");
    Query1->ParamByName("id").SetAsString(IntToStr(list.id));
    Query1->ExecSQL();
    FlagDuring noScrollCheck(Form3->skipScrollCheck, 1, 0);
    CopyGeneralList(list.id);
}

void TForm41::SpeedButton6Click(TObject*) {
    if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    const std::string name = Edit1->Text();
    // An empty name leaves the current row unchanged.
    if (name.empty()) return;
    Table1->Edit();
    Table1->FieldByName("M1")->SetAsString(name);
    Table1->Post();
}

void TForm41::SpeedButton2Click(TObject*) {
    if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    // The general list is recognised by its id, so renaming it does not make it deletable.
    if (ChosenId() == kGeneralPriceListId) {
        ShowMessage("一般格式价格不能删除！");
        return;
    }
    if (Application->MessageBox("确实要删除" + ChosenName() + "吗？", "", MB_YESNO) != IDYES) return;
    Table1->Edit();
    // Deleting only renames the list to "*": the table filter hides it, while its row and its
    // catalogue rows stay.
    Table1->FieldByName("M1")->SetAsString(kDeletedPriceListName);
    Table1->Post();
}

void TForm41::SpeedButton4Click(TObject*) {
    Panel1->Show();
}

void TForm41::Button3Click(TObject*) {
    Panel1->Hide();
}

void TForm41::BitBtn4Click(TObject*) {
    // The flags are raised before the filter changes; skipScrollCheck is lowered only after Form3
    // is shown.
    LineTables->gridEditing = 1;
    Form3->gridEditing = 1;
    Form3->skipScrollCheck = 1;
    const long long id = ChosenId();
    TTable& catalogue = *Form3->Table1;
    catalogue.SetFilter(PriceListEquipmentFilter(id));
    // An emptied special list starts again from the general list; the general list has nothing to copy.
    if (catalogue.IsEmpty() && id != kGeneralPriceListId) {
        CopyGeneralList(id);
        // Set again after the copy so the rows just appended are filtered anew.
        catalogue.SetFilter(PriceListEquipmentFilter(id));
    }
    // Form3's label gets the list's name, and this window hides once Form3 is shown.
    Form3->Label1->SetCaption(ChosenName());
    Form3->Show();
    Form3->skipScrollCheck = 0;
    Hide();
}
