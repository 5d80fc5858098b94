// The unreturned-quantity window TForm28 (未退数量统计): the quantities and pieces still out per item.
#pragma once

#include "stats/statistics_result_window.h"

class TForm28 : public TStatisticsResultWindow {
public:
    explicit TForm28(TComponent* owner);
};

extern TForm28* Form28;
