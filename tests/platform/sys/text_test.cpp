// GBK at the edges (round trip, unmappable characters, byte cuts, GB order) and the character-counting
// helpers.
#include "platform/sys/text.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(Text, GbkRoundTrip) {
    const std::string text = "钢管 Φ48 扣件￥-0.50，模板。";
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(text)), text);
    EXPECT_EQ(Utf8ToGbk("钢a"), "\xB8\xD6"
                                "a");
    EXPECT_EQ(GbkToUtf8("\xB8\xD6\xB9\xDC"), "钢管");
}

TEST(Text, UnconvertibleBecomesQuestionMark) {
    const std::pair<std::string, std::string> toGbk[] = {
        {"a😀b", "a?b"},      // not in GBK
        {"a\xE4\xB8", "a?"}, // cut UTF-8 sequence at the end
        {"a\xE4"
         "bc",
         "a?bc"}, // broken sequence does not swallow what follows
        {"\xFF"
         "x",
         "?x"},
    };
    for (const auto& [in, out] : toGbk)
        EXPECT_EQ(Utf8ToGbk(in), out) << in;
    EXPECT_EQ(GbkToUtf8("a\x81"), "a?");
    EXPECT_EQ(GbkToUtf8("\xFF"
                        "a"),
              "?a");
}

TEST(Text, GbkLength) {
    EXPECT_EQ(GbkLength("钢管ab"), 6);
    EXPECT_EQ(GbkLength("😀"), 1);
}

TEST(Text, GbkCompareFollowsGbOrder) {
    // pinyin order of the GB code table, which UTF-8 byte order does not follow
    EXPECT_LT(GbkCompare("钢管", "扣件"), 0);
    EXPECT_LT(GbkCompare("扣件", "模板"), 0);
    EXPECT_GT(std::string("钢管").compare("扣件"), 0);
    EXPECT_EQ(GbkCompare("模板", "模板"), 0);
    EXPECT_LT(GbkCompare("", "a"), 0);
    EXPECT_LT(GbkCompare("z", "钢"), 0);
    EXPECT_GT(GbkCompare("钢管2", "钢管"), 0);
}

TEST(Text, TrimAndCase) {
    EXPECT_EQ(Trim("\t x y \r\n"), "x y");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(TrimRight("  x "), "  x");
    EXPECT_EQ(Trim("钢 "), "钢");
    EXPECT_EQ(UpperCase("tavo21.db 钢"), "TAVO21.DB 钢");
    EXPECT_EQ(LowerCase("TAVO21.DB"), "tavo21.db");
    EXPECT_TRUE(SameText("Tavo21.DB", "TAVO21.db"));
    EXPECT_FALSE(SameText("tavo2.db", "tavo21.db"));
}

TEST(Text, CharacterCounting) {
    const std::string s = "钢管ab";
    EXPECT_EQ(Length(s), 4);
    EXPECT_EQ(Pos("管", s), 2);
    EXPECT_EQ(Pos("b", s), 4);
    EXPECT_EQ(Pos("x", s), 0);
    EXPECT_EQ(Pos("", s), 0);
    const std::tuple<int, int, const char*> copies[] = {
        {2, 2, "管a"}, {1, 1, "钢"}, {0, 1, "钢"}, {4, 10, "b"}, {9, 1, ""}, {2, 0, ""}, {2, -1, ""},
    };
    for (const auto& [index, count, out] : copies)
        EXPECT_EQ(Copy(s, index, count), out) << index << "," << count;
}

} // namespace
