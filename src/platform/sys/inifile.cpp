// INI settings file over a list of lines: section and key names match without regard to ASCII case, values
// are trimmed and lose one pair of enclosing quotes.
#include "platform/sys/inifile.h"

#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"
#include "platform/sys/unsaved_change.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// UTF-8 byte order mark; kept in IniText so that a saved file keeps it.
const std::string kBom = "\xEF\xBB\xBF";

struct IniText {
    bool bom = false;
    std::vector<std::string> lines;
};

IniText Load(const std::string& fileName) {
    IniText text;
    // A missing file leaves the stream failed and the text empty: reads give their defaults, and a
    // write makes a new file.
    std::ifstream in(fileName, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // CRLF lines lose their "\r"; Save writes "\n" only.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text.lines.push_back(line);
    }
    // Only the first line can carry the mark.
    if (!text.lines.empty() && text.lines[0].compare(0, kBom.size(), kBom) == 0) {
        text.bom = true;
        text.lines[0].erase(0, kBom.size());
    }
    return text;
}

// The section name of a "[name]" line, or false for any other line.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    size_t close = t.find(']');
    if (t.empty() || t[0] != '[' || close == std::string::npos) return false;
    // Text after "]" is ignored: "[Main] ; note" gives "Main".
    name = Trim(t.substr(1, close - 1));
    return true;
}

// The key and raw value of a "key=value" line, or false for comments, blank and other lines.
bool EntryOf(const std::string& line, std::string& key, std::string& value) {
    // Only the first "=" splits, so the value may hold more: " a = b=c" gives key "a" and value
    // "b=c".
    std::string t = TrimLeft(line);
    size_t eq = t.find('=');
    // A line starting with ";" or "[" is never an entry.
    if (t.empty() || t[0] == ';' || t[0] == '[' || eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

// Lines [begin, end) that belong to the section after its header; begin = 0 when the section is missing.
bool FindSection(const IniText& text, const std::string& section, size_t& begin, size_t& end) {
    std::string name;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        // The first section with a matching name wins; later ones with the same name are never
        // read or written.
        if (!SectionOf(text.lines[i], name) || !SameText(name, section)) continue;
        begin = i + 1;
        end = begin;
        // The section runs to the next header line or to the end of the file.
        while (end < text.lines.size() && !SectionOf(text.lines[end], name))
            ++end;
        return true;
    }
    return false;
}

bool FindEntry(const IniText& text, const std::string& section, const std::string& key, size_t& line,
               std::string& value) {
    size_t begin, end;
    if (!FindSection(text, section, begin, end)) return false;
    std::string k;
    // The first matching key in the section wins.
    for (line = begin; line < end; ++line)
        if (EntryOf(text.lines[line], k, value) && SameText(k, key)) return true;
    return false;
}

std::string Unquoted(const std::string& value) {
    // Only a matching pair comes off: "'x'" gives x, while "\"x'" and a lone quote stay as they
    // are.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

void CheckName(const std::string& what, const std::string& name, const char* forbidden) {
    // The forbidden characters would let the written line read back as another header or entry;
    // blank names are refused as well.
    if (name.find_first_of(forbidden) != std::string::npos || Trim(name).empty())
        throw Exception("Invalid settings " + what + " '" + name + "'");
}

[[noreturn]] void Unsaved(const std::string& fileName, int error) {
    throw Exception(UnsavedChangeText(std::filesystem::path(fileName).filename().string(), error));
}

// Writes the whole text to a temporary file beside the target, then renames it over the target.
void Save(const std::string& fileName, const IniText& text) {
    std::ostringstream body;
    if (text.bom) body << kBom;
    for (const auto& line : text.lines)
        body << line << '\n';
    const std::string data = body.str();

    // The temporary file sits beside the target, so the rename stays on one file system.
    std::string temp = fileName + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) Unsaved(fileName, errno);
    struct stat st {};
    // An existing file keeps its permission bits; a new one gets 0644.
    mode_t mode = stat(fileName.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    bool ok = fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < data.size();) {
        // write may take only part of the data; the loop goes on until all is written or a call
        // fails.
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    // errno is taken before close, which could change it.
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The rename replaces the file at once, so a reader sees the old text or the whole new one.
    if (ok && rename(temp.c_str(), fileName.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        // On any failure the temporary file goes and the target is left as it was.
        unlink(temp.c_str());
        Unsaved(fileName, error);
    }
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    size_t line;
    std::string value;
    // Every read loads the file anew, so changes made outside show at once; nothing is cached.
    return FindEntry(Load(fileName_), section, key, line, value) ? Unquoted(value) : def;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    long long value = StrToIntDef(ReadString(section, key, ""), def);
    // A value beyond int's range, such as 3000000000, gives def rather than a wrapped number.
    return value < INT_MIN || value > INT_MAX ? def : static_cast<int>(value);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    // Any non-zero integer is true: "2" reads as true, "0" as false.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const {
    size_t begin, end;
    return FindSection(Load(fileName_), section, begin, end);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    size_t line;
    std::string value;
    return FindEntry(Load(fileName_), section, key, line, value);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // Names and value are checked before the file is loaded, so a refused write leaves the file as
    // it was.
    CheckName("section", section, "]\r\n");
    CheckName("key", key, "=[;\r\n");
    if (value.find_first_of("\r\n") != std::string::npos)
        throw Exception("A settings value cannot hold a line break");
    IniText text = Load(fileName_);
    const std::string entry = key + "=" + value;
    size_t line, begin, end;
    std::string old;
    // Three cases: an existing entry is replaced where it stands, a new key joins an existing
    // section, and a new section goes at the end.
    if (FindEntry(text, section, key, line, old)) {
        text.lines[line] = entry;
    } else if (FindSection(text, section, begin, end)) {
        // The entry goes after the section's last non-blank line, so blank lines before the next
        // header stay between the sections.
        while (end > begin && Trim(text.lines[end - 1]).empty())
            --end;
        text.lines.insert(text.lines.begin() + static_cast<long>(end), entry);
    } else {
        // A blank line separates the new section, unless the file is empty or already ends with a
        // blank line.
        if (!text.lines.empty() && !Trim(text.lines.back()).empty()) text.lines.push_back("");
        text.lines.push_back("[" + section + "]");
        text.lines.push_back(entry);
    }
    // Save throws when the file cannot be written, leaving the old file as it was.
    Save(fileName_, text);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    // Stored as "1" or "0", which ReadBool reads back through ReadInteger.
    WriteString(section, key, value ? "1" : "0");
}
