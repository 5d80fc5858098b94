// Checking and storing the users' passwords against "*" (the initial password), hashes and plain values.
#include <gtest/gtest.h>

#include "shell/user_passwords.h"
#include "support/headless_test.h"

namespace {

class UserPasswordsTest : public HeadlessTest {};

TEST_F(UserPasswordsTest, CheckAgainstEachKindOfStoredValue) {
    WriteFile(kInstallSettingsFile, "[users]\ninitialPassword=36\n");
    const std::string hash = storeUserPassword("pw 1");
    struct Case {
        std::string stored, typed;
        bool ok;
    };
    const Case cases[] = {
        {"*", "36", true},    {"*", "*", false},    {"*", "", false},      {"", "", true},
        {"", " ", false},     {"abc", "abc", true}, {"abc", "ABC", false}, {"abc", "abc ", false},
        {hash, "pw 1", true}, {hash, "pw1", false}, {hash, hash, false},   {hash, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + " / " + c.typed);
        EXPECT_EQ(checkUserPassword(c.typed, c.stored), c.ok);
    }
    // A plain password of 12 characters that only looks like a hash is still a plain password.
    EXPECT_TRUE(checkUserPassword("$argon2id$ab", "$argon2id$ab"));
    EXPECT_TRUE(HasInitialPassword("*"));
    EXPECT_TRUE(HasInitialPassword("36")); // an older plain value equal to it
    EXPECT_TRUE(HasInitialPassword(storeUserPassword("36")));
    EXPECT_FALSE(HasInitialPassword("37"));
}

TEST_F(UserPasswordsTest, StoredFormIsASaltedHashApartFromPlainValues) {
    const std::string a = storeUserPassword("123456789012");
    const std::string b = storeUserPassword("123456789012");
    EXPECT_NE(a, b); // a new salt each time
    EXPECT_EQ(a.rfind("$argon2id$", 0), 0u);
    EXPECT_GT(a.size(), 12u);
    EXPECT_LE(a.size(), 128u); // fits the pass column
    EXPECT_EQ(a.find("123456789012"), std::string::npos);
    EXPECT_FALSE(IsPlainStoredPassword(a));
    EXPECT_FALSE(IsPlainStoredPassword("*"));
    EXPECT_TRUE(IsPlainStoredPassword(""));
    EXPECT_TRUE(IsPlainStoredPassword("$argon2id$ab"));
    EXPECT_TRUE(checkUserPassword("123456789012", b));
}

TEST_F(UserPasswordsTest, WithoutTheInstallationSettingNoInitialPasswordLogsIn) {
    for (const char* typed : {"", "36", "*"})
        EXPECT_FALSE(checkUserPassword(typed, "*"));
    WriteFile(kInstallSettingsFile, "[users]\ninitialPassword=\n");
    EXPECT_FALSE(checkUserPassword("", "*"));
}

} // namespace
