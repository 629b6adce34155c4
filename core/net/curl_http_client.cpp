/*
 * Turns one HttpRequest into one blocking libcurl transfer, and its outcome into an HttpResponse
 * or an exception. Send hands libcurl the address of a Transfer on its own stack; while
 * curl_easy_perform runs, the callbacks fill the response there, cap the body and poll the stop
 * token. They report back by return value and through that shared state, which Send reads
 * afterwards to choose what to throw. Calls share nothing but the one-time library initialisation.
 */
#include "core/net/curl_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"

namespace tallyvane::net {

namespace {

constexpr long kMaxRedirects = 5;

// curl_global_init has to finish before any handle is made; call_once makes concurrent first
// requests wait for the one that runs it.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Libcurl holds this object's address as the callbacks' user pointer, so it must stay in place
// until the transfer ends.
struct Transfer {
    HttpResponse response;
    std::size_t max_body = 0;
    bool body_too_long = false;
    std::stop_token stop;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The check comes before the append, so the stored body never passes the limit: with a limit
    // of 5000, a body of 5000 bytes is accepted and the chunk that brings byte 5001 is refused.
    if (transfer.response.body.size() + bytes > transfer.max_body) {
        transfer.body_too_long = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The data has no terminating zero, so its length must come from the arguments.
    const std::string_view line(data, bytes);
    // A redirect brings the headers of every answer; only the last answer's count.
    if (line.starts_with("HTTP/")) {
        transfer.response.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splitting at the first colon keeps a URL value whole; trimming removes the line's CRLF
        // as well as the blank after the colon.
        transfer.response.headers.emplace_back(common::Trim(line.substr(0, colon)),
                                               common::Trim(line.substr(colon + 1)));
    }
    // Any other count would end the transfer, so lines without a colon, such as the blank one
    // closing the headers, are acknowledged too.
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer aborts the transfer; this is how a stop request reaches libcurl.
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

}  // namespace

HttpResponse CurlHttpClient::Send(const HttpRequest& request, std::stop_token stop) {
    common::ThrowIfStopRequested(stop);
    InitialiseCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw HttpRequestError("the HTTP request could not be prepared", HttpRequestError::Reason::Failed);
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
        // Libcurl copies the text, so the temporary may go; on failure it returns null and leaves
        // the old list to be freed here.
        curl_slist* extended = curl_slist_append(list, (name + ": " + value).c_str());
        if (extended == nullptr) {
            curl_slist_free_all(list);
            throw HttpRequestError("the HTTP request could not be prepared", HttpRequestError::Reason::Failed);
        }
        list = extended;
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(list, &curl_slist_free_all);

    Transfer transfer;
    transfer.max_body = request.max_body_bytes;
    transfer.stop = stop;
    const bool secure = request.url.starts_with("https://");

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // Libcurl keeps this pointer without copying; the request outlives the blocking call. The
        // explicit size below lets a body contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    if (request.connect_timeout) {
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout->count()));
    }
    // Keeps libcurl from using signals for time-outs, which would not suit a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // Libcurl takes zero as no time limit at all.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    // Progress is called only when this is switched off; without it a stop request would go
    // unnoticed during the transfer.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        const std::string detail = curl_easy_strerror(result);
        // Both conditions are needed: a transfer that failed for another reason just before the
        // stop still reports that reason.
        if (result == CURLE_ABORTED_BY_CALLBACK && stop.stop_requested()) throw common::OperationCanceled();
        // Tested before the general case because libcurl reports only a write error, which would
        // otherwise become Failed.
        if (transfer.body_too_long) {
            throw HttpRequestError(
                "the answer of " + request.url + " is longer than " + std::to_string(request.max_body_bytes) + " bytes",
                HttpRequestError::Reason::TooLarge, detail);
        }
        const auto reason =
            result == CURLE_OPERATION_TIMEDOUT ? HttpRequestError::Reason::TimedOut : HttpRequestError::Reason::Failed;
        throw HttpRequestError("the request to " + request.url + " failed: " + detail, reason, detail);
    }
    long status = 0;
    // Libcurl writes through a pointer to long, hence the separate variable; after redirects this
    // is the last answer's status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = static_cast<int>(status);
    return std::move(transfer.response);
}

}  // namespace tallyvane::net
