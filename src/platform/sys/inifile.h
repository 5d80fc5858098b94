// The settings file: INI text in UTF-8, read by section and key with defaults, written atomically.
// Every call reads the file afresh and every write rewrites it whole, so two holders of one file never lose
// each other's keys, and keys the program does not know are kept as they stand.
#pragma once

#include <string>

class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const; // non-integer: def
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Creates the file and the section as needed. When the file cannot be written: an Exception whose text
    // names the file and the cause in the user's words.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    std::string fileName_;
};
