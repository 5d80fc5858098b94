// The loss dialog TForm35 and the conversion dialog TForm43: one class that books a loss (kind -2) or a
// conversion (kind -3) of the return situation's selected item as a movement line, then refreshes the
// return situation. LossConversionRules holds where the two differ.
#pragma once

#include <memory>

#include "common/date_entry_triple.h"
#include "contracts/movement_lines.h"
#include "platform/vcl/vcl.h"

struct LossConversionRules {
    const char* caption;
    TFormBorderStyle border;
    bool clientSize; // the size below is the client area's, else the window's
    int width, height;
    const char* dateLabel;
    const char* piecesLabel;
    const char* quantityLabel;
    const char* priceLabel;
    LineKind kind;
    int sign;                     // the line keeps pieces, quantity and amount (1) or negates them (-1)
    const char* remark;           // M19
    const char* zeroAmountRemark; // M19 of a line without amount, and its M9 0; nullptr: as remark
    const char* quantityCopy;     // the column that repeats the booked quantity, as a positive number
};

extern const LossConversionRules kLossRules;
extern const LossConversionRules kConversionRules;

class TLossConversionDialog : public TForm {
public:
    TLossConversionDialog(TComponent* owner, const LossConversionRules& rules);

    TLabel* Label12;
    TEdit* Edit1; // year
    TUpDown* UpDown1;
    TComboBox* ComboBox1; // month
    TEdit* Edit3;         // day
    TBitBtn* BitBtn4;     // 确定
    TLabel* Label1;
    TEdit* Edit2; // pieces
    TLabel* Label2;
    TEdit* Edit4; // quantity
    TLabel* Label3;
    TEdit* Edit5; // unit price
    TMonthCalendar* MonthCalendar1;

    // The day box and calendar clicks are the triple's: no change handlers, calendar at (6, 52).
    std::unique_ptr<DateCalendar> calendar;
    std::unique_ptr<DateEntryTriple> lineDate;

    void FormShow(TObject* sender);
    void Edit2Exit(TObject* sender);
    void Edit2KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void BitBtn4Click(TObject* sender);

private:
    // Quantity and price from the item's catalogue row; the boxes stay as they are without one.
    void FillFromCatalogue();

    const LossConversionRules& rules_;
};

class TForm35 : public TLossConversionDialog {
public:
    explicit TForm35(TComponent* owner) : TLossConversionDialog(owner, kLossRules) {}
};

class TForm43 : public TLossConversionDialog {
public:
    explicit TForm43(TComponent* owner) : TLossConversionDialog(owner, kConversionRules) {}
};

extern TForm35* Form35;
extern TForm43* Form43;
