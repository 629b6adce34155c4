#pragma once

#include <memory>

namespace spdlog {
class logger;
}
namespace tallyvane::connection {
class IConnectionProvider;
}
namespace tallyvane::repositories {
class ActivityOperatorCache;
}
namespace tallyvane::reports {
class IFirmRepository;
class RegistruFreshnessChecker;
class ReportRegistry;
class RunManifest;
}  // namespace tallyvane::reports

namespace tallyvane::run {

struct RunOptions;

//! What every firm of one run shares: the runner's services and the run's
//! options, manifest and operator cache. Everything here is either read-only
//! or safe for concurrent use, so firms processed at once share one context.
struct FirmRunContext {
    reports::IFirmRepository& firms;
    connection::IConnectionProvider& provider;
    const reports::ReportRegistry& registry;
    reports::RegistruFreshnessChecker& freshness;
    spdlog::logger& logger;
    const RunOptions& options;
    reports::RunManifest& manifest;
    std::shared_ptr<repositories::ActivityOperatorCache> operators;
    int slow_report_seconds = 15;
};

}  // namespace tallyvane::run
