// The fixture of the tests around users: rows added to the users table before the windows are created,
// an installation settings file with a known initial password, and the login window driven as a user.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/app_fixture.h"

struct TestUser {
    TestUser(std::string name, std::string pass, std::string right, std::string email = "")
        : name(std::move(name)), pass(std::move(pass)), right(std::move(right)), email(std::move(email)) {}
    std::string name, pass, right, email;
};

void PrintTo(const TestUser& user, std::ostream* os);

class UsersTest : public AppTest {
protected:
    static constexpr const char* kInitialPassword = "36";

    // Writes the installation settings and appends `extraUsers` after the shipped administrator.
    void PrepareFolder() override;
    // The installation settings file: the initial password and the lines given.
    void WriteInstallSettings(const std::string& moreLines = "") const;

    // The login window as the splash hands it over, at its eighth tick.
    void ShowLogin();
    void PickUser(const std::string& name);
    void LogIn(const std::string& password); // typed into the password box, then Enter
    // A column of the user's row as the table file holds it.
    std::string Stored(const std::string& name, const char* column = "pass") const;

    std::vector<TestUser> extraUsers;
};
