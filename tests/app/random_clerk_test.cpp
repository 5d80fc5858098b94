// A clerk at random in every line grid, through the real widgets: a fixed set of seeds, each a run of steps
// over several visits of the window, must bring no fault. CLERK_SEEDS and CLERK_STEPS (environment) make
// the run longer; a fault is given with the shortest steps that still bring it, by their numbers.
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/random_clerk.h"
#include "billing/payments_window.h"
#include "contracts/catalogue_window.h"
#include "contracts/contract_register_window.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "platform/qt/qt_backend.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/permission_window.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"
#include "contracts/price_list_window.h"
#include "common/date_entry_triple.h"
#include "common/pieces_quantity.h"
#include "platform/sys/datetime.h"
#include "shell/user_rights.h"
#include "stock/initial_stock_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"
#include "support/exact_rows.h"
#include "support/table_rows.h"

namespace {

// The lines each window opens on: two documents of each direction for HT'1 and one of each for HT-2, their
// daily rents agreed below the catalogue's, a sales document whose prices differ from the catalogue's,
// purchases, findings, settlement sheet lines (a loss among them) and payments of both contracts (a deposit
// turned into rent among them); a third contract, open like HT'1, so that the
// statistics list two.
void WriteLines() {
    struct Movement {
        const char* contract;
        int kind;
        int n;
        const char* code;
        const char* name;
        const char* size;
        const char* unit;
        double pieces, quantity;
    };
    for (const Movement& m :
         {Movement{"HT'1", 1, 1, "GG6", "钢管", "6米", "米", 10, 60}, {"HT'1", 1, 1, "KJ", "扣件", "直角", "个", 0, 1950},
          {"HT'1", 1, 1, "GG3", "钢管", "3米", "米", 4, 12}, {"HT'1", 1, 1, "KJ", "扣件", "直角", "个", 0, 40},
          {"HT'1", 1, 2, "GG6", "钢管", "6米", "米", 5, 30}, {"HT'1", 1, 2, "GG3", "钢管", "3米", "米", 2, 6},
          {"HT'1", -1, 1, "GG6", "钢管", "6米", "米", 3, 18}, {"HT'1", -1, 1, "KJ", "扣件", "直角", "个", 0, 900},
          {"HT'1", -1, 1, "GG3", "钢管", "3米", "米", 1, 3}, {"HT'1", -1, 2, "KJ", "扣件", "直角", "个", 0, 50},
          {"HT-2", 1, 1, "GG6", "钢管", "6米", "米", 8, 48}, {"HT-2", 1, 1, "KJ", "扣件", "直角", "个", 0, 300},
          {"HT-2", -1, 1, "GG6", "钢管", "6米", "米", 2, 12}}) {
        const bool out = m.kind == 1;
        const std::string contract = m.contract;
        AddRow("tavo21.DB", {{"M1", m.code},
                             {"M2", m.name},
                             {"M3", m.size},
                             {"M4", m.unit},
                             {"M6", 0.045},
                             {"M8", "2024-04-0" + std::to_string(m.n)},
                             {"M9", 0.0},
                             {"M13", 0.0},
                             {out ? "M16" : "M11", m.pieces},
                             {out ? "M17" : "M5", m.quantity},
                             {"M10", contract},
                             {"M18", m.kind},
                             {"M20", contract + "-" + std::to_string(m.n)},
                             {"M21", m.n}});
    }
    AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "1,113.00"}, {"M3", "甲公司"}});
    for (const auto& [code, name, unit, quantity, price] :
         {std::tuple{"GG6", "钢管", "米", 60.0, 18.0}, {"KJ", "扣件", "个", 100.0, 0.15}, {"GG3", "钢管", "米", 3.0, 6.0}})
        AddRow("tavo4.DB", {{"M7", code},
                            {"M1", name},
                            {"M3", unit},
                            {"M4", quantity},
                            {"M5", price},
                            {"M6", quantity * price},
                            {"M8", "S000001"},
                            {"M9", "2024-04-02"}});
    for (const char* file : {"tavogj.DB", "tavopd.DB"})
        for (const auto& [code, name, unit, pieces, quantity] :
             {std::tuple{"GG6", "钢管", "米", 10.0, 60.0}, {"KJ", "扣件", "个", 0.0, 500.0}, {"GG3", "钢管", "米", 2.0, 6.0}}) {
            const bool priced = std::string(file) == "tavogj.DB";
            AddRow(file, {{"Bh", code}, {"Rq", "2024-04-03"}, {"Mc", name}, {"Dw", unit}, {"Js", pieces},
                          {"Sl", quantity}, {priced ? "Dj" : "Lx", priced ? Variant(20.0) : Variant("盘亏")}});
        }
    for (const auto& [contract, code, size, pieces, quantity, compensation] :
         {std::tuple{"HT'1", "GG6", Variant(), 10.0, 60.0, Variant()},
          {"HT'1", "KJ", Variant("直角丢失"), 0.0, 200.0, Variant(2.5)}, {"HT-2", "GG6", Variant(), 4.0, 24.0, Variant()}})
        AddRow("tavo2.DB", {{"M1", code}, {"M3", size}, {"M14", "2024-04-01"}, {"M8", "2024-04-20"},
                            {"M11", pieces}, {"M5", quantity}, {"M6", 0.045}, {"M13", compensation}, {"M10", contract}});
    for (const auto& [contract, kind, amount, method] :
         {std::tuple{"HT'1", "押金", 500.0, "现金"}, {"HT'1", "退押金", -300.0, "押-租"}, {"HT-2", "押金", 800.0, "现金"}})
        AddRow("taget.db", {{"M1", "2024-04-05"}, {"M3", amount}, {"M4", kind}, {"M5", method}, {"M7", contract}});
    AddRow("tavo3.DB", {{"M1", "HT-3"}, {"M2", "丙公司"}, {"M3", "250.00"}, {"M6", "2024-03-10"}, {"M11", "否"},
                        {"M15", 0}});
}

void Click(TControl* control) {
    QCoreApplication::processEvents();
    QTest::mouseClick(QtBackend::Current()->WidgetOf(control), Qt::LeftButton);
}

// The stock window, opened from the main window when it is not up, then one of its buttons.
void FromStockWindow(TControl* (*button)()) {
    if (!Form44->Visible()) Click(Form2->SpeedButton15);
    Click(button());
}

