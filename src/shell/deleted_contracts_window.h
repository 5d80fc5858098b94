// The deleted-contracts window TForm30: the contracts marked deleted, listed for bringing back.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm30 : public TForm {
public:
    explicit TForm30(TComponent* owner);

    TLabel* Label1;
    TDBGrid* DBGrid1;
    std::unique_ptr<TQuery> Query1; // the deleted contracts, live over tavo3.DB
    TButton* Button1;               // 恢复还原
    TButton* Button3;               // 彻底删除
    TButton* Button2;               // 确定
    std::unique_ptr<TDataSource> DataSource1;

    // Runs the list of the deleted contracts again.
    void OpenList();
    void Button1Click(TObject* sender);
    void Button3Click(TObject* sender);
    void Button2Click(TObject* sender);

private:
    // Sets the chosen contract's deletion state; false when no contract is listed.
    bool MarkChosen(int state);
};

extern TForm30* Form30;

// The deleted contracts (M15 = 1) with the columns the list shows, in table order.
inline constexpr const char* kDeletedContractsSql =
    "select m1,m2,m4,m5,m6,m7,m14,m15,m20 from tavo3 where m15=1";
