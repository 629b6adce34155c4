/*
 * Drives PostHogAnalyticsService with a fake HTTP client and a queue file in a temp folder, so the
 * tests can compare three views of the same events: the lines in memory, the lines on disk and the
 * requests posted. Most tests build the service without its loop and call Flush themselves, which
 * makes each post happen at a known point. The batch test runs the real loop and waits on the fake
 * for posts. Consent is changed through the store that the service holds too, so a change reaches
 * a service already built.
 */
#include "app/telemetry/post_hog_analytics_service.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/post_hog_payload.h"
#include "core/net/http_client.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

//! Records every post and answers with a scripted status, or fails like a computer offline. Never
//! touches the network.
class FakePoster final : public net::IHttpClient {
public:
    // The request is recorded before the offline check, so a failed attempt counts in Requests and
    // WaitForPosts like an answered one.
    net::HttpResponse Send(const net::HttpRequest& request, std::stop_token) override {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
        posted_.notify_all();
        if (offline_) throw net::HttpRequestError("no network", net::HttpRequestError::Reason::Failed);
        return net::HttpResponse{.status = status_};
    }
    void SetStatus(int status) {
        const std::lock_guard lock(mutex_);
        status_ = status;
    }
    void SetOffline(bool offline) {
        const std::lock_guard lock(mutex_);
        offline_ = offline;
    }
    // Returns a copy taken under the lock, because the service's loop may be posting from its own
    // thread meanwhile.
    std::vector<net::HttpRequest> Requests() {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    //! Waits until at least `count` posts came, or 10 seconds passed.
    bool WaitForPosts(std::size_t count) {
        // The predicate is checked before waiting, so posts that came earlier count; on a timeout
        // the result is false unless enough posts have arrived.
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, 10s, [&] { return requests_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<net::HttpRequest> requests_;
    int status_ = 200;
    bool offline_ = false;
};

std::size_t BatchSize(const net::HttpRequest& request) {
    return nlohmann::json::parse(request.body).at("batch").size();
}

// Binary mode keeps the CR visible, since text mode on Windows would strip it. A missing file
// gives no lines, just like an empty one.
std::vector<std::string> FileLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(line.ends_with('\r')) << "every line ends with CR LF";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The poster and the consent store belong to the fixture, so services built one after another in a
// test share them and the recorded requests add up.
class PostHogAnalyticsServiceTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        consent_ = std::make_shared<AnalyticsConsentStore>(std::nullopt, dir_ / "analytics.json");
    }
    fs::path queue() const { return dir_ / "analytics-queue.ndjson"; }

    // The default interval of one hour keeps timed flushes out of a test's run, and the fixed
    // clock makes the timestamp text predictable.
    std::unique_ptr<PostHogAnalyticsService> Make(bool start_loop, milliseconds interval = hours(1),
                                                  std::string base = "https://eu.i.example.test") {
        return std::make_unique<PostHogAnalyticsService>(PostHogAnalyticsService::Settings{
            .project_key = "phc_test",
            .base_address = std::move(base),
            .installation_id = "0123456789abcdef0123456789abcdef",
            .version = "1.2.3",
            .clock = [] { return sys_days(2024y / April / 1) + 10h + 15min + 30s + 250ms; },
            .consent = consent_,
            .queue_file = queue(),
            .http = poster_,
            .start_loop = start_loop,
            .flush_interval = interval,
        });
    }

    // Replaces the whole file. Call it before Make, because the service loads the queue in its
    // constructor.
    void WriteQueue(const std::vector<std::string>& lines) {
        std::ofstream out(queue(), std::ios::binary);
        for (const auto& line : lines) out << line << "\r\n";
    }

    std::shared_ptr<AnalyticsConsentStore> consent_;
    std::shared_ptr<FakePoster> poster_ = std::make_shared<FakePoster>();
};

TEST_F(PostHogAnalyticsServiceTest, AnEventIsOneLineWithTheCommonPropertiesInOrder) {
    const auto service = Make(false);
    service->Capture("report_run", AnalyticsProps().Add("report_count", 2).Add("outcome", "completed"),
                     AnalyticsProps().Add("plan", "office"));
    const auto lines = FileLines(queue());
    ASSERT_EQ(lines.size(), 1u);
    // The os value depends on the machine, so the line is checked up to that value's opening quote
    // and again from its closing quote.
    const std::string prefix =
        R"({"event":"report_run","distinct_id":"0123456789abcdef0123456789abcdef","timestamp":"2024-04-01T10:15:30.250Z",)"
        R"("properties":{"distinct_id":"0123456789abcdef0123456789abcdef","$lib":"tallyvane","$lib_version":"1.2.3",)"
        R"("app_version":"1.2.3","os":")";
    EXPECT_TRUE(lines[0].starts_with(prefix)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(
        R"(","$geoip_disable":true,"report_count":2,"outcome":"completed","$set":{"plan":"office"}}})"))
        << lines[0];
}

