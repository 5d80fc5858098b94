// One HTTP POST over libcurl, run to its end on the calling thread, and the form encoding of its body.
// A library of its own so that only its users link libcurl.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct HttpTimeouts {
    long connectMs = 10000;
    long totalMs = 30000;
};

// Posts the body with exactly these request headers (no user agent is added) and reads the reply, which is
// dropped. True only for a reply with a 2xx status; no connection, a timeout, any other status or an
// address that is not http(s) give false.
bool HttpPost(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
              const std::string& body, const HttpTimeouts& timeouts = {});

// Standard form encoding of a value's bytes: ASCII letters, digits and "*-._" as they are, space as "+",
// every other byte as %XX in capitals.
std::string FormEncode(const std::string& bytes);
