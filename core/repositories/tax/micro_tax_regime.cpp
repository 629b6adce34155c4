/*
 * Decides for each quarter whether micro tax or profit tax applies, and folds a list of quarters
 * into one regime for the period. Control runs inward: ForPeriod splits the dates into segments,
 * ForQuarter adds the effect of earlier quarters, and OwnRecords ranks one quarter's evidence.
 * AllProfit, Declines and PeriodRegime judge the list they are handed, so thinning it with
 * FromFirstPosting beforehand can change their answer.
 */
#include "core/repositories/tax/micro_tax_regime.h"

#include <algorithm>

#include "core/common/period_granularity.h"
#include "core/repositories/tax/quarter_segment.h"

namespace tallyvane::repositories {

using std::chrono::year_month_day;

year_month_day MicroTaxRegime::LastDay(std::int32_t year, std::int32_t quarter) {
    using namespace std::chrono;
    // Quarter 2 gives month 6, so 1 June, which EndOfPeriod moves to 30 June.
    const year_month_day first_of_last_month{std::chrono::year(year), month(3 * quarter), day(1)};
    return common::EndOfPeriod(common::PeriodGranularity::Month, first_of_last_month);
}

MicroQuarterRegime MicroTaxRegime::OwnRecords(std::int32_t year, std::int32_t quarter,
                                              const MicroClosingRates& closing_rates,
                                              std::span<const RegimeEvent> events, TaxRegime flag) {
    // A closing at 0 or below is still a closing and ends the search with profit tax; only a
    // missing key falls through.
    if (const auto closing = closing_rates.find({year, quarter}); closing != closing_rates.end()) {
        return {year, quarter, closing->second > 0 ? TaxRegime::Micro : TaxRegime::ProfitTax,
                MicroRegimeSource::Closing, std::nullopt};
    }
    if (events.empty()) return {year, quarter, flag, MicroRegimeSource::Flag, std::nullopt};

    // The latest change on or before the quarter's end; on a tie of dates the
    // later one in the list. The earliest change; on a tie the first one.
    const year_month_day last_day = LastDay(year, quarter);
    const RegimeEvent* latest = nullptr;
    const RegimeEvent* earliest = nullptr;
    for (const RegimeEvent& event : events) {
        if (event.date <= last_day && (!latest || event.date >= latest->date)) latest = &event;
        if (!earliest || event.date < earliest->date) earliest = &event;
    }
    if (latest) return {year, quarter, latest->regime, MicroRegimeSource::Event, latest->date};
    // Each change lies after the quarter, so the opposite of the earliest one is taken: a first
    // change to profit tax on 15 May makes Q1 Micro.
    return {year, quarter, earliest->regime == TaxRegime::ProfitTax ? TaxRegime::Micro : TaxRegime::ProfitTax,
            MicroRegimeSource::BeforeFirstEvent, earliest->date};
}

MicroQuarterRegime MicroTaxRegime::ForQuarter(std::int32_t year, std::int32_t quarter,
                                              const MicroClosingRates& closing_rates,
                                              std::span<const RegimeEvent> events, TaxRegime flag) {
    MicroQuarterRegime own = OwnRecords(year, quarter, closing_rates, events, flag);
    // A closing stands even after an earlier exit: with Q1 closed at 0 and Q3 at 1, Q3 stays Micro
    // while Q4 turns to profit tax.
    if (own.regime == TaxRegime::ProfitTax || own.source == MicroRegimeSource::Closing) return own;
    // Starts at quarter 1 even when the period begins later in the year, so an exit before the
    // period still counts.
    for (std::int32_t earlier = 1; earlier < quarter; ++earlier) {
        const MicroQuarterRegime record = OwnRecords(year, earlier, closing_rates, events, flag);
        if (record.regime != TaxRegime::ProfitTax) continue;
        // Profit tax by Flag or BeforeFirstEvent is passed over. If it carried forward, a first
        // change to micro in August would be overruled by Q1 and Q2, which read as profit tax
        // before it.
        if (record.source == MicroRegimeSource::Closing) {
            return {year, quarter, TaxRegime::ProfitTax, MicroRegimeSource::LeftMicroEarlier, std::nullopt};
        }
        if (record.source == MicroRegimeSource::Event) {
            return {year, quarter, TaxRegime::ProfitTax, MicroRegimeSource::LeftMicroEarlier, record.since};
        }
    }
    return own;
}

std::vector<MicroQuarterRegime> MicroTaxRegime::ForPeriod(year_month_day first, year_month_day last,
                                                          const MicroClosingRates& closing_rates,
                                                          std::span<const RegimeEvent> events, TaxRegime flag) {
    std::vector<MicroQuarterRegime> regimes;
    for (const QuarterSegment& segment : QuarterSegment::Split(first, last)) {
        regimes.push_back(ForQuarter(segment.year, segment.quarter, closing_rates, events, flag));
    }
    return regimes;
}

std::vector<MicroQuarterRegime> MicroTaxRegime::FromFirstPosting(std::span<const MicroQuarterRegime> regimes,
                                                                 const MicroClosingRates& closing_rates,
                                                                 year_month_day last,
                                                                 const std::optional<year_month_day>& first_posting) {
    std::vector<MicroQuarterRegime> kept;
    for (const MicroQuarterRegime& regime : regimes) {
        if (!first_posting || closing_rates.contains({regime.year, regime.quarter}) ||
            SegmentEnd(regime.year, regime.quarter, last) >= *first_posting) {
            kept.push_back(regime);
        }
    }
    return kept;
}

year_month_day MicroTaxRegime::SegmentEnd(std::int32_t year, std::int32_t quarter, year_month_day last) {
    return std::min(LastDay(year, quarter), last);
}

bool MicroTaxRegime::AllProfit(std::span<const MicroQuarterRegime> regimes) {
    // all_of is true for an empty range, so without the first test a period with no quarters would
    // count as all profit tax.
    return !regimes.empty() &&
           std::ranges::all_of(regimes, [](const MicroQuarterRegime& r) { return r.regime == TaxRegime::ProfitTax; });
}

bool MicroTaxRegime::Declines(std::span<const MicroQuarterRegime> regimes, TaxRegime flag) {
    return AllProfit(regimes) && flag != TaxRegime::Micro;
}

TaxRegime MicroTaxRegime::PeriodRegime(std::span<const MicroQuarterRegime> regimes, TaxRegime flag) {
    if (Declines(regimes, flag)) return TaxRegime::ProfitTax;
    if (flag == TaxRegime::Micro ||
        std::ranges::any_of(regimes, [](const MicroQuarterRegime& r) { return r.regime == TaxRegime::Micro; })) {
        return TaxRegime::Micro;
    }
    // Reached, for example, by profit-tax quarters beside unknown ones with the box not on Micro.
    return TaxRegime::Unknown;
}

}  // namespace tallyvane::repositories
