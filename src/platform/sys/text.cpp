// Text helpers: GBK at the edges through glibc iconv, ASCII case rules, and 1-based counting by characters.
#include "platform/sys/text.h"

#include "platform/sys/exception.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// Length of the UTF-8 sequence starting with this byte (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// One converter per direction and call; a sequence it cannot convert becomes "?" and is skipped.
std::string Convert(const std::string& input, const char* to, const char* from, bool fromUtf8) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw Exception(std::string("No converter from ") + from + " to " + to);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, o);
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        out += '?';
        size_t skip = 1;
        size_t len = fromUtf8 ? Utf8Length(static_cast<unsigned char>(*in)) : 1;
        while (skip < len && skip < inLeft && IsContinuation(in[skip]))
            ++skip;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Byte offset of the character with the given 0-based index (the string's size when past the end).
size_t OffsetOfChar(const std::string& s, int index) {
    size_t i = 0;
    for (int k = 0; k < index && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && IsContinuation(s[i]))
            ++i;
    }
    return i;
}

int CharsBefore(const std::string& s, size_t offset) {
    int count = 0;
    for (size_t i = 0; i < offset && i < s.size(); ++i)
        if (!IsContinuation(s[i])) ++count;
    return count;
}

} // namespace

std::string Utf8ToGbk(const std::string& utf8) {
    return Convert(utf8, "GBK", "UTF-8", true);
}

std::string GbkToUtf8(const std::string& gbk) {
    return Convert(gbk, "UTF-8", "GBK", false);
}

int GbkLength(const std::string& utf8) {
    return static_cast<int>(Utf8ToGbk(utf8).size());
}

bool FitsGbkBytes(const std::string& utf8, int limit) {
    return limit <= 0 || GbkLength(utf8) <= limit;
}

int GbkCompare(const std::string& a, const std::string& b) {
    int c = Utf8ToGbk(a).compare(Utf8ToGbk(b)); // std::string compares bytes as unsigned
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool IsProgramText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8Length(lead);
        if (length == 1) {
            if (lead == 0 || lead >= 0x80) return false;
            ++i;
            continue;
        }
        if (i + length > text.size()) return false;
        // The second byte's range leaves out overlong forms, surrogates and code points past U+10FFFF.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const unsigned lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (second < lowest || second > highest) return false;
        for (size_t k = 2; k < length; ++k)
            if (!IsContinuation(text[i + k])) return false;
        i += length;
    }
    return true;
}

std::string TrimLeft(const std::string& s) {
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b]))
        ++b;
    return s.substr(b);
}

std::string TrimRight(const std::string& s) {
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1]))
        --e;
    return s.substr(0, e);
}

std::string Trim(const std::string& s) {
    return TrimLeft(TrimRight(s));
}

std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Without copies: field names are looked up this way on every read by name.
bool SameText(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

int Length(const std::string& utf8) {
    return CharsBefore(utf8, utf8.size());
}

int Pos(const std::string& sub, const std::string& s) {
    if (sub.empty()) return 0;
    size_t at = s.find(sub);
    return at == std::string::npos ? 0 : CharsBefore(s, at) + 1;
}

std::string Copy(const std::string& s, int index, int count) {
    if (count <= 0) return "";
    if (index < 1) index = 1;
    size_t begin = OffsetOfChar(s, index - 1);
    size_t end = OffsetOfChar(s.substr(begin), count);
    return s.substr(begin, end);
}
