#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string_view>

#include "app/telemetry/analytics_value.h"

namespace tallyvane::app {

//! Where every window and the start-up send their usage events. Nothing here ever throws or waits
//! on the network in Capture.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    //! Queues one event; does nothing while the user has turned telemetry off.
    virtual void Capture(std::string_view event, const AnalyticsProps& properties = {},
                         const std::optional<AnalyticsProps>& person = std::nullopt) noexcept = 0;
    //! One attempt to send now (at most one batch); returns when it has ended or `stop` was
    //! requested.
    virtual void Flush(std::stop_token stop = {}) noexcept = 0;
    //! Whether events may leave the computer at all (false for the null service).
    virtual bool SendsEvents() const noexcept = 0;
};

//! The service when no analytics key is configured: nothing is queued, nothing is sent.
class NullAnalyticsService final : public IAnalyticsService {
public:
    void Capture(std::string_view, const AnalyticsProps&, const std::optional<AnalyticsProps>&) noexcept override {}
    void Flush(std::stop_token) noexcept override {}
    bool SendsEvents() const noexcept override { return false; }
};

//! The last send at shutdown: one flush, given up after `limit` so that closing never waits on the
//! network for longer.
void FlushWithin(IAnalyticsService& analytics, std::chrono::milliseconds limit) noexcept;

}  // namespace tallyvane::app
