#include "core/output/signing/timestamp_authority_client.h"

#include "core/common/operation_canceled.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tallyvane::output {
namespace {

constexpr std::size_t kLargestResponse = 1 << 20;  // a time-stamp response is a few kilobytes

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    bool too_large = false;
    std::stop_token stop;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > kLargestResponse) {
        transfer->too_large = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer aborts the transfer; this is how a stop request reaches libcurl.
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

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
    common::ThrowIfStopRequested(stop);
    InitialiseCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw TimestampRequestError("cererea către serverul de marcare temporală nu a putut fi pregătită");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/timestamp-query"), &curl_slist_free_all);
    Transfer transfer{{}, false, stop};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, query.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(query.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_ABORTED_BY_CALLBACK && stop.stop_requested()) throw common::OperationCanceled();
    if (transfer.too_large) throw TimestampRequestError("serverul de marcare temporală a trimis un răspuns prea mare");
    if (result == CURLE_OPERATION_TIMEDOUT) {
        throw TimestampRequestError("serverul de marcare temporală nu a răspuns în timp util");
    }
    if (result != CURLE_OK) {
        throw TimestampRequestError(std::string("serverul de marcare temporală nu poate fi contactat (") +
                                    curl_easy_strerror(result) + ")");
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        throw TimestampRequestError("serverul de marcare temporală a răspuns cu codul HTTP " + std::to_string(status));
    }
    return std::move(transfer.body);
}

}  // namespace tallyvane::output