// What any grid says to a clerk at random: typed text that is not a number or a date, a code not in the
// catalogue, a line date typed instead of chosen, the grid's delete confirmed.
const std::vector<std::string> kGridMessages = {"“.*”不是有效的数字！", "“.*”不是有效的日期！",
                                                "必须输入器材库中已有的编号，如没有可以到器材设置中添加!",
                                                "请用上面的日期控件选择日期，然后点右侧箭头！",
                                                "[^A-Za-z]*删除[^A-Za-z]*[？?]"};

// What a document window says besides: date boxes that form no date.
const std::vector<std::string> kDocumentMessages = [] {
    std::vector<std::string> messages = kGridMessages;
    messages.push_back(".*日 日期格式无效！");
    messages.push_back("请在分单显示状态下进行！");
    return messages;
}();

// Two stored values alike, a number in whatever form it was stored.
bool Same(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    return a == b || (!a.empty() && !b.empty() && !*endA && !*endB && x == y);
}

// A stored row's field as a number.
double Number(const RowField& field, const char* name) {
    const std::string text = field(name);
    return text.empty() ? 0 : std::stod(text);
}

// The price list a window's lines are completed from: the contract's, or for the stock windows the
// general list without fee rows ("").
std::string PriceList(const std::string& contract) {
    for (const auto& [id, row] : ExactRowsById("tavo3.DB"))
        if (Unquoted(row.quoted.at("M1")) == contract) return Unquoted(row.quoted.at("M15"));
    return "0";
}

// The live item of the price list a line's code names (the first row holding it): in any letter case
// where the window looks the code up, exactly where it converts by it.
std::optional<ExactRow> Item(const std::string& code, const std::string& list, bool anyCase = true) {
    if (code.empty()) return std::nullopt;
    for (const auto& [id, item] : ExactRowsById("tavo.DB")) {
        const std::string itemCode = Unquoted(item.quoted.at("M2"));
        const std::string fee = Unquoted(item.quoted.at("Mz"));
        const bool listed = list.empty() ? Unquoted(item.quoted.at("M13")) == "0" && (fee.empty() || fee == "0")
                                         : Unquoted(item.quoted.at("M13")) == list;
        if (listed && itemCode != "*" && (anyCase ? UpperCase(itemCode) == UpperCase(code) : itemCode == code))
            return item;
    }
    return std::nullopt;
}
std::string Of(const ExactRow& row, const char* field) {
    return Unquoted(row.quoted.at(field));
}

// "" where the cell holds `wanted` (texts whole, numbers by value), else the rule and what it gives.
ClerkRule Wanted(const std::string& stored, const std::string& wanted, const std::string& rule) {
    if (Same(stored, wanted)) return "";
    return rule + " gives " + (wanted.empty() ? "nothing" : wanted);
}
// The same for an amount, to the cent.
ClerkRule WantedAmount(const std::string& stored, double wanted, const std::string& rule) {
    if (!stored.empty() && std::abs(std::stod(stored) - wanted) < 0.0051) return "";
    return rule + " gives " + FormatFloat("0.00", wanted);
}
// The same for a date stamped with one of `days`.
ClerkRule WantedDay(const std::string& stored, const std::vector<std::string>& days, const std::string& rule) {
    if (days.empty()) return ""; // boxes that form no date refuse the line before it is stored
    for (const std::string& day : days)
        if (stored.substr(0, 10) == day) return "";
    return rule + " gives " + days.front();
}

std::optional<double> OptionalOf(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<double>(std::stod(text));
}
bool SameOptional(std::optional<double> a, std::optional<double> b) {
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
}

// Pieces and quantity as the window's conversion leaves them, from the column the clerk left: the pair
// stored is what converting it again in one of the directions the left columns give leaves as it is.
struct PiecesColumns {
    const char* pieces;
    const char* quantity;
    const char* unit;
};
ClerkRule Converted(const ClerkLine& line, const PiecesColumns& columns, const ConversionRule& rule,
                    const ExactRow& item, bool fromPieces, bool fromQuantity) {
    const PiecesQuantity stored{OptionalOf(line.is(columns.pieces)), OptionalOf(line.is(columns.quantity))};
    const ItemFactors factors{OptionalOf(Of(item, "M8")), OptionalOf(Of(item, "M10")), OptionalOf(Of(item, "M7"))};
    // Converting the pieces into the quantity keeps the pieces: a number the clerk left in them stays.
    const std::optional<std::string> piecesLeft = line.left(columns.pieces);
    char* end = nullptr;
    const double typed = piecesLeft ? std::strtod(piecesLeft->c_str(), &end) : 0;
    const bool keepsTyped = piecesLeft && !piecesLeft->empty() && !*end;
    for (const auto& [direction, used] : {std::pair{ConversionDirection::PiecesToQuantity, fromPieces},
                                          std::pair{ConversionDirection::QuantityToPieces, fromQuantity}}) {
        if (!used) continue;
        if (direction == ConversionDirection::PiecesToQuantity && keepsTyped && !SameOptional(stored.pieces, typed))
            continue;
        const auto converted = piecesQuantityConversion(direction, rule, line.is(columns.unit), factors, stored);
        if (converted && SameOptional(converted->pieces, stored.pieces) &&
            SameOptional(converted->quantity, stored.quantity))
            return "";
    }
    return std::string("the conversion of ") + (fromQuantity ? "the quantity left" : "the pieces left") +
           " by the item's factor gives another pair";
}

// The cells a code found in the catalogue brings: `copied` pairs of line and item fields.
ClerkRule Brought(const std::string& field, const ClerkLine& line,
                  std::initializer_list<std::pair<const char*, const char*>> copied, const char* code,
                  const std::string& list) {
    for (const auto& [to, from] : copied) {
        if (!SameText(field, to)) continue;
        if (!line.codeChanged) return std::nullopt;
        const std::optional<ExactRow> item = Item(line.is(code), list);
        if (!item) return std::nullopt;
        return Wanted(line.is(to), Of(*item, from), std::string("the price list item's ") + from);
    }
    return std::nullopt;
}

// A line's amount: its quantity × its price, to the cent, where a completion computed it (`due`).
ClerkRule Amount(const ClerkLine& line, const char* amount, const char* quantity, const char* price, bool due) {
    if (!due || line.is(quantity).empty() || line.is(price).empty()) return std::nullopt;
    return WantedAmount(line.is(amount), std::stod(line.is(quantity)) * std::stod(line.is(price)),
                        "the quantity × the price");
}

