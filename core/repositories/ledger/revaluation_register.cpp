/*
 * Answers questions about a span's exchange differences by walking the shared, immutable row list
 * anew on each call. IsLedgerNote splits the rows in two, so RevaluationRows and LedgerRows
 * together hold each row once, and the two totals add up to the sum of all differences.
 */
#include "core/repositories/ledger/revaluation_register.h"

#include <set>

namespace tallyvane::repositories {

std::vector<DiferenteCursRow> RevaluationRegister::RevaluationRows() const {
    std::vector<DiferenteCursRow> rows;
    for (const DiferenteCursRow& row : *rows_) {
        if (!row.IsLedgerNote()) rows.push_back(row);
    }
    return rows;
}

std::vector<DiferenteCursRow> RevaluationRegister::LedgerRows() const {
    std::vector<DiferenteCursRow> rows;
    for (const DiferenteCursRow& row : *rows_) {
        if (row.IsLedgerNote()) rows.push_back(row);
    }
    return rows;
}

std::int32_t RevaluationRegister::UnvalidatedCount() const {
    std::int32_t count = 0;
    for (const DiferenteCursRow& row : *rows_) {
        // Ledger notes are not filtered out here; they stay uncounted only while their
        // is_validated does not equal false.
        if (row.is_validated == false) ++count;
    }
    return count;
}

common::Decimal RevaluationRegister::TotalDifference() const {
    common::Decimal total;
    for (const DiferenteCursRow& row : *rows_) {
        if (!row.IsLedgerNote()) total += row.difference;
    }
    return total;
}

common::Decimal RevaluationRegister::TotalLedgerDifference() const {
    common::Decimal total;
    for (const DiferenteCursRow& row : *rows_) {
        if (row.IsLedgerNote()) total += row.difference;
    }
    return total;
}

std::vector<std::chrono::year_month> RevaluationRegister::Months() const {
    // The set both drops repeats and sorts: rows of March, January and March 2024 give January,
    // March.
    std::set<std::chrono::year_month> months;
    for (const DiferenteCursRow& row : *rows_) {
        if (!row.IsLedgerNote()) {
            months.insert(std::chrono::year{row.year} / std::chrono::month{static_cast<unsigned>(row.month)});
        }
    }
    return {months.begin(), months.end()};
}

}  // namespace tallyvane::repositories
