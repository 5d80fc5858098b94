// What the build lays into the program folder for help and read-aloud: the help pages (UTF-8, every link
// leading to a page beside it) and the ten digit sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "shell/help_window.h"

namespace {

namespace fs = std::filesystem;
// The program folder the build lays out under the binary directory; every check reads the built
// copies from here, so a page the build did not copy reads back empty.
const fs::path kProgramFolder = fs::path(TAVO_BINARY_DIR) / "dist";

// Reads the whole file as raw bytes; a missing or unreadable file gives an empty string instead of
// an error, which the tests then turn into a failed assertion.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Well-formed UTF-8: lead bytes followed by the right number of continuation bytes, no overlong forms.
bool IsUtf8(const std::string& text) {
    // i moves by the length of each sequence, so it always rests on a lead byte, and the loop ends
    // exactly at the end of the text.
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // n is the count of continuation bytes the lead byte announces: 0 for ASCII, 1 for
        // 110xxxxx, 2 for 1110xxxx, 3 for 11110xxx, and -1 for a stray continuation byte or 0xF8
        // and above. Example: 0xE4 >> 4 is 0xE, so a three-byte Chinese character expects two more
        // bytes.
        int n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Lead bytes 0xC0 and 0xC1 could only spell ASCII values in two bytes, so they are
        // refused; i + n >= size refuses a sequence cut off by the end of the text.
        if (n < 0 || (n == 1 && c < 0xC2) || (n > 0 && i + n >= text.size())) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// The page list comes from the source assets folder, while each page is read from the build
// folder, so a source page the build left out fails as empty.
TEST(HelpFiles, PagesAreUtf8AndTheirLinksResolve) {
    const fs::path help = kProgramFolder / "help";
    ASSERT_TRUE(fs::is_regular_file(kProgramFolder / kHelpStartPage));
    std::set<std::string> pages, linked;
    for (const auto& entry : fs::directory_iterator(fs::path(TAVO_SOURCE_DIR) / "assets" / "help"))
        pages.insert(entry.path().filename().string());
    const std::regex href("href=\"([^\"]*)\"");
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const std::string text = ReadAll(help / page);
        ASSERT_FALSE(text.empty()) << "laid out by the build";
        EXPECT_TRUE(IsUtf8(text));
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_NE(text.find("lang=\"zh-CN\""), std::string::npos);
        for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
            const std::string target = (*it)[1];
            // Any colon marks a scheme such as http: or mailto:, so only relative links inside the
            // help folder pass.
            EXPECT_EQ(target.find(':'), std::string::npos) << target << " is not a local link";
            EXPECT_TRUE(fs::is_regular_file(help / target)) << target;
            linked.insert(target);
        }
    }
    // The start page needs no inbound link; every other page must be linked from at least one
    // page, the start page included.
    pages.erase("index.html");
    for (const std::string& page : pages)
        EXPECT_TRUE(linked.count(page)) << page << " is reached from the contents";
}

TEST(HelpFiles, TheBuildSpokeTheTenDigits) {
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string sound = ReadAll(kProgramFolder / "com" / (std::to_string(digit) + ".wav"));
        // The size floor rules out an empty or header-only sound for each digit.
        ASSERT_GT(sound.size(), 1000u) << digit;
        // RIFF at offset 0 and WAVE at offset 8 are the container tag and the form type; bytes 4
        // to 7 hold the chunk size and go unchecked.
        EXPECT_EQ(sound.substr(0, 4), "RIFF") << digit;
        EXPECT_EQ(sound.substr(8, 4), "WAVE") << digit;
    }
}

} // namespace