// Whether the clerk left a text in one of the fields.
bool AnyLeft(const ClerkLine& line, std::initializer_list<const char*> fields) {
    return std::any_of(fields.begin(), fields.end(), [&](const char* field) { return line.Left(field); });
}

// A cell two rules may have computed in the visit: it holds what one of them gives.
ClerkRule AnyRule(std::initializer_list<ClerkRule> rules) {
    ClerkRule broken;
    for (const ClerkRule& rule : rules) {
        if (rule && rule->empty()) return rule;
        if (rule && !broken) broken = rule;
    }
    return broken;
}

// A number the completion sets to 0 where it was empty.
ClerkRule ZeroWhenEmpty(const std::string& field, const ClerkLine& line) {
    if (!line.was(field.c_str()).empty()) return std::nullopt;
    return Wanted(line.is(field.c_str()), "0", "an empty number completed");
}

// The fee row of the catalogue a line's item name fills in on the window's side (or on both).
std::optional<ExactRow> FeeRow(const std::string& name, const char* side, const std::string& list) {
    for (const char* mark : {side, "3"})
        for (const auto& [id, item] : ExactRowsById("tavo.DB"))
            if (Of(item, "M2") != "*" && Of(item, "M13") == list && UpperCase(Of(item, "M1")) == UpperCase(name) &&
                Of(item, "M12") == mark)
                return item;
    return std::nullopt;
}

// A document window's line: 编号 left with another code brings the price list item's name, size, unit,
// daily rent and fee price, empties the other direction's pieces and quantity and dates a line without a
// date by the boxes; leaving the code, pieces or quantity converts them by the item and fills in the fee
// the item's name has for the window's side (its price, price × quantity as 其它应收, its name as 备注).
ClerkRule DocumentLineRule(bool out, const std::string& field, const ClerkLine& line) {
    const char* pieces = out ? "M16" : "M11";
    const char* quantity = out ? "M17" : "M5";
    const char* f = field.c_str();
    const std::string list = PriceList(line.is("M10"));
    const bool newCode = line.codeChanged && !line.is("M1").empty(); // an erased code completes nothing
    const bool completes = newCode || line.Left(pieces) || line.Left(quantity);
    const std::optional<ExactRow> item = Item(line.is("M1"), list);
    const std::optional<ExactRow> exact = Item(line.is("M1"), list, false);
    const bool feeLine = !line.is("mz").empty() && std::stod(line.is("mz")) >= 1;
    // A line left without pieces where the window skips them is neither converted nor given its fee.
    const std::optional<ExactRow> fee = completes && exact && !feeLine && !line.is(pieces).empty()
                                            ? FeeRow(line.is("M2"), out ? "1" : "2", list)
                                            : std::nullopt;
    if (const ClerkRule brought = Brought(field, line, {{"M2", "M1"}, {"M3", "M3"}, {"M4", "M4"}}, "M1", list))
        return brought;
    if (SameText(f, "M6")) {
        if (!newCode) return std::nullopt;
        return item ? Wanted(line.is(f), Of(*item, "M5"), "the price list's 日租金") : ZeroWhenEmpty(field, line);
    }
    if (SameText(f, "M9")) {
        if (fee) return Wanted(line.is(f), Of(*fee, "M11"), "the auto-fill fee's price");
        if (newCode && item) return Wanted(line.is(f), Of(*item, "M11"), "the price list item's fee price");
        return std::nullopt;
    }
    if (SameText(f, "M13") && fee)
        return WantedAmount(line.is(f), std::stod(Of(*fee, "M11").empty() ? "0" : Of(*fee, "M11")) *
                                            (line.is(quantity).empty() ? 0 : std::stod(line.is(quantity))),
                            "the auto-fill fee's price × the quantity");
    if (SameText(f, "M19") && fee) return Wanted(line.is(f), Of(*fee, "M3"), "the auto-fill fee's name");
    if (SameText(f, pieces) || SameText(f, quantity)) {
        if (!completes && !line.codeChanged) return std::nullopt; // an erased code's column left changed too
        if (exact && !line.is(pieces).empty())
            return Converted(line, {pieces, quantity, "M4"}, out ? kRentOutLineConversion : kReturnLineConversion,
                             *exact, newCode || line.Left(pieces), line.Left(quantity));
        // No conversion: an empty number the completion ran over may be 0.
        if (!line.was(f).empty()) return std::nullopt;
        return line.is(f).empty() ? "" : Wanted(line.is(f), "0", "an empty number completed");
    }
    if (SameText(f, out ? "M11" : "M16") || SameText(f, out ? "M5" : "M17"))
        return newCode ? Wanted(line.is(f), "0", "the other direction emptied by a new code")
                                : std::nullopt;
    if (SameText(f, "M8") && (line.fresh || (newCode && line.was(f).empty())))
        return WantedDay(line.is(f), line.days, "the date boxes' day");
    if (SameText(f, "M18") && (line.fresh || newCode))
        return Wanted(line.is(f), out ? "1" : "-1", "the window's direction");
    if (line.fresh && (SameText(f, "M10") || SameText(f, "M20") || SameText(f, "M21")))
        return ""; // the shown document's contract, number and sequence
    return std::nullopt;
}

// The day the boxes form, as stored.
std::string BoxesDay(const DateEntryTriple& boxes) {
    TDateTime day;
    return boxes.TryDate(day) ? DateToIso(day) : "";
}

