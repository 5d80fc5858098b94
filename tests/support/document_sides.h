// The rent-out and return windows side by side, for tests that run the same steps in both: the command
// that opens the window, its line grid and line table, the line's pieces and quantity, the line kind, the
// subtotal message, the fee dialog and the 杂费 button.
#pragma once

#include "contracts/document_window.h"
#include "contracts/fee_dialog.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"

struct DocumentSide {
    const char* name;
    TMenuItem* (*command)();
    TDocumentWindow* (*form)();
    TDBGrid* (*grid)();
    TTable* (*lines)();
    const char* pieces;
    const char* quantity;
    int kind;
    const char* subtotalMessage;
    TFeeDialog* (*dialog)();
    TSpeedButton* (*feeButton)(); // 杂费
};

inline const DocumentSide kDocumentSides[] = {
    {"rent-out", [] { return Form2->N15; }, []() -> TDocumentWindow* { return Form18; },
     [] { return Form18->DBGrid2; }, [] { return Form1->Table2.get(); }, "M16", "M17", 1,
     "请取消显示小计后再进行编辑！", []() -> TFeeDialog* { return Form52; },
     [] { return Form18->SpeedButton11; }},
    {"return", [] { return Form2->N14; }, []() -> TDocumentWindow* { return Form19; },
     [] { return Form19->DBGrid1; }, [] { return Form1->Table5.get(); }, "M11", "M5", -1,
     "请取消小计后再进行编辑！", []() -> TFeeDialog* { return Form37; },
     [] { return Form19->SpeedButton10; }},
};
