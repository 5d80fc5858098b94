// The rent breakdown window TForm26 (租赁费统计): the ticked contracts' rent per item.
#pragma once

#include "stats/statistics_result_window.h"

class TForm26 : public TStatisticsResultWindow {
public:
    explicit TForm26(TComponent* owner);
};

extern TForm26* Form26;
