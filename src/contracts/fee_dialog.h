// The other-fee dialogs "其它费用": TForm52 for rent-out documents, TForm37 for return documents. They look
// a fee up among the fee rows of the contract's price list, store the fee row and write the fee into the
// document window's selected line or append it as a fee line of the same document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/variant.h"
#include "platform/vcl/vcl.h"

class TDocumentWindow;

// What a remark written by the dialogs gives back: the type box, and the unit and quantity boxes when the
// remark carries a quantity part (otherwise they come from the line).
struct FeeRemarkParts {
    std::string type;
    std::optional<std::string> unit;
    std::optional<std::string> quantity;
};
FeeRemarkParts SplitFeeRemark(const std::string& remark);

// The remark written into a line: the type, "-" and the defect reason when one is given, and the quantity
// part ("|" + quantity + unit) only when the fee quantity's text differs from the line quantity's.
std::string FeeRemark(const std::string& type, const std::string& reason, double feeQuantity,
                      const std::string& unit, double lineQuantity);

// Where the two dialogs differ.
struct FeeDialogRules {
    TDocumentWindow* (*window)(); // the document window whose selected line takes the fee
    std::vector<std::string> types;
    std::vector<std::string> units;
    int firstUnit;             // -1: the unit box starts empty
    bool defectReasons;        // the return dialog's 具体说明
    const char* sideMark;      // M12 for this side alone
    const char* otherSideMark; // M12 of the other side, which a tick turns into "3"
    bool quantityTextAsTyped;  // a fee line's quantity is the box as typed (empty stays empty)
    bool quantityKeyMovesOn;   // Enter in the quantity box goes on to the unit price
};

class TFeeDialog : public TForm {
public:
    TLabel* Label1;
    TComboBox* ComboBox1; // 类型
    TLabel* Label2;
    TEdit* Edit3; // 编号
    TLabel* Label3;
    TComboBox* ComboBox2; // 单位
    TLabel* Label4;
    TEdit* Edit2; // 件数
    TLabel* Label5;
    TEdit* Edit4; // 数量
    TLabel* Label6;
    TEdit* Edit1; // 单价
    TLabel* Label7 = nullptr;
    TComboBox* ComboBox3 = nullptr; // 具体说明, return dialog only
    TCheckBox* CheckBox1;           // 另起一行
    TCheckBox* CheckBox2;           // 自动填入（必收费用）
    TBitBtn* BitBtn4;               // 确定
    TBitBtn* BitBtn1;               // 帮助
    TPanel* Panel3;                 // help
    TMemo* Memo1;
    TButton* Button3; // 关闭

    int feeRowFound = 0;
    std::string foundFeeCode;
    TBookmark openedFor = kNewRow; // the line the dialog was opened for: its 确定 writes that line only

    const FeeDialogRules& rules;

    // Fills the boxes from the document window's selected line and its remark, then shows the dialog.
    void OpenForSelectedLine();

    void FormShow(TObject* sender);
    void ComboBox1Change(TObject* sender);
    void Edit4Enter(TObject* sender);
    void Edit2KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void Edit4KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void BitBtn4Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void Button3Click(TObject* sender);

protected:
    TFeeDialog(TComponent* owner, const char* name, const FeeDialogRules& rules);

private:
    std::string StoredMark(bool rowFound) const;
    bool CodeTaken(const std::string& code) const;
    // The grid's row of the line the fee is for (nullopt: none), and a field of that line.
    std::optional<int> ItemRow() const;
    std::string ItemText(const char* field) const;
    void StoreFeeRow(const std::string& name, int priceList);
    void AppendFeeLine(TDocumentWindow& window, const Variant& date, double pieces, double quantity,
                       double price);
    void WriteIntoLine(TDocumentWindow& window, double quantity, double price);
};

class TForm52 : public TFeeDialog {
public:
    explicit TForm52(TComponent* owner);
};

class TForm37 : public TFeeDialog {
public:
    explicit TForm37(TComponent* owner);
};

extern TForm52* Form52;
extern TForm37* Form37;
