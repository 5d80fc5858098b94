// The HTTP POST: which replies count as success, the time limits, and the form encoding of a body's values.
#include <gtest/gtest.h>

#include "platform/sys/http/http_post.h"
#include "support/loopback_http_server.h"

namespace {

// Each status gets its own server, and exactly one request must arrive per call, so a non-2xx
// reply is neither retried nor followed.
TEST(HttpPost, OnlyA2xxReplyIsSuccess) {
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {204, true}, {301, false}, {404, false}, {503, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        LoopbackHttpServer server(c.status);
        EXPECT_EQ(HttpPost(server.Url() + "/x", {}, "a=1"), c.ok);
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].body, "a=1");
    }
}

TEST(HttpPost, AnUnansweredRequestFailsAtTheTotalLimit) {
    LoopbackHttpServer silent(0);
    // The connection is made, so only the 300 ms total limit can end the call.
    EXPECT_FALSE(HttpPost(silent.Url(), {}, "a=1", {.connectMs = 200, .totalMs = 300}));
    EXPECT_EQ(silent.Requests().size(), 1u);
}

// Letters, digits and "*-._" stay as they are, and a space becomes "+". Every other byte,
// including "~" and bytes above 0x7F, becomes % and two upper-case hex digits.
TEST(FormEncode, KeepsTheSafeBytesAndEncodesTheRest) {
    const struct {
        const char *bytes, *encoded;
    } cases[] = {{"Az09*-._", "Az09*-._"},
                 {"a b", "a+b"},
                 {"x+y&z=1%@/~,", "x%2By%26z%3D1%25%40%2F%7E%2C"},
                 {"\xC4\xFA\n", "%C4%FA%0A"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FormEncode(c.bytes), c.encoded) << c.bytes;
}

} // namespace
