// The statistics workbench's help popup: borderless, on top, centred on the desktop.
#include "stats/statistics_help_window.h"

#include "platform/vcl/layout.h"

TForm32* Form32 = nullptr;

TForm32::TForm32(TComponent* owner) : TForm(owner) {
    Name = "Form32";
    SetCaption("帮助");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(477);
    SetClientHeight(217);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 477, 217);
    // The panel fills the client area and holds every label and the button.
    Panel1->SetAlign(alClient);
    const char* const lines[] = {
        "输入建账起始日期和截止日期后点< 筛选>按钮后可显示指定时间内的合",
        "同，点<全部>按钮可显示所有合同。",
        "对于已终结的合同，当在此选择的结算截止日期大于终结之前的结算日",
        "期时则以之前的结算日期为准。如需改变可在合同管理中取消终结。",
        "在点<租赁费明细统计>前请先点击<开始统计>按钮。",
        "如果已经结算，但没有在合同管理中进行终结，仍显示为未终结合同。",
        "只有确认丢失后才计算应收赔偿。",
    };
    // The labels start at 14 and are placed 22 pixels apart: the seventh sits at 146 and ends at
    // 160, above the button at 180.
    int top = 14;
    for (const char* line : lines) {
        // The labels are unnamed, owned by the form and placed on the panel.
        NewControl<TLabel>(this, Panel1, "", 16, top, 445, 14, line);
        top += 22;
    }
    Button6 = NewControl<TButton>(this, Panel1, "Button6", 200, 180, 75, 25, "关闭");
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
}

void TForm32::Button6Click(TObject*) {
    Close();
}
