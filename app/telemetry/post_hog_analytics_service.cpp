/*
 * Keeps usage events as JSON lines in memory and in a file, and sends them in batches over https.
 * Capture adds a line and wakes the loop thread, which calls FlushOnce; Flush makes the same
 * attempt on the caller's thread. `mutex_` guards the queue, its file and the wake flag, but is
 * not held during the request. A failed batch stays queued for a later attempt. Consent is read
 * again at load, capture and flush, and once it is off the queued events are discarded.
 */
#include "app/telemetry/post_hog_analytics_service.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <fstream>

#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/post_hog_payload.h"
#include "core/common/operation_canceled.h"
#include "core/common/text_case.h"
#include "core/net/curl_http_client.h"
#include "platform/system_facts.h"

namespace tallyvane::app {

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// UTC with milliseconds: 1005 ms after the epoch gives "1970-01-01T00:00:01.005Z". `floor` rounds
// towards the past, so the time of day stays positive even for moments before 1970.
std::string TimestampText(system_clock::time_point moment) {
    const auto ms = floor<milliseconds>(moment);
    const auto day = floor<days>(ms);
    const year_month_day date(day);
    const hh_mm_ss time(ms - day);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

}  // namespace

bool PostHogAnalyticsService::IsHttpsAddress(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone is refused too, since no host would follow it.
    if (address.size() <= kScheme.size()) return false;
    if (!common::EqualsOrdinalIgnoreCase(address.substr(0, kScheme.size()), kScheme)) return false;
    const std::string_view rest = address.substr(kScheme.size());
    // The host ends at the first of these characters. With none, find_first_of gives npos and the
    // whole rest is the host.
    const auto host_end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, host_end);
    // An "@" would mean a user name before the real host, so that what looks like the host is not
    // the one contacted.
    return !host.empty() && host.find('@') == std::string_view::npos &&
           host.find_first_of(" \t\r\n") == std::string_view::npos;
}

std::string PostHogAnalyticsService::NormalizedBase(std::string_view base_address) {
    std::string base(base_address);
    // The constructor appends "batch/" directly, so without the slash it would run into the last
    // part of the address.
    if (!base.ends_with('/')) base += '/';
    return base;
}

// The order matters: defaults first, then the address, the common properties and the stored queue,
// and the thread last, because Loop uses all of them from its own thread.
PostHogAnalyticsService::PostHogAnalyticsService(Settings settings) : settings_(std::move(settings)) {
    if (!settings_.logger) settings_.logger = common::NullLogger();
    if (!settings_.clock) settings_.clock = [] { return system_clock::now(); };
    if (!settings_.http) settings_.http = std::make_shared<net::CurlHttpClient>();
    batch_url_ = NormalizedBase(settings_.base_address) + "batch/";
    common_.Add("$lib", "tallyvane")
        .Add("$lib_version", settings_.version)
        .Add("app_version", settings_.version)
        .Add("os", platform::SystemFacts::OperatingSystem())
        .Add("$geoip_disable", true);
    LoadQueue();
    if (settings_.start_loop) loop_ = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

// Joins the loop before the members it uses are destroyed. Nothing is sent here; queued events
// remain in the file for the next start, so a last send has to be asked for through Flush.
PostHogAnalyticsService::~PostHogAnalyticsService() {
    if (loop_.joinable()) {
        loop_.request_stop();
        woken_.notify_all();
        loop_.join();
    }
}

void PostHogAnalyticsService::LoadQueue() {
    try {
        std::error_code error;
        if (!fs::exists(settings_.queue_file, error)) return;
        // Events stored before telemetry was turned off are deleted, not loaded.
        if (settings_.consent && !settings_.consent->Read().enabled) {
            fs::remove(settings_.queue_file, error);
            return;
        }
        std::ifstream in(settings_.queue_file, std::ios::binary);
        std::deque<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // WriteQueueLocked ends lines with "\r\n" and getline removes only the "\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t\r\n\f\v") == std::string::npos) continue;
            // A line that is not one JSON value would fail every batch it is in: it is dropped.
            if (!PostHogPayload::IsOneJsonValue(line)) continue;
            lines.push_back(std::move(line));
        }
        while (lines.size() > kQueueCap) lines.pop_front();
        // The file is read without the lock, which is held only to put the finished list in place.
        const std::lock_guard lock(mutex_);
        queue_ = std::move(lines);
    } catch (...) {
        const std::lock_guard lock(mutex_);
        queue_.clear();
    }
}

// The caller must hold `mutex_`. The whole file is rewritten from the queue each time, so it also
// loses lines that were sent or dropped.
void PostHogAnalyticsService::WriteQueueLocked() {
    try {
        std::error_code error;
        if (const fs::path folder = settings_.queue_file.parent_path(); !folder.empty())
            fs::create_directories(folder, error);
        std::ofstream out(settings_.queue_file, std::ios::binary | std::ios::trunc);
        for (const auto& line : queue_) out << line << "\r\n";
    } catch (...) {
        // The queue in memory stays the one that counts.
    }
}

std::deque<std::string> PostHogAnalyticsService::QueuedLines() const {
    const std::lock_guard lock(mutex_);
    // A copy, so the caller can read it after the lock is released.
    return queue_;
}

