// TDBGrid: a grid over a data source. The current row is the data set's cursor; typing into a cell of a
// row starts its edit state; columns are bound to fields by name. Painting produces the cells as drawn
// (text and colours), through OnDrawColumnCell, for the display and for tests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/vcl/control.h"
#include "platform/vcl/line_entry.h"
#include "platform/vcl/strings.h"

class TDBGrid;

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Draw state of a cell.
using TGridDrawState = unsigned;
enum : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

struct TBrush {
    TColor Color = clWindow;
};

// The surface a cell is drawn on. It keeps what was drawn last: the background filled and the text.
class TCanvas {
public:
    TBrush Brush;
    TFont Font;
    void FillRect(const TRect& rect);
    void TextOut(int x, int y, const std::string& text);
    void TextRect(const TRect& rect, int x, int y, const std::string& text);

    TColor FilledColor() const { return filled_; }
    const std::string& DrawnText() const { return text_; }
    TColor TextColor() const { return textColor_; }
    void Reset();

private:
    TColor filled_ = clWindow;
    std::string text_;
    TColor textColor_ = clWindowText;
};

class TColumnTitle {
public:
    explicit TColumnTitle(std::function<void()> changed) : Font(changed), changed_(std::move(changed)) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFont Font;

private:
    std::string caption_;
    TColor color_ = clBtnFace;
    std::function<void()> changed_;
};

class TColumn {
public:
    explicit TColumn(TDBGrid* grid);

    TDBGrid* Grid() const { return grid_; }
    int Index() const;
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& value);
    TField* Field() const; // the field of that name in the grid's data set; null when absent

    TColumnTitle Title;
    TFont Font;
    TStrings PickList; // a non-empty list makes the cell editor a drop-down of these texts
    int DropDownRows = 7;
    // The cell takes only the texts of the pick list: another text typed is refused as one its field
    // cannot hold.
    bool PickListOnly = false;

    // A column no one sized is as wide as its field's display width in average characters of its font
    // (at most 16 for a text; 12 for an amount of money or a date with its time, 10 for other numbers
    // and dates), and never narrower than its title.
    int Width() const { return sized_ ? width_ : DefaultWidth(); }
    void SetWidth(int value);
    // Whether its figures are amounts of money (a money field's are without saying so).
    bool Money() const { return money_; }
    void SetMoney(bool value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);

private:
    void Changed();
    int DefaultWidth() const;
    TDBGrid* grid_;
    std::string fieldName_;
    int width_ = 64;
    bool sized_ = false;
    bool money_ = false;
    TColor color_ = clWindow;
    bool readOnly_ = false;
    bool visible_ = true;
};

class TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid* grid) : grid_(grid) {}
    int Count() const { return static_cast<int>(items_.size()); }
    TColumn* Items(int index) const { return items_.at(index).get(); }
    TColumn* operator[](int index) const { return Items(index); }
    TColumn* Add();
    TColumn* Insert(int index); // a new column at that position
    void Delete(int index);
    void Clear();
    int IndexOf(const TColumn* column) const;

private:
    TDBGrid* grid_;
    std::vector<std::unique_ptr<TColumn>> items_;
};

// One cell as painted: what a display shows and what tests read.
struct TDrawnCell {
    int row = 0;    // display row, 0 = first row of the data set
    int column = 0; // index in Columns
    std::string text;
    TColor background = clWindow;
    TColor textColor = clWindowText;
    TGridDrawState state = 0;
};

// The confirmation of the grid's own deletion of a line (Ctrl+Delete where a window leaves it to the grid).
extern const char* const kDeleteRowQuestion;
extern const char* const kDeleteRowCaption;

using TDrawColumnCellEvent = std::function<void(TObject* sender, const TRect& rect, int dataCol,
                                                TColumn* column, TGridDrawState state)>;
using TDBGridClickEvent = std::function<void(TColumn* column)>;

