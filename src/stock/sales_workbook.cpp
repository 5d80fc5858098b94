// 生成EXCEL of the sales window: the shown document as a workbook laid out as the sales template.
#include "common/amount_in_capitals.h"
#include "common/workbook_export.h"
#include "platform/sys/datetime.h"
#include "shell/settings_window.h"
#include "stock/sales_window.h"

namespace {

// The line fields of the sheet's seven columns.
const char* const kLineFields[] = {"M1", "M2", "M4", "M3", "M5", "M6", "M11"};

WorkbookLayout SalesTemplate() {
    WorkbookLayout layout;
    layout.captions = {{2, 1, "客户名称："}, {3, 1, "单据号："}, {3, 3, "时间："}};
    layout.columns = {{"名称", 16, ""}, {"规格", 14, ""},      {"数量", 10, "General"},
                      {"单位", 8, ""},  {"单价", 10, "0.00#"}, {"金额", 13, "#,##0.00#"},
                      {"备注", 18, ""}};
    return layout;
}

} // namespace

void TForm5::BitBtn5Click(TObject*) {
    const std::string capitals = amountInCapitals(Edit2->Text());
    WorkbookLayout layout = SalesTemplate();
    layout.headingCells = {{1, 1, Form16->Edit1->Text() + "销售单"},
                           {2, 2, Edit3->Text()},
                           {3, 2, Edit1->Text()},
                           {3, 4, DateToStr(Date()) + " " + TimeToStr(Now())}};
    layout.footerCells = {{1, 1, "合计："}, {1, 2, Edit2->Text()}, {1, 3, "大写："},  {1, 4, capitals},
                          {3, 1, "会计："}, {3, 3, "保管："},      {3, 6, "经手人："}};
    // The walk leaves the cursor on the document's last line.
    workbookExport(layout, *Table1, [](TDataSet& lines) {
        std::vector<std::string> texts;
        for (const char* field : kLineFields)
            texts.push_back(lines.FieldByName(field)->AsString());
        return texts;
    });
}
