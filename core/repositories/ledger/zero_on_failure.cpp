/*
 * Logs the warning that goes with a zero returned for a failed read; Read calls it only once a
 * cancellation has been ruled out.
 */
#include "core/repositories/ledger/zero_on_failure.h"

#include <spdlog/spdlog.h>

#include "core/models/firm_info.h"

namespace tallyvane::repositories {

void ZeroOnFailure::Warn(const common::Logger& logger, std::string_view what, const models::FirmInfo& firm,
                         const std::exception& failure) {
    // fmt::arg binds each value by name, so the names must match the placeholders.
    logger->warn("{What} for {Firm} ({Code}) read as zero after a failure: {Error}", fmt::arg("What", what),
                 fmt::arg("Firm", firm.name), fmt::arg("Code", firm.code),
                 fmt::arg("Error", common::DescribeException(failure)));
}

}  // namespace tallyvane::repositories