TEST_F(PostHogAnalyticsServiceTest, OneWakeSendsOneBatchOfFiftyAndTheNextGoesLater) {
    std::vector<std::string> queued;
    for (int i = 0; i < 119; ++i) queued.push_back(R"({"event":"e)" + std::to_string(i) + R"("})");
    WriteQueue(queued);
    {
        // The inner scope destroys this service, ending its loop, before the second one loads the
        // same queue file.
        const auto service = Make(true);
        service->Capture("e119");  // the 120th event, and the one wake
        ASSERT_TRUE(poster_->WaitForPosts(1));
        std::this_thread::sleep_for(300ms);  // no second post comes without another wake
        const auto requests = poster_->Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(BatchSize(requests[0]), 50u);
        EXPECT_EQ(requests[0].url, "https://eu.i.example.test/batch/");
        EXPECT_FALSE(requests[0].follow_redirects);
        EXPECT_TRUE(nlohmann::json::parse(requests[0].body).at("batch").at(0) == nlohmann::json::parse(queued[0]));
        // 120 events less the 50 accepted leaves 70, with e50 now the oldest. WaitForPosts can
        // return before Send has, so the sleep above also gives the loop time to take the batch
        // off the queue.
        EXPECT_EQ(service->QueuedLines().size(), 70u);
        const auto left = FileLines(queue());
        ASSERT_EQ(left.size(), 70u);
        EXPECT_EQ(left.front(), queued[50]);
    }
    // The next batch goes at the next interval, without a capture.
    const auto service = Make(true, 100ms);
    // The first service's post is still recorded, so the second service's first batch is request
    // number two, at index 1.
    ASSERT_TRUE(poster_->WaitForPosts(2));
    EXPECT_EQ(BatchSize(poster_->Requests()[1]), 50u);
}

TEST_F(PostHogAnalyticsServiceTest, OfflineCapturesKeepTheNewestFiveHundred) {
    poster_->SetOffline(true);
    const auto service = Make(false);
    // 501 events, e0 to e500, are one more than the cap, so e0 is dropped and e1 becomes the
    // oldest.
    for (int i = 0; i < 501; ++i) service->Capture("e" + std::to_string(i));
    service->Flush();
    const auto lines = FileLines(queue());
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_NE(lines.front().find(R"("event":"e1")"), std::string::npos);
    EXPECT_NE(lines.back().find(R"("event":"e500")"), std::string::npos);
    // One Flush makes one attempt; a failure is not retried within the same call.
    EXPECT_EQ(poster_->Requests().size(), 1u);
}

TEST_F(PostHogAnalyticsServiceTest, ARefusedBatchStaysAndIsPostedAgainUnchanged) {
    const auto service = Make(false, hours(1), "https://eu.i.example.test/");
    service->Capture("a");
    service->Capture("b");
    poster_->SetStatus(503);
    service->Flush();
    poster_->SetStatus(200);
    service->Flush();
    const auto requests = poster_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Equal bodies show that the refused lines stayed in the same order with their original
    // timestamps.
    EXPECT_EQ(requests[0].body, requests[1].body);
    EXPECT_EQ(requests[1].url, "https://eu.i.example.test/batch/") << "one address with or without the slash";
    EXPECT_TRUE(service->QueuedLines().empty());
    EXPECT_TRUE(FileLines(queue()).empty());
}

