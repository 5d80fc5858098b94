// The rent breakdown window: its texts and columns; a layout choice reruns 租赁费明细统计.
#include "stats/rent_breakdown_window.h"

#include "stats/statistics_window.h"

TForm26* Form26 = nullptr;

// The first column list matches the class columns that 横向排列 writes (m2 to m7). The second uses the
// fys and fss aliases of kRent's grouped view. The third matches the 汇总统计 rows m11, m2 and m3. The
// callback runs Form27's Button4Click, which is RunReport with the rent kind, so the table is
// emptied and rebuilt in the newly chosen layout.
TForm26::TForm26(TComponent* owner)
    : TStatisticsResultWindow(owner,
                              {"Form26",
                               "租赁费统计",
                               "租赁费统计表",
                               551,
                               bsToolWindow,
                               true,
                               {{"m1", "合同号"}, {"m12", "客户名称"}, {"m16", "建账日期"}, {"m15", "结算日期"},
                                {"m13", "应收租金"}, {"m14", "实收租金"}, {"m2", "钢管应收"}, {"m3", "钢管实收"},
                                {"m6", "模板应收"}, {"m7", "模板实收"}, {"m4", "扣件应收"}, {"m5", "扣件实收"}},
                               {{"m1", "合同号"}, {"m12", "客户名称"}, {"m16", "建账日期"}, {"m15", "结算日期"},
                                {"m13", "应收租金"}, {"m14", "实收租金"}, {"m11", "名称"}, {"fys", "应收"},
                                {"fss", "实收"}},
                               {{"m11", "名称"}, {"m2", "应收"}, {"m3", "实收"}},
                               {"横向排列中只显示其中的钢管、模板、扣件，未包括所有器材。",
                                "纵向排列中包括所有内容，汇总统计可对每一种器材分别合计。",
                                "对每一种器材实收租金的细分是根据其所占租金比例算出，仅", "供参考。"}},
                              [] { Form27->Button4Click(Form27->Button4); }) {}
