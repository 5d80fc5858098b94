// Clean data (the template reset behind the edit password) and the deleted contracts brought back or
// deleted for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "contracts/change_locks.h"
#include "platform/sys/inifile.h"
#include "shell/backup_fixture.h"
#include "shell/clean_data_window.h"
#include "shell/deleted_contracts_window.h"
#include "shell/settings_window.h"

namespace {

// Rows of a table file as "M1" texts, or the count of rows when the table has no M1 worth reading.
std::vector<std::string> Column(const char* file, const char* field) {
    // Unlike AddTemplateRow, this sets no database name, so tables are read from the default
    // location rather than from org. An empty table gives an empty vector without FieldByName ever
    // being called, so the field name matters only when rows remain.
    TTable table;
    table.SetTableName(file);
    table.Open();
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next())
        values.push_back(table.FieldByName(field)->AsString());
    return values;
}

// Appends one row to a template table in the org database and sets each listed field from its
// Variant. Fields left out of the list keep whatever Append gives them.
void AddTemplateRow(const char* file, const std::vector<std::pair<const char*, Variant>>& values) {
    TTable table;
    table.SetDatabaseName("org");
    table.SetTableName(file);
    table.Open();
    table.Append();
    for (const auto& [field, value] : values)
        table.FieldByName(field)->SetValue(value);
    table.Post();
}

} // namespace

// Seeds one row into each business table on top of the backup fixture, so a reset can be seen to
// empty or refill them. It also adds rows to the org templates, so the refill has a known result:
// 样例-1 in both tavo3.dt and tavo6.dt.
class CleanDataTest : public BackupTest {
protected:
    void PrepareFolder() override {
        BackupTest::PrepareFolder();
        // tavo.DB and pric.db get rows the reset must leave alone; the other tables get HT-001 or
        // XS-1, so their emptying shows.
        AddRow("tavo.DB", {{"M1", "GG-1"}, {"M2", "钢管"}});
        AddRow("pric.db", {{"M1", "专项设置1"}, {"M2", -1}});
        AddRow("tavo21.DB", {{"M10", "HT-001"}});
        AddRow("tavo2.DB", {{"M10", "HT-001"}});
        AddRow("tavo4.DB", {{"M1", "XS-1"}});
        AddRow("tavo5.DB", {{"M1", "XS-1"}});
        AddRow("tavojr.DB", {{"M5", "HT-001"}});
        AddRow("taget.db", {{"M7", "HT-001"}});
        // A settings value that a successful clean must leave as it is, checked afterwards.
        TIniFile(kSettingsFile).WriteString("sec1", "dir", "坏的路径"); // would fail the name test
        AddTemplateRow("tavo3.dt", {{"M1", "样例-1"}, {"M2", "样例客户"}, {"M15", 0}});
        AddTemplateRow("tavo6.dt", {{"M10", "样例-1"}});
        // tavo1.dt is replaced by a file of known text, so a successful reset can be checked by
        // the copy it leaves as tavo20.db.
        fs::remove(Folder() / "org/tavo1.dt");
        WriteFile("org/tavo1.dt", "template one");
    }
};

// ab1 differs from the accepted Ab1 only in letter case, so the password comparison is
// case-sensitive. The refusal shows one box and touches no table, process or selection.
TEST_F(CleanDataTest, WrongPasswordChangesNothing) {
    Locks->deleteLock = Locks->editLock = Locks->addLock = 0; // asked whatever the locks say
    Clean("ab1");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"密码错误！"});
    EXPECT_FALSE(Form23->Visible());
    EXPECT_FALSE(Form33->Visible());
    // These are the fixture's own counts; a reset would bring tavo3.DB to one row and taget.db to
    // none, as the next test shows.
    EXPECT_EQ(Column("tavo3.DB", "M1").size(), 6u);
    EXPECT_EQ(Column("taget.db", "M7").size(), 1u);
    // No program was started, so no restart happened.
    EXPECT_TRUE(processes.programs.empty());
    EXPECT_EQ(Form2->Edit1->Text(), "HT-001");
}

