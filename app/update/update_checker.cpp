/*
 * Finds the latest release in at most two steps and offers it when it is newer than the running
 * one. Check calls FetchLatest, which asks the release feed first and reads the download page when
 * the feed gave no version. The parsers may throw on bad JSON or oversized numbers; the two Try
 * functions turn such exceptions into a log line and an empty result, so a failed first step leads
 * on to the second. Between calls only the patterns and the default addresses are kept.
 */
#include "app/update/update_checker.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/common/regex.h"
#include "core/common/text.h"
#include "core/net/curl_http_client.h"

namespace tallyvane::app {

namespace {

using namespace std::chrono_literals;

// Applies to each request, so a check that needs both steps can take about twice as long.
constexpr std::chrono::milliseconds kTimeout = 5s;
constexpr std::size_t kMaxFeedBytes = 1024 * 1024;
constexpr std::size_t kMaxPageBytes = 4 * 1024 * 1024;

const common::Regex& TagPattern() {
    static const common::Regex pattern(R"((\d+)\.(\d+)\.(\d+))");
    return pattern;
}

const common::Regex& PagePattern() {
    // \s+ also matches line breaks, so a stamp that the page's source wraps after the word is
    // still found.
    static const common::Regex pattern(R"(Versiune\s+(\d+)\.(\d+)\.(\d+))");
    return pattern;
}

const common::Regex& CurrentPattern() {
    // The start is anchored but the end is open, which is how a build suffix after the third
    // number is ignored.
    static const common::Regex pattern(R"(^(\d+)\.(\d+)\.(\d+))");
    return pattern;
}

// Accepts up to 2147483647; "2147483648" throws instead of wrapping to a negative number.
std::int32_t ToInt32(const std::string& digits) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // On overflow from_chars leaves value at 0, so the error code must be tested before the value
    // is used. The end test demands that the whole text was read.
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) {
        throw std::out_of_range("the version number " + digits + " does not fit in 32 bits");
    }
    return value;
}

// The pattern must have three groups, one for each number in order. An exception from ToInt32
// passes through to the caller.
std::optional<ReleaseVersion> VersionOf(const common::Regex& pattern, std::string_view text) {
    const auto groups = pattern.Match(text);
    if (!groups) return std::nullopt;
    return ReleaseVersion{ToInt32((*groups)[1]), ToInt32((*groups)[2]), ToInt32((*groups)[3])};
}

//! The caller's client, or one of our own that lives as long as the step.
class StepClient {
public:
    // A given client is borrowed, not owned, and must outlive this object.
    explicit StepClient(net::IHttpClient* given) : client_(given) {
        if (client_ == nullptr) {
            owned_ = std::make_unique<net::CurlHttpClient>();
            client_ = owned_.get();
        }
    }
    net::IHttpClient& operator*() const { return *client_; }

private:
    std::unique_ptr<net::CurlHttpClient> owned_;
    // Not null once constructed: it points to the caller's client or to the one in owned_.
    net::IHttpClient* client_;
};

