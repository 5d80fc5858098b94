// Files and folders: false on failure, copy and rename without losing a target, names without regard to
// case.
#include "platform/sys/files.h"

#include "temp_folder.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>

namespace {

// FileExists is false for a folder, and CreateDir neither replaces an existing folder nor makes
// missing parents, so "x/y" fails. DeleteFile refuses a folder and fails on a second delete of the
// same file.
TEST(Files, ExistsDeleteAndCreateDir) {
    TempFolder folder;
    std::string file = folder / "a.db";
    EXPECT_FALSE(FileExists(file));
    TempFolder::Write(file, "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    EXPECT_TRUE(CreateDir(folder / "sub"));
    EXPECT_FALSE(CreateDir(folder / "sub"));
    EXPECT_FALSE(CreateDir(folder / "x/y"));
    EXPECT_FALSE(DeleteFile(folder / "sub"));
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(DeleteFile(file));
}

// The third argument of CopyFile refuses an existing target and leaves its 200000 bytes as they
// were; the copy carries the source's 0640 mode.
TEST(Files, CopyKeepsModeAndHonoursFailIfExists) {
    TempFolder folder;
    std::string from = folder / "tavo21.DB", to = folder / "backup.DB";
    std::string big(200000, 'q');
    TempFolder::Write(from, big);
    chmod(from.c_str(), 0640);
    EXPECT_TRUE(CopyFile(from, to, true));
    EXPECT_EQ(TempFolder::Read(to), big);
    struct stat st {};
    stat(to.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    TempFolder::Write(from, "new");
    EXPECT_FALSE(CopyFile(from, to, true));
    EXPECT_EQ(TempFolder::Read(to), big);
    EXPECT_TRUE(CopyFile(from, to, false));
    EXPECT_EQ(TempFolder::Read(to), "new");
    EXPECT_FALSE(CopyFile(folder / "missing", to, false));
    EXPECT_FALSE(CopyFile(from, folder / "no/such/x", false));
    // The folder should hold only the source and the copy, so any temporary left by the failing
    // copies would raise the count above 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}),
              2); // no temporaries left
}

// RenameFile returns false instead of overwriting b, and b keeps its text; once b is gone the
// rename succeeds and the source name no longer exists.
TEST(Files, RenameNeverReplacesAnExistingFile) {
    TempFolder folder;
    std::string a = folder / "a", b = folder / "b";
    TempFolder::Write(a, "A");
    TempFolder::Write(b, "B");
    EXPECT_FALSE(RenameFile(a, b));
    EXPECT_EQ(TempFolder::Read(b), "B");
    ASSERT_TRUE(DeleteFile(b));
    EXPECT_TRUE(RenameFile(a, b));
    EXPECT_EQ(TempFolder::Read(b), "A");
    EXPECT_FALSE(FileExists(a));
}

// GetCurrentDir is compared with realpath, so a temporary folder reached through a symbolic link
// still matches. ProgramFolder ends in a slash.
TEST(Files, CurrentAndProgramFolder) {
    TempFolder folder;
    std::string before = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(folder.Path()));
    char real[PATH_MAX];
    EXPECT_EQ(GetCurrentDir(), realpath(folder.Path().c_str(), real));
    EXPECT_FALSE(SetCurrentDir(folder / "missing"));
    ASSERT_TRUE(SetCurrentDir(before));
    // TAVO_BINARY_DIR comes from the build; the test program runs from its "tests" folder.
    std::string tests = realpath(TAVO_BINARY_DIR "/tests", real);
    EXPECT_EQ(ProgramFolder(), tests + "/");
}

// Each row is path, file name, folder and path with a ".px" extension. A dot in a folder name is
// not an extension, so "/a.b/c" gains ".px"; a bare name has an empty folder.
TEST(Files, NameParts) {
    const std::tuple<const char*, const char*, const char*, const char*> rows[] = {
        {"/a/b/tavo21.DB", "tavo21.DB", "/a/b/", "/a/b/tavo21.px"},
        {"tavo21.DB", "tavo21.DB", "", "tavo21.px"},
        {"/a.b/c", "c", "/a.b/", "/a.b/c.px"},
        {"/a/", "", "/a/", "/a/.px"},
    };
    for (const auto& [path, name, folder, changed] : rows) {
        EXPECT_EQ(ExtractFileName(path), name) << path;
        EXPECT_EQ(ExtractFilePath(path), folder) << path;
        EXPECT_EQ(ChangeFileExt(path, ".px"), changed) << path;
    }
    // An empty extension removes the old one.
    EXPECT_EQ(ChangeFileExt("x.db", ""), "x");
}

// The returned path keeps the case found on disk, not the case asked for. A trailing slash on the
// folder gives the same joined path, and a folder with a matching name is not returned.
TEST(Files, FindFileNoCase) {
    TempFolder folder;
    TempFolder::Write(folder / "TAVO21.db", "");
    TempFolder::Write(folder / "pric.DB", "");
    CreateDir(folder / "tqx.db");
    EXPECT_EQ(FindFileNoCase(folder.Path(), "tavo21.DB"), folder / "TAVO21.db");
    EXPECT_EQ(FindFileNoCase(folder.Path() + "/", "PRIC.db"), folder / "pric.DB");
    EXPECT_EQ(FindFileNoCase(folder.Path(), "pric.DB"), folder / "pric.DB");
    EXPECT_EQ(FindFileNoCase(folder.Path(), "tqx.db"), ""); // a folder is not a table file
    EXPECT_EQ(FindFileNoCase(folder.Path(), "tavo2.db"), "");
    EXPECT_EQ(FindFileNoCase(folder / "missing", "tavo21.db"), "");
}

// The probe leaves nothing behind; a stand-in answers in its place until it is taken away.
TEST(Files, FolderWritableProbesAndCanBeStoodIn) {
    // Probing a writable folder leaves it empty. SetFolderWritableCheck installs a replacement
    // check, and nullptr brings back the real probe.
    TempFolder folder;
    EXPECT_TRUE(FolderWritable(folder.Path()));
    EXPECT_FALSE(FolderWritable(folder / "missing"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    SetFolderWritableCheck([](const std::string&) { return false; });
    EXPECT_FALSE(FolderWritable(folder.Path()));
    SetFolderWritableCheck(nullptr);
    EXPECT_TRUE(FolderWritable(folder.Path()));
}

} // namespace