// The line grid, or the document list shown in its place (汇总显示); the display mode, the date boxes
// and the calendar above the grid; the contract picked through 选择合同.
ClerkWindow DocumentWindow(const char* name, TSpeedButton* TForm2::*opener, TDocumentWindow* (*form)(),
                           TDBGrid* (*lines)(), TDBGrid* (*list)(), int kind, int mode) {
    const bool out = kind == 1;
    // The shown document's rows.
    auto shown = [form, kind](const RowField& field) {
        return field("M10") == Current->Number() && field("M20") == form()->Label7->Caption() &&
               Number(field, "M18") == kind;
    };
    return {
        .name = name,
        .open = [opener] { Click(Form2->*opener); },
        .form = [form] { return form(); },
        .grid = [lines, list] { return lines()->Visible() ? lines() : list(); },
        .file = "tavo21.DB",
        .codeColumn = kCodeColumn,
        .codeField = "M1",
        .content = {"M1", "M2", "M3", "M4", "M9", "M13", "M19", out ? "M16" : "M11", out ? "M17" : "M5"},
        .placement = [form, kind]() -> std::vector<std::pair<const char*, std::string>> {
            return {{"M10", Current->Number()},
                    {"M20", form()->Label7->Caption()},
                    {"M18", std::to_string(kind)}};
        },
        .buttons = {{"添加", [form]() -> TControl* { return form()->SpeedButton1; }},
                    {"插入", [form]() -> TControl* { return form()->SpeedButton3; }},
                    {"删除", [form]() -> TControl* { return form()->SpeedButton2; },
                     [form, shown](const RowField& field) {
                         return form()->RadioGroup1->ItemIndex() == kAllDocuments && shown(field);
                     }},
                    // 撤销 first takes back the line being typed.
                    {"撤销", [form]() -> TControl* { return form()->SpeedButton5; }, {}, false, "", true},
                    {"前单", [form]() -> TControl* { return form()->SpeedButton8; }},
                    {"后单", [form]() -> TControl* { return form()->SpeedButton7; }},
                    {"增单", [form]() -> TControl* { return form()->SpeedButton9; }},
                    {"更改本行日期", [form]() -> TControl* { return form()->SpeedButton6; }, {}, false, "M8"},
                    {"全部日期",
                     [form, out]() -> TControl* { return out ? form()->SpeedButton10 : form()->SpeedButton11; },
                     shown},
                    {"杂费", [form, out]() -> TControl* { return out ? form()->SpeedButton11 : form()->SpeedButton10; },
                     {}, true},
                    {"选择合同", [form]() -> TControl* { return form()->SpeedButton13; }}},
        .insertCommand = "插入",
        .messages = kDocumentMessages,
        .prepare = [form, mode] { UserInput::Pick(form()->RadioGroup1, mode); },
        .rule = [out](const std::string& field, const ClerkLine& line) { return DocumentLineRule(out, field, line); },
        .dated = "M8",
        .amounts = {"M13"},
        // A document deleted in 汇总显示 comes back there; a line deleted in 分单显示 or 合并显示 comes back
        // in 分单显示 while its document is shown.
        .undoWhere = [form](bool undoing) -> std::string {
            const int shown = form()->RadioGroup1->ItemIndex();
            if (shown == kAllDocuments) return "document";
            if (undoing && shown != kOneDocument) return "";
            return "line|" + form()->Label7->Caption();
        },
        .boxesDay = [form] { return BoxesDay(*form()->lineDate); },
        .steady = {"tavo3.DB", "taget.db"},
        .fields = {{"显示方式", [form]() -> TWinControl* { return form()->RadioGroup1; }, {}},
                   {"年", [form]() -> TWinControl* { return form()->Edit1; }, {"2024", "2023", "abc"}},
                   {"月", [form]() -> TWinControl* { return form()->ComboBox1; }, {"4", "12", "13"}},
                   {"日", [form]() -> TWinControl* { return form()->Edit3; }, {"1", "15", "31", "x"}},
                   {"日历", [form]() -> TWinControl* { return form()->MonthCalendar1; }, {}}},
        .windows = {"其它费用"},
        .pickWaiting = [] { return Form23->Visible(); },
        .pick =
            [](unsigned pick) {
                QTableView* view = qobject_cast<QTableView*>(QtBackend::Current()->WidgetOf(Form23->DBGrid1));
                const int rows = view->model()->rowCount();
                if (rows > 0) {
                    const QModelIndex row = view->model()->index(int(pick % unsigned(rows)), 0);
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
                }
                Click(Form23->BitBtn4);
            },
    };
}

ClerkRule RegisterLineRule(bool priced, const std::string& field, const ClerkLine& line);

ClerkWindow RegisterWindow(const char* name, TControl* (*button)(), StockRegisterForm* (*form)(),
                           const char* file, std::vector<const char*> content, bool priced) {
    return {
        .name = name,
        .open = [button] { FromStockWindow(button); },
        .form = [form] { return form(); },
        .grid = [form] { return form()->DBGrid1; },
        .file = file,
        .codeColumn = 0,
        .codeField = "Bh",
        .content = std::move(content),
        .buttons = {{"添加", [form]() -> TControl* { return form()->SpeedButton1; }},
                    {"删除", [form]() -> TControl* { return form()->SpeedButton2; }}},
        .insertCommand = "添加",
        .messages = kGridMessages,
        .rule = [priced](const std::string& field, const ClerkLine& line) {
            return RegisterLineRule(priced, field, line);
        },
        .priceField = priced ? "Dj" : "",
        .amounts = {"Jr"},
        // A key on a line's 编号, or closing there, and leaving it looks the code up again.
        .keyEntersCode = true,
        .closeLeavesCode = true,
    };
}

// A line's completion that computes an amount of the shown sales document (quantity × price) stores the
// document's total in its header: the sum of its lines' amounts (of the positive ones after the quantity,
// of all after the price). Deleting, restoring, an amount typed and the total box typed into leave it.
std::string SalesTotalHeld(const std::map<long long, ExactRow>& was, const std::map<long long, ExactRow>& is) {
    const std::string number = Form5->Edit1->Text();
    auto amount = [](const ExactRow& row) { return Unquoted(row.quoted.at("M6")); };
    auto computed = [&](const ExactRow& row) {
        const std::string quantity = Unquoted(row.quoted.at("M4")), price = Unquoted(row.quoted.at("M5"));
        if (quantity.empty() || price.empty() || amount(row).empty()) return false;
        const double product = std::stod(quantity) * std::stod(price);
        return std::abs(std::stod(amount(row)) - product) < 0.0051;
    };
    bool changed = false;
    double all = 0, positive = 0;
    for (const auto& [id, row] : is) {
        if (Unquoted(row.quoted.at("M8")) != number) continue;
        auto before = was.find(id);
        changed = changed || (computed(row) && (before == was.end()
                                                    ? true
                                                    : Unquoted(before->second.quoted.at("M8")) == number &&
                                                          !Same(amount(before->second), amount(row))));
        const double value = amount(row).empty() ? 0 : std::stod(amount(row));
        all += value;
        positive += std::max(0.0, value);
    }
    if (!changed) return "";
    for (const auto& [id, row] : ExactRowsById("tavo5.DB")) {
        if (Unquoted(row.quoted.at("M1")) != number) continue;
        const double total = StrToFloat(Unquoted(row.quoted.at("M2")));
        if (std::abs(total - all) > 0.005 && std::abs(total - positive) > 0.005)
            return "an amount of sales document " + number + " changed, its header holds the total " +
                   Unquoted(row.quoted.at("M2")) + ", its lines sum to " + FormatFloat("0.00", all);
    }
    return "";
}