class TDBGrid : public TWinControl, private TDataLink {
public:
    explicit TDBGrid(TComponent* owner);
    ~TDBGrid() override;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }
    TDBGridColumns& Columns() { return columns_; }
    const TDBGridColumns& Columns() const { return columns_; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The selected column (index in Columns). Setting it runs OnColExit and OnColEnter as a move does.
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index);
    TField* SelectedField() const;
    TCanvas Canvas;
    int DefaultRowHeight = 18;

    // The cell editor: open or not, and its text (the field's text until typed into).
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool value);
    const std::string& EditorText() const { return editorText_; }
    bool EditorTextSelected() const { return editorSelected_; }
    // True while the editor hands its text to the field: the field change comes from the user.
    bool WritingEditorText() const { return updating_; }
    // The editor holds text typed since it was loaded, not yet handed to the field.
    bool EditorModified() const { return editorModified_; }
    // The line being entered: its state, what the user typed into it, and the one way of leaving it.
    LineEntry& Line() { return line_; }
    const LineEntry& Line() const { return line_; }
    // The user typed, pasted or picked a value into the current row (handed to its field) since the row
    // was entered, its change was undone with Esc or its completion last ran. A pick of the value the cell
    // holds changes nothing; a text equal to the field's is not written again.
    bool RowChangedByUser() const { return line_.Changed(); }
    void RowCompleted() { line_.ClearChange(); }
    // The user came into the selected cell of the current row (by a click, a key or typing) and is still
    // there: a column left now is left by the user, not passed through by a click on another row's cell.
    bool CellEnteredByUser() const { return line_.InLastCell(); }
    void ForgetEnteredCell() { line_.ForgetCell(); } // the window opens anew: the user is in no cell yet
    // True while Tab, or a key standing for it, moves the user on to the next column.
    bool TabbingOn() const { return tabbing_; }

    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    TDBGridClickEvent OnCellClick;
    TDrawColumnCellEvent OnDrawColumnCell;

    // Draws a cell the standard way with the canvas' current colours.
    void DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);
    // Paints the rows of the data set (all of them, or from `first` on, `count` rows).
    std::vector<TDrawnCell> PaintCells(int first = 0, int count = -1);

    // User actions (through UserInput's dispatch by DBGridInput).
    void UserClickCell(int row, int column);
    void UserPick(int pickIndex); // picks an entry of the selected column's pick list

    bool WantsKey(WORD key) const override;
    bool CanFocus() const override { return TWinControl::CanFocus(); }
    void DoExit() override;

protected:
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void DefaultKeyPress(char32_t key) override;

private:
    friend class TColumn;
    friend class TDBGridColumns;
    void DataEvent(TDataEvent event, TField* field) override;
    void DataSourceDestroyed(TDataSource* source) override {
        if (source == dataSource_) dataSource_ = nullptr;
    }
    // A user action in the grid's window is under way: the grid's data set is written only through the
    // line's owner.
    std::string LineEntryUnderWay() const override;
    bool EntersLines() const;
    void ColumnsChanged();
    void MoveColumn(int index);
    // The first shown column from `index` on in the direction `step` (+1, -1); -1 when none.
    int ShownColumnFrom(int index, int step) const;
    void Tab(bool forward);
    bool ClipboardKey(WORD key, TShiftState shift);
    void NextRow();
    void PriorRow();
    void GoToShownRow(int row);
    void LeaveLine(LineExit way); // through the line's transition; a refusal stops the move
    bool OnUntouchedNewRow() const; // a new row nothing was typed into
    void DropNewRow();              // it goes, and with it whatever awaited its completion
    bool CanEditCell();
    void UpdateData();
    void LoadEditor();
    bool Editable() const;

    TDataSource* dataSource_ = nullptr;
    TDBGridColumns columns_;
    bool readOnly_ = false;
    int selected_ = 0;
    bool editorMode_ = false;
    std::string editorText_;
    bool editorModified_ = false;
    bool editorSelected_ = false; // the editor's whole text is selected: the next key replaces it
    bool updating_ = false;
    LineEntry line_{*this};
    struct Refusal {
        unsigned long action; // the user action that was told
        std::string text;
    };
    std::optional<Refusal> refused_; // the editor text the field refused last
    bool inColExit_ = false;
    bool tabbing_ = false;
    bool autoColumns_ = false; // columns made for every field because none were set
};

// Grid actions as a user performs them, run through the user-input dispatcher like every user action.
struct DBGridInput {
    static void TypeText(TDBGrid* grid, const std::string& text); // each character as typed
    static void PressKey(TDBGrid* grid, WORD key, TShiftState shift = 0);
    static void ClickCell(TDBGrid* grid, int row, int column); // row = display row from 0
    static void DblClickCell(TDBGrid* grid, int row, int column);
    static void PickListItem(TDBGrid* grid, int pickIndex);
};
