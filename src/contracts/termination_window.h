// The termination window TForm31: moves live contracts between terminated and not terminated; a contract
// never settled is first set up for its settlement in the settlement window.
#pragma once

#include <memory>

#include "contracts/contract_register_window.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm31 : public TForm {
public:
    explicit TForm31(TComponent* owner);

    TLabel* Label1;
    TDBGrid* DBGrid1; // terminated contracts
    TLabel* Label2;
    TDBGrid* DBGrid2;           // not terminated contracts
    TSpeedButton* SpeedButton1; // left arrow: terminate
    TSpeedButton* SpeedButton2; // right arrow: take back
    TSpeedButton* SpeedButton3; // help
    TPanel* Panel1;             // help
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TButton* Button2;
    TBitBtn* BitBtn4; // back to the register

    std::unique_ptr<TQuery> Query1; // terminated, live over tavo3.DB
    std::unique_ptr<TQuery> Query2; // not terminated
    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<TDataSource> DataSource2;

    // Both lists of the live contracts opened in the range: terminated first.
    void OpenLists(const OpeningRange& range);

    void SpeedButton1Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void SpeedButton3Click(TObject* sender);
    void Button2Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);

private:
    // The settlement window set up on a contract never settled, so that the user settles it there.
    void PrepareFirstSettlement(const std::string& number);
    // The chosen row of the list gets the mark; both lists are rebuilt.
    void Mark(TQuery& list, const char* mark);
};

extern TForm31* Form31;
