// A table file damaged as a user meets it: another file put in its place, either text (no table file at
// all), a copy of the table with its pages garbled after the file header, or a whole table file of another
// table; or a folder of its name in its place.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

enum class Damage { NotATableFile, GarbledPages, OtherTable, Folder };

inline void DamageTableFile(const std::string& path, Damage damage) {
    const std::string replacement = path + ".damaged";
    if (damage == Damage::Folder) {
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/inside");
        return;
    }
    if (damage == Damage::NotATableFile) {
        std::ofstream(replacement, std::ios::binary) << "not a table file at all";
    } else if (damage == Damage::OtherTable) {
        sqlite3* db = nullptr;
        sqlite3_open(replacement.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE other (Name VARCHAR(20)); INSERT INTO other VALUES ('a')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    } else {
        std::filesystem::copy_file(path, replacement);
        const auto size = std::filesystem::file_size(replacement);
        std::fstream file(replacement, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(100);
        file << std::string(size - 100, 'x');
    }
    std::filesystem::rename(replacement, path);
}
