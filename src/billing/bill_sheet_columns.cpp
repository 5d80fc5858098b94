// The bill's written columns: the grid of each algorithm, less 规格 and 件数 in the by-name view.
#include "billing/bill_sheet_columns.h"

#include <map>

namespace {

// Each entry holds field, heading, width in pixels and whether the by-name view drops it. No
// straight entry is dropped, because the straight sheet is never asked for the by-name view.
const std::vector<BillSheetColumn> kStraightColumns{
    {"M2", "名称", 72, false},     {"M3", "规格", 70, false},      {"M4", "单位", 38, false},
    {"M8", "出库日期", 85, false}, {"M17", "出库数量", 70, false}, {"M14", "退库日期", 85, false},
    {"M5", "退库数量", 70, false}, {"M15", "结算日期", 85, false}, {"M11", "在用数量", 70, false},
    {"M16", "天数", 50, false},    {"M6", "日租金", 55, false},    {"M7", "租金", 85, false},
    {"M9", "单价", 38, false},     {"M13", "其他应收", 80, false}, {"M19", "备注", 80, false}};
// By name, 规格 (M3) and 件数 (M11) are dropped, so 14 columns become 12.
const std::vector<BillSheetColumn> kDeductionColumns{
    {"M2", "名称", 72, false},      {"M3", "规格", 70, true},       {"M18", "类别", 70, false},
    {"M8", "发生日期", 85, false},  {"M14", "结算日期", 85, false}, {"M16", "天数", 50, false},
    {"M11", "件数", 70, true},      {"M5", "数量", 70, false},      {"M4", "单位", 38, false},
    {"M6", "日租金", 55, false},    {"M7", "租金", 85, false},      {"M9", "单价", 38, false},
    {"M13", "其他应收", 80, false}, {"M19", "备注", 80, false}};
// By name, 规格 (M3) and 件数 (M17) are dropped, so 15 columns become 13.
const std::vector<BillSheetColumn> kCumulativeColumns{
    {"M2", "名称", 72, false},      {"M3", "规格", 70, true},       {"M18", "类别", 70, false},
    {"M17", "件数", 70, true},      {"M5", "数量", 70, false},      {"M4", "单位", 38, false},
    {"M8", "发生日期", 85, false},  {"M14", "截止日期", 85, false}, {"M16", "天数", 50, false},
    {"M11", "在租数量", 80, false}, {"M6", "日租金", 55, false},    {"M7", "租金", 85, false},
    {"M9", "单价", 38, false},      {"M13", "其他应收", 80, false}, {"M19", "备注", 80, false}};

} // namespace

// Any algorithm other than straight listing or deduction falls through to the cumulative list.
std::vector<BillSheetColumn> BillWrittenColumns(SettlementAlgorithm algorithm, bool byName) {
    const auto& all = algorithm == SettlementAlgorithm::StraightListing ? kStraightColumns
                      : algorithm == SettlementAlgorithm::Deduction     ? kDeductionColumns
                                                                        : kCumulativeColumns;
    std::vector<BillSheetColumn> written;
    for (const BillSheetColumn& column : all)
        if (!(byName && column.byNameDropped)) written.push_back(column);
    return written;
}

// Counts and quantities show as "General", and money fields show as "0.00#". A field not in the
// map returns the empty string, which callers read as a text column.
std::string BillNumberFormat(const std::string& field) {
    static const std::map<std::string, std::string> kNumberFormats{
        {"M5", "General"}, {"M11", "General"}, {"M16", "General"}, {"M17", "General"},
        {"M6", "0.00#"},   {"M7", "0.00#"},    {"M9", "0.00#"},    {"M13", "0.00#"}};
    const auto format = kNumberFormats.find(field);
    return format == kNumberFormats.end() ? std::string() : format->second;
}

// Reads only the current row; moving the cursor is left to the caller.
std::vector<std::string> BillRowTexts(TDataSet& rows, const std::vector<BillSheetColumn>& columns) {
    std::vector<std::string> texts;
    for (const BillSheetColumn& column : columns)
        texts.push_back(rows.FieldByName(column.field)->AsString());
    return texts;
}
