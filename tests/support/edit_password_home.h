// Points HOME at a folder of the test for its lifetime, so the registry stand-in (and the edit password
// in it) is the test's own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/edit_password_gate.h"

class EditPasswordHome {
public:
    explicit EditPasswordHome(const std::filesystem::path& home) : home_(home) {
        if (const char* old = getenv("HOME")) previous_ = old;
        setenv("HOME", home.c_str(), 1);
    }
    ~EditPasswordHome() {
        if (previous_)
            setenv("HOME", previous_->c_str(), 1);
        else
            unsetenv("HOME");
    }
    EditPasswordHome(const EditPasswordHome&) = delete;
    EditPasswordHome& operator=(const EditPasswordHome&) = delete;

    // Writes the registry file with the edit password (nullopt: the file without the value).
    void Set(const std::optional<std::string>& password) const {
        std::filesystem::create_directories(home_ / ".config/tolm");
        std::ofstream out(home_ / ".config/tolm/registry.ini", std::ios::trunc);
        out << "[" << kEditPasswordKey << "]\n";
        if (password) out << "@=" << *password << "\n";
    }

private:
    std::filesystem::path home_;
    std::optional<std::string> previous_;
};
