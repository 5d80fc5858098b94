// The rent-out window TForm18 and the return window TForm19: the movement documents of the current
// contract, their lines typed into a line grid over a borrowed shared line table.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/date_entry_triple.h"
#include "common/grid_enter_key.h"
#include "common/pieces_quantity.h"
#include "contracts/movement_lines.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TFeeDialog;
class CompletedLine;

// Items of RadioGroup1.
enum DisplayMode { kAllDocuments = 0, kOneDocument = 1, kCombined = 2 };
// Positions in the line grid that the window's code relies on.
enum LineColumn { kCodeColumn = 0, kDateColumn = 1, kNameColumn = 2, kPiecesColumn = 4, kQuantityColumn = 5 };

// Where the two windows differ; everything else they share.
struct DocumentRules {
    LineKind kind;
    const char* lineGridName;
    const char* listGridName;
    SharedTable lineTable;
    const char* lineSourceName;
    const char* pieces;      // M16 / M11
    const char* quantity;    // M17 / M5
    const char* otherPieces; // the opposite direction's, zeroed by the completion
    const char* otherQuantity;
    const char* dateTitle; // of the line date column and the list's date column
    const char* listDateTitle;
    const char* lineDateCaption;
    const char* subtotalMessage;
    bool unknownCodeMessage;
    bool clearsGridEditingFirst;
    bool pricesBeforeItem;       // daily rent and fee price copied before code, name, size, unit
    bool emptyPiecesSkipsConversion;
    bool dayTyped;               // the line date's day box takes typing
    const char* feeMark;         // auto-fill mark of this direction; "3" serves both
    const ConversionRule& conversion;
    const char* searchCaption;
    bool showAllMarksListStale; // 全部 leaves the list for 前单 and 汇总显示 to reopen
    TPosition position;
    bool datesButtonIs10; // the change-all-dates button is SpeedButton10 (else SpeedButton11, and 10 is 杂费)
    const char* undoCaption;
    std::span<const char* const> helpTexts;
    int redHelpLines; // the last lines of the help panel stand out white on red
};

// What the two document windows share: the header, the date triples, the document list, the line grid
// with its key handling, read-aloud and the line completion.
class TDocumentWindow : public TForm, public LineTableHolder {
public:
    TLabel* Label1;  // title: 出租单 / 借入单, 退租单 / 返还单
    TSpeedButton* SpeedButton13; // 选择合同
    TLabel* Label4;  // 客户名称：
    TLabel* Label6;  // customer name
    TLabel* Label5;  // 单 据 号：
    TLabel* Label7;  // shown document number
    TLabel* Label12; // caption of the line date
    TEdit* Edit1;    // line date: year
    TUpDown* UpDown1;
    TComboBox* ComboBox1;
    TEdit* Edit3;
    TLabel* Label2; // 起始日期：
    TEdit* Edit5;   // range start
    TUpDown* UpDown2;
    TComboBox* ComboBox2;
    TEdit* Edit6;
    TLabel* Label3; // 截至日期：
    TEdit* Edit7;   // range end
    TUpDown* UpDown3;
    TComboBox* ComboBox3;
    TEdit* Edit8;
    TMonthCalendar* MonthCalendar1;
    TEdit* Edit2; // range texts the list was last searched with; empty: no range
    TEdit* Edit4;
    TRadioGroup* RadioGroup1; // display mode: 汇总显示, 分单显示, 合并显示
    TCheckBox* CheckBox1;     // 显示小计
    TCheckBox* CheckBox2;     // 朗读数字
    TButton* Button1;         // 查找 / 查询
    TButton* Button2;         // 全部
    TSpeedButton* SpeedButton6;  // change the line's date
    TSpeedButton* SpeedButton10; // rent-out: change the document's dates; return: 杂费
    TSpeedButton* SpeedButton11; // rent-out: 杂费; return: change the document's dates
    TSpeedButton* SpeedButton9;  // 增单
    TSpeedButton* SpeedButton8;  // 前单
    TSpeedButton* SpeedButton7;  // 后单
    TSpeedButton* SpeedButton1;  // 添加
    TSpeedButton* SpeedButton3;  // 插入
    TSpeedButton* SpeedButton2;  // 删除
    TSpeedButton* SpeedButton5;  // 撤销 / 撤消
    TSpeedButton* SpeedButton4;  // 帮助
    TBitBtn* BitBtn1;            // 打印预览
    TBitBtn* BitBtn2;            // 打   印
    TBitBtn* BitBtn3;            // 生成EXCEL
    TBitBtn* BitBtn4;            // close
    TPanel* Panel1;              // help panel
    std::vector<TLabel*> helpLabels;
    TButton* Button3; // 关闭 of the help panel

