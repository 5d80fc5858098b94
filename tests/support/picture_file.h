// Where a window test saves a picture for a person to look at: the build folder's pictures/, the one place
// outside their temporary folders that tests write to.
#pragma once

#include <filesystem>
#include <string>

inline std::string PictureFile(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(TAVO_BINARY_DIR) / "pictures";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}
