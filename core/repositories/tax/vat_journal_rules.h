#pragma once

// What the purchase and sales journal reads share: how they read Saga's
// columns and when an invoice under VAT on receipt stays in a period.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/repositories/tax/tva_incasare_calculator.h"

namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories::vat_journal {

//! A VAT rate column read as a number and rounded to a whole percent, halves to even.
std::int32_t ReadRate(const data::DbRow& row, int ordinal);
//! A text column without its trailing blanks; none for a database null.
std::optional<std::string> ReadText(const data::DbRow& row, int ordinal);

//! The invoice's date lies in [from, to].
bool IssuedIn(std::chrono::year_month_day date, std::chrono::year_month_day from, std::chrono::year_month_day to);
//! The trimmed document type is the one letter U or H, in either case: the
//! split of VAT on receipt then works back from the VAT.
bool IsTypeUOrH(const std::optional<std::string>& type);
//! A text passed to Saga's code rules: a database null is the empty text.
inline std::string_view Or(const std::optional<std::string>& text) { return text ? std::string_view(*text) : ""; }

//! The exact tolerance both journals give the split of VAT on receipt.
inline const common::Decimal kSplitTolerance{1};

//! Stores the five totals of VAT on receipt in a journal row.
template <class Row>
void SetCashVatTotals(Row& row, const TvaIncasareCalculator::Totals& totals) {
    row.baza_exigibil = totals.baza_exigibil;
    row.tva_exigibil = totals.tva_exigibil;
    row.baza_neexigibil = totals.baza_neexigibil;
    row.tva_neexigibil = totals.tva_neexigibil;
    row.total_platit = totals.total_platit;
}

}  // namespace tallyvane::repositories::vat_journal
