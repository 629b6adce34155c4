#include "core/repositories/tax/micro_tax_repository.h"

#include <algorithm>

#include "core/common/argument_error.h"
#include "core/common/regex.h"
#include "core/common/text.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/ledger/sinteza_pnl.h"
#include "core/repositories/tax/micro_tax_calculator.h"

namespace tallyvane::repositories {

using namespace std::chrono;
using data::DbReaderExtensions;

namespace {

const common::Regex& BonusPercentPattern() {
    static const common::Regex pattern(R"((\d+(?:[.,]\d+)?)\s*%)");
    return pattern;
}

}  // namespace

bool MicroTaxRepository::IsWholeQuarter(std::int32_t year, std::int32_t quarter, year_month_day first,
                                        year_month_day last) {
    if (quarter < 1 || quarter > 4) throw common::ArgumentOutOfRange("quarter", "The quarter must be 1 to 4.");
    if (year < 1 || year > 9999) throw common::ArgumentOutOfRange("year", "The year must be 1 to 9999.");
    const year_month_day start{std::chrono::year{year}, month{static_cast<unsigned>(3 * quarter - 2)}, day{1}};
    const year_month_day next = start + months{3};
    return first == start && sys_days(last) + days{1} == sys_days(next);
}

std::vector<std::int32_t> MicroTaxRepository::DecemberYears(year_month_day first, year_month_day last) {
    std::vector<std::int32_t> years;
    for (int y = static_cast<int>(first.year()); y <= static_cast<int>(last.year()); ++y) {
        const std::chrono::year year{y};
        if (year / December / 1 <= last && year / December / 31 >= first) years.push_back(y);
    }
    return years;
}

common::Decimal MicroTaxRepository::TurnoverOf(std::span<const MicroRevenueRow> rows) {
    common::Decimal turnover;
    for (const auto& row : rows) {
        if (SintezaPnl::IsCifraAfaceriCredit(row.account_code) || SintezaPnl::IsTradeDiscountGranted(row.account_code))
            turnover += row.revenue;
    }
    return turnover;
}

std::optional<year_month_day> MicroTaxRepository::NextProfitEvent(const std::vector<RegimeEvent>* events,
                                                                  year_month_day date) {
    if (events == nullptr) return std::nullopt;
    std::optional<year_month_day> next;
    for (const auto& event : *events) {
        if (event.regime == TaxRegime::ProfitTax && event.date > date && (!next || event.date < *next))
            next = event.date;
    }
    return next;
}

MicroRateSource MicroTaxRepository::ProfitSource(MicroRegimeSource source) {
    switch (source) {
        case MicroRegimeSource::Event: return MicroRateSource::ProfitTaxByD700;
        case MicroRegimeSource::BeforeFirstEvent: return MicroRateSource::ProfitTaxBeforeD700;
        case MicroRegimeSource::LeftMicroEarlier: return MicroRateSource::LeftMicroEarlier;
        default: return MicroRateSource::ProfitTaxByFlag;
    }
}

bool MicroTaxRepository::OpenBonusQuarter(std::int32_t year, std::int32_t quarter, bool own_closing,
                                          const std::optional<common::Decimal>& rate_percent) {
    return quarter == 4 && year >= 2021 && year <= 2025 && !own_closing && rate_percent.has_value();
}

std::optional<std::string> MicroTaxRepository::ParseBonusPercent(const std::optional<std::string_view>& text) {
    if (!text || common::IsBlank(*text)) return std::nullopt;
    const auto match = BonusPercentPattern().Match(*text);
    if (!match) return std::nullopt;
    std::string number = (*match)[1];
    std::replace(number.begin(), number.end(), '.', ',');
    return number + "%";
}

MicroRevenueRow MicroTaxRepository::MapRow(const data::DbRow& row) {
    auto name = DbReaderExtensions::GetStringStrippedOrNull(row, 1);
    return MakeRow(DbReaderExtensions::GetStringTrimmed(row, 0), std::move(name),
                   DbReaderExtensions::GetDecimalLoose(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3),
                   DbReaderExtensions::GetInt32Loose(row, 4));
}

MicroRevenueRow MicroTaxRepository::MakeRow(std::string account_code, std::optional<std::string> account_name,
                                            common::Decimal revenue, common::Decimal closing, std::int32_t marker) {
    const bool fourth_quarter = marker == 1;
    if (account_code.size() >= 3 && account_code.starts_with("786")) {
        const std::string suffix = fourth_quarter ? "(trim. IV)" : "(trim. I–III)";
        account_name = account_name && !account_name->empty() ? *account_name + " " + suffix : suffix;
    }
    MicroRevenueRow result;
    result.excluded_from_base = MicroTaxCalculator::IsExcludedFromBase(account_code, fourth_quarter);
    result.account_code = std::move(account_code);
    result.account_name = std::move(account_name);
    result.revenue = std::move(revenue);
    result.closing = std::move(closing);
    return result;
}

}  // namespace tallyvane::repositories
