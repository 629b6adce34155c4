/*
 * Turns a run's options into short name and value texts. Settings reads two kinds of source, the
 * typed fields of RunOptions and the loose report_options bag, the latter through LedgerOptions,
 * StockOptions or small helpers that apply a range and a default. Describe writes the dates,
 * report keys and firm count itself and then appends the pairs from Settings, so a setting added
 * there shows up in both outputs.
 */
#include "core/diagnostics/run_options_log.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/common/text.h"
#include "core/models/activity_session_gap.h"
#include "core/models/raport_gestiune_layouts.h"
#include "core/output/files/output_destination.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/reports/stock/stock_options.h"

namespace tallyvane::diagnostics {

namespace {

std::string Flag(bool value) { return value ? "True" : "False"; }

std::string Date(std::chrono::year_month_day day) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                       static_cast<unsigned>(day.day()));
}

std::string GranularityName(common::PeriodGranularity granularity) {
    switch (granularity) {
        case common::PeriodGranularity::Month: return "Month";
        case common::PeriodGranularity::Quarter: return "Quarter";
        case common::PeriodGranularity::Semester: return "Semester";
        case common::PeriodGranularity::Year: return "Year";
    }
    // Reached when the value matches no enumerator, for instance one cast from an integer; its
    // number is written instead.
    return std::to_string(static_cast<int>(granularity));
}

// The options no report reads yet stay in the bag as the settings file gives them; support still
// needs to see them, read the way the settings always read them, each falling back to its default.
constexpr std::int64_t kMaxOpFirstNumber = 999999999;

// A missing number or one outside 1 to 999999999 gives "implicit 1", while a chosen 1 gives "1",
// so the two stay distinguishable.
std::string OpFirstNumber(const reports::ReportOptions& bag) {
    const auto number = bag.Number("OpFirstNumber");
    return number && *number >= 1 && *number <= kMaxOpFirstNumber ? std::to_string(*number) : "implicit 1";
}

std::int64_t SessionGapMinutes(const reports::ReportOptions& bag) {
    const auto minutes = bag.Number("ActivitySessionGapMinutes");
    // The range test has to come before the narrowing cast: 4294967326 cut to 32 bits would be 30
    // and could pass for a real choice. A value in range still falls back to the default unless
    // IsChoice accepts it.
    return minutes && *minutes >= 0 && *minutes <= 24 * 60 &&
                   models::ActivitySessionGap::IsChoice(static_cast<std::int32_t>(*minutes))
               ? *minutes
               : models::ActivitySessionGap::kDefaultMinutes;
}

}  // namespace

std::vector<RunOptionsLog::Setting> RunOptionsLog::Settings(const run::RunOptions& options) {
    std::size_t firm_folders = 0;
    if (options.firm_output_folders) {
        for (const auto& [firm, folder] : *options.firm_output_folders) {
            if (!common::IsBlank(folder)) ++firm_folders;
        }
    }
    // An absent list and an empty one both count as 0 and are written as "all".
    const std::size_t prefixes = options.accounts ? options.accounts->size() : 0;
    const reports::ReportOptions& bag = options.report_options;
    const auto ledger = reports::LedgerOptions::From(bag);
    const auto stock = reports::StockOptions::From(bag);
    // Accounts and firm folders shrink to counts here. OutputRootHasTokens compares the root with
    // what RunRoot makes of it: "/srv/rapoarte/{firma}" is changed by RunRoot, so it gives True
    // without showing the path.
    return {
        {"OpFirstNumber", OpFirstNumber(bag)},
        {"ActivitySessionGapMinutes", std::to_string(SessionGapMinutes(bag))},
        {"Granularity", GranularityName(options.granularity)},
        {"SplitIntoMonthlyFiles", Flag(options.split_into_monthly_files)},
        {"FileNameTemplate", options.file_name_template && !common::IsBlank(*options.file_name_template)
                                 ? *options.file_name_template
                                 : "(default)"},
        {"NirFiles", std::string(reports::StockOptions::NirFilesName(stock.nir_files))},
        {"SkipEmptyRegisters", Flag(ledger.skip_empty_registers)},
        {"SkipEmptyPayroll", Flag(bag.Flag("SkipEmptyPayroll").value_or(true))},
        {"GestiuneLayout", std::string(models::RaportGestiuneLayouts::ToConfigValue(stock.gestiune_layout))},
        {"IncludeOffBalanceSheet", Flag(ledger.include_off_balance_sheet)},
        {"BalantaLayout", std::string(reports::LedgerOptions::BalantaLayoutName(ledger.balanta_layout))},
        {"FirmConcurrency", std::to_string(options.firm_concurrency)},
        {"Accounts", prefixes > 0 ? std::to_string(prefixes) + " prefix(es)" : "all"},
        {"FirmOutputFolders", std::to_string(firm_folders)},
        {"OutputRootHasTokens", Flag(output::OutputDestination::RunRoot(options.output_root) != options.output_root)},
    };
}

std::string RunOptionsLog::Describe(const run::RunOptions& options) {
    std::string reports;
    // No comma goes before the first key; without keys the text reads "Reports=;".
    for (const auto& key : options.report_keys) reports += (reports.empty() ? "" : ",") + key;
    const std::size_t filtered = options.firm_filter ? options.firm_filter->size() : 0;
    std::string text = "From=" + Date(options.from) + "; To=" + Date(options.to) + "; Reports=" + reports +
                       "; FirmFilter=" + (filtered > 0 ? std::to_string(filtered) + " firm(s)" : std::string("all"));
    for (const auto& [name, value] : Settings(options)) text += "; " + name + "=" + value;
    return text;
}

}  // namespace tallyvane::diagnostics
