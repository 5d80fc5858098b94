// The data grid: columns, the cell editor, the keys of the grid, painting and the user's grid actions.
#include "platform/vcl/dbgrid.h"

#include <algorithm>
#include <utility>

#include "platform/db/storage.h"
#include "platform/sys/exception.h"
#include "platform/sys/text.h"
#include "platform/vcl/application.h"
#include "platform/vcl/backend.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/edits.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/user_input.h"

namespace {

std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

} // namespace

const char* const kDeleteRowQuestion = "确实要删除这一行吗？";
const char* const kDeleteRowCaption = "提示信息";

// ---- TCanvas

void TCanvas::FillRect(const TRect&) {
    filled_ = Brush.Color;
}

void TCanvas::TextOut(int, int, const std::string& text) {
    text_ = text;
    textColor_ = Font.Color();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
    FillRect(rect);
    TextOut(x, y, text);
}

void TCanvas::Reset() {
    filled_ = Brush.Color;
    text_.clear();
    textColor_ = Font.Color();
}

// ---- Columns

void TColumnTitle::SetCaption(const std::string& value) {
    caption_ = value;
    changed_();
}

void TColumnTitle::SetColor(TColor value) {
    color_ = value;
    changed_();
}

TColumn::TColumn(TDBGrid* grid)
    : Title([this] { Changed(); }), Font([this] { Changed(); }), PickList([this] { Changed(); }),
      grid_(grid) {}

int TColumn::Index() const {
    return grid_->Columns().IndexOf(this);
}

void TColumn::Changed() {
    grid_->ColumnsChanged();
}

void TColumn::SetFieldName(const std::string& value) {
    fieldName_ = value;
    Changed();
}

TField* TColumn::Field() const {
    TDataSet* ds = grid_->DataSet();
    return ds && ds->Active() && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr;
}

void TColumn::SetWidth(int value) {
    width_ = value;
    sized_ = true;
    Changed();
}

void TColumn::SetMoney(bool value) {
    money_ = value;
    Changed();
}

namespace {
// The characters a field shows in a grid by default. A long text column would push the figures after it
// out of sight: texts take at most 16 characters, amounts of money 12 (a sum in the hundreds of millions with
// its cents and sign) and so do dates with their time, other numbers and dates 10; the user widens a column
// by its title.
int DisplayChars(const TField& field, bool money) {
    constexpr int kTextCap = 16, kFigureCap = 12;
    switch (field.DataType()) {
    case TFieldType::ftString:
        return std::min(field.Size(), kTextCap);
    case TFieldType::ftSmallint:
        return 6;
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        return 11;
    case TFieldType::ftDateTime:
        return kFigureCap;
    case TFieldType::ftBoolean:
        return 5;
    case TFieldType::ftCurrency:
        return kFigureCap;
    case TFieldType::ftFloat:
        return money ? kFigureCap : 10;
    default:
        return 10;
    }
}

// The average character of a face is half its pixel height wide; a Chinese character takes two.
int AverageCharWidth(const TFont& font) {
    return std::max(1, PixelHeight(font.Size()) / 2);
}
} // namespace

int TColumn::DefaultWidth() const {
    constexpr int kMargin = 4, kUnbound = 64;
    TField* field = Field();
    int chars = field ? DisplayChars(*field, money_) : 0;
    int text = chars > 0 ? chars * AverageCharWidth(Font) : kUnbound - kMargin;
    int title = GbkLength(Title.Caption()) * AverageCharWidth(Title.Font);
    return std::max(text, title) + kMargin;
}

void TColumn::SetColor(TColor value) {
    color_ = value;
    Changed();
}

void TColumn::SetReadOnly(bool value) {
    readOnly_ = value;
    Changed();
}

void TColumn::SetVisible(bool value) {
    visible_ = value;
    Changed();
}

TColumn* TDBGridColumns::Add() {
    return Insert(Count());
}

