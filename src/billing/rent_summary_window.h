// The rent summary window TForm22 (汇总统计): the rent of the last settlement per code and size
// or per name, from the bill's statement or from the current contract's manual sheet.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm22 : public TForm {
public:
    explicit TForm22(TComponent* owner);

    TRadioButton* RadioButton1; // 按编号规格汇总
    TRadioButton* RadioButton2; // 按名称汇总
    TDBGrid* DBGrid2;           // by name
    TDBGrid* DBGrid1;           // by code and size, over the name grid
    TBitBtn* BitBtn1;           // close

    std::unique_ptr<TTable> Table1; // bkw.db
    std::unique_ptr<TQuery> Query1;
    std::unique_ptr<TDataSource> DataSource1;

    // 1: sums the bill's statement (tavo2t.DB) and returns to the bill; 0: the manual sheet (tavo2.DB).
    int openedFromBill = 0;

    void RadioButton1Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    // The bill listed by name: its rows summed per name, the choices hidden.
    void SummariseListingByName();
    // Both choices shown, 按编号规格汇总 chosen and built, and the window shown.
    void ShowWithChoices();

private:
    struct Sum {
        std::string code, name, size;
        double rent = 0;
    };
    void Refill(const std::vector<Sum>& sums);
    std::vector<Sum> GroupedSums(const std::string& sql, bool byCode);
};

extern TForm22* Form22;