    std::unique_ptr<TQuery> Query1; // the document list
    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<TDataSource> lineSource; // DataSource2 / DataSource4: the lines, or the subtotal view
    std::unique_ptr<TQuery> Query2; // source lines of the subtotal view
    // The name list of the opening, then the code list of the last name left: the completion compares a
    // left name with its row.
    std::unique_ptr<TQuery> pickListQuery;
    std::unique_ptr<TTable> Table1; // the subtotal view, over tavo21t.DB
    std::unique_ptr<DateCalendar> calendar;
    std::unique_ptr<DateEntryTriple> lineDate;
    std::unique_ptr<DateEntryTriple> rangeStart;
    std::unique_ptr<DateEntryTriple> rangeEnd;

    int movedByKey = 0;       // the grid was last left by Tab
    int typedIntoSubtotal = 0; // a key was typed into the read-only subtotal view: leaving it says so
    int skipNextEnter = 0;    // the Enter injected by a cell click only opens the editor
    int documentSequence = 0; // n of the shown document
    int dateEditAllowed = 0;  // 1 while the window's own commands write line dates
    int ownWrites = 0;        // above 0 while the window itself writes or refilters lines: no mark, no completion
    int documentListStale = 0; // the list must be reopened over all documents before it is used
    int undoKind = 0;         // the last deletion: 0 none, 1 a whole document, 2 one line
    int undoRecNo = 0;        // the line's record number, or the list's row number for a document
    std::string undoStamp;
    std::string undoDocumentNumber;
    // The rows that deletion marked: only they come back, whatever else carries the same stamp.
    std::vector<TBookmark> undoRows;

    const DocumentRules& rules;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void Query1AfterScroll(TDataSet* dataSet);
    void Button1Click(TObject* sender); // 查找
    void Button2Click(TObject* sender); // 全部
    void SpeedButton7Click(TObject* sender); // 后单
    void SpeedButton8Click(TObject* sender); // 前单
    void SpeedButton9Click(TObject* sender); // 增单
    void BitBtn1Click(TObject* sender); // 打印预览
    void BitBtn2Click(TObject* sender); // 打   印
    void BitBtn4Click(TObject* sender);
    void SpeedButton4Click(TObject* sender);
    void Button3Click(TObject* sender);
    // Label7 and documentSequence for a line's or list row's document number (empty: the first document).
    void ShowDocumentNumber(const std::string& documentNumber);
    // The opening on the current contract: flags, dates, the document list and its last document, the
    // shown document's lines and the pick lists of the line grid.
    void PrepareForCurrentContract();
    // Completes the line under the line grid's cursor from the catalogue and posts it.
    void CompleteLine();
    // A new line stored by whatever way it is left (a cursor move, a command, a mode change, closing),
    // before its completion: it keeps to the shown document, so the completion that follows still finds
    // it there and no line is stored outside every document, and an undated one takes the document date
    // boxes' date (boxes that form no date refuse the store in the window's own words).
    void KeepNewLineInShownDocument();
    // The line being entered in the line grid, its owner: whether the user changed it, and how it is left.
    LineEntry& EnteredLine() const { return lineGrid->Line(); }
    // The grid stands on a new line and nothing typed into it remains (untouched, or emptied again): no
    // line is selected there.
    bool OnEmptyNewLine() const;
    // The line being entered is left this way: stored in the shown document and completed, or dropped
    // untouched; a refusal stops the command.
    LineEnd CompleteCurrentLine(LineExit way = LineExit::Command);
    // M21 of a new line of the shown document: n when Label7 is exactly the contract, "-" and n; else what
    // the document's stored lines carry, else the number read from Label7 (0 when none).
    int NewLineSequence() const;
    // 杂费 and 生成EXCEL (document_fee_and_sheet.cpp).
    void OpenFeeDialog(TFeeDialog& dialog);
    void BitBtn3Click(TObject* sender);
    // 确定 of a fee dialog in 合并显示: 分单显示 of the shown document, the chosen line still the current one.
    void ShowChosenLineDocument();
    // The line date triple as a date; shows the invalid-date message when it is none.
    bool LineDateOrMessage(TDateTime& date);

    // Display modes and the subtotal view.
    void RadioGroup1Click(TObject* sender);
    void CheckBox1Click(TObject* sender); // 显示小计 and 朗读数字
    void CheckBox1Enter(TObject* sender);
    // Line commands: 添加, 插入, 删除, 撤销, and the date arrows.
    void SpeedButton1Click(TObject* sender);
    void SpeedButton3Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void SpeedButton5Click(TObject* sender);
    void SpeedButton6Click(TObject* sender);
    // 更改本单全部日期: TForm18::SpeedButton10, TForm19::SpeedButton11.
    void ChangeAllDates();

    // The line table's events as its holder (document_line_table_events.cpp): the add gate, the date guard
    // and the edit gate, a new line kept in the shown document, and after a move the document number in
    // 合并显示.
    TDBGrid& HeldGrid() override { return *lineGrid; }
    void HeldNewRecord(TDataSet& lines) override;
    void HeldAfterEdit(TDataSet& lines) override;
    void HeldBeforePost(TDataSet& lines) override;
    void HeldAfterScroll(TDataSet& lines) override;

protected:
    TDocumentWindow(TComponent* owner, const char* name, const char* caption, const DocumentRules& rules);
    GridKeyFlags KeyFlags() { return {&movedByKey, &skipNextEnter}; }
    TTable& Lines() const;