// A payment: the amount left in a refund's row (a kind with 退) turned negative where it was above 0,
// exactly; the boxes' date on a new row and on a row whose kind was left.
ClerkRule PaymentRule(const std::string& field, const ClerkLine& line) {
    if (field == "M3") {
        const std::optional<std::string> left = line.left("M3");
        char* end = nullptr;
        const double typed = left ? std::strtod(left->c_str(), &end) : 0;
        if (!left) {
            // 实收金额 left without typing, as the clerk was in it: a refund's positive amount turns negative.
            const std::string was = line.was("M3");
            if (line.column != "M3" || was.empty() || line.is("M3") == was ||
                line.is("M4").find("退") == std::string::npos || std::stod(was) <= 0)
                return std::nullopt;
            return WantedAmount(line.is("M3"), -std::stod(was), "the sign rule of a refund");
        }
        if (left->empty() || *end) return std::nullopt;
        const bool refund = line.is("M4").find("退") != std::string::npos && typed > 0;
        return WantedAmount(line.is("M3"), refund ? -typed : typed,
                            refund ? "the sign rule of a refund" : "the sign rule of a payment");
    }
    // Leaving 类型 stamps the row the clerk changed, the way he leaves it (a key, a click, a command, closing).
    if (field == "M1" && (line.fresh || line.Left("M4") || line.column == "M4"))
        return WantedDay(line.is("M1"), line.days, "the date boxes' day");
    if (field == "M7" && line.fresh) return ""; // the listed contract
    return std::nullopt;
}

// A stock register's line: 编号 left with another code brings the item's name, size, unit and price and
// dates the line today (a stock-take line without a kind is a 盘亏); leaving the code, pieces or quantity
// converts them by the item and computes the amount; leaving the price computes the amount.
ClerkRule RegisterLineRule(bool priced, const std::string& field, const ClerkLine& line) {
    const std::optional<ExactRow> item = Item(line.is("Bh"), "");
    const std::optional<ExactRow> exact = Item(line.is("Bh"), "", false);
    const bool converts = exact && (line.codeChanged || line.Left("Js") || line.Left("Sl"));
    if (const ClerkRule brought =
            Brought(field, line, {{"Mc", "M1"}, {"Gg", "M3"}, {"Dw", "M4"}, {priced ? "Dj" : "", "M11"}}, "Bh", ""))
        return brought;
    if (field == "Js" || field == "Sl") {
        if (!converts) return std::nullopt;
        return Converted(line, {"Js", "Sl", "Dw"}, priced ? kPurchaseConversion : kStockTakeConversion, *exact,
                         line.codeChanged || line.Left("Js"), line.Left("Sl"));
    }
    if (field == "Jr" && priced) return Amount(line, "Jr", "Sl", "Dj", converts || line.Left("Dj"));
    if (field == "Rq" && line.codeChanged && item) return WantedDay(line.is("Rq"), {line.today}, "today");
    if (field == "Lx" && !priced && line.codeChanged && item && line.was("Lx").empty())
        return Wanted(line.is("Lx"), "盘亏", "a stock-take line's kind");
    return std::nullopt;
}

// A sales line: as a purchase's, but a code left, found or not, dates it today.
ClerkRule SalesLineRule(const std::string& field, const ClerkLine& line) {
    const std::string list = PriceList(Current->Number());
    const std::optional<ExactRow> exact = Item(line.is("M7"), list, false);
    const bool converts = exact && (line.codeChanged || line.Left("M10") || line.Left("M4"));
    if (const ClerkRule brought =
            Brought(field, line, {{"M1", "M1"}, {"M2", "M3"}, {"M3", "M4"}, {"M5", "M11"}}, "M7", list))
        return brought;
    if (field == "M10" || field == "M4") {
        if (!converts) return std::nullopt;
        return Converted(line, {"M10", "M4", "M3"}, kStockEntryConversion, *exact, line.codeChanged || line.Left("M10"),
                         line.Left("M4"));
    }
    if (field == "M6") return Amount(line, "M6", "M4", "M5", converts || line.Left("M5"));
    if (field == "M9" && line.codeChanged && !line.is("M7").empty())
        return WantedDay(line.is("M9"), {line.today}, "today");
    if (field == "M8" && line.fresh) return ""; // the shown document
    return std::nullopt;
}

// An item's opening stock: pieces and quantity converted by the row's own unit and factors, from the
// quantity where it was left, else from the pieces; an item without pieces is not converted.
ClerkRule OpeningStockRule(const std::string& field, const ClerkLine& line) {
    if ((field != "Mcs" && field != "Msl") || line.is("Mcs").empty()) return std::nullopt;
    const bool other = AnyLeft(line, {"M1", "M2", "M3", "M4", "Mcs"});
    if (!other && !line.Left("Msl")) return std::nullopt;
    ExactRow item;
    for (const char* factor : {"M7", "M8", "M10"})
        item.quoted[factor] = line.is(factor).empty() ? "NULL" : line.is(factor);
    return Converted(line, {"Mcs", "Msl", "M4"}, kInitialStockConversion, item, other, line.Left("Msl"));
}

// A catalogue row joins the chosen price list as its code is left or it is stored new, or no list where
// the list holds the code already.
ClerkRule CatalogueRowRule(const std::string& field, const ClerkLine& line) {
    // The list the window shows is read as the code is left: a row that kept its list is not checked.
    if (field == "M13" && (line.fresh || line.Left("M2")) && (line.fresh || line.is("M13") != line.was("M13"))) {
        const std::string list = IntToStr(Form41->ChosenId());
        return line.is("M13") == "*" ? "" : Wanted(line.is("M13"), list, "the chosen price list");
    }
    if (line.fresh && (field == "M12" || field == "Mz")) return ""; // a new row's defaults
    return std::nullopt;
}

