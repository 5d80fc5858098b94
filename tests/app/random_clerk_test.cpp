// A clerk at random in every line grid, through the real widgets: a fixed set of seeds, each a run of steps
// over several visits of the window, must bring no fault. CLERK_SEEDS and CLERK_STEPS (environment) make
// the run longer; a fault is given with the shortest steps that still bring it, by their numbers.
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// purchases, findings and payments of both contracts; a third contract, open like HT'1, so that the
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
    for (const auto& [contract, code, pieces, quantity] :
         {std::tuple{"HT'1", "GG6", 10.0, 60.0}, {"HT'1", "KJ", 0.0, 200.0}, {"HT-2", "GG6", 4.0, 24.0}})
        AddRow("tavo2.DB", {{"M1", code}, {"M14", "2024-04-01"}, {"M8", "2024-04-20"}, {"M11", pieces},
                            {"M5", quantity}, {"M6", 0.045}, {"M10", contract}});
    for (const auto& [contract, kind, amount] :
         {std::tuple{"HT'1", "押金", 500.0}, {"HT'1", "租金", 1200.0}, {"HT-2", "押金", 800.0}})
        AddRow("taget.db", {{"M1", "2024-04-05"}, {"M3", amount}, {"M4", kind}, {"M5", "现金"}, {"M7", contract}});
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

// A quantity typed into a line is stored as whole pieces of the item: pieces = the quantity over the
// item's area, length or weight a piece (by the unit word), cut to a whole number, and the quantity pieces
// × that, 0 when that is less than a piece; counted units and items without a factor keep it as typed.
struct QuantityFields {
    const char* quantity;
    const char* unit;
    const char* code;
};
bool WholePieces(const QuantityFields& line, const char* field, double typed, double stored, const RowField& row) {
    if (!SameText(field, line.quantity)) return false;
    const std::string unit = row(line.unit);
    auto among = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* word) { return unit == word; });
    };
    const char* per = among({"平米", "平方", "方", "M2", "m2"}) ? "M8"
                      : among({"M", "米", "m"})                 ? "M10"
                      : among({"吨", "公斤", "T", "t"})         ? "M7"
                                                               : nullptr;
    double factor = 0;
    if (per)
        for (const auto& [id, item] : ExactRowsById("tavo.DB"))
            if (SameText(Unquoted(item.quoted.at("M2")), row(line.code))) {
                const std::string value = Unquoted(item.quoted.at(per));
                factor = value.empty() ? 0 : std::stod(value);
                break;
            }
    if (factor <= 0) return false;
    const double pieces = std::trunc(typed / factor + (typed > 0 ? 0.001 : -0.001));
    return std::abs(stored - pieces * factor) < 1e-9;
}