std::optional<ReleaseVersion> TryReleasesApi(const common::Logger& logger, net::IHttpClient* given,
                                             std::stop_token stop, const std::string& url) {
    try {
        // Made inside the try block, so that a failure to create a client also ends in the
        // fallback.
        StepClient client(given);
        const net::HttpResponse response = (*client).Send(
            {.url = url,
             .headers = {{"User-Agent", "Tallyvane-UpdateCheck"}, {"Accept", "application/vnd.github+json"}},
             .timeout = kTimeout,
             .max_body_bytes = kMaxFeedBytes},
            stop);
        // Must come before the general status test: 403 and 429 are 4xx too and would otherwise be
        // logged as a misconfigured feed.
        if (UpdateChecker::IsRateLimited(response)) {
            logger->warn("Update check: GitHub API rate limit reached; falling back to the landing page.");
            return std::nullopt;
        }
        if (!response.IsSuccess()) {
            if (response.status >= 400 && response.status <= 499) {
                logger->warn("Update check: GitHub API returned {Status} (misconfigured feed?); falling back.",
                             fmt::arg("Status", response.status));
            } else {
                logger->debug("Update check: GitHub API returned {Status}; falling back.",
                              fmt::arg("Status", response.status));
            }
            return std::nullopt;
        }
        // Throws when the body is not JSON, which the handler below treats like a failed request.
        auto version = UpdateChecker::ParseTagName(response.body);
        if (!version) logger->debug("Update check: GitHub API response had no parseable tag_name.");
        return version;
    } catch (const std::exception& error) {
        logger->debug("Update check: GitHub API request failed; falling back to the landing page.\n{Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        return std::nullopt;
    }
}

std::optional<ReleaseVersion> TryLandingPage(const common::Logger& logger, net::IHttpClient* given,
                                             std::stop_token stop, const std::string& url) {
    try {
        StepClient client(given);
        const net::HttpResponse response =
            (*client).Send({.url = url, .timeout = kTimeout, .max_body_bytes = kMaxPageBytes}, stop);
        if (!response.IsSuccess()) {
            // Thrown to reach the handler below, so an error status and a network failure share
            // one log line and one result.
            throw net::HttpRequestError("the download page answered " + std::to_string(response.status),
                                        net::HttpRequestError::Reason::Failed);
        }
        auto version = UpdateChecker::ParseLatestVersion(response.body);
        if (!version) logger->debug("Update check: no 'Versiune X.Y.Z' stamp on the landing page.");
        return version;
    } catch (const std::exception& error) {
        logger->debug("Update check: landing-page fallback failed (offline?).\n{Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        return std::nullopt;
    }
}

}  // namespace

const UpdateChecker::Sources& UpdateChecker::DefaultSources() {
    static const Sources sources{
        .release_feed = "https://api.github.com/repos/kerlin/tallyvane/releases/latest",
        .download_page = "https://tallyvane.ro/",
    };
    return sources;
}

std::optional<ReleaseVersion> UpdateChecker::Check(const ReleaseVersion& current, const common::Logger& logger,
                                                   net::IHttpClient* client, std::stop_token stop,
                                                   const Sources& sources) {
    // An empty logger is replaced here because the steps dereference it; a direct caller of
    // FetchLatest must pass a real one.
    const auto latest = FetchLatest(logger ? logger : common::NullLogger(), client, stop, sources);
    // The comparison is strict and numeric: 1.4.2 is not offered to 1.4.2, while 1.10.0 is newer
    // than 1.9.9.
    if (latest && current < *latest) return latest;
    return std::nullopt;
}

std::optional<ReleaseVersion> UpdateChecker::FetchLatest(const common::Logger& logger, net::IHttpClient* client,
                                                         std::stop_token stop, const Sources& sources) {
    // A feed version ends the search even when it is not newer. With 1.4.2 running, a feed at
    // 1.4.1 and a page at 9.9.9 give no update.
    if (auto version = TryReleasesApi(logger, client, stop, sources.release_feed)) return version;
    return TryLandingPage(logger, client, stop, sources.download_page);
}

bool UpdateChecker::IsRateLimited(const net::HttpResponse& response) {
    if (response.status == 429) return true;
    // A 403 can also be a plain refusal, so it counts as a rate limit only with one of the headers
    // tested below.
    if (response.status != 403) return false;
    // The header may occur more than once, and one value of 0 is enough. The comparison is of
    // text, so "00" does not count.
    for (const auto& value : response.HeaderValues("X-RateLimit-Remaining")) {
        if (common::Trim(value) == "0") return true;
    }
    return response.HasHeader("Retry-After");
}

std::optional<ReleaseVersion> UpdateChecker::ParseTagName(std::string_view json) {
    const nlohmann::json document = nlohmann::json::parse(json);
    if (!document.is_object()) return std::nullopt;
    const auto tag = document.find("tag_name");
    // The type is tested first because get<std::string>() throws for a number; {"tag_name":150}
    // gives none instead.
    if (tag == document.end() || !tag->is_string()) return std::nullopt;
    return ParseVersionString(tag->get<std::string>());
}

std::optional<ReleaseVersion> UpdateChecker::ParseVersionString(std::string_view text) {
    if (common::IsBlank(text)) return std::nullopt;
    return VersionOf(TagPattern(), text);
}

std::optional<ReleaseVersion> UpdateChecker::ParseLatestVersion(std::string_view page) {
    return VersionOf(PagePattern(), page);
}

std::optional<ReleaseVersion> UpdateChecker::ParseCurrentVersion(std::string_view text) {
    if (common::IsBlank(text)) return std::nullopt;
    // Unlike the other parsers, this one turns an oversized number into none, so its callers have
    // a single failure result to handle.
    try {
        return VersionOf(CurrentPattern(), text);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::string UpdateChecker::BannerText(const ReleaseVersion& latest, const ReleaseVersion& current) {
    return "\u2B06  Versiune nouă disponibilă: " + latest.ToString() + " (aveți " + current.ToString() + "). " +
           "Apăsați aici pentru a descărca.";
}

}  // namespace tallyvane::app
