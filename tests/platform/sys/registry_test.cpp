// The registry stand-in: absent file, key or value read as empty text; a present value is found without
// regard to the key path's case; the file is only ever read.
#include "platform/sys/registry.h"

#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const char* kKey = "Software\\tolm\\t&vkdwmz1";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = getenv("HOME");
        setenv("HOME", home.Path().c_str(), 1);
    }
    void TearDown() override { setenv("HOME", saved.c_str(), 1); }
    TempFolder home;
    std::string saved;
    std::string file = home / ".config/tolm/registry.ini";
};

TEST_F(RegistryTest, AbsentFileReadsEmptyAndStaysAbsent) {
    EXPECT_EQ(RegistryFileName(), file);
    EXPECT_EQ(ReadRegistryDefault(kKey), "");
    EXPECT_FALSE(std::filesystem::exists(home / ".config"));
}

TEST_F(RegistryTest, PresentValueIsReadAndNothingIsWritten) {
    std::filesystem::create_directories(home / ".config/tolm");
    const std::string content = "[Software\\tolm\\other]\n@=wrong\n\n[software\\TOLM\\t&vkdwmz1]\nname=x\n"
                                "@=\" 口令 8 \"\n\n[Software\\tolm\\novalue]\nname=y\n";
    TempFolder::Write(file, content);
    EXPECT_EQ(ReadRegistryDefault(kKey), " 口令 8 ");
    EXPECT_EQ(ReadRegistryDefault("Software\\tolm\\novalue"), "");
    EXPECT_EQ(ReadRegistryDefault("Software\\tolm\\missing"), "");
    EXPECT_EQ(TempFolder::Read(file), content);
}

} // namespace
