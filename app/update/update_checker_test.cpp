/*
 * Runs the update check against loopback servers with prepared answers, and calls the parsers and
 * the rate-limit rule directly. Many failures end in the same version or in none, so the main
 * table also checks whether the page was requested and which log line was written, which shows the
 * path taken. A scripted client replaces the server where the order of requests and their
 * time-outs matter.
 */
#include "app/update/update_checker.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <map>
#include <stdexcept>

#include "core/net/http_client.h"
#include "testing/connection/captured_log.h"
#include "testing/net/loopback_http_server.h"

namespace tallyvane::app {
namespace {

using testing::HttpExchange;
using testing::HttpReply;
using testing::LoopbackHttpServer;
using Level = spdlog::level::level_enum;

// The running version in the tests that do not parse one: 1.4.1 is older, 1.5.0 newer.
constexpr ReleaseVersion kCurrent{1, 4, 2};

//! A release feed at /feed and a download page at /page on one loopback server; a missing answer
//! means the server refuses to answer (the client times out).
struct Site {
    std::optional<HttpReply> feed;
    std::optional<HttpReply> page;
};

HttpReply Json(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
    return HttpReply{status, "application/json", std::move(body), std::move(headers)};
}

// Answers with status 200; the case of a failing page builds its reply itself.
HttpReply Html(std::string body) { return HttpReply{200, "text/html", std::move(body), {}}; }

struct Case {
    const char* name;
    Site site;
    // None covers both outcomes without an offer: no version found, and a version that is not
    // newer.
    std::optional<ReleaseVersion> expected;
    // Tells a feed answer that settled the check from a fallback to the page.
    bool page_read;
    // Level::off means that the case looks for no line.
    Level level;       //!< the level of the line the case must log
    const char* line;  //!< part of that line
};

TEST(UpdateCheckerTest, FeedAnswersRateLimitsAndFallBacks) {
    // In the first three cases the page names 9.9.9, so reading it by mistake would change the
    // result. The feed number 2147483648 is one above the 32-bit maximum and must lead to the page
    // like any other failure. The page that answers 404 carries 3.0.0, which must not be taken
    // from an unsuccessful answer.
    const std::vector<Case> cases = {
        {"newer tag",
         {Json(200, R"({"tag_name":"v1.5.0"})"), Html("Versiune 9.9.9")},
         ReleaseVersion{1, 5, 0},
         false,
         Level::off,
         ""},
        {"same tag",
         {Json(200, R"({"tag_name":"1.4.2"})"), Html("Versiune 9.9.9")},
         std::nullopt,
         false,
         Level::off,
         ""},
        {"older tag",
         {Json(200, R"({"tag_name":"1.4.1"})"), Html("Versiune 9.9.9")},
         std::nullopt,
         false,
         Level::off,
         ""},
        {"403 no requests left",
         {Json(403, "{}", {{"X-RateLimit-Remaining", "0"}}), Html("<p>Versiune 1.6.3</p>")},
         ReleaseVersion{1, 6, 3},
         true,
         Level::warn,
         "rate limit reached; falling back to the landing page."},
        {"403 retry hint",
         {Json(403, "{}", {{"X-RateLimit-Remaining", "12"}, {"Retry-After", "60"}}), Html("Versiune 1.6.3")},
         ReleaseVersion{1, 6, 3},
         true,
         Level::warn,
         "rate limit reached"},
        {"429",
         {Json(429, "{}"), Html("Versiune 1.6.3")},
         ReleaseVersion{1, 6, 3},
         true,
         Level::warn,
         "rate limit reached"},
        {"403 plain",
         {Json(403, "{}", {{"X-RateLimit-Remaining", "12"}}), Html("Versiune 1.6.3")},
         ReleaseVersion{1, 6, 3},
         true,
         Level::warn,
         "GitHub API returned 403 (misconfigured feed?); falling back."},
        {"404",
         {Json(404, "{}"), Html("none")},
         std::nullopt,
         true,
         Level::warn,
         "GitHub API returned 404 (misconfigured feed?)"},
        {"500",
         {Json(500, "{}"), Html("Versiune 2.0.0")},
         ReleaseVersion{2, 0, 0},
         true,
         Level::debug,
         "GitHub API returned 500; falling back."},
        {"tag of one number",
         {Json(200, R"({"tag_name":"release-7"})"), Html("Versiune 1.6.3")},
         ReleaseVersion{1, 6, 3},
         true,
         Level::debug,
         "GitHub API response had no parseable tag_name."},
        {"tag not a string",
         {Json(200, R"({"tag_name":150})"), Html("x")},
         std::nullopt,
         true,
         Level::debug,
         "no parseable tag_name"},
        {"not JSON",
         {Json(200, "<html>"), Html("Versiune 1.6.3")},
         ReleaseVersion{1, 6, 3},
         true,
         Level::debug,
         "GitHub API request failed; falling back to the landing page."},
        {"number beyond 32 bits",
         {Json(200, R"({"tag_name":"v2147483648.0.0"})"), Html("Versiune 1.6.3")},
         ReleaseVersion{1, 6, 3},
         true,
         Level::debug,
         "GitHub API request failed"},
        {"stamp in lower case",
         {Json(500, "{}"), Html("versiune 1.6.3")},
         std::nullopt,
         true,
         Level::debug,
         "no 'Versiune X.Y.Z' stamp on the landing page."},
        {"page without success",
         {Json(500, "{}"), HttpReply{404, "text/html", "Versiune 3.0.0", {}}},
         std::nullopt,
         true,
         Level::debug,
         "landing-page fallback failed (offline?)."},
        {"page older than current", {Json(500, "{}"), Html("Versiune 1.0.9")}, std::nullopt, true, Level::off, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        int page_requests = 0;
        // The handler refers to the counter and the case, so both are declared before the server
        // and outlive it. A request for anything but /feed counts as a page request.
        LoopbackHttpServer server([&](const HttpExchange& exchange) -> std::optional<HttpReply> {
            if (exchange.target == "/feed") return test.site.feed;
            ++page_requests;
            return test.site.page;
        });
        connection::CapturedLog log;
        // With no client given, each step makes its own libcurl client, so real requests reach the
        // server.
        const auto result =
            UpdateChecker::Check(kCurrent, log.Logger(), nullptr, {},
                                 {.release_feed = server.Url("/feed"), .download_page = server.Url("/page")});
        EXPECT_EQ(result, test.expected);
        EXPECT_EQ(page_requests, test.page_read ? 1 : 0);
        if (test.level != Level::off) {
            // Exactly one such line is required; on failure the whole log is printed.
            EXPECT_EQ(log.Count(test.level, test.line), 1) << log.All();
        }
    }
}

TEST(UpdateCheckerTest, ABuildOfACommitIsComparedAsTheReleaseItsVersionNames) {
    // Every build carries the commit count and hash after a "+": the check compares the release alone.
    const auto current = UpdateChecker::ParseCurrentVersion("0.1.0+645.g0123456789");
    // Stops the test when nothing was parsed, since the optional is dereferenced below.
    ASSERT_EQ(current, (ReleaseVersion{0, 1, 0}));
    // The first tag names the very release the build came from, so the 645 after the "+" must make
    // the build neither older nor newer than it.
    const struct {
        const char* tag;
        std::optional<ReleaseVersion> newer;
    } cases[] = {
        {"v0.1.0", std::nullopt},
        {"0.0.9", std::nullopt},
        {"v0.1.1", ReleaseVersion{0, 1, 1}},
        {"v1.0.0", ReleaseVersion{1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        LoopbackHttpServer server([&](const HttpExchange&) -> std::optional<HttpReply> {
            return Json(200, std::string(R"({"tag_name":")") + c.tag + "\"}");
        });
        // Also covers a null logger, which Check replaces. The page is not asked, because each of
        // these tags gives a version.
        EXPECT_EQ(UpdateChecker::Check(*current, nullptr, nullptr, {},
                                       {.release_feed = server.Url("/feed"), .download_page = ""}),
                  c.newer);
    }
    EXPECT_EQ(UpdateChecker::BannerText({0, 1, 1}, *current),
              "\u2B06  Versiune nouă disponibilă: 0.1.1 (aveți 0.1.0). Apăsați aici pentru a descărca.");
}

TEST(UpdateCheckerTest, TheFeedRequestCarriesItsHeaders) {
    // Declared before the server, whose handler writes to it.
    std::map<std::string, std::string> headers;
    LoopbackHttpServer server([&](const HttpExchange& exchange) -> std::optional<HttpReply> {
        headers = exchange.headers;
        return Json(200, R"({"tag_name":"v1.5.0"})");
    });
    UpdateChecker::Check(kCurrent, nullptr, nullptr, {}, {.release_feed = server.Url("/feed"), .download_page = ""});
    // The names are looked up in lower case, although the checker sends "User-Agent" and "Accept".
    // A header that is absent reads as an empty string and fails the comparison.
    EXPECT_EQ(headers["user-agent"], "Tallyvane-UpdateCheck");
    EXPECT_EQ(headers["accept"], "application/vnd.github+json");
}

TEST(UpdateCheckerTest, BothSourcesUnreachableGiveNoneWithTwoDebugLines) {
    std::string closed;
    {
        // The server is destroyed at the end of this block, which leaves an address where it no
        // longer answers.
        LoopbackHttpServer gone([](const HttpExchange&) { return std::optional<HttpReply>(); });
        closed = gone.Url("/");
    }
    connection::CapturedLog log;
    EXPECT_EQ(
        UpdateChecker::Check(kCurrent, log.Logger(), nullptr, {}, {.release_feed = closed, .download_page = closed}),
        std::nullopt);
    // One line for each step: the fallback is tried after the feed fails, and neither step is
    // repeated.
    EXPECT_EQ(log.Count(Level::debug, "GitHub API request failed"), 1);
    EXPECT_EQ(log.Count(Level::debug, "landing-page fallback failed (offline?)."), 1);
    // Being offline is an ordinary condition and must not raise a warning.
    EXPECT_EQ(log.Count(Level::warn, ""), 0);
}

//! A client of the test's own, as the checker's seam allows.
class ScriptedClient : public net::IHttpClient {
public:
    // Records the request before deciding the answer, so that failing requests are listed too. Any
    // address but "feed" fails as a network error would.
    net::HttpResponse Send(const net::HttpRequest& request, std::stop_token) override {
        urls.push_back(request.url);
        timeouts.push_back(request.timeout);
        if (request.url == "feed") return {200, {}, R"({"tag_name":"v3.0.1"})"};
        throw net::HttpRequestError("no network here", net::HttpRequestError::Reason::Failed);
    }
    std::vector<std::string> urls;
    std::vector<std::chrono::milliseconds> timeouts;
};

TEST(UpdateCheckerTest, AGivenClientServesEveryStepWithTheFiveSecondTimeOut) {
    ScriptedClient client;
    EXPECT_EQ(UpdateChecker::Check(kCurrent, nullptr, &client, {}, {.release_feed = "feed", .download_page = "page"}),
              (ReleaseVersion{3, 0, 1}));
    EXPECT_EQ(UpdateChecker::Check(kCurrent, nullptr, &client, {}, {.release_feed = "other", .download_page = "page"}),
              std::nullopt);
    // The first check stops after "feed". In the second, "other" fails and the page is tried,
    // which fails as well and gives none.
    EXPECT_EQ(client.urls, (std::vector<std::string>{"feed", "other", "page"}));
    // Covers the requests of both steps, since the recorded ones include two feed addresses and
    // the page.
    for (const auto timeout : client.timeouts) EXPECT_EQ(timeout, std::chrono::seconds(5));
}

TEST(UpdateCheckerTest, IsRateLimited) {
    struct RateCase {
        int status;
        std::vector<net::HttpHeader> headers;
        bool limited;
    };
    // The third case has two headers whose names differ in case, with values 3 and 0: names match
    // regardless of case, and a single 0 suffices. "00" shows that the value is compared as text.
    // The last two cases carry fitting headers, but their status is neither 403 nor 429, so they
    // are not limited.
    const std::vector<RateCase> cases = {
        {429, {}, true},
        {403, {{"X-RateLimit-Remaining", " 0 "}}, true},
        {403, {{"x-ratelimit-remaining", "3"}, {"X-RateLimit-Remaining", "0"}}, true},
        {403, {{"X-RateLimit-Remaining", "00"}}, false},
        {403, {{"Retry-After", "30"}}, true},
        {403, {}, false},
        {200, {{"X-RateLimit-Remaining", "0"}}, false},
        {503, {{"Retry-After", "30"}}, false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(UpdateChecker::IsRateLimited({test.status, test.headers, ""}), test.limited) << test.status;
    }
}

TEST(UpdateCheckerTest, VersionTexts) {
    using V = std::optional<ReleaseVersion>;
    EXPECT_EQ(UpdateChecker::ParseVersionString("v2.1.0"), (V{{2, 1, 0}}));
    EXPECT_EQ(UpdateChecker::ParseVersionString("release-2.1.0-beta"), (V{{2, 1, 0}}));
    EXPECT_EQ(UpdateChecker::ParseVersionString("2.1"), V{});
    EXPECT_EQ(UpdateChecker::ParseVersionString("  "), V{});
    // 99999999999 exceeds 2147483647. Here that throws, while ParseCurrentVersion below gives none
    // for the same kind of text.
    EXPECT_THROW(UpdateChecker::ParseVersionString("1.99999999999.0"), std::out_of_range);

    EXPECT_EQ(UpdateChecker::ParseCurrentVersion("1.4.0+build.55"), (V{{1, 4, 0}}));
    EXPECT_EQ(UpdateChecker::ParseCurrentVersion("1.4.2+3f9c2a"), (V{{1, 4, 2}}));
    EXPECT_EQ(UpdateChecker::ParseCurrentVersion("v1.4.2"), V{});
    EXPECT_EQ(UpdateChecker::ParseCurrentVersion("1.4"), V{});
    EXPECT_EQ(UpdateChecker::ParseCurrentVersion(""), V{});
    // 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits.
    EXPECT_EQ(UpdateChecker::ParseCurrentVersion("4294967296.0.0"), V{});

    // The line break counts as the space after the word, and the first stamp wins although the
    // second is higher.
    EXPECT_EQ(UpdateChecker::ParseLatestVersion("<b>Versiune\n 1.6.3</b> Versiune 2.0.0"), (V{{1, 6, 3}}));
    // An array is valid JSON but not an object, so it gives none; the unfinished text below is not
    // JSON and throws.
    EXPECT_EQ(UpdateChecker::ParseTagName(R"([{"tag_name":"1.0.0"}])"), V{});
    EXPECT_THROW(UpdateChecker::ParseTagName("{"), std::exception);

    EXPECT_EQ(UpdateChecker::BannerText({1, 5, 0}, {1, 4, 2}),
              "\u2B06  Versiune nouă disponibilă: 1.5.0 (aveți 1.4.2). Apăsați aici pentru a descărca.");
}

}  // namespace
}  // namespace tallyvane::app
