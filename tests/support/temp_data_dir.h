// A fresh, empty data directory in the temporary folder, removed again at the end of the test.
#pragma once

#include <filesystem>
#include <random>
#include <string>

class TempDataDir {
public:
    TempDataDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tavo-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
