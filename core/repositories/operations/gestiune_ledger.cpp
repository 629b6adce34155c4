/*
 * Derives turnovers, closing values and days from the ledger rows on each call, so a changed row
 * shows in the next result. Days relies on rows already sorted by date, since a date that came
 * back later would open a second day.
 */
#include "core/repositories/operations/gestiune_ledger.h"

namespace tallyvane::repositories {

GestiuneTurnover GestiuneTurnover::Of(std::span<const GestiuneLedgerRow> rows) {
    GestiuneTurnover turnover;
    for (const GestiuneLedgerRow& row : rows) {
        turnover.intrari += row.intrari;
        turnover.iesiri += row.iesiri;
    }
    return turnover;
}

common::Decimal GestiuneDay::SoldFinal() const {
    const GestiuneTurnover turnover = GestiuneTurnover::Of(rows);
    return sold_initial + turnover.intrari - turnover.iesiri;
}

common::Decimal GestiuneLedger::SoldFinal() const {
    const GestiuneTurnover turnover = GestiuneTurnover::Of(rows);
    return sold_initial + turnover.intrari - turnover.iesiri;
}

std::vector<GestiuneDay> GestiuneLedger::Days() const {
    std::vector<GestiuneDay> days;
    common::Decimal opening = sold_initial;
    for (const GestiuneLedgerRow& row : rows) {
        if (days.empty() || days.back().date != row.date) {
            // Read before the push, while back() is still the previous day: opening 50 plus
            // receipts 20 opens the next at 70.
            if (!days.empty()) opening = days.back().SoldFinal();
            days.push_back({row.date, opening, {}});
        }
        days.back().rows.push_back(row);
    }
    return days;
}

}  // namespace tallyvane::repositories
