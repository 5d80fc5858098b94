// Settlement work tables: tavo2t.DB (statement lines), tavo2tr.DB (second statement buffer) and
// tavo21ro.DB (return pool). Key-less: readers rely on rows coming back in the order written.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

namespace {

enum StatementColumns { kWithM10 = 1, kWithM15 = 2 };

TableDef statementTable(const char* name, int extra) {
    TableDef def{name, {}, {}, {}};
    auto& f = def.fields;
    f = {
        Alpha("M1", kItemCodeSize),
        Alpha("M2", kItemNameSize + 10), // room for the carry-over suffix "(转)"
        Alpha("M3", kItemSizeTextSize),
        Alpha("M4", kUnitSize),
        Number("M5"),
        Number("M6"),
        Number("M7"),
        Date("M8"),
        Number("M9"),
    };
    if (extra & kWithM10) f.push_back(Alpha("M10", kContractNumberSize));
    f.push_back(Number("M11"));
    f.push_back(Number("M13"));
    f.push_back(Date("M14"));
    if (extra & kWithM15) f.push_back(Date("M15"));
    f.push_back(Number("M16"));
    f.push_back(Number("M17"));
    f.push_back(Alpha("M18", kLineKindSize));
    f.push_back(Alpha("M19", kRemarkSize));
    f.push_back(Integer("Mz"));
    return def;
}

} // namespace

const TableDef& StatementTableDef() {
    static const TableDef def = statementTable("tavo2t.DB", kWithM15);
    return def;
}

const TableDef& StatementBufferTableDef() {
    static const TableDef def = statementTable("tavo2tr.DB", kWithM10);
    return def;
}

const TableDef& ReturnPoolTableDef() {
    static const TableDef def = statementTable("tavo21ro.DB", 0);
    return def;
}