TColumn* TDBGridColumns::Insert(int index) {
    auto it = items_.insert(items_.begin() + std::clamp(index, 0, Count()), std::make_unique<TColumn>(grid_));
    grid_->ColumnsChanged();
    return it->get();
}

void TDBGridColumns::Delete(int index) {
    items_.erase(items_.begin() + index);
    grid_->ColumnsChanged();
}

void TDBGridColumns::Clear() {
    items_.clear();
    grid_->ColumnsChanged();
}

int TDBGridColumns::IndexOf(const TColumn* column) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].get() == column) return i;
    return -1;
}

// ---- TDBGrid

TDBGrid::TDBGrid(TComponent* owner) : TWinControl(owner), columns_(this) {
    TabStop = true;
    SetColor(clWindow);
}

TDBGrid::~TDBGrid() {
    if (dataSource_) dataSource_->RemoveLink(this);
}

void TDBGrid::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) dataSource_->RemoveLink(this);
    dataSource_ = source;
    if (dataSource_) dataSource_->AddLink(this);
    DataEvent(TDataEvent::ActiveChange, nullptr);
}

void TDBGrid::SetReadOnly(bool value) {
    readOnly_ = value;
    if (readOnly_) editorMode_ = false;
    Changed("ReadOnly");
}

void TDBGrid::ColumnsChanged() {
    if (selected_ >= columns_.Count()) selected_ = std::max(0, columns_.Count() - 1);
    Changed("Columns");
}

TField* TDBGrid::SelectedField() const {
    return selected_ < columns_.Count() ? columns_[selected_]->Field() : nullptr;
}

void TDBGrid::DataEvent(TDataEvent event, TField* field) {
    switch (event) {
    case TDataEvent::UpdateRecord:
        UpdateData();
        return;
    case TDataEvent::ActiveChange: {
        line_.ForgetCell();
        editorMode_ = false;
        editorModified_ = false;
        line_.ClearChange();
        TDataSet* ds = DataSet();
        if ((columns_.Count() == 0 || autoColumns_) && ds && ds->Active()) { // a column for every field
            columns_.Clear();
            for (int i = 0; i < ds->FieldCount(); ++i) {
                TColumn* c = columns_.Add();
                c->SetFieldName(ds->Fields(i)->FieldName());
                c->Title.SetCaption(ds->Fields(i)->FieldName());
            }
            autoColumns_ = true;
        }
        LoadEditor();
        break;
    }
    case TDataEvent::FieldChange:
        // Another cell of the row written (a tick, a stamp) keeps the text being typed into this one.
        if (!updating_ && !(editorModified_ && field && field != SelectedField())) LoadEditor();
        break;
    case TDataEvent::Scroll:
        line_.ClearChange();
        LoadEditor();
        break;
    case TDataEvent::DataSetChange:
    case TDataEvent::RecordChange:
        LoadEditor();
        break;
    case TDataEvent::StateChange:
        // A new row is another row: what was changed belongs to the row before it.
        if (DataSet() && DataSet()->State() == dsInsert) line_.ClearChange();
        break;
    }
    // The display works out which rows the event touched (the data set's change count tells).
    Changed(event == TDataEvent::ActiveChange ? "Invalidate" : "Rows");
}

void TDBGrid::LoadEditor() {
    TField* f = SelectedField();
    editorText_ = f ? f->AsString() : "";
    editorModified_ = false;
    editorSelected_ = true; // a cell taken into the editor comes in with its whole text selected
}

namespace {
// “x”不是可选的值，只能是“是”或“否”！ for a column that takes only its pick list's texts.
void RefuseOutsidePickList(const TColumn& column, const std::string& text) {
    if (!column.PickListOnly || column.PickList.IndexOf(text) >= 0) return;
    const std::vector<std::string>& items = column.PickList.Values();
    std::string allowed;
    for (size_t i = 0; i < items.size(); ++i)
        allowed += std::string(i == 0 ? "" : i + 1 == items.size() ? "或" : "、") + "“" + items[i] + "”";
    throw EConvertError("“" + text + "”不是可选的值，只能是" + allowed + "！");
}
} // namespace

