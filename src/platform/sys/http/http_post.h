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
// dropped. The body may carry a secret: the address must be https, or plain http to this machine
// (localhost, 127.0.0.0/8, ::1; reached directly, never through a proxy), and must have no user part.
// True only for a reply with a 2xx status; no connection, a timeout, any other status or a refused
// address give false.
bool HttpPost(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
              const std::string& body, const HttpTimeouts& timeouts = {});

// Standard form encoding of a value's bytes: ASCII letters, digits and "*-._" as they are, space as "+",
// every other byte as %XX in capitals.
std::string FormEncode(const std::string& bytes);
