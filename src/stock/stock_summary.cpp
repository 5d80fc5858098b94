// 汇总统计 of the stock window: every source totalled per code, name and size in one statement, matched
// with the general price list, and kc.DB refilled with the rows and subtotals in one commit.
#include "common/optional_fields.h"
#include "common/please_wait.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/database.h"
#include "stock/stock_totals.h"
#include "stock/stock_window.h"

namespace {

// Every source in one statement; the movement lines of live contracts in one pass, each component
// under its own condition. A difference counts an empty side as 0: pieces out with no return booked
// stay out. Rent-in losses lower jzr once, as the returned pieces they are. Texts equal in GBK order
// are equal in bytes, so the lines are matched and grouped by their bytes, which is cheaper; only the
// final order is GBK's. jzr3 holds the rent-in conversions, which count in jzr.
const std::string& TotalsSql() {
    static const std::string sql = [] {
        const std::string rentIn = "tavo3.M20='租入合同' collate binary";
        const std::string rentOut =
            "(tavo3.M20='租出合同' collate binary or tavo3.M20='' collate binary or tavo3.M20 is null)";
        const std::string equipment = "(tavo21.mz is null or tavo21.mz=0)";
        auto sumWhen = [](const std::string& condition, const std::string& value) {
            return "sum(case when " + condition + " then " + value + " end)";
        };
        auto byItem = [](const char* code, const char* name, const char* size) {
            return std::string(" group by ") + code + " collate binary," + name + " collate binary," + size +
                   " collate binary ";
        };
        const std::string difference = "ifnull(tavo21.M16,0)-ifnull(tavo21.M11,0)";
        return "select bh,mc,gg,sum(cs) as cs,sum(jzr) as jzr,sum(jzr3) as jzr3,sum(pk) as pk,sum(py) as py,"
               "sum(xs) as xs,sum(gj) as gj,sum(zy) as zy,sum(ds) as ds,sum(zs) as zs from ("
               "select M2 as bh,M1 as mc,M3 as gg,Mcs as cs,null as jzr,null as jzr3,null as pk,null as py,"
               "null as xs,null as gj,null as zy,null as ds,null as zs from tavo "
               "where M13='0' and (Mz is null or Mz=0) "
               "union all select Bh,Mc,Gg,null,null,null," +
               sumWhen("Lx='盘亏'", "Js") + "," + sumWhen("Lx='盘盈'", "Js") +
               ",null,null,null,null,null from tavopd where Lx='盘亏' or Lx='盘盈'" +
               byItem("Bh", "Mc", "Gg") +
               "union all select Bh,Mc,Gg,null,null,null,null,null,null,sum(Js),null,null,null from tavogj" +
               byItem("Bh", "Mc", "Gg") +
               "union all select M7,M1,M2,null,null,null,null,null,sum(M10),null,null,null,null from tavo4 "
               "where M8 in (select M1 from tavo5)" +
               byItem("M7", "M1", "M2") + "union all select tavo21.M1,tavo21.M2,tavo21.M3,null," +
               sumWhen(rentIn + " and " + equipment, difference) + "," +
               sumWhen(rentIn + " and tavo21.M18=-3", "tavo21.M11") + ",null,null,null,null," +
               sumWhen(rentOut + " and " + equipment, difference) + "," +
               sumWhen(rentOut + " and tavo21.M18=-2", "tavo21.M11") + ",0-" +
               sumWhen(rentOut + " and tavo21.M18=-3", "tavo21.M11") +
               // Each line looks its contract up, not each contract its lines.
               " from tavo21 cross join tavo3 on tavo3.M1=tavo21.M10 collate binary where tavo3.M15<1 and " +
               "((" + rentIn + " and (" + equipment + " or tavo21.M18=-3)) or (" + rentOut + " and (" +
               equipment + " or tavo21.M18=-2 or tavo21.M18=-3)))" +
               byItem("tavo21.M1", "tavo21.M2", "tavo21.M3") +
               ") group by bh,mc,gg order by mc collate GBK,gg collate GBK,bh collate GBK";
    }();
    return sql;
}

std::vector<StockTotal> ReadTotals(TQuery& query) {
    query.Close();
    query.SetSQL(TotalsSql());
    query.Open();
    std::vector<StockTotal> totals;
    for (query.First(); !query.Eof(); query.Next()) {
        auto number = [&](const char* column) { return OptionalNumber(query.FieldByName(column)); };
        totals.push_back({query.FieldByName("bh")->AsString(),
                          query.FieldByName("mc")->AsString(),
                          query.FieldByName("gg")->AsString(),
                          {number("cs"), Plus(number("jzr"), number("jzr3")), number("pk"), number("py"),
                           number("xs"), number("gj"), number("zy"), number("ds"), number("zs")}});
    }
    query.Close();
    return totals;
}

// The general list's rows that are not deleted, fee rows included, by exact code; the first row of a
// code counts. The catalogue gets its filter back whatever happens.
StockCatalogue ReadGeneralList(TTable& catalogue) {
    const std::string noted = catalogue.Filter();
    StockCatalogue items;
    catalogue.DisableControls();
    try {
        catalogue.SetFilter("m2<>'*' and m13='0'");
        for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
            items.emplace(catalogue.FieldByName("M2")->AsString(),
                          StockItem{catalogue.FieldByName("M4")->AsString(), CatalogueItemFactors(catalogue)});
    } catch (...) {
        catalogue.SetFilter(noted);
        catalogue.EnableControls();
        throw;
    }
    catalogue.SetFilter(noted);
    catalogue.EnableControls();
    return items;
}

void WriteRows(TTable& table, const std::vector<StockRow>& rows) {
    table.Close();
    table.EmptyTable();
    table.Open();
    for (const StockRow& row : rows) {
        table.Append();
        table.FieldByName("bh")->SetAsString(row.bh);
        table.FieldByName("mc")->SetAsString(row.mc);
        table.FieldByName("gg")->SetAsString(row.gg);
        table.FieldByName("dw")->SetAsString(row.dw);
        const StockComponents& p = row.parts;
        const std::pair<const char*, std::optional<double>> numbers[] = {
            {"cs", p.cs}, {"jzr", p.jzr}, {"pk", p.pk}, {"py", p.py},       {"xs", p.xs},      {"gj", p.gj},
            {"zy", p.zy}, {"ds", p.ds},   {"zs", p.zs}, {"kcjs", row.kcjs}, {"kcsl", row.kcsl}};
        for (const auto& [column, value] : numbers)
            SetOptionalNumber(table.FieldByName(column), value);
        table.Post();
    }
    table.First();
}

} // namespace

void TForm44::BitBtn1Click(TObject*) {
    Table1->SetFilter("");
    PleaseWait("  正在汇总，请稍等...", [this] {
        const std::vector<StockTotal> totals = ReadTotals(*Query1);
        const StockCatalogue catalogue = ReadGeneralList(LineTables->Catalogue());
        {
            TWriteBatch batch(Table1->Database());
            WriteRows(*Table1, StockRows(totals, catalogue));
        }
        Query2->Close();
        Query2->Open();
    });
}
