#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/connection/connection_metrics_snapshot.h"
#include "core/diagnostics/diagnostic_environment.h"
#include "core/reports/framework/results_view.h"

namespace tallyvane::diagnostics {

//! What one diagnostic bundle is made of and where it goes.
struct DiagnosticBundleOptions {
    std::filesystem::path destination_zip_path;
    //! The Saga Web store's listing; written as sagaweb-snapshots.txt when not blank.
    std::optional<std::string> saga_web_snapshots;
    //! The folder of the daily log files.
    std::optional<std::filesystem::path> log_folder;
    //! The run root whose _manifest.jsonl tells the last run when there are no live results.
    std::optional<std::filesystem::path> output_root;
    //! The live results of the most recent run since the program started; a bundle made on another
    //! thread is given a view that keeps them alive.
    std::optional<reports::ResultsView> results;
    DiagnosticEnvironment environment;
    //! Firm names, codes and tax ids replaced by hashed labels.
    bool redact = false;
    //! The Saga install probe's text; written as saga-install.txt when not blank.
    std::optional<std::string> saga_install;
    //! Written as connection-metrics.txt when present.
    std::optional<connection::ConnectionMetricsSnapshot> connection_metrics;
    //! The newest log files taken; below 1 counts as 1.
    std::int32_t log_file_count = 7;
    //! The bytes of log text allowed; below 1 counts as 1.
    std::int64_t log_byte_budget = 26214400;
};

}  // namespace tallyvane::diagnostics
