// 生成Excel: the ticked contracts of the workbench list, in its filter and order, as an HTML sheet that is
// opened once written.
#include "common/html_sheet_export.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"

namespace {

constexpr int kSheetColumns = 14; // the list grid's columns, the tick and the hidden one counted
constexpr int kFirstMoneyColumn = 6;

} // namespace

void TForm27::BitBtn7Click(TObject*) {
    HtmlSheetLayout layout;
    layout.headingRows = {
        SheetTitleRow(kSheetColumns - 1, " height=35 align='center' valign='top' style='font-size:20px'",
                      Form16->Edit1->Text() + "报表统计"),
        "<tr><td colspan=5 height=20></td><td align='right' colspan=" + std::to_string(kSheetColumns - 6) +
            " height=20>单位：元</td></tr>",
    };
    using enum SheetAlign;
    using enum SheetContent;
    layout.columns = {{"合同号", 0, Left, Texts},        {"客户名称", 0, Left, Texts},
                      {"建账日期", 0, Left, Texts},      {"是否终结", 0, Center, Texts},
                      {"最后结算日期", 0, Left, Texts},  {"应收金额", 0, Right, Numbers},
                      {"实收总额", 0, Right, Numbers},   {"应收租金", 0, Right, Numbers},
                      {"实收租金", 0, Right, Numbers},   {"应收赔偿", 0, Right, Numbers},
                      {"实收赔偿", 0, Right, Numbers},   {"其它应收（含赔偿）", 0, Right, Numbers},
                      {"假期退费", 0, Right, Numbers}};
    layout.openAfterwards = true;
    htmlSheetExport(layout, *Query1, [this](TDataSet& list) {
        std::vector<std::string> texts;
        if (DBGrid1->Columns()[0]->Field()->AsString() != kContractTick) return texts;
        // Before a pass the list holds only its first fields: the money cells stay empty.
        for (int i = 1; i < kSheetColumns; ++i)
            texts.push_back(i >= kFirstMoneyColumn && i >= list.FieldCount()
                                ? ""
                                : list.FieldByName(DBGrid1->Columns()[i]->FieldName())->AsString());
        return texts;
    });
}
