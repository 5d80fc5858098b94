// A clerk at random in every line grid, through the real widgets: a fixed set of seeds, each a run of steps
// over several visits of the window, must bring no fault. CLERK_SEEDS and CLERK_STEPS (environment) make
// the run longer; a fault is given with the shortest steps that still bring it.
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/random_clerk.h"
#include "billing/payments_window.h"
#include "contracts/document_window.h"
#include "platform/qt/qt_backend.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "stock/initial_stock_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"
#include "support/table_rows.h"

namespace {

// The lines each window opens on: two documents of each direction, a sales document whose prices differ
// from the catalogue's, purchases, findings and payments of HT'1.
void WriteLines() {
    struct Movement {
        int kind;
        int n;
        const char* code;
        const char* name;
        const char* size;
        const char* unit;
        double pieces, quantity;
    };
    for (const Movement& m : {Movement{1, 1, "GG6", "钢管", "6米", "米", 10, 60}, {1, 1, "KJ", "扣件", "直角", "个", 0, 1950},
                              {1, 1, "GG3", "钢管", "3米", "米", 4, 12}, {1, 1, "KJ", "扣件", "直角", "个", 0, 40},
                              {1, 2, "GG6", "钢管", "6米", "米", 5, 30}, {1, 2, "GG3", "钢管", "3米", "米", 2, 6},
                              {-1, 1, "GG6", "钢管", "6米", "米", 3, 18}, {-1, 1, "KJ", "扣件", "直角", "个", 0, 900},
                              {-1, 1, "GG3", "钢管", "3米", "米", 1, 3}, {-1, 2, "KJ", "扣件", "直角", "个", 0, 50}}) {
        const bool out = m.kind == 1;
        AddRow("tavo21.DB", {{"M1", m.code},
                             {"M2", m.name},
                             {"M3", m.size},
                             {"M4", m.unit},
                             {"M6", 0.05},
                             {"M8", "2024-04-0" + std::to_string(m.n)},
                             {"M9", 0.0},
                             {"M13", 0.0},
                             {out ? "M16" : "M11", m.pieces},
                             {out ? "M17" : "M5", m.quantity},
                             {"M10", "HT'1"},
                             {"M18", m.kind},
                             {"M20", "HT'1-" + std::to_string(m.n)},
                             {"M21", m.n}});
    }
    AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "1,133.00"}, {"M3", "甲公司"}});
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
    for (const auto& [kind, amount] : {std::pair{"押金", 500.0}, {"租金", 1200.0}})
        AddRow("taget.db", {{"M1", "2024-04-05"}, {"M3", amount}, {"M4", kind}, {"M5", "现金"}, {"M7", "HT'1"}});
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
// catalogue, a line date typed instead of chosen.
const std::vector<std::string> kGridMessages = {"“.*”不是有效的数字！", "“.*”不是有效的日期！",
                                                "必须输入器材库中已有的编号，如没有可以到器材设置中添加!",
                                                "请用上面的日期控件选择日期，然后点右侧箭头！"};

// The line grid, or the document list shown in its place (汇总显示).
ClerkWindow DocumentWindow(const char* name, TSpeedButton* TForm2::*opener, TDocumentWindow* (*form)(),
                           TDBGrid* (*lines)(), TDBGrid* (*list)(), int kind, int mode) {
    return {
        name,
        [opener] { Click(Form2->*opener); },
        [form] { return form(); },
        [lines, list] { return lines()->Visible() ? lines() : list(); },
        "tavo21.DB",
        kCodeColumn,
        "M1",
        {"M1", "M2", "M3", "M4", "M9", "M13", "M19", kind == 1 ? "M16" : "M11", kind == 1 ? "M17" : "M5"},
        [form, kind]() -> std::vector<std::pair<const char*, std::string>> {
            return {{"M10", "HT'1"}, {"M20", form()->Label7->Caption()}, {"M18", std::to_string(kind)}};
        },
        {{"添加", [form]() -> TControl* { return form()->SpeedButton1; }},
         {"插入", [form]() -> TControl* { return form()->SpeedButton3; }},
         {"删除", [form]() -> TControl* { return form()->SpeedButton2; }},
         {"撤销", [form]() -> TControl* { return form()->SpeedButton5; }},
         {"前单", [form]() -> TControl* { return form()->SpeedButton8; }},
         {"后单", [form]() -> TControl* { return form()->SpeedButton7; }}},
        [form, mode, kind](const std::function<std::string(const char*)>& field) {
            return mode == kAllDocuments && field("M10") == "HT'1" && field("M20") == form()->Label7->Caption() &&
                   std::stod(field("M18")) == kind;
        },
        kGridMessages,
        false,
        {},
        [form, mode] { UserInput::Pick(form()->RadioGroup1, mode); },
    };
}