// The right password empties or refills only the business tables, keeps the product, price and
// user tables and the settings file, then starts the program again and ends this one.
TEST_F(CleanDataTest, ResetRefillsTheBusinessTablesAndKeepsTheRest) {
    Clean("Ab1");
    // Both tables hold exactly the template contract 样例-1 and no longer HT-001.
    EXPECT_EQ(Column("tavo3.DB", "M1"), std::vector<std::string>{"样例-1"});
    EXPECT_EQ(Column("tavo21.DB", "M10"), std::vector<std::string>{"样例-1"});
    // Each of these had a seeded row and must now be empty; the streamed name tells which table
    // failed.
    for (const char* emptied : {"tavo2.DB", "tavo4.DB", "tavo5.DB", "tavojr.DB", "taget.db"})
        EXPECT_TRUE(Column(emptied, "M1").empty()) << emptied;
    EXPECT_EQ(Read(Folder() / "tavo20.db"), "template one");
    EXPECT_EQ(Column("tavo.DB", "M1"), std::vector<std::string>{"GG-1"});
    // The row 一般格式, not seeded here, stays ahead of the seeded 专项设置1.
    EXPECT_EQ(Column("pric.db", "M1"), (std::vector<std::string>{"一般格式", "专项设置1"}));
    EXPECT_EQ(Column("tqx.db", "Name"), (std::vector<std::string>{"管理员", "张三"}));
    EXPECT_EQ(TIniFile(kSettingsFile).ReadString("sec1", "dir", ""), "坏的路径");

    // The success text is padded with four spaces on each side.
    EXPECT_EQ(LastBox().text, "    数据恢复成功！    ");
    EXPECT_EQ(LastBox().caption, "数据恢复");
    // Exactly one program is started, the path Data gives for tavo with the single argument -h,
    // and the running application is told to terminate.
    ASSERT_EQ(processes.programs.size(), 1u);
    EXPECT_EQ(processes.programs[0].path, Data("tavo"));
    EXPECT_EQ(processes.programs[0].args, std::vector<std::string>{"-h"});
    EXPECT_TRUE(Application->Terminated());
    // The reset mark is back to 0, and the five information cells and the contract box are
    // cleared, since HT-001 no longer exists.
    EXPECT_EQ(Form20->templateReset, 0);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Form2->ListView2->Items(row).SubItems()[0], "") << row;
    EXPECT_EQ(Form2->Edit1->Text(), "");
}

// A template that is missing or cannot be copied stops the reset before anything is emptied, saying why in
// Chinese; the reset mark is cleared all the same.
TEST_F(CleanDataTest, FailedTemplateChangesNothingAndSaysWhy) {
    // Both cases run in order in one fixture, so the second runs with tavo9.dt still missing. Its
    // expected message names tavo1.dt, so that copy failure is the one reported.
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* message;
    } cases[] = {
        {"missing template", [&] { fs::remove(Folder() / "org/tavo9.dt"); },
         "数据清理失败！数据表“tavo9.dt”不存在，请检查程序文件夹！原有数据没有改动。"},
        {"template that cannot be copied",
         [&] {
             // A directory with the template's name keeps the name present but makes the copy
             // fail.
             fs::remove(Folder() / "org/tavo1.dt");
             fs::create_directories(Folder() / "org/tavo1.dt");
         },
         "数据清理失败！样板文件“tavo1.dt”不能复制！原有数据没有改动。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        Clean("Ab1");
        EXPECT_EQ(LastBox().text, c.message);
        EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);
        EXPECT_EQ(Form20->templateReset, 0);
        // The counts stay at the fixture's 6 and 1, the contract table stays open, HT-001 stays
        // current and the program is not ended.
        EXPECT_EQ(Column("tavo3.DB", "M1").size(), 6u);
        EXPECT_EQ(Column("taget.db", "M7").size(), 1u);
        EXPECT_TRUE(Form15->Table1->Active());
        EXPECT_EQ(CurrentContract(), "HT-001");
        EXPECT_EQ(Form2->Edit1->Text(), "HT-001");
        EXPECT_FALSE(Form29->Visible());
        EXPECT_FALSE(Application->Terminated());
        // rfind(prefix, 0) == 0 is a starts-with test, so a leftover _staging.tavo3.DB would count
        // while tavo3_staging.DB would not.
        EXPECT_EQ(std::count_if(fs::directory_iterator(Folder()), {}, [](const fs::directory_entry& e) {
                      return e.path().filename().string().rfind("_staging.", 0) == 0;
                  }),
                  0);
    }
}