TEST_F(PostHogAnalyticsServiceTest, TelemetryTurnedOffQueuesNothingAndDropsTheQueue) {
    WriteQueue({R"({"event":"old"})"});
    consent_->Write(false, true);
    {
        const auto service = Make(false);
        EXPECT_FALSE(fs::exists(queue())) << "an existing queue is deleted at construction";
        service->Capture("new");
        EXPECT_TRUE(service->QueuedLines().empty());
        service->Flush();
    }
    consent_->Write(true, true);
    const auto service = Make(false);
    service->Capture("kept");
    // Consent goes away between capture and flush here, so Flush itself must empty the queue
    // without posting.
    consent_->Write(false, true);
    service->Flush();
    EXPECT_TRUE(service->QueuedLines().empty());
    EXPECT_TRUE(FileLines(queue()).empty());
    EXPECT_TRUE(poster_->Requests().empty());
}

TEST_F(PostHogAnalyticsServiceTest, ALoadedQueueLosesBlankAndMalformedLines) {
    WriteQueue({R"({"event":"a"})", "", "   ", R"({"event":"b")", R"({"event":"c"} trailing)", R"({"event":"d"})"});
    const auto service = Make(false);
    // The blank lines, the cut-off object and the object with trailing text go; a and d keep their
    // order.
    EXPECT_EQ(service->QueuedLines(), (std::deque<std::string>{R"({"event":"a"})", R"({"event":"d"})"}));
    service->Flush();
    ASSERT_EQ(poster_->Requests().size(), 1u);
    EXPECT_EQ(BatchSize(poster_->Requests()[0]), 2u);
    // One malformed line makes WriteBatch throw for the whole batch, which is why such lines must
    // go at load.
    EXPECT_THROW(PostHogPayload::WriteBatch("k", {"{"}), std::invalid_argument);
}

TEST_F(PostHogAnalyticsServiceTest, OnlyAnHttpsHostIsEverPostedTo) {
    for (const char* base : {"http://eu.i.example.test", "ftp://x", "https://", "https://user@host", ""}) {
        EXPECT_FALSE(PostHogAnalyticsService::IsHttpsAddress(base)) << base;
        const auto service = Make(false, hours(1), base);
        service->Capture("x");
        service->Flush();
        EXPECT_EQ(service->QueuedLines().size(), 1u) << base;
        // Without this the next service would load the leftover event and hold two lines, not one.
        fs::remove(queue());
    }
    EXPECT_TRUE(poster_->Requests().empty());
    // The scheme is matched without regard to case, and a path after the host is allowed.
    EXPECT_TRUE(PostHogAnalyticsService::IsHttpsAddress("HTTPS://eu.i.example.test/ingest"));
}

TEST_F(PostHogAnalyticsServiceTest, AFlushAtShutdownIsGivenUpAfterItsLimit) {
    // A poster that never answers until it is told to stop.
    class Hanging final : public net::IHttpClient {
    public:
        net::HttpResponse Send(const net::HttpRequest&, std::stop_token stop) override {
            std::mutex m;
            std::condition_variable_any cv;
            std::unique_lock lock(m);
            // The predicate is never true, so only a stop request ends this wait.
            cv.wait(lock, stop, [] { return false; });
            throw net::HttpRequestError("stopped", net::HttpRequestError::Reason::Failed);
        }
    };
    auto service = std::make_unique<PostHogAnalyticsService>(PostHogAnalyticsService::Settings{
        .project_key = "k",
        .base_address = "https://eu.i.example.test",
        .installation_id = "id",
        .consent = consent_,
        .queue_file = queue(),
        .http = std::make_shared<Hanging>(),
        .start_loop = false,
    });
    service->Capture("x");
    const auto started = steady_clock::now();
    FlushWithin(*service, 200ms);
    // The bound is far above the 200 ms limit, which leaves room for a slow machine.
    EXPECT_LT(steady_clock::now() - started, 5s);
    // The abandoned post leaves its event queued.
    EXPECT_EQ(service->QueuedLines().size(), 1u);
}

}  // namespace
}  // namespace tallyvane::app