void PostHogAnalyticsService::Capture(std::string_view event, const AnalyticsProps& properties,
                                      const std::optional<AnalyticsProps>& person) noexcept {
    try {
        if (settings_.consent && !settings_.consent->Read().enabled) return;
        // Built before taking the lock, so other threads do not wait for the formatting. The time
        // is that of the capture, not of the sending.
        const std::string line = PostHogPayload::WriteEvent(
            event, settings_.installation_id, TimestampText(settings_.clock()), properties, common_, person);
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(line);
            if (queue_.size() > kQueueCap) {
                // Loading and this step both hold the queue to the cap, so one push exceeds it by
                // one and `dropped` is 1.
                const std::size_t dropped = queue_.size() - kQueueCap;
                queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(dropped));
                settings_.logger->debug("Analytics queue at cap; dropped {Count} oldest event(s).",
                                        fmt::arg("Count", dropped));
            }
            WriteQueueLocked();
        }
        // Called after the block above has released `mutex_`, since Wake locks it again and a
        // std::mutex cannot be locked twice by one thread.
        Wake();
    } catch (const std::exception& failure) {
        // Logging can throw as well, and an exception leaving a noexcept method would end the
        // program.
        try {
            settings_.logger->debug("Analytics capture failed (non-fatal). {Error}", fmt::arg("Error", failure.what()));
        } catch (...) {
        }
    } catch (...) {
    }
}

void PostHogAnalyticsService::Wake() {
    {
        // Setting the flag under the lock keeps the wake from falling between the loop's check and
        // its sleep, where it would be lost.
        const std::lock_guard lock(mutex_);
        wake_pending_ = true;  // at most one wake is pending, however many captures came
    }
    woken_.notify_all();
}

void PostHogAnalyticsService::Loop(std::stop_token stop) {
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(mutex_);
            // Ends on a wake, a stop or the interval. The last lets events left by a failed
            // attempt be tried again without a new capture.
            woken_.wait_for(lock, stop, settings_.flush_interval, [this] { return wake_pending_; });
            // Cleared before the flush, so a capture made during the request starts another round.
            wake_pending_ = false;
        }
        if (stop.stop_requested()) return;
        try {
            FlushOnce(stop);
        } catch (const common::OperationCanceled&) {
            return;
        } catch (const std::exception& failure) {
            settings_.logger->debug("Analytics flush loop iteration failed (non-fatal). {Error}",
                                    fmt::arg("Error", failure.what()));
        }
    }
}

void PostHogAnalyticsService::Flush(std::stop_token stop) noexcept {
    try {
        FlushOnce(stop);
    } catch (const std::exception& failure) {
        try {
            settings_.logger->debug("Analytics flush failed (non-fatal). {Error}", fmt::arg("Error", failure.what()));
        } catch (...) {
        }
    } catch (...) {
    }
}

// Sends at most one batch from the front of the queue; a longer queue needs further calls.
void PostHogAnalyticsService::FlushOnce(std::stop_token stop) {
    const bool enabled = !settings_.consent || settings_.consent->Read().enabled;
    std::vector<std::string> batch;
    {
        const std::lock_guard lock(mutex_);
        // Consent may have been withdrawn since these events were captured, so the file is emptied
        // along with the queue.
        if (!enabled) {
            if (!queue_.empty()) {
                settings_.logger->debug("Analytics disabled; discarding {Count} queued event(s).",
                                        fmt::arg("Count", queue_.size()));
                queue_.clear();
                WriteQueueLocked();
            }
            return;
        }
        if (queue_.empty()) return;
        const std::size_t count = std::min(queue_.size(), kBatchSize);
        // Copied, not moved, because the lines must still be in the queue if the request fails.
        batch.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // Runs without the lock, so Capture does not wait for the network. On failure the queue and
    // its file are left untouched.
    if (!Post(batch, stop)) return;
    const std::lock_guard lock(mutex_);
    const std::size_t sent = std::min(batch.size(), queue_.size());
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(sent));
    WriteQueueLocked();
}

bool PostHogAnalyticsService::Post(const std::vector<std::string>& batch, std::stop_token stop) {
    try {
        // Checked at each send, so a wrong address does not stop construction; events are still
        // queued but not posted.
        if (!IsHttpsAddress(settings_.base_address)) {
            settings_.logger->debug("Analytics POST refused: the analytics host is not an https address.");
            return false;
        }
        net::HttpRequest request;
        request.method = net::HttpMethod::Post;
        request.url = batch_url_;
        request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        request.body = PostHogPayload::WriteBatch(settings_.project_key, batch);
        request.timeout = seconds(10);
        // Events go to the configured host only: an answer pointing elsewhere is not followed.
        request.follow_redirects = false;
        // 64 * 1024 is 65536 bytes. Only the status of the answer is used, so its body needs
        // little room.
        request.max_body_bytes = 64 * 1024;
        const net::HttpResponse response = settings_.http->Send(request, stop);
        if (response.IsSuccess()) return true;
        settings_.logger->debug("Analytics POST returned HTTP {Status}.", fmt::arg("Status", response.status));
        return false;
    } catch (const std::exception& failure) {
        // Being offline counts as an ordinary failed attempt: false keeps the batch queued.
        settings_.logger->debug("Analytics POST failed (offline / unreachable). {Error}",
                                fmt::arg("Error", failure.what()));
        return false;
    }
}

}  // namespace tallyvane::app
