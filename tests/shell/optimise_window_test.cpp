// The data upgrade and optimise window: the full upgrade of an older data folder, its failure, and the
// repair tool started with the repaired tables closed until the window closes.
#include <gtest/gtest.h>

#include <string>

#include "contracts/catalogue_window.h"
#include "contracts/contract_details_window.h"
#include "data/table_defs.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/optimise_window.h"
#include "support/app_fixture.h"
#include "support/older_tables.h"
#include "support/table_rows.h"

namespace {

// The blanks are part of the text, and it is compared character for character.
const char* const kDone = "      已成功修复！     ";

// Each fixture table is made as an older table with three rows. The upgrade test expects named
// columns such as Msl and mzs to be present once the upgrade has run.
class OptimiseWindowTest : public AppTest {
protected:
    // Tables as an older version left them, three rows each.
    void PrepareFolder() override {
        const std::string folder = Folder().string();
        MakeOlderTable(folder, ContractTableDef(), {"M20", "M0", "M2u", "M21"},
                       {{{"M1", "Z001"}, {"M2", "甲"}, {"M15", "0"}},
                        {{"M1", "Z002"}, {"M2", "乙"}, {"M15", "0"}},
                        {{"M1", "Z003"}, {"M2", "丙"}, {"M15", "0"}}});
        MakeOlderTable(
            folder, CatalogueTableDef(), {"Mz", "Mcs", "Msl"},
            {{{"M1", "钢管"}, {"M13", "0"}}, {{"M1", "扣件"}, {"M13", "0"}}, {{"M1", "顶托"}, {"M13", "0"}}});
        MakeOlderTable(folder, MovementLineTableDef(), {"mz", "mds", "mzs"},
                       {{{"M1", "G1"}, {"M10", "Z001"}},
                        {{"M1", "G2"}, {"M10", "Z001"}},
                        {{"M1", "G3"}, {"M10", "Z002"}}});
    }

    // These are the five data sets the window is expected to close for the repair tool and to
    // reopen afterwards, each with its three rows.
    std::vector<TDataSet*> DataSets() const {
        return {Form3->Table1.get(), &LineTables->Catalogue(), &LineTables->RentOutLines(),
                &LineTables->ReturnLines(), Form15->Table1.get()};
    }

    // Opens the window through the main window's 数据优化; the body acts on it, then its close box closes it.
    void InWindow(const std::function<void()>& body) {
        Form2->SetWidth(800); // as the login leaves it
        // The body runs while Form54 is modal, and the close box then ends the modal showing. So
        // Form54 must be hidden once the click returns.
        OnModal(Form54, [&] {
            body();
            UserInput::CloseBox(Form54);
        });
        UserInput::Click(Form2->SpeedButton18);
        EXPECT_FALSE(Form54->Visible());
    }

    // Opens a fresh table, so the count is the file's columns and not those of an open data set.
    int Columns(const std::string& table) {
        TTable t;
        t.SetTableName(table);
        t.Open();
        return t.FieldCount();
    }

    // Runs the SQL directly against the file, apart from the program's open tables.
    void AddBehind(const std::string& file, const std::string& sql) {
        RunElsewhere((Folder() / file).string(), sql);
    }
};

TEST_F(OptimiseWindowTest, ItsTexts) {
    EXPECT_EQ(Form54->Caption(), "数据优化升级");
    EXPECT_EQ(Form54->Position(), poDesktopCenter);
    EXPECT_EQ(Form54->Button1->Caption(), "数据升级");
    EXPECT_EQ(Form54->Label1->Caption(), "软件版本升级后对原数据库结构进行升级修复。");
    EXPECT_EQ(Form54->Button2->Caption(), "数据优化");
    EXPECT_EQ(Form54->Label2->Caption(),
              "如突然断电或其它情况造成结算突然变慢或单据异常时使用。，可利用此工具优化修复。");
}

// Z002 is located first, so the test can check the current contract after the tables are reopened.
// The second click finds nothing to add, yet it still says kDone, which gives two boxes in all.
TEST_F(OptimiseWindowTest, UpgradeAddsTheMissingColumnsOnceAndKeepsEverything) {
    Form15->Table1->Locate("M1", {Variant(std::string("Z002"))});
    InWindow([&] {
        UserInput::Click(Form54->Button1);
        UserInput::Click(Form54->Button1); // nothing left to add: done all the same
    });

    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kDone, kDone}));
    EXPECT_EQ(Columns("tavo.DB"), static_cast<int>(CatalogueTableDef().fields.size()));
    EXPECT_EQ(Columns("tavo21.DB"), static_cast<int>(MovementLineTableDef().fields.size()));
    // The data upgrade leaves the agent's ID-card number to the contract commands.
    EXPECT_EQ(Columns("tavo3.DB"), static_cast<int>(ContractTableDef().fields.size()) - 1);
    for (TDataSet* dataSet : DataSets()) {
        EXPECT_TRUE(dataSet->Active()) << dataSet->Name;
        EXPECT_EQ(dataSet->RecordCount(), 3) << dataSet->Name;
    }
    EXPECT_NE(LineTables->RentOutLines().FindField("mzs"), nullptr);
    EXPECT_NE(Form3->Table1->FindField("Msl"), nullptr);
    EXPECT_EQ(Form15->Table1->FieldByName("M1")->AsString(), "Z002") << "the current contract stays";
}

// Adding mz makes the upgrade's statement fail. The catalogue is expected to lack two columns
// rather than its full set, keeping the step done before the failure. All five data sets are still
// open with three rows.
TEST_F(OptimiseWindowTest, AFailedUpgradeSaysSoAndLeavesEveryTableOpen) {
    // Another program added the movement lines' fee mark meanwhile: the statement fails.
    AddBehind("tavo21.DB", "ALTER TABLE tavo21 ADD COLUMN mz FLOAT");
    InWindow([&] { UserInput::Click(Form54->Button1); });

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"未知错误！"});
    EXPECT_EQ(Columns("tavo.DB"), static_cast<int>(CatalogueTableDef().fields.size()) - 2)
        << "the first step stays";
    for (TDataSet* dataSet : DataSets()) {
        EXPECT_TRUE(dataSet->Active()) << dataSet->Name;
        EXPECT_EQ(dataSet->RecordCount(), 3) << dataSet->Name;
    }
}

// Setting the current directory to "/" lets the test see the window move it to the program folder
// before it starts dtutil32, with no arguments and shown. The five data sets are closed while the
// window is up and open again with three rows after it closes.
TEST_F(OptimiseWindowTest, OptimiseStartsTheRepairToolWithItsTablesClosed) {
    SetProgramFolder(Folder().string());
    SetCurrentDir("/");
    InWindow([&] {
        UserInput::Click(Form54->Button2);
        ASSERT_EQ(processes.programs.size(), 1u);
        EXPECT_EQ(processes.programs[0].path, Folder().string() + "/dtutil32");
        EXPECT_TRUE(processes.programs[0].args.empty());
        EXPECT_TRUE(processes.programs[0].shown);
        EXPECT_EQ(std::filesystem::path(GetCurrentDir()), Folder());
        for (TDataSet* dataSet : DataSets())
            EXPECT_FALSE(dataSet->Active()) << dataSet->Name;
    });
    for (TDataSet* dataSet : DataSets()) {
        EXPECT_TRUE(dataSet->Active()) << dataSet->Name;
        EXPECT_EQ(dataSet->RecordCount(), 3) << dataSet->Name;
    }
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
