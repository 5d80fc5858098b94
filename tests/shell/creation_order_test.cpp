// The start-up creation: the splash first, then the windows in their fixed order, each through its
// global reference, with the effects of their creation.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/please_wait.h"
#include "platform/sys/datetime.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "support/app_fixture.h"

namespace {

// The splash Form34 comes first, then the main Form2. Form14 follows Form43 and Form53 comes last,
// so this is not numeric order.
const char* const kStartupOrder[] = {
    "Form34", "Form2",  "Form1",  "Form3",  "Form4",  "Form5",  "Form6",  "Form7",  "Form8",
    "Form9",  "Form12", "Form10", "Form11", "Form13", "Form15", "Form16", "Form17", "Form18",
    "Form19", "Form51", "Form20", "Form22", "Form24", "Form26", "Form23", "Form27", "Form28",
    "Form29", "Form30", "Form31", "Form32", "Form33", "Form35", "Form36", "Form37", "Form38",
    "Form39", "Form40", "Form41", "Form43", "Form14", "Form44", "Form45", "Form46", "Form47",
    "Form48", "Form49", "Form50", "Form52", "Form54", "Form55", "Form53"};

class CreationOrderTest : public AppTest {
protected:
    // Two stale answer tables that start-up must delete, and one whose name only begins like one
    // and must survive.
    void PrepareFolder() override {
        WriteFile("_QSQ2.DB", "stale answer");
        WriteFile("_qsq4.db.keep", "not an answer table");
        WriteFile("_QSQ4.DB", "stale answer");
    }
};

TEST_F(CreationOrderTest, WindowsAreCreatedInStartUpOrder) {
    // Form12 and Form10 are never shown, so they are never created.
    const std::set<std::string> neverShown = {"Form12", "Form10"};
    std::vector<std::string> expected;
    // The expected order is the list minus the two windows never created. The forms are compared
    // as a whole sequence, so any extra, missing or swapped window fails.
    for (const char* name : kStartupOrder)
        if (!neverShown.count(name)) expected.push_back(name);
    std::vector<std::string> created;
    for (int i = 0; i < Screen->FormCount(); ++i)
        created.push_back(Screen->Forms(i)->Name);
    EXPECT_EQ(created, expected);

    EXPECT_EQ(Application->MainForm(), Form2) << "the splash is no main window";
    EXPECT_TRUE(Boxes().empty());
}

// After start-up the splash and the main window are visible, the main window at width 0. The date
// format is yyyy-MM-dd, and StrToDate accepts the unpadded 2024-5-7.
TEST_F(CreationOrderTest, CreationEffects) {
    EXPECT_TRUE(Form34->Visible());
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->Width(), 0) << "unseen until the login";
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(Form29->Visible());

    EXPECT_FALSE(std::filesystem::exists(Folder() / "_QSQ2.DB"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "_QSQ4.DB"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "_qsq4.db.keep"));

    EXPECT_EQ(DateToStr(EncodeDate(2024, 5, 7)), "2024-05-07");
    EXPECT_EQ(StrToDate("2024-5-7"), EncodeDate(2024, 5, 7));
}

// Missing answer tables are no error.
class CleanFolderTest : public AppTest {};

// With no stale tables seeded, start-up shows no box and creates none.
TEST_F(CleanFolderTest, StartsWithoutAnswerTables) {
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(Folder() / "_QSQ2.DB"));
}

} // namespace
