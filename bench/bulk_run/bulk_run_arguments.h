#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/common/period_granularity.h"
#include "core/repositories/ledger/balanta_layout.h"

namespace tallyvane::bench {

//! The harness's command line.
struct BulkRunArguments {
    std::string saga;  //!< the installation folder: the primary Saga folder; empty: the settings' installations
    std::chrono::year_month_day from{};
    std::chrono::year_month_day to{};
    common::PeriodGranularity granularity = common::PeriodGranularity::Month;
    std::vector<std::string> reports;
    std::optional<std::vector<std::string>> formats;  //!< format ids ("Pdf", "Xlsx", "Csv", "Json")
    std::string out;
    int concurrency = 1;
    std::optional<std::vector<std::string>> firms;
    std::optional<std::vector<std::string>> accounts;
    //! The trial balances' layout; none keeps the settings' (or the default).
    std::optional<repositories::BalantaLayout> layout;
    //! The stock reports' options as the settings' Reports section would hold them (GestiuneLayout, NirFiles).
    std::optional<std::string> gestiune_layout;
    std::optional<std::string> nir_files;
    bool split_monthly = false;
    //! Write cash and bank registers of accounts with nothing to show; false keeps the settings' choice.
    bool keep_empty_registers = false;
    bool statement_times = false;  //!< print the statements the run sent, by the time they took
    bool list_reports = false;     //!< print the registered reports and stop
    bool help = false;             //!< print the usage and stop

    //! Throws std::invalid_argument with a message for the user.
    static BulkRunArguments Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};

}  // namespace tallyvane::bench
