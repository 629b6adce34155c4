/*
 * Cuts the run's date range into periods and months, counts the results that follow from them, and
 * decides which folder a firm's files go to. Periods and MonthsWithin work alike: they step from a
 * calendar start and clip the end to `to`, and CellsPerFirm feeds the periods of the one into the
 * other. RootFor and FixedRootFor both ask OwnFolder first, so a firm's own template wins over
 * output_root in either. Nothing is cached, so a changed field shows in the next call.
 */
#include "core/run/run_options.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_destination.h"

namespace tallyvane::run {

namespace {

using std::chrono::year_month_day;

year_month_day EndOfMonth(year_month_day day) { return year_month_day(day.year() / day.month() / std::chrono::last); }

std::string Date(year_month_day day) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                       static_cast<unsigned>(day.day()));
}

// An absent list prints as "(none)" and an empty one as "[]", so a log tells the two apart.
std::string Texts(const std::optional<std::vector<std::string>>& texts) {
    if (!texts) return "(none)";
    return fmt::format("[{}]", fmt::join(*texts, ", "));
}

template <typename T>
std::string Optional(const std::optional<T>& value) {
    return value ? fmt::format("{}", *value) : "(none)";
}

const char* Name(common::PeriodGranularity granularity) {
    switch (granularity) {
        case common::PeriodGranularity::Month: return "Month";
        case common::PeriodGranularity::Quarter: return "Quarter";
        case common::PeriodGranularity::Semester: return "Semester";
        case common::PeriodGranularity::Year: return "Year";
    }
    // Reached only by a value that is none of the enumerators, as when a number was cast to the
    // type.
    return "?";
}

}  // namespace

std::string RunOptions::RunRoot() const { return output::OutputDestination::RunRoot(output_root); }

std::vector<DateRange> RunOptions::Periods() const {
    std::vector<DateRange> periods;
    // The loop alone would not catch this: from 2024-03-20 to 2024-03-10 its start, 2024-03-01,
    // still lies before `to` and would give a period.
    if (std::chrono::sys_days(from) > std::chrono::sys_days(to)) return periods;
    // The enumerator's own number is the step in months, so Quarter has to be 3 and Year 12;
    // renumbering the enum would change the periods.
    const std::chrono::months length{static_cast<int>(granularity)};
    for (year_month_day start = common::StartOfPeriod(granularity, from);
         std::chrono::sys_days(start) <= std::chrono::sys_days(to); start += length) {
        periods.push_back({start, std::min(common::EndOfPeriod(granularity, start), to)});
    }
    return periods;
}

std::vector<DateRange> RunOptions::Months() const { return MonthsWithin(from, to); }

std::vector<DateRange> RunOptions::MonthsWithin(year_month_day from, year_month_day to) {
    std::vector<DateRange> months;
    if (std::chrono::sys_days(from) > std::chrono::sys_days(to)) return months;
    // Starting on the 1st keeps every later start a valid date; stepping by months from the 31st
    // would reach days that do not exist.
    for (year_month_day start = from.year() / from.month() / 1;
         std::chrono::sys_days(start) <= std::chrono::sys_days(to); start += std::chrono::months{1}) {
        months.push_back({start, std::min(EndOfMonth(start), to)});
    }
    return months;
}

std::int32_t RunOptions::MonthCount(year_month_day from, year_month_day to) {
    // Days play no part: 2024-11-30 to 2025-02-01 gives 12 + 2 - 11 + 1 = 4. A `to` two months
    // before `from` gives -1, which the max raises to 0.
    const int months = (static_cast<int>(to.year()) - static_cast<int>(from.year())) * 12 +
                       static_cast<int>(static_cast<unsigned>(to.month())) -
                       static_cast<int>(static_cast<unsigned>(from.month())) + 1;
    return std::max(months, 0);
}

std::int32_t RunOptions::CellsPerFirm(std::int32_t whole_period_reports, std::int32_t month_only_reports) const {
    // Month-only reports run for every month of every period, and the first
    // period starts on its calendar start even when From lies later in it.
    std::int32_t months = 0;
    const auto periods = Periods();
    for (const DateRange& period : periods)
        months += static_cast<std::int32_t>(MonthsWithin(period.from, period.to).size());
    return whole_period_reports * static_cast<std::int32_t>(periods.size()) + month_only_reports * months;
}

bool RunOptions::CoversPeriodInThisRun(bool covers_period) const {
    // A monthly period is a single month, so both kinds of report run once per period and the
    // split switch changes nothing.
    if (granularity == common::PeriodGranularity::Month) return true;
    return !split_into_monthly_files && covers_period;
}

std::pair<std::string, bool> RunOptions::RootFor(const models::FirmInfo& firm, std::string_view folder_name) const {
    // A folder set for one firm counts as naming it even when its template has no token.
    if (const std::string* own = OwnFolder(firm)) {
        return {output::OutputDestination::Resolve(*own, firm, folder_name), true};
    }
    return {output::OutputDestination::Resolve(output_root, firm, folder_name),
            output::OutputDestination::IdentifiesFirm(output_root)};
}

std::string RunOptions::FixedRootFor(const models::FirmInfo& firm) const {
    const std::string* own = OwnFolder(firm);
    const std::string root = output::OutputDestination::RunRoot(own != nullptr ? *own : output_root);
    return common::IsBlank(root) ? std::string(".") : common::Trim(root);
}

const std::string* RunOptions::OwnFolder(const models::FirmInfo& firm) const {
    // The pointer returned below points into the map, so it holds only while firm_output_folders
    // is left unchanged.
    if (!firm_output_folders || firm_output_folders->empty()) return nullptr;
    const auto own = firm_output_folders->find(firm.IdentityKey());
    return own != firm_output_folders->end() && !common::IsBlank(own->second) ? &own->second : nullptr;
}

std::string RunOptions::ToString() const {
    std::vector<std::string> firm_folders;
    if (firm_output_folders) {
        for (const auto& [key, folder] : *firm_output_folders) firm_folders.push_back(key + " = " + folder);
    }
    return fmt::format(
        "RunOptions {{ From = {}, To = {}, ReportKeys = [{}], OutputRoot = {}, FirmFilter = {}, FirmConcurrency = {}, "
        "Accounts = {}, ReportOptions = {}, Granularity = {}, SplitIntoMonthlyFiles = {}, FileNameTemplate = {}, "
        "OnArtifact = {}, FirmOutputFolders = {}, OnFolderCollision = {}, RunRoot = {} }}",
        Date(from), Date(to), fmt::join(report_keys, ", "), output_root, Texts(firm_filter), firm_concurrency,
        Texts(accounts), report_options.ToString(), Name(granularity), split_into_monthly_files,
        Optional(file_name_template), on_artifact ? "set" : "(none)",
        firm_output_folders ? fmt::format("[{}]", fmt::join(firm_folders, ", ")) : "(none)",
        on_folder_collision ? "set" : "(none)", RunRoot());
}

}  // namespace tallyvane::run
