// Text helpers: GBK at the edges through glibc iconv, ASCII case rules, and 1-based counting by characters.
#include "platform/sys/text.h"

#include "platform/sys/exception.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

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

// Length of the well-formed UTF-8 sequence at i (no overlong form, surrogate or code point past
// U+10FFFF) with its code point in cp; 0 where the bytes there form none.
size_t WellFormedLength(std::string_view text, size_t i, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8Length(lead);
    cp = lead;
    if (length == 1) return lead < 0x80 ? 1 : 0;
    if (i + length > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const unsigned lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < lowest || second > highest) return 0;
    cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if (!IsContinuation(text[i + k])) return 0;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    return length;
}

// Bytes a sequence the converter refuses takes up: its lead and the continuation bytes that follow, up to
// the length its lead announces.
size_t RefusedLength(std::string_view text, size_t i) {
    const size_t length = Utf8Length(static_cast<unsigned char>(text[i]));
    size_t skip = 1;
    while (skip < length && i + skip < text.size() && IsContinuation(text[i + skip]))
        ++skip;
    return skip;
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
        const size_t skip = fromUtf8 ? RefusedLength(std::string_view(in, inLeft), 0) : 1;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

// The GBK bytes of every code point of the Basic Multilingual Plane as the converter writes them ("?" where
// it has none), made once: texts then compare by their GBK bytes with neither a converter nor a copy.
struct GbkCode {
    unsigned char length;
    unsigned char bytes[3];
};

const GbkCode kNoGbk{1, {'?'}};
const GbkCode kDropped{0, {}};

const GbkCode* GbkCodes() {
    static const std::vector<GbkCode> codes = [] {
        std::vector<GbkCode> table(0x10000, kNoGbk);
        iconv_t cd = iconv_open("GBK", "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1)) throw Exception("No converter from UTF-8 to GBK");
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            char utf8[3];
            size_t inLeft = cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
            const char32_t leads[] = {0, 0xC0, 0xE0};
            utf8[0] = static_cast<char>(leads[inLeft - 1] | (cp >> (6 * (inLeft - 1))));
            for (size_t k = 1; k < inLeft; ++k)
                utf8[k] = static_cast<char>(0x80 | ((cp >> (6 * (inLeft - 1 - k))) & 0x3F));
            char* in = utf8;
            char out[8];
            char* o = out;
            size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) continue;
            const size_t n = static_cast<size_t>(o - out);
            if (n > sizeof GbkCode::bytes) throw Exception("Unexpected GBK form of a character");
            table[cp].length = static_cast<unsigned char>(n);
            std::copy(out, o, table[cp].bytes);
        }
        iconv_close(cd);
        return table;
    }();
    return codes.data();
}

// No character past the Basic Multilingual Plane has a GBK form; the tag characters are left out.
const GbkCode& BeyondBmp(char32_t cp) {
    return cp >= 0xE0000 && cp <= 0xE007F ? kDropped : kNoGbk;
}

// A UTF-8 text's GBK bytes one at a time, as Utf8ToGbk writes them.
class GbkBytes {
public:
    GbkBytes(std::string_view text, const GbkCode* codes) : text_(text), codes_(codes) {}
    // The next byte; false at the end.
    bool Next(unsigned char& byte) {
        while (next_ == code_->length) {
            if (at_ == text_.size()) return false;
            char32_t cp = 0;
            const size_t length = WellFormedLength(text_, at_, cp);
            code_ = length == 0 ? &kNoGbk : cp < 0x10000 ? &codes_[cp] : &BeyondBmp(cp);
            at_ += length == 0 ? RefusedLength(text_, at_) : length;
            next_ = 0;
        }
        byte = code_->bytes[next_++];
        return true;
    }

private:
    std::string_view text_;
    const GbkCode* codes_;
    const GbkCode* code_ = &kNoGbk;
    size_t at_ = 0;
    unsigned char next_ = 1;
};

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
    GbkBytes bytes(utf8, GbkCodes());
    int length = 0;
    for (unsigned char byte = 0; bytes.Next(byte);)
        ++length;
    return length;
}

// No character takes more bytes in GBK than in UTF-8.
bool FitsGbkBytes(const std::string& utf8, int limit) {
    return limit <= 0 || utf8.size() <= static_cast<size_t>(limit) || GbkLength(utf8) <= limit;
}

int GbkCompare(std::string_view a, std::string_view b) {
    const GbkCode* codes = GbkCodes();
    GbkBytes x(a, codes), y(b, codes);
    for (;;) {
        unsigned char p = 0, q = 0;
        const bool more = x.Next(p);
        if (more != y.Next(q)) return more ? 1 : -1;
        if (!more) return 0;
        if (p != q) return p < q ? -1 : 1;
    }
}

bool IsProgramText(std::string_view text) {
    char32_t cp = 0;
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        length = WellFormedLength(text, i, cp);
        if (length == 0 || cp == 0) return false;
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
