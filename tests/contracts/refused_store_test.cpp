// A line stored by Tab while the lines' file is not free: held by another program's open write, or left
// with the journal of a program killed mid-write. The store either happens or the clerk is told in Chinese
// and the typed line stays for another try; it is never dropped without a word.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/db/database.h"
#include "platform/sys/files.h"
#include "support/document_fixture.h"

namespace {

using Window = DocumentWindowCase;

class RefusedStoreTest : public DocumentTest {
protected:
    std::string LinesFile() const { return FindFileNoCase(Folder().string(), "tavo21.DB"); }

    // A new line with its code and pieces typed, each cell left by Tab, as a clerk types it.
    void TypeLine(const Window& w, const std::string& code, const std::string& pieces) {
        w.lines()->Append();
        UserInput::Focus(w.grid());
        DBGridInput::PressKey(w.grid(), VK_HOME);
        DBGridInput::TypeText(w.grid(), code);
        DBGridInput::PressKey(w.grid(), VK_TAB);
        DBGridInput::TypeText(w.grid(), pieces);
    }
    void Tab(const Window& w) { DBGridInput::PressKey(w.grid(), VK_TAB); }

    static std::vector<std::string> Pieces() { return Stored({"M1", "M16"}); }
};

// Another program holds a write on the lines' file (the repair tool, a copy program): the Tab that would
// store the pieces says so in Chinese and keeps them on the line; once the file is free the next Tab
// stores them, and nothing else changed.
TEST_F(RefusedStoreTest, ABusyFileIsToldAndTheLineKeptForAnotherTry) {
    const Window& w = kDocumentWindows[0];
    InWindow(w, [&] {
        TypeLine(w, "GG6", "10");
        Tab(w);
        const std::vector<std::string> stored = Pieces();
        ASSERT_EQ(stored.back(), "GG6|10");

        TypeLine(w, "GG6", "7");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(LinesFile().c_str(), &other, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const size_t boxes = Boxes().size();
        Tab(w);
        ASSERT_EQ(Boxes().size(), boxes + 1) << "the refused store is told";
        EXPECT_NE(LastBox().text.find("正被其它程序使用"), std::string::npos) << LastBox().text;
        EXPECT_EQ(w.lines()->FieldByName("M16")->AsString(), "7");
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_NE(Pieces().back(), "GG6|7");

        Tab(w);
        std::vector<std::string> after = Pieces();
        EXPECT_EQ(after.back(), "GG6|7");
        after.pop_back();
        EXPECT_EQ(after, stored);
    });
}

// A program killed in the middle of a write on the lines' file leaves its journal beside it; the first
// store after the start puts the file back as it was before that write and stores the typed line.
class HotJournalStoreTest : public RefusedStoreTest {
protected:
    void PrepareFolder() override {
        RefusedStoreTest::PrepareFolder();
        const std::string file = FindFileNoCase(Folder().string(), "tavo21.DB");
        const pid_t child = fork();
        if (child == 0) {
            // Pages spill into the file before the commit that never comes: the journal is hot.
            sqlite3* db = nullptr;
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix");
            AddGbkCollation(db);
            sqlite3_exec(db,
                         "PRAGMA cache_size=1; BEGIN; "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                         "INSERT INTO tavo21(M1, M19) SELECT 'LOST', hex(zeroblob(200)) FROM n;",
                         nullptr, nullptr, nullptr);
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
    }
};

TEST_F(HotJournalStoreTest, TheFirstStoreAfterACrashIsKept) {
    const Window& w = kDocumentWindows[0];
    InWindow(w, [&] {
        TypeLine(w, "GG6", "10");
        Tab(w);
        EXPECT_EQ(Pieces().back(), "GG6|10");
    });
    EXPECT_TRUE(Boxes().empty());
    for (const std::string& line : Pieces())
        EXPECT_EQ(line.rfind("LOST", 0), std::string::npos);
}

} // namespace
