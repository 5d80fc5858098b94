// 生成Excel of the stock window: kc.DB as its grid shows it (one name after a pick), as an HTML sheet
// that is opened once written.
#include "common/html_sheet_export.h"
#include "platform/vcl/application.h"
#include "shell/settings_window.h"
#include "stock/stock_window.h"

namespace {

// Pairs a kc.DB field with the sheet column it fills, so one table gives both the column layout
// and each row's texts in the same order.
struct SheetField {
    const char* field;
    SheetColumn column;
};

using enum SheetAlign;
using enum SheetContent;
// The order here is the sheet's column order, and the entry count (15) is also the span of the
// title row.
const SheetField kSheetFields[] = {
    {"bh", {"编号", 72, Left, Texts}},           {"mc", {"名称", 72, Left, Texts}},
    {"gg", {"规格", 70, Left, Texts}},           {"cs", {"初始件数", 80, Right, Numbers}},
    {"jzr", {"净租入件数", 70, Right, Numbers}}, {"pk", {"盘亏件数", 70, Right, Numbers}},
    {"py", {"盘盈件数", 38, Right, Numbers}},    {"xs", {"销售件数", 50, Right, Numbers}},
    {"gj", {"购进件数", 60, Right, Numbers}},    {"zy", {"在用件数", 60, Right, Numbers}},
    {"ds", {"丢失件数", 50, Right, Numbers}},    {"zs", {"折算件数", 50, Right, Numbers}},
    {"kcjs", {"库存件数", 50, Right, Numbers}},  {"kcsl", {"库存数量", 50, Right, Numbers}},
    {"dw", {"单位", 50, Left, Texts}},
};

} // namespace

void TForm44::BitBtn6Click(TObject*) {
    // Table1 stays closed until a summary has filled kc.DB, so without one there would be no rows
    // to export and the user is sent to 汇总统计 instead.
    if (!Table1->Active()) {
        Application->MessageBox("请先进行汇总统计！", "提示信息", MB_OK);
        return;
    }
    HtmlSheetLayout layout;
    // The title cell spans every column, and its text is Form16's Edit1 followed by 库存情况表.
    layout.headingRows = {SheetTitleRow(static_cast<int>(std::size(kSheetFields)),
                                        " height=35 align='center' valign='top' style='font-size:20px'",
                                        Form16->Edit1->Text() + "库存情况表")};
    for (const SheetField& f : kSheetFields)
        layout.columns.push_back(f.column);
    layout.openAfterwards = true;
    // The lambda is called for each row of Table1 and returns one text per entry of kSheetFields.
    // Its order therefore matches layout.columns.
    htmlSheetExport(layout, *Table1, [](TDataSet& rows) {
        std::vector<std::string> texts;
        for (const SheetField& f : kSheetFields)
            texts.push_back(rows.FieldByName(f.field)->AsString());
        return texts;
    });
}
