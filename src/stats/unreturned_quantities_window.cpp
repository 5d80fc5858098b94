// The unreturned-quantity window: its texts and columns; a layout choice reruns 未退数量统计.
#include "stats/unreturned_quantities_window.h"

#include "stats/statistics_window.h"

// Stays null until it is assigned outside this file; the constructor below never sets it.
TForm28* Form28 = nullptr;

// The base receives the window's name, caption, report title, width 537 and a dialog border, then
// three column sets. The first has fixed columns for steel-pipe, formwork and fastener figures;
// the second and third list name, pieces and quantity per item. Four notes explain those layouts.
// The callback reruns 未退数量统计 through Form27, which must exist when it fires.
TForm28::TForm28(TComponent* owner)
    : TStatisticsResultWindow(owner,
                              {"Form28",
                               "未退数量统计",
                               "未退数量统计表",
                               537,
                               bsDialog,
                               false,
                               {{"m1", "合同号"}, {"m12", "客户名称"}, {"m16", "建账日期"}, {"m15", "结算日期"},
                                {"m3", "钢管根数"}, {"m2", "钢管数量"}, {"m7", "模板块数"}, {"m6", "模板数量"},
                                {"m4", "扣件数量"}},
                               {{"m1", "合同号"}, {"m12", "客户名称"}, {"m16", "建账日期"}, {"m15", "结算日期"},
                                {"m11", "名称"}, {"fgs", "件数"}, {"fys", "数量"}},
                               {{"m11", "名称"}, {"m3", "件数"}, {"m2", "数量"}},
                               {"横向排列中只显示其中的钢管、模板、扣件，未包括所有器材。",
                                "纵向排列中包括所有内容，汇总统计可对每一种器材分别合计。",
                                "数量统计只有在每种器材的数量单位一致的情况下才有意义。",
                                "如已经确认丢失，将在赔偿后视同退回不算在未退数量之内。"}},
                              [] { Form27->Button5Click(Form27->Button5); }) {}