ClerkWindow RegisterWindow(const char* name, TControl* (*button)(), StockRegisterForm* (*form)(),
                           const char* file, std::vector<const char*> content) {
    return {
        name,
        [button] { FromStockWindow(button); },
        [form] { return form(); },
        [form] { return form()->DBGrid1; },
        file,
        0,
        "Bh",
        std::move(content),
        {},
        {{"添加", [form]() -> TControl* { return form()->SpeedButton1; }},
         {"删除", [form]() -> TControl* { return form()->SpeedButton2; }}},
        {},
        kGridMessages,
    };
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
        "sales",
        [] { Click(Form2->SpeedButton12); },
        [] { return Form5; },
        [] { return Form5->DBGrid1; },
        "tavo4.DB",
        0,
        "M7",
        {"M7", "M1", "M2", "M4", "M5", "M6", "M10", "M11"},
        [] { return std::vector<std::pair<const char*, std::string>>{{"M8", Form5->Edit1->Text()}}; },
        {{"添加", []() -> TControl* { return Form5->SpeedButton1; }},
         {"插入", []() -> TControl* { return Form5->SpeedButton3; }},
         {"删除", []() -> TControl* { return Form5->SpeedButton2; }},
         {"撤消", []() -> TControl* { return Form5->SpeedButton5; }}},
        {},
        kGridMessages,
    });
    windows.push_back(RegisterWindow("purchases", []() -> TControl* { return Form44->BitBtn4; },
                                     []() -> StockRegisterForm* { return Form47; }, "tavogj.DB",
                                     {"Bh", "Mc", "Gg", "Js", "Sl", "Dj", "Jr", "Bz"}));
    windows.push_back(RegisterWindow("stock-take", []() -> TControl* { return Form44->BitBtn5; },
                                     []() -> StockRegisterForm* { return Form48; }, "tavopd.DB",
                                     {"Bh", "Mc", "Gg", "Js", "Sl", "Lx", "Bz"}));
    windows.push_back({
        "opening-stock",
        [] { FromStockWindow([]() -> TControl* { return Form44->BitBtn2; }); },
        [] { return Form46; },
        [] { return Form46->DBGrid1; },
        "tavo.DB",
        -1,
        "",
        {"M1", "M2"},
        {},
        {{"添加", []() -> TControl* { return Form46->SpeedButton1; }}},
        {},
        {kGridMessages[0], "此项操作需要到器材设置的基础器材设置中进行，是否继续？"},
    });
    windows.push_back({
        "payments",
        [] { Click(Form2->SpeedButton13); },
        [] { return Form36; },
        [] { return Form36->DBGrid1; },
        "taget.db",
        -1,
        "",
        {"M3", "M4", "M5", "M6"},
        [] { return std::vector<std::pair<const char*, std::string>>{{"M7", "HT'1"}}; },
        {{"添加", []() -> TControl* { return Form36->SpeedButton1; }},
         {"删除", []() -> TControl* { return Form36->SpeedButton2; }}},
        {},
        kGridMessages,
        true,
        [] { return Form36->BitBtn1; },
    });
    return windows;
}

int Setting(const char* name, int fixed) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fixed;
}

class RandomClerk : public ::testing::TestWithParam<size_t> {};

TEST_P(RandomClerk, BreaksNoLine) {
    const ClerkWindow window = Windows()[GetParam()];
    const int seeds = Setting("CLERK_SEEDS", 3), steps = Setting("CLERK_STEPS", 40);
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::vector<ClerkStep> played = RandomSteps(uint32_t(seed), steps);
        ClerkFault fault = PlayClerk(window, played, WriteLines);
        if (fault.step < 0) continue;
        ShortestFaultySteps(window, played, WriteLines, fault);
        std::string done;
        for (const std::string& step : fault.done)
            done += "\n  " + step;
        ADD_FAILURE() << window.name << ", seed " << seed << ": " << fault.what << "\nshortest steps:" << done;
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