// OpenDeleted reaches the deleted-contracts window through the register's Button5.
class DeletedContractsTest : public BackupTest {
protected:
    void OpenDeleted() {
        OpenRegister();
        UserInput::Click(Form23->Button5);
    }
    // Reads M15 of the stored tavo3.DB row whose M1 is the number; in these tests 1 marks a
    // deleted contract, 0 a restored one and 2 one deleted for good. std::stoi throws on text that
    // does not start with a number, failing the test.
    int Mark(const char* number) const { return std::stoi(StoredRow("tavo3.DB", "M1", number).at("M15")); }
};

// Back priced by the general list, and listed by the register again.
TEST_F(DeletedContractsTest, RestoreBringsTheContractBack) {
    // The fixture holds one deleted contract, DEL-004, and its query carries m20 and an m14
    // column.
    OpenDeleted();
    ASSERT_EQ(Listed(Form30->DBGrid1), Numbers{"DEL-004"});
    EXPECT_EQ(Form30->Query1->FieldByName("m20")->AsString(), "租出合同");
    EXPECT_NE(Form30->Query1->FindField("m14"), nullptr);
    // Button1 restores the selected contract: its mark goes to 0, it leaves this list and shows in
    // the register's grid, with no box.
    UserInput::Click(Form30->Button1);
    EXPECT_EQ(Mark("DEL-004"), 0);
    EXPECT_TRUE(Listed(Form30->DBGrid1).empty());
    const Numbers listed = Listed(Form23->DBGrid1);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "DEL-004"), listed.end());
    EXPECT_TRUE(Boxes().empty());
    UserInput::Click(Form30->Button1); // an empty list changes nothing
    // Button3 on the now empty list must not touch DEL-004 either, so its mark stays 0.
    UserInput::Click(Form30->Button3);
    EXPECT_EQ(Mark("DEL-004"), 0);
}

// Under the delete lock, Button3 asks for a password. A cancelled prompt (nullopt) and a wrong
// answer both leave the mark at 1 and the row listed, without a box.
TEST_F(DeletedContractsTest, DeleteForGoodAsksUnderTheDeleteLock) {
    Locks->deleteLock = 1;
    OpenDeleted();
    AnswerPrompt(std::nullopt);
    UserInput::Click(Form30->Button3);
    EXPECT_EQ(Mark("DEL-004"), 1);
    AnswerPrompt("wrong");
    UserInput::Click(Form30->Button3);
    EXPECT_EQ(Mark("DEL-004"), 1);
    EXPECT_TRUE(Boxes().empty()); // refused silently
    EXPECT_EQ(Listed(Form30->DBGrid1), Numbers{"DEL-004"});

    Locks->deleteLock = 0; // asks nothing
    UserInput::Click(Form30->Button3);
    // With the lock off it deletes at once, setting the mark to 2.
    EXPECT_EQ(Mark("DEL-004"), 2);
    EXPECT_TRUE(Listed(Form30->DBGrid1).empty());
    // Button2 closes the window.
    UserInput::Click(Form30->Button2);
    EXPECT_FALSE(Form30->Visible());
}