// The typed text goes into the field (before a move, a post or Enter). A refused text stays in the editor
// for correction and stops the move; the user is told once per action, so the moves an Enter stands for
// (injected after it) stop silently instead of writing the same text again.
void TDBGrid::UpdateData() {
    if (!editorModified_) return;
    TDataSet* ds = DataSet();
    TField* f = SelectedField();
    if (!ds || !f || (ds->State() != dsEdit && ds->State() != dsInsert)) return;
    if (f->AsString() == editorText_) { // the cell's own text typed again is no change: nothing to ask about
        editorModified_ = false;
        line_.NoteSameTextTyped();
        return;
    }
    const unsigned long action = UserInput::ActionNumber();
    if (refused_ && refused_->action == action && refused_->text == editorText_) Abort();
    updating_ = true;
    try {
        RefuseOutsidePickList(*columns_[selected_], editorText_);
        f->SetAsString(editorText_);
    } catch (...) {
        updating_ = false;
        refused_ = Refusal{action, editorText_};
        throw;
    }
    updating_ = false;
    editorModified_ = false;
    line_.NoteTyped();
}

bool TDBGrid::Editable() const {
    TDataSet* ds = DataSet();
    return ds && ds->Active() && ds->CanModify() && !readOnly_;
}

// Whether a key may change the selected cell; the first key into a row starts its edit state.
bool TDBGrid::CanEditCell() {
    if (!Editable() || selected_ >= columns_.Count() || columns_[selected_]->ReadOnly()) return false;
    TField* f = SelectedField();
    if (!f || f->ReadOnly()) return false;
    TDataSet* ds = DataSet();
    line_.Open();
    ds->Edit();
    if (ds->State() == dsInsert) line_.Open(); // the row an edit of an empty view started is the line too
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

void TDBGrid::SetEditorMode(bool value) {
    if (value && !Editable()) return;
    if (!value) UpdateData();
    if (value && !editorMode_) LoadEditor();
    editorMode_ = value;
    Changed("EditorMode");
}

// A column change made by an OnColExit handler wins: it runs without a second OnColExit, and the move
// that called the handler then stops.
void TDBGrid::MoveColumn(int index) {
    if (index == selected_ || index < 0 || index >= columns_.Count()) return;
    UpdateData();
    if (!inColExit_) {
        const int old = selected_;
        inColExit_ = true;
        try {
            if (OnColExit) OnColExit(this);
        } catch (...) {
            inColExit_ = false;
            throw;
        }
        inColExit_ = false;
        if (selected_ != old) return;
    }
    selected_ = index;
    LoadEditor();
    if (OnColEnter) OnColEnter(this);
    Changed("SelectedIndex");
}

int TDBGrid::ShownColumnFrom(int index, int step) const {
    for (; index >= 0 && index < columns_.Count(); index += step)
        if (columns_[index]->Visible()) return index;
    return -1;
}

void TDBGrid::SetSelectedIndex(int index) {
    MoveColumn(index);
}

bool TDBGrid::OnUntouchedNewRow() const {
    TDataSet* ds = DataSet();
    return ds->State() == dsInsert && !ds->Modified() && !editorModified_;
}

void TDBGrid::DropNewRow() {
    line_.Leave(LineExit::Escape);
}

// The new row is the last one (appended, or the only row).
static bool NewRowIsLast(const TDataSet* ds) {
    return ds->RecNo() > ds->RecordCount();
}

void TDBGrid::NextRow() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    if (OnUntouchedNewRow()) {
        if (NewRowIsLast(ds)) return; // an untouched new last row stays
        DropNewRow();
    } else {
        LeaveLine(LineExit::Key);
        ds->MoveBy(1);
        line_.ForgetCell(); // the cell belongs to the line left, also where the cursor stayed on the last row
    }
    if (ds->Eof() && Editable()) ds->Append(); // Down on the last row adds a row
}

