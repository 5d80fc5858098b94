// The program folder moved or renamed while the program runs: every window with a line grid closes at one
// click of its own button whatever state its line is in, each refused action says so once, and the
// settings are written only where the folder was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "billing/payments_window.h"
#include "contracts/catalogue_window.h"
#include "contracts/contract_register_window.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_window.h"
#include "stock/stock_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

namespace fs = std::filesystem;

const char* const kMoved = "程序所在的文件夹已被移动或改名，请关闭本程序后重新启动！";

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
    return files;
}

// A contract C1 made current, with a sheet line, a payment, a catalogue item, a purchase and a sales
// document.
class MovedFolderTest : public AppTest {
protected:
    void PrepareFolder() override {
        AddRow("tavo3.DB", {{"M1", "C1"},
                            {"M2", "客户甲"},
                            {"M3", "250.00"},
                            {"M4", "地址"},
                            {"M6", "2024-03-05"},
                            {"M11", "否"},
                            {"M15", 0},
                            {"M20", "租出合同"}});
        AddRow("tavo.DB",
               {{"M1", "钢模板"}, {"M2", "AB01"}, {"M4", "平米"}, {"M5", 0.02}, {"M13", "0"}, {"Mz", 0}});
        AddRow("tavo2.DB", {{"M1", "AB01"}, {"M10", "C1"}, {"M5", 10.0}});
        AddRow("taget.db",
               {{"M1", "2024-04-05"}, {"M3", 500.0}, {"M4", "押金"}, {"M5", "现金"}, {"M7", "C1"}});
        AddRow("tavogj.DB", {{"Bh", "AB01"}, {"Rq", "2024-04-03"}, {"Mc", "钢模板"}, {"Sl", 6.0}});
        AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "0.00"}, {"M3", "甲公司"}});
        AddRow("tavo4.DB", {{"M7", "G1"}, {"M8", "S000001"}});
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->Show();
        UserInput::Type(Form2->Edit1, "C1");
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    void TearDown() override {
        MoveBack();
        AppTest::TearDown();
    }

    // The folder renamed, as another program or the user does it; back under its name at the end.
    void MoveFolder() {
        fs::rename(Folder(), Moved());
        moved_ = true;
    }
    void MoveBack() {
        if (std::exchange(moved_, false)) fs::rename(Moved(), Folder());
    }
    fs::path Moved() const { return Folder().string() + "-moved"; }

    std::vector<std::string> SaidSince(size_t boxes) const {
        const std::vector<std::string> texts = BoxTexts();
        return {texts.begin() + static_cast<long>(boxes), texts.end()};
    }

private:
    bool moved_ = false;
};

// A window with a line grid and its own close button, a line being edited in it.
struct PendingEdit {
    const char* window;
    std::function<void()> open; // from the main window
    bool modal;
    TForm* (*form)();
    TDBGrid* (*grid)();
    std::function<void()> edit; // leaves the line being edited, the typed text not yet stored
    TButton* (*button)();
};

void PrintTo(const PendingEdit& c, std::ostream* out) {
    *out << c.window;
}

void TypeIntoCell(TDBGrid* grid, int column, const char* text) {
    DBGridInput::ClickCell(grid, 0, column);
    DBGridInput::TypeText(grid, text);
}