// The manual settlement sheet's line: 编号 left brings the contract, zeros and dates where they are
// empty, the item's name, and its size, unit and rent where empty; pieces left convert into the quantity;
// leaving a date, the size, pieces, quantity or rent with all four set computes the rent (days × quantity
// × rent) or, for a loss, the compensation.
ClerkRule SheetLineRule(const std::string& field, const ClerkLine& line) {
    const char* f = field.c_str();
    const bool code = line.codeChanged && !line.is("M1").empty();
    const std::string list = PriceList(Current->Number());
    const std::optional<ExactRow> item = code ? Item(line.is("M1"), list) : std::nullopt;
    if (field == "M10" && (line.fresh || code)) return Wanted(line.is(f), Current->Number(), "the sheet's contract");
    if (field == "M2" && item) return Wanted(line.is(f), Of(*item, "M1"), "the price list item's M1");
    for (const auto& [to, from] : {std::pair{"M3", "M3"}, {"M4", "M4"}, {"M6", "M5"}})
        if (field == to && item && line.was(f).empty()) return Wanted(line.is(f), Of(*item, from), "the item's " + std::string(from));
    if (field == "M8" && code && line.was(f).empty()) return WantedDay(line.is(f), {line.today}, "today");
    if (field == "M14" && code && line.was(f).empty()) {
        TDateTime today;
        TryIsoToDate(line.today, today);
        return WantedDay(line.is(f), {DateToIso(today - 1)}, "yesterday");
    }
    const bool priced = AnyLeft(line, {"M14", "M8", "M3", "M11", "M5", "M6"});
    const std::initializer_list<const char*> inputs = {"M14", "M8", "M5", "M6"};
    const bool complete = std::none_of(inputs.begin(), inputs.end(), [&](const char* input) { return line.is(input).empty(); });
    if ((field == "M7" || field == "M12") && priced && complete) {
        const double quantity = std::stod(line.is("M5"));
        if (line.is("M3").find("丢") != std::string::npos) {
            if (field == "M7") return Wanted(line.is(f), "0", "a loss's rent");
            return line.is("M13").empty() ? Wanted(line.is(f), "", "a loss without 赔付额")
                                          : WantedAmount(line.is(f), quantity * std::stod(line.is("M13")),
                                                         "a loss's quantity × 赔付额");
        }
        if (field == "M12") return Wanted(line.is(f), "0", "a rented line's compensation");
        TDateTime end, start;
        TryIsoToDate(line.is("M8"), end);
        TryIsoToDate(line.is("M14"), start);
        const double days = end - start + double(Current->dayAdjustment);
        return WantedAmount(line.is(f), days * quantity * std::stod(line.is("M6")), "days × quantity × rent");
    }
    const ClerkRule zero = (field == "M5" || field == "M7" || field == "M12") && code ? ZeroWhenEmpty(field, line)
                                                                                      : std::nullopt;
    if (field == "M5" && line.Left("M11") && !line.is("M11").empty())
        if (const std::optional<ExactRow> exact = Item(line.is("M1"), list, false))
            return AnyRule({zero, Converted(line, {"M11", "M5", "M4"}, kSheetConversion, *exact, true, false)});
    return zero;
}

// Closing 收款管理 writes into the contract the rent and the compensation received: the sums of its listed
// payments by kind (a deposit turned into rent counts as rent).
std::string ReceivedWritten() {
    const std::string contract = Form36->Label8->Caption();
    double rent = 0, compensation = 0;
    for (const auto& [id, row] : ExactRowsById("taget.db")) {
        if (Unquoted(row.quoted.at("M7")) != contract) continue;
        const std::string kind = Unquoted(row.quoted.at("M4")), method = Unquoted(row.quoted.at("M5"));
        const std::string text = Unquoted(row.quoted.at("M3"));
        const double amount = text.empty() ? 0 : std::stod(text);
        if (kind == "租金" || kind == "退租金") rent += amount;
        if (kind == "退押金" && method.find("押") != std::string::npos) rent -= amount;
        if (kind.find("赔偿") != std::string::npos) compensation += amount;
    }
    for (const auto& [id, row] : ExactRowsById("tavo3.DB")) {
        if (Unquoted(row.quoted.at("M1")) != contract) continue;
        const std::string writtenRent = Unquoted(row.quoted.at("M10")),
                          writtenCompensation = Unquoted(row.quoted.at("M13"));
        auto differs = [](const std::string& written, double sum) {
            return std::abs((written.empty() ? 0 : std::stod(written)) - sum) > 0.005;
        };
        if (differs(writtenRent, rent) || differs(writtenCompensation, compensation))
            return "closing 收款管理 wrote rent " + writtenRent + " and compensation " + writtenCompensation +
                   " into " + contract + ", its payments sum to " + FormatFloat("0.00", rent) + " and " +
                   FormatFloat("0.00", compensation);
    }
    return "";
}

