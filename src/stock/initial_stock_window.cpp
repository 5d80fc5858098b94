// The initial-stock window: layout, the completion of a catalogue row, closing and the way to the
// catalogue editor.
#include "stock/initial_stock_window.h"

#include "common/grid_enter_key.h"
#include "common/optional_fields.h"
#include "common/pieces_quantity.h"
#include "contracts/price_list_window.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/exception.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/layout.h"
#include "shell/program_pictures.h"
#include "shell/settings_window.h"
#include "stock/stock_window.h"

TForm46* Form46 = nullptr;

namespace {
enum : int { kPiecesColumn = 4, kQuantityColumn = 5 };

const char* const kToCatalogueEditor = "此项操作需要到器材设置的基础器材设置中进行，是否继续？";

// After the first line an empty line stands between each two.
const char* const kHelpLines[] = {
    "　　本表的器材编号、名称、规格和计量单位均来自器材设置",
    "的一般格式设置，除初始件数外，其它不可修改，如要添加修",
    "改需到器材设置中的一般格式中编辑。初始件数和数量这里是",
    "指在使用本软件之前的库存。件数这里一般是指根数、个数、",
    "块数或台数等。输入件数后，数量会自动换算。如果某材料只",
    "有以重量等单位计量，如只有吨数，不存在件数，则初始件数",
    "等同初始数量，输入件数后，数量会自动填入与件数相同的数",
    "字。",
    "　　如果在软件使用一段时间后才进行初始数量录入，则需要",
    "先进行库存盘点。这时初始件数等于实际库存件数－净租入件",
    "数＋销售件数－购进件数＋在用件数＋丢失件数－折算件数。",
    "如果最开始初始件数是0，则使用一段时间后初始件数等于实际",
    "库存件数－统计库存件数。",
};

// Enter is Tab in the pieces column only; catalogue rows are never removed here.
constexpr GridKeyRule kInitialStockGridKeys{true, false, -1, kPiecesColumn, false, false};
} // namespace

TForm46::TForm46(TComponent* owner) : TForm(owner) {
    Name = "Form46";
    SetCaption("初始库存");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(744);
    SetClientHeight(560);

    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 4, 3, 58, 24, "添加");
    SpeedButton4 = NewControl<TSpeedButton>(this, this, "SpeedButton4", 64, 3, 58, 24, "帮助");
    SpeedButton1->SetFlat(true);
    SpeedButton4->SetFlat(true);

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 0, 30, 744, 486);
    const std::tuple<const char*, const char*, int> columns[] = {
        {"M2", "编号", 90}, {"M1", "名称", 150},      {"M3", "规格", 130},
        {"M4", "单位", 70}, {"Mcs", "初始件数", 120}, {"Msl", "初始数量", 120},
    };
    for (const auto& [field, title, width] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        column->SetWidth(width);
        column->SetReadOnly(DBGrid1->Columns().Count() <= kPiecesColumn);
    }
    DBGrid1->Columns()[0]->SetColor(clInfoBk);
    DBGrid1->Columns()[kPiecesColumn]->Title.SetColor(clYellow);
    DBGrid1->Columns()[kQuantityColumn]->Title.SetColor(clYellow);
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(&LineTables->Catalogue());
    DBGrid1->SetDataSource(DataSource1.get());
    // A row the clerk changed is completed however it is left; no command adds a row here, Insert adds none.
    LineRules lineRules;
    lineRules.complete = [this](LineExit) { DBGrid1ColExit(this); };
    lineRules.completesOn = kStoringWays;
    DBGrid1->Line().SetRules(std::move(lineRules));
    LineTables->Hold(SharedTable::Catalogue, *this);

    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", (744 - 75) / 2, 524, 75, 28);
    BitBtn4->SetGlyph(ProgramPicture("button_close.png"));

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 152, 40, 440, 470);
    Panel1->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel1, "Memo1", 8, 8, 424, 418);
    Memo1->SetReadOnly(true);
    Memo1->Lines().Add("    ");
    for (const char* line : kHelpLines) {
        if (line != kHelpLines[0]) Memo1->Lines().Add("");
        Memo1->Lines().Add(line);
    }
    Button1 = NewControl<TButton>(this, Panel1, "Button1", (440 - 75) / 2, 436, 75, 25, "关闭");

    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    DBGrid1->OnColExit = [this](TObject* s) { DBGrid1ColExit(s); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
}

// The row's own unit and factors; the selected column says which of the two values was typed.
void TForm46::DBGrid1ColExit(TObject*) {
    TTable& catalogue = LineTables->Catalogue();
    auto item = [&](const char* field) { return catalogue.FieldByName(field); };
    // Only a value the user changed is completed: a row left as it was keeps what is stored.
    if (!DBGrid1->RowChangedByUser() || item("Mcs")->IsNull()) return;
    DBGrid1->RowCompleted();
    catalogue.Edit();
    const auto converted = piecesQuantityConversion(
        DBGrid1->SelectedIndex() == kQuantityColumn ? ConversionDirection::QuantityToPieces
                                                    : ConversionDirection::PiecesToQuantity,
        kInitialStockConversion, item("M4")->AsString(),
        CatalogueItemFactors(catalogue),
        {OptionalNumber(item("Mcs")), OptionalNumber(item("Msl"))});
    if (converted) {
        SetOptionalNumber(item("Mcs"), converted->pieces);
        SetOptionalNumber(item("Msl"), converted->quantity);
    }
    catalogue.Post(); // the typed values are kept when they cannot be converted
    if (!converted) ShowMessage(kQuantityOutOfRangeMessage);
}

void TForm46::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    gridEnterKey(kInitialStockGridKeys, {}, Form16->RadioGroup1->ItemIndex(), DBGrid1->SelectedIndex(), key,
                 shift);
}

void TForm46::SpeedButton1Click(TObject*) {
    if (Application->MessageBox(kToCatalogueEditor, "提示", MB_YESNO) != IDYES) return;
    // The row being typed is stored and completed through its owner; a value the row cannot take is said
    // here, and the window stays.
    if (DBGrid1->Line().Leave(LineExit::Command) == LineEnd::Refused) return;
    Close();
    Form44->Close();
    Form41->Table1->First(); // the general list
    Form41->BitBtn4Click(this);
}

void TForm46::SpeedButton4Click(TObject*) {
    Panel1->Show();
}

void TForm46::Button1Click(TObject*) {
    Panel1->Hide();
}

void TForm46::BitBtn4Click(TObject*) {
    Close();
}

// A pending edit is stored, then completed as leaving its column would.
void TForm46::FormCloseQuery(TObject*, bool&) {
    if (LineTables->Catalogue().IsEmpty()) return;
    LineTables->CloseLine(SharedTable::Catalogue);
}

// While this window holds the catalogue, no new catalogue row: the catalogue editor alone adds them.
void TForm46::HeldNewRecord(TDataSet&) {
    if (Visible()) Abort();
}