// Up from an untouched new last row only drops it; from one inserted between rows the move away drops it
// and the cursor goes on to the row above.
void TDBGrid::PriorRow() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    if (OnUntouchedNewRow() && NewRowIsLast(ds)) {
        DropNewRow();
    } else {
        LeaveLine(LineExit::Key);
        ds->MoveBy(-1);
        line_.ForgetCell(); // the line left was completed: Shift+Tab on the top row asks nothing twice
    }
}

void TDBGrid::Tab(bool forward) {
    int n = columns_.Count();
    if (n == 0) return;
    int col = selected_;
    for (int step = 0; step < n; ++step) {
        col += forward ? 1 : -1;
        if (col >= n) {
            NextRow();
            col = 0;
        } else if (col < 0) {
            PriorRow();
            col = n - 1;
        }
        if (columns_[col]->Visible()) {
            MoveColumn(col);
            return;
        }
    }
}

bool TDBGrid::WantsKey(WORD key) const {
    return key == VK_TAB || key == VK_RETURN || TWinControl::WantsKey(key);
}

// The clipboard keys of the cell editor, and Ctrl+A that selects its text for them; true when the key was
// one of them. Only a paste reaches a closed cell.
bool TDBGrid::ClipboardKey(WORD key, TShiftState shift) {
    bool ctrl = shift & ssCtrl, onlyShift = (shift & (ssShift | ssCtrl | ssAlt)) == ssShift;
    if (editorMode_ && ctrl && key == 'A') {
        editorSelected_ = true;
        Changed("EditorText");
        return true;
    }
    bool copy =
        (ctrl && (key == 'C' || key == VK_INSERT)) || (ctrl && key == 'X') || (onlyShift && key == VK_DELETE);
    bool paste = (ctrl && key == 'V') || (onlyShift && key == VK_INSERT);
    if (!paste && (!editorMode_ || !copy)) return false;
    if (copy) {
        // Only a selection is copied: the editor's text is either wholly selected or not at all.
        if (!editorSelected_) return true;
        GetBackend().SetClipboardText(editorText_);
        if (key == 'C' || key == VK_INSERT || !CanEditCell()) return true;
        editorText_.clear();
        editorSelected_ = false;
        editorModified_ = true;
        Changed("EditorText");
        return true;
    }
    // A paste is typed: the first line, character by character, through the same handlers and limits; into
    // a closed cell it opens the editor as a typed letter does.
    std::string text = GetBackend().ClipboardText();
    text = text.substr(0, text.find_first_of("\r\n"));
    for (char32_t ch : CodePoints(text))
        DeliverChar(this, ch);
    return true;
}

