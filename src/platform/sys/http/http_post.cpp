// The HTTP POST over libcurl.
#include "platform/sys/http/http_post.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <cstring>
#include <memory>

namespace {

size_t DropReply(char*, size_t size, size_t count, void*) {
    // Returning the full size tells libcurl that every byte was taken; any other value would end
    // the transfer with an error.
    return size * count;
}

// Deleters that let unique_ptr free libcurl's handles on every return path.
struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part of the parsed address; "" when it has none.
std::string Part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    // A part the address lacks gives an error code and so "".
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return "";
    std::string part = text ? text : "";
    curl_free(text);
    return part;
}

// localhost, 127.0.0.0/8 or ::1, as the transfer library's parser gives the host.
bool LocalHost(const std::string& host) {
    if (strcasecmp(host.c_str(), "localhost") == 0) return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    // libcurl gives an IPv6 host in brackets, which are stripped before parsing: "[::1]" is local.
    return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
           inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 &&
           std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

} // namespace

bool HttpPost(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
              const std::string& body, const HttpTimeouts& timeouts) {
    // A static local is initialised once and thread-safely; a failed global init is remembered,
    // and every later call gives false.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return false;
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return false;

    std::vector<std::string> lines;
    for (const auto& [name, value] : headers)
        lines.push_back(name + ": " + value);
    lines.push_back("Expect:"); // no 100-continue round trip
    std::unique_ptr<curl_slist, ListDeleter> list;
    for (const std::string& line : lines) {
        // On failure curl_slist_append returns null and the old list stays owned by `list`, so it
        // is still freed. On success, release before reset keeps reset from freeing the head it is
        // handed.
        curl_slist* head = curl_slist_append(list.get(), line.c_str()); // the same head once there is one
        if (!head) return false;
        list.release();
        list.reset(head);
    }

    // The address is read once, by the transfer library's own parser, and that reading is what is sent:
    // no user part, https, or plain http to this machine only and never through a proxy.
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    // Credentials or login options in the address are refused outright.
    if (!Part(parsed.get(), CURLUPART_USER).empty() || !Part(parsed.get(), CURLUPART_PASSWORD).empty() ||
        !Part(parsed.get(), CURLUPART_OPTIONS).empty())
        return false;
    const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
    const bool local = LocalHost(Part(parsed.get(), CURLUPART_HOST));
    if (scheme != "https" && !(scheme == "http" && local)) return false;

    CURL* h = curl.get();
    // The handle uses the checked parse itself; `parsed` stays alive until the transfer has ended.
    curl_easy_setopt(h, CURLOPT_CURLU, parsed.get());
    // An empty proxy turns off any proxy, including one taken from the environment.
    if (local) curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this libcurl may use signals for its timeouts, which is not allowed when other
    // threads run.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl does not copy the body; `body` outlives the transfer. The size is given, so zero
    // bytes in the body are sent as well.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, DropReply);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    if (curl_easy_perform(h) != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // The status stays 0 if no reply status was read, which counts as failure.
    return status >= 200 && status < 300;
}

std::string FormEncode(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '*' || c == '-' || c == '.' || c == '_';
        if (plain)
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else {
            out += '%';
            // High half, then low half of the byte: "a b&" gives "a+b%26", and the byte 0xC3 gives
            // "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
