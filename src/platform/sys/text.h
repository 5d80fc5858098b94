// Text helpers. Text is UTF-8 inside the program; GBK appears only at the edges.
#pragma once

#include <string>
#include <string_view>

std::string Utf8ToGbk(const std::string& utf8);             // an unmappable character becomes "?"
std::string GbkToUtf8(const std::string& gbk);              // an invalid byte sequence becomes "?"
int GbkLength(const std::string& utf8);                     // length in GBK bytes
bool FitsGbkBytes(const std::string& utf8, int limit);      // at most limit GBK bytes; limit 0 = any
int GbkCompare(std::string_view a, std::string_view b); // <0, 0, >0 by GBK byte order
// Text as the program writes it: well-formed UTF-8 (no stray or overlong bytes, no surrogates, nothing
// past U+10FFFF) without a NUL byte.
bool IsProgramText(std::string_view text);

std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string UpperCase(const std::string& s); // ASCII letters only, as the system expects
std::string LowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b); // ASCII case-insensitive

// 1-based, counted in characters (code points), as the system counts them.
int Length(const std::string& utf8);
int Pos(const std::string& sub, const std::string& s); // 0 = not found
std::string Copy(const std::string& s, int index, int count);
