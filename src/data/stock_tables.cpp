// Stock registers: tavogj.DB holds the purchase lines, tavopd.DB the stock-take findings. Key-less: lines
// are shown in stored order and new ones go to the end.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

namespace {
constexpr int kFindingKindSize = 10; // "盘亏", "盘盈" or whatever was typed

// The item columns both registers begin with, then the register's own ones.
std::vector<FieldDef> ItemColumnsThen(std::initializer_list<FieldDef> own) {
    std::vector<FieldDef> fields{
        Alpha("Bh", kItemCodeSize),
        Date("Rq"),
        Alpha("Mc", kItemNameSize),
        Alpha("Gg", kItemSizeTextSize),
        Number("Js"), // pieces
        Number("Sl"), // quantity
        Alpha("Dw", kUnitSize),
    };
    fields.insert(fields.end(), own);
    return fields;
}
} // namespace

const TableDef& PurchaseLineTableDef() {
    static const TableDef def{
        "tavogj.DB",
        ItemColumnsThen({
            Number("Dj"), // unit price
            Number("Jr"), // amount
            Alpha("Bz", kRemarkSize),
        }),
        {},
        {},
    };
    return def;
}

const TableDef& StockTakeTableDef() {
    static const TableDef def{
        "tavopd.DB",
        ItemColumnsThen({Alpha("Lx", kFindingKindSize), Alpha("Bz", kRemarkSize)}),
        {},
        {},
    };
    return def;
}

// kc.DB: the stock of every item as the last summary computed it, a "小计" row after each name's rows.
// Key-less: rows stay in the order written.
const TableDef& StockSummaryTableDef() {
    static const TableDef def{
        "kc.DB",
        {
            Alpha("bh", kItemCodeSize), // "小计" on a subtotal row
            Alpha("mc", kItemNameSize),
            Alpha("gg", kItemSizeTextSize),
            Alpha("dw", kUnitSize),
            Number("cs"),  // opening
            Number("jzr"), // net rented in
            Number("pk"),  // stock-take losses
            Number("py"),  // stock-take gains
            Number("xs"),  // sold
            Number("gj"),  // bought
            Number("zy"),  // in use at customers
            Number("ds"),  // lost
            Number("zs"),  // converted
            Number("kcjs"),
            Number("kcsl"),
        },
        {},
        {},
    };
    return def;
}