const PendingEdit kPendingEdits[] = {
    {"销售单据", [] { UserInput::Click(Form2->SpeedButton12); }, true, []() -> TForm* { return Form5; },
     [] { return Form5->DBGrid1; },
     [] {
         UserInput::Click(Form5->SpeedButton1); // 添加
         DBGridInput::TypeText(Form5->DBGrid1, "G3");
     },
     []() -> TButton* { return Form5->BitBtn4; }},
    {"器材设置", [] { UserInput::Pick(Form2->N11); }, false, []() -> TForm* { return Form3; },
     [] { return Form3->DBGrid1; }, [] { TypeIntoCell(Form3->DBGrid1, 4, "7"); },
     []() -> TButton* { return Form3->BitBtn4; }},
    {"合同管理", [] { UserInput::Click(Form2->SpeedButton9); }, false, []() -> TForm* { return Form23; },
     [] { return Form23->DBGrid1; }, [] { TypeIntoCell(Form23->DBGrid1, 2, "abc"); },
     []() -> TButton* { return Form23->BitBtn4; }},
    {"结算单",
     [] {
         UserInput::Click(Form2->SpeedButton6);
         UserInput::Click(Form1->RadioButton1); // 手动直列
     },
     false, []() -> TForm* { return Form1; }, [] { return Form1->DBGrid3; },
     [] { TypeIntoCell(Form1->DBGrid3, 0, "abc"); }, []() -> TButton* { return Form1->BitBtn1; }},
    // Windows whose grid left nothing to write before their close.
    {"收款管理", [] { UserInput::Click(Form2->SpeedButton13); }, false, []() -> TForm* { return Form36; },
     [] { return Form36->DBGrid1; }, [] { TypeIntoCell(Form36->DBGrid1, 4, "abc"); },
     []() -> TButton* { return Form36->BitBtn1; }},
    {"器材购进",
     [] {
         UserInput::Click(Form2->SpeedButton15);
         UserInput::Click(Form44->BitBtn4);
     },
     false, []() -> TForm* { return Form47; }, [] { return Form47->DBGrid1; },
     [] { TypeIntoCell(Form47->DBGrid1, 2, "abc"); }, []() -> TButton* { return Form47->BitBtn1; }},
};

class WindowCloseTest : public MovedFolderTest, public ::testing::WithParamInterface<PendingEdit> {};

// One click of the window's button with the folder moved: the window closes, the refusal is said once, and
// the edit is dropped: nothing is written anywhere.
TEST_P(WindowCloseTest, ItsButtonClosesItWithTheEditDropped) {
    const PendingEdit& c = GetParam();
    std::map<std::string, std::string> before;
    std::vector<std::string> said;
    auto act = [&] {
        c.edit();
        TDataSet& lines = *c.grid()->DataSet();
        ASSERT_TRUE(lines.State() == dsEdit || lines.State() == dsInsert) << "a line being edited";
        before = Snapshot(Folder());
        const size_t boxes = Boxes().size();
        MoveFolder();
        UserInput::Click(c.button());
        said = SaidSince(boxes);
        EXPECT_FALSE(lines.Active() && (lines.State() == dsEdit || lines.State() == dsInsert))
            << "the edit dropped";
    };
    if (c.modal) {
        backend.OnModal(c.form(), act);
        c.open();
    } else {
        c.open();
        ASSERT_TRUE(c.form()->Visible());
        act();
    }
    EXPECT_FALSE(c.form()->Visible());
    EXPECT_EQ(said, std::vector<std::string>{kMoved});
    EXPECT_EQ(Snapshot(Moved()), before) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowCloseTest, ::testing::ValuesIn(kPendingEdits),
                         [](const auto& info) { return std::string("w") + std::to_string(info.index); });

// Each action whose writes the moved folder refuses says so, in the window acted in, once.
TEST_F(MovedFolderTest, EachRefusedActionSaysSo) {
    UserInput::Pick(Form2->N11);
    const size_t boxes = Boxes().size();
    for (const char* rent : {"7", "8"}) {
        TypeIntoCell(Form3->DBGrid1, 4, rent);
        MoveFolder();
        DBGridInput::PressKey(Form3->DBGrid1, VK_DOWN); // the line left: its write refused
        MoveBack();
    }
    EXPECT_EQ(SaidSince(boxes), (std::vector<std::string>{kMoved, kMoved}));
    EXPECT_EQ(StoredRow("tavo.DB", "M2", "AB01")["M5"], "0.02");
}

// 系统设置's 确定 with the folder moved: refused with the same words, nothing written in the moved folder nor
// in a folder made since under the old name.
TEST_F(MovedFolderTest, SettingsAreWrittenOnlyWhereTheFolderWasFound) {
    UserInput::Click(Form2->SpeedButton8);
    ASSERT_TRUE(Form16->Visible());
    UserInput::Type(Form16->Edit1, "乙公司");
    const std::map<std::string, std::string> before = Snapshot(Folder());
    const size_t boxes = Boxes().size();
    MoveFolder();
    fs::create_directory(Folder()); // another folder under the old name
    UserInput::Click(Form16->BitBtn1);
    EXPECT_EQ(SaidSince(boxes), std::vector<std::string>{kMoved});
    EXPECT_TRUE(fs::is_empty(Folder())) << "nothing in the new folder of the old name";
    fs::remove(Folder());
    EXPECT_EQ(Snapshot(Moved()), before) << "nothing in the moved folder";
}

} // namespace
