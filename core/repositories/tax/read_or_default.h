#pragma once

#include <spdlog/spdlog.h>

#include <exception>
#include <stop_token>
#include <string_view>

#include "core/common/log.h"
#include "core/common/operation_canceled.h"
#include "core/models/firm_info.h"

namespace tallyvane::repositories {

//! Runs a read whose failure has a sound default: anything but a cancellation
//! gives `fallback`, with a warning naming the firm, what was asked and why, so
//! a firm without one of Saga's optional tables or functions still reports.
template <typename Read, typename Value>
Value ReadOrDefault(const common::Logger& logger, const models::FirmInfo& firm, std::stop_token stop,
                    std::string_view what, Read read, Value fallback) {
    try {
        return read();
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        if (stop.stop_requested()) throw common::OperationCanceled();
        logger->warn("{What} of {Firm} ({Code}) could not be read: {Error}", fmt::arg("What", what),
                     fmt::arg("Firm", firm.name), fmt::arg("Code", firm.code),
                     fmt::arg("Error", common::DescribeException(failure)));
        return fallback;
    }
}

}  // namespace tallyvane::repositories
