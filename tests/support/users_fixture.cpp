// The users fixture.
#include "support/users_fixture.h"

#include <algorithm>
#include <ostream>

#include "platform/db/table.h"
#include "shell/login_window.h"
#include "shell/user_passwords.h"

void PrintTo(const TestUser& user, std::ostream* os) {
    *os << user.name;
}

void UsersTest::WriteInstallSettings(const std::string& moreLines) const {
    WriteFile(kInstallSettingsFile,
              std::string("[users]\ninitialPassword=") + kInitialPassword + "\n" + moreLines);
}

void UsersTest::PrepareFolder() {
    WriteInstallSettings();
    TTable users;
    users.SetTableName("tqx.db");
    users.Open();
    for (const TestUser& u : extraUsers) {
        users.Append();
        users.FieldByName("Name")->SetAsString(u.name);
        users.FieldByName("pass")->SetAsString(u.pass);
        users.FieldByName("Qx")->SetAsString(u.right);
        users.FieldByName("email")->SetAsString(u.email);
        users.Post();
    }
}

void UsersTest::ShowLogin() {
    Advance(8 * 200);
    ASSERT_EQ(Form51->Width(), Form51->designWidth);
}

void UsersTest::PickUser(const std::string& name) {
    const std::vector<std::string> names = Form51->DBLookupComboBox1->Items();
    const auto found = std::find(names.begin(), names.end(), name);
    ASSERT_NE(found, names.end()) << name;
    DBLookupInput::Pick(Form51->DBLookupComboBox1, static_cast<int>(found - names.begin()));
}

void UsersTest::LogIn(const std::string& password) {
    UserInput::Type(Form51->MaskEdit1, password);
    UserInput::PressKey(Form51->MaskEdit1, VK_RETURN);
}

std::string UsersTest::Stored(const std::string& name, const char* column) const {
    TTable users;
    users.SetTableName("tqx.db");
    users.Open();
    EXPECT_TRUE(users.Locate("Name", {Variant(name)})) << name;
    return users.FieldByName(column)->AsString();
}
