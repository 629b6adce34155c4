#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/telemetry/i_analytics_service.h"
#include "core/common/log.h"

namespace tallyvane::net {
class IHttpClient;
}

namespace tallyvane::app {

class AnalyticsConsentStore;

//! Sends usage events to the configured analytics host while the user consents. Each event becomes
//! one JSON line in a queue mirrored to "analytics-queue.ndjson" after every change, so events
//! survive restarts and offline days; a loop of its own posts the oldest 50 at a time to
//! "<host>/batch/" over https, when woken by a capture and at least every 20 seconds. The queue
//! keeps the newest 500 lines. Nothing here ever throws to its caller.
class PostHogAnalyticsService final : public IAnalyticsService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Settings {
        std::string project_key;   //!< sent as api_key
        std::string base_address;  //!< the ingestion host; only an https address is ever posted to
        std::string installation_id;
        std::string version = "unknown";  //!< the program's version text
        Clock clock;                      //!< none: the system clock
        std::shared_ptr<AnalyticsConsentStore> consent;
        std::filesystem::path queue_file;
        common::Logger logger;
        std::shared_ptr<net::IHttpClient> http;  //!< none: libcurl
        bool start_loop = true;
        std::chrono::milliseconds flush_interval{20000};
    };

    static constexpr std::size_t kBatchSize = 50;
    static constexpr std::size_t kQueueCap = 500;

    //! Loads the queue file (deleted instead while telemetry is off; lines that are not one JSON
    //! value are dropped) and starts the loop when asked.
    explicit PostHogAnalyticsService(Settings settings);
    //! Stops the loop, waiting for a post under way to end; sends nothing more.
    ~PostHogAnalyticsService() override;

    void Capture(std::string_view event, const AnalyticsProps& properties = {},
                 const std::optional<AnalyticsProps>& person = std::nullopt) noexcept override;
    void Flush(std::stop_token stop = {}) noexcept override;
    bool SendsEvents() const noexcept override { return true; }

    //! The lines queued now, oldest first.
    std::deque<std::string> QueuedLines() const;
    //! "https://host/" for "https://host" and "https://host/", the address batches go under.
    static std::string NormalizedBase(std::string_view base_address);
    //! Whether the address is an https address with a host.
    static bool IsHttpsAddress(std::string_view address);

private:
    void LoadQueue();
    void WriteQueueLocked();  // under mutex_
    void Wake();
    void Loop(std::stop_token stop);
    void FlushOnce(std::stop_token stop);
    bool Post(const std::vector<std::string>& batch, std::stop_token stop);

    Settings settings_;
    std::string batch_url_;
    AnalyticsProps common_;
    mutable std::mutex mutex_;  //!< guards queue_, the queue file and wake_pending_
    std::condition_variable_any woken_;
    std::deque<std::string> queue_;
    bool wake_pending_ = false;
    std::jthread loop_;
};

}  // namespace tallyvane::app
