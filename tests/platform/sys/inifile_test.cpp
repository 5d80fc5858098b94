// The settings file: defaults, integers, creation on write, keys kept, atomic replacement, UTF-8 values.
#include "platform/sys/exception.h"
#include "platform/sys/inifile.h"

#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The folder member is declared before the file member, so the folder already exists when the file
// path is built from it; each test gets a fresh folder.
class IniFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string file = folder / "vsxut.db";
};

// A missing file gives back every default and exists queries return false; reading never creates
// the file.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("sec1", "zlsf", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("sec1", "zlsf", 5), 5);
    EXPECT_TRUE(ini.ReadBool("sec1", "lock", true));
    EXPECT_FALSE(ini.SectionExists("sec1"));
    EXPECT_FALSE(ini.ValueExists("sec1", "zlsf"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Sections are appended in the order first written, each ended by a blank line, and false is
// stored as 0. Section and key lookups ignore case, and ValueExists looks only inside the named
// section.
TEST_F(IniFileTest, WriteCreatesFileAndSectionAndReadsBackWithoutRegardToCase) {
    TIniFile ini(file);
    ini.WriteString("sec1", "gsmc", "岚石建筑 租赁");
    ini.WriteInteger("sec11", "zlsf", 6);
    ini.WriteBool("sec18", "lock", false);
    EXPECT_EQ(TempFolder::Read(file), "[sec1]\ngsmc=岚石建筑 租赁\n\n[sec11]\nzlsf=6\n\n[sec18]\nlock=0\n");
    TIniFile other(file);
    EXPECT_EQ(other.ReadString("SEC1", "GSMC", ""), "岚石建筑 租赁");
    EXPECT_EQ(other.ReadInteger("sec11", "zlsf", 0), 6);
    EXPECT_FALSE(other.ReadBool("sec18", "lock", true));
    EXPECT_TRUE(other.SectionExists("Sec11"));
    EXPECT_TRUE(other.ValueExists("sec18", "LOCK"));
    EXPECT_FALSE(other.ValueExists("sec1", "lock"));
}

TEST_F(IniFileTest, NonIntegerReadsAsDefault) {
    // Spaces around a value and quotes are removed before parsing, so " -3 " gives -3 and "\"7\""
    // gives 7. Fractions, trailing text, empty values and numbers too large for an int give the
    // default.
    TempFolder::Write(file, "[s]\na=abc\nb=\nc=1.5\nd=99999999999\ne= -3 \nf=12x\ng=\"7\"\n");
    TIniFile ini(file);
    const std::pair<const char*, int> rows[] = {{"a", 42}, {"b", 42}, {"c", 42}, {"d", 42},
                                                {"e", -3}, {"f", 42}, {"g", 7},  {"missing", 42}};
    for (const auto& [key, value] : rows)
        EXPECT_EQ(ini.ReadInteger("s", key, 42), value) << key;
    // The file is rewritten after ini was made, and the reads below see the new keys, so each read
    // goes to the file rather than to a copy taken at construction.
    TempFolder::Write(file, "[s]\nzero=0\none=1\ntwo=2\nword=yes\n");
    // Zero reads as false, and any other integer reads as true.
    EXPECT_FALSE(ini.ReadBool("s", "zero", true));
    EXPECT_TRUE(ini.ReadBool("s", "one", false));
    EXPECT_TRUE(ini.ReadBool("s", "two", false));
    EXPECT_FALSE(ini.ReadBool("s", "word", false));
}

// Rewriting keeps comments, other sections and unknown keys, but writes LF line ends and drops the
// spaces around "=". A key that matches without regard to case is replaced under the new spelling.
// A new key goes at the end of its section, before the blank line.
TEST_F(IniFileTest, UnknownKeysCommentsAndLayoutAreKept) {
    TempFolder::Write(file, "; written by hand\r\n[other]\r\nx = 1\r\n\r\n[sec1]\r\nkeep=me\r\nzlsf=2\r\n\r\n"
                            "[tail]\r\ny=2\r\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("other", "x", ""), "1");
    ini.WriteInteger("sec1", "zlsf", 5);
    ini.WriteString("sec1", "bfpath", "/home/备份");
    ini.WriteString("other", "X", "3");
    EXPECT_EQ(TempFolder::Read(file), "; written by hand\n[other]\nX=3\n\n[sec1]\nkeep=me\nzlsf=5\n"
                                      "bfpath=/home/备份\n\n[tail]\ny=2\n");
}

// Each write reads the file again before changing it. The third write therefore keeps the key
// written through the other holder.
TEST_F(IniFileTest, TwoHoldersOfOneFileKeepEachOthersKeys) {
    TIniFile settings(file), backup(file);
    settings.WriteString("sec1", "gsmc", "A");
    backup.WriteString("sec18", "path", "B");
    settings.WriteString("sec1", "tel", "C");
    TIniFile fresh(file);
    EXPECT_EQ(fresh.ReadString("sec18", "path", ""), "B");
    EXPECT_EQ(fresh.ReadString("sec1", "gsmc", ""), "A");
}

// A changed inode shows the file was replaced by renaming a new one into place. The mode is
// carried over, and the single entry shows no temporary file is left.
TEST_F(IniFileTest, WriteReplacesTheFileWholeAndKeepsItsMode) {
    TempFolder::Write(file, "[s]\na=1\n");
    chmod(file.c_str(), 0640);
    struct stat before {};
    stat(file.c_str(), &before);
    TIniFile(file).WriteString("s", "a", "2");
    struct stat after {};
    stat(file.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed into place, never a half-written one
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A newline in a value, "=" in a key or "]" in a section name throws before anything is written. A
// file in a missing folder throws a message that quotes the file's name.
TEST_F(IniFileTest, BadWritesFailClearlyAndChangeNothing) {
    TempFolder::Write(file, "[s]\na=1\n");
    TIniFile ini(file);
    EXPECT_THROW(ini.WriteString("s", "a", "two\nb=3"), Exception);
    EXPECT_THROW(ini.WriteString("s", "a=b", "1"), Exception);
    EXPECT_THROW(ini.WriteString("s]x", "a", "1"), Exception);
    EXPECT_EQ(TempFolder::Read(file), "[s]\na=1\n");
    try {
        TIniFile(folder / "no/such/folder.ini").WriteString("s", "a", "1");
        ADD_FAILURE() << "written";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "“folder.ini”不能写入，修改没有保存，请检查程序文件夹！");
    }
}

TEST_F(IniFileTest, ValuesAreTrimmedAndUnquoted) {
    // A leading UTF-8 byte order mark is skipped when reading. Unquoted values are trimmed, one
    // pair of matching quotes is removed with the spaces inside kept, and an unmatched opening
    // quote stays as text.
    TempFolder::Write(file, "\xEF\xBB\xBF[s]\n  a  =  x y  \nb=\"  padded  \"\nc='q'\nd=\"half\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("s", "a", ""), "x y");
    EXPECT_EQ(ini.ReadString("s", "b", ""), "  padded  ");
    EXPECT_EQ(ini.ReadString("s", "c", ""), "q");
    EXPECT_EQ(ini.ReadString("s", "d", ""), "\"half");
    ini.WriteString("s", "e", "1");
    // The byte order mark survives a write.
    EXPECT_EQ(TempFolder::Read(file).substr(0, 6), "\xEF\xBB\xBF[s]");
}

} // namespace
