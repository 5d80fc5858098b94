// A table file damaged as a user meets it: another file put in its place, either text (no table file at
// all) or a copy of the table with its pages garbled after the file header.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

enum class Damage { NotATableFile, GarbledPages };

inline void DamageTableFile(const std::string& path, Damage damage) {
    const std::string replacement = path + ".damaged";
    if (damage == Damage::NotATableFile) {
        std::ofstream(replacement, std::ios::binary) << "not a table file at all";
    } else {
        std::filesystem::copy_file(path, replacement);
        const auto size = std::filesystem::file_size(replacement);
        std::fstream file(replacement, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(100);
        file << std::string(size - 100, 'x');
    }
    std::filesystem::rename(replacement, path);
}