// Leaving a line's code, pieces or quantity fills in the fee its item's name has for the window's direction
// (or for both): the fee's type as 备注, its price as 费用单价 and the price × the quantity as 其它应收, over
// what the clerk typed there.
bool FeeFilled(bool out, const char* field, const std::string& stored, const RowField& row,
               const std::function<bool(const char*)>& typed) {
    const char* quantity = out ? "M17" : "M5";
    if (!typed("M1") && !typed(out ? "M16" : "M11") && !typed(quantity)) return false;
    for (const char* mark : {out ? "1" : "2", "3"})
        for (const auto& [id, item] : ExactRowsById("tavo.DB")) {
            if (!SameText(Unquoted(item.quoted.at("M1")), row("M2")) ||
                Unquoted(item.quoted.at("M12")) != mark)
                continue;
            const std::string price = Unquoted(item.quoted.at("M11"));
            const double each = price.empty() ? 0 : std::stod(price);
            if (SameText(field, "M19")) return stored == Unquoted(item.quoted.at("M3"));
            if (SameText(field, "M9")) return !stored.empty() && std::stod(stored) == each;
            if (SameText(field, "M13"))
                return !stored.empty() && std::abs(std::stod(stored) - each * Number(row, quantity)) < 0.005;
            return false;
        }
    return false;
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
        .computed = {"M2", "M3", "M4", "M5", "M6", "M9", "M11", "M13", "M16", "M17", "M19", "mz"},
        .stamped = {"M5", "M6", "M8", "M10", "M11", "M16", "M17", "M18", "M20", "M21"},
        .dated = "M8",
        .amounts = {"M13"},
        .brought = {"M2", "M3", "M4", "M6", "M9"},
        .converts =
            [out](const char* field, double typed, double stored, const RowField& row) {
                return WholePieces({out ? "M17" : "M5", "M4", "M1"}, field, typed, stored, row);
            },
        .fills =
            [out](const char* field, const std::string& stored, const RowField& row,
                  const std::function<bool(const char*)>& typed) {
                return FeeFilled(out, field, stored, row, typed);
            },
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
        .computed = {"Mc", "Gg", "Dw", "Js", "Sl", "Jr", "Dj"},
        .stamped = {"Rq", "Js", "Sl", "Lx"},
        .priceField = priced ? "Dj" : "",
        .amounts = {"Jr"},
        .brought = {"Mc", "Gg", "Dw", "Dj"},
        .converts = [](const char* field, double typed, double stored, const RowField& row) {
            return WholePieces({"Sl", "Dw", "Bh"}, field, typed, stored, row);
        },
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

// A refund's amount is stored negative.
bool RefundSign(const char* field, double typed, double stored, const RowField& row) {
    return SameText(field, "M3") && typed > 0 && stored == -typed && row("M4").find("退") != std::string::npos;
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
        .computed = {"M1", "M2", "M3", "M4", "M5", "M6", "M10"},
        .stamped = {"M8", "M9", "M4", "M10"},
        .priceField = "M5",
        .amounts = {"M6"},
        .brought = {"M1", "M2", "M3", "M5"},
        .converts = [](const char* field, double typed, double stored, const RowField& row) {
            return WholePieces({"M4", "M3", "M7"}, field, typed, stored, row);
        },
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
        .computed = {"Mcs", "Msl"},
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
        .computed = {"M1"}, // leaving the kind typed into stamps the row with the boxes' date
        .stamped = {"M1", "M2"},
        .dated = "M1",
        .amounts = {"M3"},
        .converts = RefundSign,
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
        .buttons = {{"添加", []() -> TControl* { return Form3->SpeedButton1; }},
                    {"插入", []() -> TControl* { return Form3->SpeedButton3; }},
                    {"删除", []() -> TControl* { return Form3->SpeedButton2; }},
                    {"撤消", []() -> TControl* { return Form3->SpeedButton5; }}},
        .insertCommand = "插入",
        .messages = {kGridMessages[0], kGridMessages[4], "编号必须输入！", "库中已经有此编号，不能重复！"},
        .closeButton = [] { return Form3->BitBtn4; },
        .stamped = {"M12", "M13", "Mz"},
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
        .messages = kGridMessages,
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
        .computed = {"M2", "M3", "M4", "M6", "M7", "M9", "M12"},
        .stamped = {"M10", "M9"},
        .defaults = {"M5", "M8", "M14"}, // a code left fills in the quantity and the dates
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
        .computed = {"pass"},
        .stamped = {"Qx"},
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
// new line dropped on the way back to the stored line it came from).
std::vector<int> FixedSeeds(const std::string& window) {
    static const std::map<std::string, std::vector<int>> seeds = {
        {"rent-out all", {1, 2, 6, 8}},
        {"return all", {1, 2, 4, 5}},
        {"rent-out one", {1, 2, 6, 8, 13, 14, 16, 20, 74}},
        {"return one", {1, 2, 4, 5, 8, 28, 379}},
        {"rent-out combined", {1, 2, 3, 4}},
        {"return combined", {1, 2, 3, 5}},
        {"sales", {1, 3, 4, 11, 18, 21, 96, 104}},
        {"purchases", {1, 2, 6, 9}},
        {"stock-take", {1, 2, 3, 4}},
        {"opening-stock", {1, 2, 3, 4}},
        {"payments", {1, 3, 4, 5, 7, 8, 9, 25, 29, 42, 117}},
        {"catalogue", {1, 2, 3, 4}},
        {"contract-register", {1, 2, 3, 4}},
        {"statistics-ticks", {1, 2, 3, 9}},
        {"settlement-sheet", {1, 5, 6, 8, 15}},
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
