// The 杂费 and 生成EXCEL commands of the rent-out and return windows.
#pragma once

class TDocumentWindow;
class TFeeDialog;

// Opens the window's fee dialog on the selected line of the shown document.
void OtherFeeButtonClick(TDocumentWindow& window, TFeeDialog& dialog);
// Writes the lines the window's line grid shows as an HTML sheet.
void ExportDocumentSheet(TDocumentWindow& window);
