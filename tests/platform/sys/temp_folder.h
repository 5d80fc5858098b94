// A fresh folder under the system's temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    TempFolder() {
        // mkdtemp fills in the six X characters in place and creates the folder, so the pattern
        // has to be a writable string, and the path it returns is the folder that was made.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavo-sys-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // Copies are deleted so that exactly one object removes the folder and everything in it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    static void Write(const std::string& file, const std::string& content) {
        // The temporary stream writes the bytes unchanged and closes the file at the end of this
        // statement, so a Read straight after sees the whole content.
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};