void TDBGrid::DefaultKeyDown(WORD key, TShiftState shift) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ClipboardKey(key, shift)) return;
    bool ctrl = shift & ssCtrl;
    switch (key) {
    case VK_F2:
        SetEditorMode(true);
        break;
    case VK_TAB: {
        const bool wasTabbing = std::exchange(tabbing_, !(shift & ssShift));
        try {
            Tab(!(shift & ssShift));
        } catch (...) {
            tabbing_ = wasTabbing;
            throw;
        }
        tabbing_ = wasTabbing;
        break;
    }
    case VK_DOWN:
        NextRow();
        break;
    case VK_UP:
        PriorRow();
        break;
    case VK_NEXT:
    case VK_PRIOR:
        LeaveLine(LineExit::Key);
        ds->MoveBy(key == VK_NEXT ? 10 : -10);
        break;
    case VK_HOME:
    case VK_END:
        if (!ctrl) { // the first or last column shown: a hidden column is never the current one
            MoveColumn(key == VK_HOME ? ShownColumnFrom(0, 1) : ShownColumnFrom(columns_.Count() - 1, -1));
        } else {
            LeaveLine(LineExit::Key);
            key == VK_HOME ? ds->First() : ds->Last();
        }
        break;
    case VK_LEFT:
        if (!editorMode_) MoveColumn(ShownColumnFrom(selected_ - 1, -1));
        break;
    case VK_RIGHT:
        if (!editorMode_) MoveColumn(ShownColumnFrom(selected_ + 1, 1));
        break;
    case VK_INSERT: // the window's own way to a new line, with its refusals; a plain grid inserts
        if (TControl* button = line_.Rules().insertButton) {
            if (button->Showing() && button->Enabled()) button->Click();
        } else if ((!line_.Ruled() || line_.Rules().insertKeyAdds) && Editable()) {
            LeaveLine(LineExit::InsertKey);
            ds->Insert();
        }
        break;
    case VK_ESCAPE:
        if (editorModified_)
            LoadEditor();
        else
            line_.Leave(LineExit::Escape);
        editorMode_ = false;
        break;
    case VK_DELETE:
        if (ctrl && Editable() && !ds->IsEmpty() &&
            Application->MessageBox(kDeleteRowQuestion, kDeleteRowCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            LeaveLine(LineExit::CtrlDelete);
        break;
    default: // a key the grid does not act on (Shift held for Shift+Tab, Enter standing for Tab) enters no cell
        return;
    }
    line_.NoteCellEntered();
}

void TDBGrid::DefaultKeyPress(char32_t key) {
    if (key == 13) { // Enter opens the cell editor; in the editor it hands the text to the field
        if (editorMode_)
            SetEditorMode(false);
        else
            SetEditorMode(true);
        return;
    }
    if (key == 9 || key == 27 || (key < 0x20 && key != 8)) return;
    TField* f = SelectedField();
    // Backspace in an empty cell takes nothing away: nothing is typed, and the line is not touched.
    if (key == 8 && (editorMode_ ? editorText_.empty() : !f || f->AsString().empty())) return;
    if (!CanEditCell()) return;
    // The first character into a cell replaces its text, whether or not the editor stayed open.
    std::string typed = TypedText(editorMode_ && !editorSelected_ ? editorText_ : std::string(), key);
    if (f && !FitsColumn(f->Def(), typed)) return; // the editor holds at most what the column holds
    editorMode_ = true;
    editorSelected_ = false;
    editorText_ = typed;
    editorModified_ = true;
    line_.NoteCellEntered();
    Changed("EditorText");
}

void TDBGrid::DoExit() {
    TDataSet* ds = DataSet();
    if (ds && ds->Active()) {
        if (OnUntouchedNewRow())
            DropNewRow();
        else
            UpdateData();
    }
    TWinControl::DoExit();
}

// Every grid the user can type into enters lines, whatever its window's rules, and so does one whose
// window gave it a completion or a button for new lines while it shows read-only (合并显示, the holiday
// periods): while one of the user's actions in its window is under way, its data set's rows are written
// only through the line's owner. Any other read-only grid enters none.
bool TDBGrid::EntersLines() const {
    return Editable() || (line_.Ruled() && (line_.Rules().complete || line_.Rules().insertButton));
}

std::string TDBGrid::LineEntryUnderWay() const {
    TForm* form = ParentForm();
    if (!EntersLines() || !form || !Screen || !UserInput::ActionUnderWay()) return "";
    // The window's own action, its close run for the action that asked for it, or its dialog's action.
    const TForm* active = Screen->ActiveForm();
    if (active != form && !form->ClosingForAction() && !(active && active->DialogOf == form)) return "";
    return form->Name + "." + Name;
}

void TDBGrid::LeaveLine(LineExit way) {
    if (line_.Leave(way) == LineEnd::Refused) Abort();
}

// The clicked row is the one the user saw there. The row being left is posted or dropped first, which
// moves the rows below it, and its completion may store more: the clicked row is found again by its
// bookmark. One that the post took out of view leaves the cursor where the post left it.
void TDBGrid::GoToShownRow(int row) {
    TDataSet& ds = *DataSet();
    const TBookmark target = ds.DisplayBookmark(row);
    LeaveLine(LineExit::Click);
    if (ds.BookmarkValid(target) && ds.GetBookmark() != target) ds.GotoBookmark(target);
}

void TDBGrid::UserClickCell(int row, int column) {
    TDataSet* ds = DataSet();
    if (ds && ds->Active() && row != ds->DisplayIndex()) GoToShownRow(row);
    MoveColumn(column);
    line_.NoteCellEntered();
    if (OnCellClick && column >= 0 && column < columns_.Count()) OnCellClick(columns_[column]);
}

void TDBGrid::UserPick(int pickIndex) {
    if (selected_ >= columns_.Count()) return;
    const TStrings& list = columns_[selected_]->PickList;
    if (pickIndex < 0 || pickIndex >= list.Count()) return;
    // The cell's own value chosen again changes nothing: the row is not even put into edit state.
    TField* f = SelectedField();
    if (f && f->AsString() == list[pickIndex]) {
        editorMode_ = true;
        LoadEditor();
        Changed("EditorText");
        return;
    }
    if (!CanEditCell()) return;
    editorMode_ = true;
    editorText_ = list[pickIndex];
    editorModified_ = true;
    UpdateData();
}

// ---- Painting

void TDBGrid::DefaultDrawColumnCell(const TRect& rect, int, TColumn* column, TGridDrawState) {
    TField* f = column ? column->Field() : nullptr;
    Canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, f ? f->DisplayText() : "");
}