std::vector<ClerkWindow> Windows() {
    std::vector<ClerkWindow> windows;
    const std::tuple<int, const char*, const char*> modes[] = {
        {kAllDocuments, "rent-out all", "return all"},
        {kOneDocument, "rent-out one", "return one"},
        {kCombined, "rent-out combined", "return combined"}};
    for (const auto& [mode, out, back] : modes) {
        windows.push_back(
            DocumentWindow(out, &TForm2::SpeedButton4, []() -> TDocumentWindow* { return Form18; },
                           [] { return Form18->DBGrid2; }, [] { return Form18->DBGrid1; }, 1, mode));
        windows.push_back(
            DocumentWindow(back, &TForm2::SpeedButton3, []() -> TDocumentWindow* { return Form19; },
                           [] { return Form19->DBGrid1; }, [] { return Form19->DBGrid2; }, -1, mode));
    }
    windows.push_back({
        .name = "sales",
        .open = [] { Click(Form2->SpeedButton12); },
        .form = [] { return Form5; },
        .grid = [] { return Form5->DBGrid1; },
        .file = "tavo4.DB",
        .codeColumn = 0,
        .codeField = "M7",
        .content = {"M7", "M1", "M2", "M4", "M5", "M6", "M10", "M11"},
        .placement = [] { return std::vector<std::pair<const char*, std::string>>{{"M8", Form5->Edit1->Text()}}; },
        .deletedMark = {"M8", "*"},
        .buttons = {{"添加", []() -> TControl* { return Form5->SpeedButton1; }},
                    {"插入", []() -> TControl* { return Form5->SpeedButton3; }},
                    {"删除", []() -> TControl* { return Form5->SpeedButton2; }},
                    {"撤消", []() -> TControl* { return Form5->SpeedButton5; }, {}, false, "", true}},
        .insertCommand = "插入",
        .messages = kGridMessages,
        .rule = SalesLineRule,
        .priceField = "M5",
        .amounts = {"M6"},
        .consistent = SalesTotalHeld,
        .fields = {{"客户", []() -> TWinControl* { return Form5->Edit3; }, {"乙公司", "新客户"}}},
        // A key on a line's 编号 and leaving it looks the code up again.
        .keyEntersCode = true,
    });
    windows.push_back(RegisterWindow("purchases", []() -> TControl* { return Form44->BitBtn4; },
                                     []() -> StockRegisterForm* { return Form47; }, "tavogj.DB",
                                     {"Bh", "Mc", "Gg", "Js", "Sl", "Dj", "Jr", "Bz"}, true));
    windows.push_back(RegisterWindow("stock-take", []() -> TControl* { return Form44->BitBtn5; },
                                     []() -> StockRegisterForm* { return Form48; }, "tavopd.DB",
                                     {"Bh", "Mc", "Gg", "Js", "Sl", "Lx", "Bz"}, false));
    windows.push_back({
        .name = "opening-stock",
        .open = [] { FromStockWindow([]() -> TControl* { return Form44->BitBtn2; }); },
        .form = [] { return Form46; },
        .grid = [] { return Form46->DBGrid1; },
        .file = "tavo.DB",
        .codeColumn = -1,
        .codeField = "",
        .content = {"M1", "M2"},
        .buttons = {{"添加", []() -> TControl* { return Form46->SpeedButton1; }}},
        .messages = {kGridMessages[0], "此项操作需要到器材设置的基础器材设置中进行，是否继续？"},
        .rule = OpeningStockRule,
    });
    windows.push_back({
        .name = "payments",
        .open = [] { Click(Form2->SpeedButton13); },
        .form = [] { return Form36; },
        .grid = [] { return Form36->DBGrid1; },
        .file = "taget.db",
        .codeColumn = -1,
        .codeField = "",
        .content = {"M3", "M4", "M5", "M6"},
        .placement =
            [] {
                return std::vector<std::pair<const char*, std::string>>{{"M7", Current->Number()}};
            },
        .buttons = {{"添加", []() -> TControl* { return Form36->SpeedButton1; }, {}, true},
                    {"删除", []() -> TControl* { return Form36->SpeedButton2; }}},
        .insertCommand = "添加",
        .messages = kGridMessages,
        .closeButton = [] { return Form36->BitBtn1; },
        // Another day than today in the date boxes: a row stamped today instead of their day shows.
        .prepare = [] { UserInput::Type(Form36->Edit6, "2024"); },
        .rule = PaymentRule,
        .ruled = {"M3"},
        .dated = "M1",
        .amounts = {"M3"},
        .boxesDay = [] { return BoxesDay(*Form36->paymentDate); },
        .writes = ClerkWindow::Writes{"tavo3.DB", {"M10", "M13"}, ReceivedWritten},
        .steady = {},
    });
    windows.push_back({
        .name = "catalogue",
        .open = [] { UserInput::Pick(Form2->N11); },
        .form = [] { return Form3; },
        .grid = [] { return Form3->DBGrid1; },
        .file = "tavo.DB",
        .codeColumn = 0,
        .codeField = "M2",
        .content = {"M1", "M2", "M3", "M4", "M5", "M7", "M8", "M10", "M11"},
        // 删除 stores a new row typed into, its code the deletion mark, so that 撤消 can bring it back
        .deletedMark = {"M2", "*"},
        .buttons = {{"添加", []() -> TControl* { return Form3->SpeedButton1; }},
                    {"插入", []() -> TControl* { return Form3->SpeedButton3; }},
                    {"删除", []() -> TControl* { return Form3->SpeedButton2; }},
                    // 撤消 first takes back what is being typed into the row
                    {"撤消", []() -> TControl* { return Form3->SpeedButton5; }, {}, false, "", true}},
        .insertCommand = "插入",
        .messages = {kGridMessages[0], kGridMessages[4], "编号必须输入！", "库中已经有此编号，不能重复！"},
        .closeButton = [] { return Form3->BitBtn4; },
        .rule = CatalogueRowRule,
        .steady = {"tavo3.DB", "tavo21.DB"},
        // closing purges the rows marked deleted and those left without a code
        .closeChanges = [](const RowField& field) { return field("M2") == "*" || field("M2").empty(); },
    });
    windows.push_back({
        .name = "contract-register",
        .open = [] { Click(Form2->SpeedButton9); },
        .form = [] { return Form23; },
        .grid = [] { return Form23->DBGrid1; },
        .file = "tavo3.DB",
        .codeColumn = -1,
        .codeField = "",
        .content = {"M1", "M2"},
        .messages = kGridMessages,
        .steady = {"tavo21.DB"},
        .fields = {{"类型", []() -> TWinControl* { return Form23->RadioButton1; }, {}},
                   {"合同号", []() -> TWinControl* { return Form23->Edit1; }, {"HT", "1", ""}},
                   {"客户名称", []() -> TWinControl* { return Form23->Edit2; }, {"甲", "乙公司", ""}}},
        .liveList = true,
    });
    windows.push_back({
        .name = "statistics-ticks",
        .open = [] { Click(Form2->SpeedButton10); },
        .form = [] { return Form27; },
        .grid = [] { return Form27->DBGrid1; },
        .file = "tavo3.DB",
        .codeColumn = -1,
        .codeField = "",
        .content = {"M1", "M2"},
        // 选中/取消 turns the tick over by reading the list again: what was typed into the line and not yet
        // stored goes.
        .buttons = {{"选中/取消", []() -> TControl* { return Form27->BitBtn6; }, {}, false, "M0", true}},
        // 是否终结 takes only its pick list's texts.
        .messages = [] {
            std::vector<std::string> messages = kGridMessages;
            messages.push_back("“.*”不是可选的值，只能是“是”或“否”！");
            return messages;
        }(),
        .closeButton = [] { return Form27->BitBtn1; },
        .steady = {"tavo21.DB"},
        .openClears = "M0", // opening clears the ticks of the contracts it lists
        .liveList = true,
        .clickField = "M0",
    });
    windows.push_back({
        .name = "settlement-sheet",
        .open =
            [] {
                Click(Form2->SpeedButton6);
                if (!Form1->Panel1->Visible()) Click(Form1->RadioButton1);
            },
        .form = [] { return Form1; },
        .grid = [] { return Form1->DBGrid3; },
        .file = "tavo2.DB",
        .codeColumn = 0,
        .codeField = "M1", // a code left brings the item and the line's dates
        .content = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M11", "M13", "M14", "M8"},
        .placement =
            [] {
                return std::vector<std::pair<const char*, std::string>>{{"M10", Current->Number()}};
            },
        .buttons = {{"计算", []() -> TControl* { return Form1->Button1; },
                     [](const RowField& field) { return field("M10") == Current->Number(); }}},
        .messages = kDocumentMessages,
        .rule = SheetLineRule,
        .steady = {"tavo21.DB"},
    });
    windows.push_back({
        .name = "permissions",
        .open =
            [] {
                Click(Form2->SpeedButton8);
                Click(Form16->BitBtn3);
            },
        .form = [] { return Form53; },
        .grid = [] { return Form53->DBGrid2; },
        .file = "tqx.db",
        .codeColumn = -1,
        .codeField = "",
        .content = {"Name", "Qx"},
        .buttons = {{"添加", []() -> TControl* { return Form53->SpeedButton1; }},
                    {"删除", []() -> TControl* { return Form53->SpeedButton2; }}},
        // a clerk who took his own right away may not come back
        .messages = {kGridMessages[0], kGridMessages[4], "此用户不可删除！",
                     "只有具有系统管理权限才能进行此项操作,请选择第一个用户名重新登录！"},
        .closeButton = [] { return Form53->BitBtn1; },
        .rule = [](const std::string& field, const ClerkLine& line) -> ClerkRule {
            // a new user starts with the initial password and the least right
            if (!line.fresh) return std::nullopt;
            if (field == "pass") return Wanted(line.is("pass"), "*", "the initial password");
            if (field == "Qx") return Wanted(line.is("Qx"), kViewRight, "the least right");
            return std::nullopt;
        },
        .steady = {"tavo3.DB", "tavo21.DB"},
    });
    return windows;
}

