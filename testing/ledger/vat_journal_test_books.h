#pragma once

// Test support only (no production code includes it): documents with their
// lines, partners with a partner kind, and the look-ups the VAT journal
// tests share.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/repositories/tax/tva_incasare_calculator.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories::test {

using testing::SagaDocument;
using testing::SagaDocumentLine;
using testing::SagaPartner;

inline common::Decimal Dec(const char* text) { return common::Decimal::Parse(text); }

//! One document line: `value` and `vat` in bani, `rate` in percent.
inline SagaDocumentLine DocumentLine(std::string account, Bani value, int rate, Bani vat,
                                     std::optional<std::string> deductibility = std::nullopt,
                                     std::string name = "Articol") {
    return {std::move(name), std::move(account), value, rate, vat, std::move(deductibility), 0};
}

//! A partner on `root`.code ("4111.00001"), its tax id "RO" and its code,
//! in Cluj, of partner `kind` (none for a domestic one).
inline SagaPartner KindPartner(std::string code, std::string name, std::optional<std::string> kind,
                               const std::string& root) {
    SagaPartner partner;
    partner.code = std::move(code);
    partner.name = std::move(name);
    partner.cif = "RO" + partner.code;
    partner.county = "Cluj";
    partner.account = root + "." + partner.code;
    partner.kind = std::move(kind);
    return partner;
}

//! A validated document in lei of type "F", numbered `prefix` and its id,
//! due at its month's end, booked on `root`.`partner`, its header totals
//! those of its lines.
inline SagaDocument LineDocument(int id, std::chrono::year_month_day date, std::string partner,
                                 std::vector<SagaDocumentLine> lines, const std::string& root,
                                 const std::string& prefix) {
    SagaDocument document;
    document.id = id;
    document.number = prefix + std::to_string(id);
    document.date = date;
    document.due = std::chrono::year_month_day{date.year() / date.month() / std::chrono::last};
    document.partner_code = partner;
    document.partner_name = "Furnizor " + partner;
    document.account = root + "." + partner;
    for (const SagaDocumentLine& line : lines) {
        document.base += line.value;
        document.vat += line.vat;
    }
    document.total = document.base + document.vat;
    document.lines = std::move(lines);
    return document;
}

//! The row of invoice `id`; a test error when there is none.
template <class Row>
const Row& RowWithId(const std::vector<Row>& rows, std::int32_t id) {
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.invoice_id == id; });
    if (found == rows.end()) throw std::logic_error("no row " + std::to_string(id));
    return *found;
}

//! The rows' invoice ids, in order.
template <class Row>
std::vector<std::int32_t> InvoiceIds(const std::vector<Row>& rows) {
    std::vector<std::int32_t> ids;
    ids.reserve(rows.size());
    for (const Row& row : rows) ids.push_back(row.invoice_id);
    return ids;
}

//! The row's five totals of VAT on receipt are the sums of its splits.
template <class Row>
void ExpectCashVatTotalsOfSplits(const Row& row) {
    const TvaIncasareCalculator::Totals totals = TvaIncasareCalculator::Aggregate(row.cash_vat_rate_splits);
    EXPECT_EQ(row.baza_exigibil, totals.baza_exigibil) << row.invoice_id;
    EXPECT_EQ(row.tva_exigibil, totals.tva_exigibil) << row.invoice_id;
    EXPECT_EQ(row.baza_neexigibil, totals.baza_neexigibil) << row.invoice_id;
    EXPECT_EQ(row.tva_neexigibil, totals.tva_neexigibil) << row.invoice_id;
    EXPECT_EQ(row.total_platit, totals.total_platit) << row.invoice_id;
}

}  // namespace tallyvane::repositories::test