std::vector<TDrawnCell> TDBGrid::PaintCells(int first, int count) {
    std::vector<TDrawnCell> cells;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return cells;
    int rows = ds->DisplayCount(), last = count < 0 ? rows : std::min(rows, first + count);
    for (int row = std::max(0, first); row < last; ++row) {
        ds->SetPaintRow(row);
        try {
            int left = 0;
            for (int c = 0; c < columns_.Count(); ++c) {
                TColumn* column = columns_[c];
                if (!column->Visible()) continue;
                TRect rect{left, (row - first) * DefaultRowHeight, left + column->Width(),
                           (row - first + 1) * DefaultRowHeight};
                left = rect.Right;
                TGridDrawState state = 0;
                if (row == ds->DisplayIndex() && c == selected_)
                    state = gdSelected | (Focused() ? static_cast<unsigned>(gdFocused) : 0u);
                Canvas.Brush.Color = state & gdSelected ? clNavy : column->Color();
                Canvas.Font = column->Font;
                if (state & gdSelected) Canvas.Font.SetColor(clWhite);
                Canvas.Reset();
                DefaultDrawColumnCell(rect, c, column, state);
                if (OnDrawColumnCell) OnDrawColumnCell(this, rect, c, column, state);
                cells.push_back(
                    {row, c, Canvas.DrawnText(), Canvas.FilledColor(), Canvas.TextColor(), state});
            }
        } catch (...) {
            ds->SetPaintRow(-1);
            throw;
        }
        ds->SetPaintRow(-1);
    }
    return cells;
}

// ---- DBGridInput

void DBGridInput::TypeText(TDBGrid* grid, const std::string& text) {
    for (char32_t ch : CodePoints(text))
        UserInput::TypeChar(grid, ch);
}

void DBGridInput::PressKey(TDBGrid* grid, WORD key, TShiftState shift) {
    UserInput::PressKey(grid, key, shift);
}

void DBGridInput::ClickCell(TDBGrid* grid, int row, int column) {
    if (!UserInput::CanUse(grid)) throw EInvalidOperation("The user cannot reach " + grid->Name);
    UserInput::Dispatch([&] {
        TForm* form = grid->ParentForm();
        if (!form->Active()) form->Show();
        if (form->FocusedControl() != grid) grid->SetFocus();
        grid->UserClickCell(row, column);
    });
}

void DBGridInput::DblClickCell(TDBGrid* grid, int row, int column) {
    ClickCell(grid, row, column);
    UserInput::Dispatch([&] {
        if (grid->OnDblClick) grid->OnDblClick(grid);
    });
}

void DBGridInput::PickListItem(TDBGrid* grid, int pickIndex) {
    if (!UserInput::CanUse(grid)) throw EInvalidOperation("The user cannot reach " + grid->Name);
    UserInput::Dispatch([&] { grid->UserPick(pickIndex); });
}