    void LineGridKeyDown(WORD& key, TShiftState shift);
    void LineGridColEnter();
    void LineGridKeyPress(char32_t key);

    TDBGrid* lineGrid;
    TDBGrid* documentList;
    void DocumentListDblClick();

private:
    void MakeButtons();
    void MakeHelpPanel();
    TDBGrid* MakeLineGrid();
    LineRules LineRulesOfWindow();
    TDBGrid* MakeDocumentList();
    void FillPickLists();
    void RebuildCodeList();
    bool FoundCode() const; // the line's code is in the catalogue of the price list
    void LookUpCode(CompletedLine& line);
    void ConvertAndFillFee(CompletedLine& line, int column);
    void NumberNewLine(); // M10, M20 and M21 of the shown document
    // The document date boxes' date, for a new line; boxes that form no date refuse it in the window's words.
    TDateTime BoxesDate() const;
    int completing_ = 0; // a column move made by the completion itself completes nothing
    int modeRestoring_ = 0; // the display mode put back after a refused switch, switching nothing
    void CopyGuarded(const char* to, TField* from);
    // The current contract's price-list id as the catalogue's M13 writes it.
    static std::string PriceListText();
    // The steps the document commands share.
    // CompleteCurrentLine, when a line is being typed.
    LineEnd FinishTypedLine(LineExit way = LineExit::OtherDocument);
    void LeaveSubtotalViewOrComplete();
    void FilterShownDocument(bool reread = false);
    // The window's own change of the lines shown: a line being typed is finished first, and the new
    // view's scroll completes nothing. `reread` reads the table again also when the filter stays.
    void ShowLines(const std::string& filter, bool reread = false);
    void ReopenDocumentList(const std::optional<DateRange>& range = std::nullopt);
    void EnableDocumentArrows(bool enabled); // 前单 and 后单
    void ShowListOpened(); // the list shown in place of the line grid, 前单 and 后单 usable
    // The search range starts at the list's first date, else at the contract's opening date.
    void RangeStartFromList();
    // n of the last row of the list whose number reads as one; the list ends on its last row.
    std::optional<int> LastReadableSequence();

    int Mode() const { return RadioGroup1->ItemIndex(); }
    std::string Contract() const;
    void Focus(TWinControl* control); // when it can take the focus
    void ShowRangeControls(bool shown);
    // 合并显示: the contract's lines (within `range` when it is set), the first one's document shown.
    void ShowCombinedLines(const DateTextRange& range);
    void BuildSubtotalView();
    // Reopens the list over all documents on row `row` (its first when it has fewer rows) and shows
    // that row's document number.
    void ReopenListOnRow(int row);
    void DeleteShownDocument(const std::string& stamp);
    void DeleteCurrentLine(const std::string& stamp);
    void RememberDeletion(int kind, int recNo, const std::string& stamp, const std::string& document,
                          const std::vector<TBookmark>& rows);
    // Marks the rows of the line table's view one by one; the rows actually marked.
    std::vector<TBookmark> MarkRows(const std::vector<TBookmark>& rows, const std::string& m10,
                                    const std::string& m20);
    void UndoDocument();
    void UndoLine();
    void ShowInvalidLineDate();
};

class TForm18 : public TDocumentWindow {
public:
    explicit TForm18(TComponent* owner);

    TDBGrid* DBGrid1; // document list
    TDBGrid* DBGrid2; // rent-out lines, over DataSource2

    void DBGrid1DblClick(TObject* sender);

    void DBGrid2ColExit(TObject* sender);
    void DBGrid2KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid2CellClick(TColumn* column);
    void DBGrid2ColEnter(TObject* sender);
    void DBGrid2KeyPress(TObject* sender, char32_t& key);
    void SpeedButton13Click(TObject* sender);
    void SpeedButton11Click(TObject* sender); // 杂费
    void SpeedButton10Click(TObject* sender); // 更改本单全部日期
};

class TForm19 : public TDocumentWindow {
public:
    explicit TForm19(TComponent* owner);

    TDBGrid* DBGrid1; // return lines, over DataSource4
    TDBGrid* DBGrid2; // document list

    void DBGrid2DblClick(TObject* sender);
    void DBGrid1ColExit(TObject* sender);
    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid1CellClick(TColumn* column);
    void DBGrid1ColEnter(TObject* sender);
    void DBGrid1KeyPress(TObject* sender, char32_t& key);
    void SpeedButton13Click(TObject* sender);
    void SpeedButton10Click(TObject* sender); // 杂费
    void SpeedButton11Click(TObject* sender); // 更改本单全部日期
};

extern TForm18* Form18;
extern TForm19* Form19;