int Setting(const char* name, int fixed) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fixed;
}

class RandomClerk : public ::testing::TestWithParam<size_t> {};

// The suite's seeds for a window: plays that reach what its lines can go through (the price question and
// its answers, a new line left in every way, the lists, the header total, closing on a line being typed,
// a title clicked below the top line, a window shown again in front of the one it opened, 收款管理 closed
// with a deposit listed, 选中/取消 on a line being typed, a delete answered 取消, a list left by Esc after
// its highlight moved, an amount typed with cents, a picked entry erased again, 撤消 of a deleted line, a
// new line dropped on the way back to the stored line it came from, a code completed on a stored line below
// the first, a stored cell's own value typed again, a payment with cents, a refund's empty amount left, a
// refund typed negative, a refund's amount left by a click, opening pieces of an item measured by length, a
// price with cents typed and left, a deleted catalogue row brought back, a rented line and a loss priced
// on the settlement sheet).
// CLERK_REACH prints what each seed reached of these paths.
std::vector<int> FixedSeeds(const std::string& window) {
    static const std::map<std::string, std::vector<int>> seeds = {
        {"rent-out all", {1, 2, 6, 8}},
        {"return all", {1, 2, 4, 5}},
        {"rent-out one", {1, 2, 4, 6, 8, 13, 14, 16, 19, 20, 74}},
        {"return one", {1, 2, 4, 5, 8, 13, 19, 28, 34, 79, 379}},
        {"rent-out combined", {1, 2, 3, 4}},
        {"return combined", {1, 2, 3, 5}},
        {"sales", {1, 3, 4, 11, 18, 21, 23, 36, 96, 104}},
        {"purchases", {1, 2, 6, 9, 15, 16, 46}},
        {"stock-take", {1, 2, 3, 4}},
        {"opening-stock", {1, 2, 3, 4, 33}},
        {"payments", {1, 3, 4, 5, 7, 8, 9, 25, 29, 42, 46, 117, 391, 702, 5759}},
        {"catalogue", {1, 2, 3, 4, 5}},
        {"contract-register", {1, 2, 3, 4}},
        {"statistics-ticks", {1, 2, 3, 9}},
        {"settlement-sheet", {1, 3, 5, 6, 8, 15, 21}},
        {"permissions", {1, 3, 5, 6}}};
    return seeds.at(window);
}

// CLERK_SEEDS plays seeds 1 to that number instead; CLERK_SEED with CLERK_ONLY ("3,7,12") replays the steps
// of a fault as it was reported.
TEST_P(RandomClerk, BreaksNoLine) {
    const ClerkWindow window = Windows()[GetParam()];
    const int steps = Setting("CLERK_STEPS", 40);
    const char* only = std::getenv("CLERK_ONLY");
    std::vector<int> seeds = FixedSeeds(window.name);
    if (only && *only) {
        seeds = {Setting("CLERK_SEED", 1)};
    } else if (Setting("CLERK_SEEDS", 0) > 0) {
        seeds.clear();
        for (int seed = 1; seed <= Setting("CLERK_SEEDS", 0); ++seed)
            seeds.push_back(seed);
    }
    for (int seed : seeds) {
        const std::vector<ClerkStep> played =
            only && *only ? ChosenSteps(uint32_t(seed), only) : RandomSteps(uint32_t(seed), steps);
        ClerkFault fault = PlayClerk(window, played, WriteLines);
        if (std::getenv("CLERK_REACH"))
            for (const std::string& reached : fault.reached)
                std::printf("reach %s seed %d: %s\n", window.name, seed, reached.c_str());
        if (fault.step < 0) continue;
        const std::vector<ClerkStep> shortest =
            Setting("CLERK_SHRINK", 1) ? ShortestFaultySteps(window, played, WriteLines, fault) : played;
        std::string done, numbers;
        for (const std::string& step : fault.done)
            done += "\n  " + step;
        for (const ClerkStep& step : shortest)
            numbers += (numbers.empty() ? "" : ",") + std::to_string(step.number);
        ADD_FAILURE() << window.name << ", seed " << seed << ": " << fault.what << "\nshortest steps (" << numbers
                      << "):" << done << "\nreplay: CLERK_SEED=" << seed << " CLERK_ONLY=" << numbers;
    }
}

std::string WindowName(const ::testing::TestParamInfo<size_t>& info) {
    static const std::vector<ClerkWindow> windows = Windows();
    std::string name = windows[info.param].name;
    for (char& c : name)
        if (c == '-' || c == ' ') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLineGrid, RandomClerk, ::testing::Range(size_t(0), Windows().size()), WindowName);

} // namespace
