#include "core/output/signing/timestamp_authority_client.h"

#include "core/net/curl_http_client.h"

#include <curl/curl.h>

#include <memory>

namespace tallyvane::output {
namespace {

constexpr std::size_t kLargestResponse = 1 << 20;  // a time-stamp response is a few kilobytes

}  // namespace

TimestampAuthorityClient::TimestampAuthorityClient(std::string url, TimestampTimeouts timeouts)
    : url_(std::move(url)), timeouts_(timeouts) {}

std::optional<std::string> TimestampAuthorityClient::ParseAbsoluteUrl(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed(text.substr(first, last - first + 1));
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, trimmed.c_str(), 0) != CURLUE_OK) return std::nullopt;
    char* normalised = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &normalised, 0) != CURLUE_OK) return std::nullopt;
    std::string result(normalised);
    curl_free(normalised);
    return result;
}

std::string TimestampAuthorityClient::Post(std::string_view query, std::stop_token stop) const {
    net::HttpResponse response;
    try {
        response = net::CurlHttpClient().Send({.url = url_,
                                               .headers = {{"Content-Type", "application/timestamp-query"}},
                                               .timeout = timeouts_.total,
                                               .max_body_bytes = kLargestResponse,
                                               .method = net::HttpMethod::Post,
                                               .body = std::string(query),
                                               .connect_timeout = timeouts_.connect,
                                               .follow_redirects = false},
                                              stop);
    } catch (const net::HttpRequestError& error) {
        switch (error.Why()) {
            case net::HttpRequestError::Reason::TooLarge:
                throw TimestampRequestError("serverul de marcare temporală a trimis un răspuns prea mare");
            case net::HttpRequestError::Reason::TimedOut:
                throw TimestampRequestError("serverul de marcare temporală nu a răspuns în timp util");
            default:
                throw TimestampRequestError("serverul de marcare temporală nu poate fi contactat (" + error.Detail() +
                                            ")");
        }
    }
    if (!response.IsSuccess()) {
        throw TimestampRequestError("serverul de marcare temporală a răspuns cu codul HTTP " +
                                    std::to_string(response.status));
    }
    return std::move(response.body);
}

}  // namespace tallyvane::output
