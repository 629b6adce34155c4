#pragma once

// Test support only (no production code includes it): hand-made books of
// profit-tax payers with Saga's fiscal closings (INCH_CV, INCHIDERI) and the
// result closed onto 121, worked out by hand in the tax report tests.

#include <utility>
#include <vector>

#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories::test {

//! Firm 0001 "Profit Fiscal SRL" pays profit tax (amounts in lei):
//!
//!   2023          704 = 121 500 and 121 = 628 100 on 31 Dec: 121 opens 2024 with a credit of 400
//!   Jan 2024      6022 = 401 300; 628 = 401 100; 4111 = 704 2000; 691 = 4411 216
//!   31 Mar 2024   the compound closing 121 = % 616 with % = 6022 300, % = 628 100, % = 691 216
//!                 (resolved onto 121 = 6022, 121 = 628, 121 = 691, the head line on "%" alone);
//!                 704 = 121 2000
//!   15 May 2024   121 = 117 400 (last year's result carried forward); 129 = 121 50
//!
//!   INCH_CV       March 2024: 6022 300 (taxed 300), 628 100 (20 non-deductible), 691 216 (all
//!                 non-deductible), 704 2000 (taxed 2000) and 129 50; INCHIDERI of March: a loss of 100
//!                 carried from earlier years, a legal reserve of 50 and a sponsorship credit of 10.
//!                 September 2024: 6022 900 and 704 5000, without an INCHIDERI record.
//!                 December 2023: 704 500.
//!   Summary of March: gross profit 2000 − 616 = 1384; taxable 2000 − 380 − 100 − 50 = 1470;
//!                 tax 235,20; 10 deducted; 216 booked; 225 − 216 = 9 still to record.
//!
//! Firm 0002 "Micro Fiscal SRL" is a micro-enterprise whose database has INCH_CV.
//! Firm 0003 "Fara Inchidere SRL" pays profit tax and never closed; its 121 never moved.
//! Firm 0004 "Fara Tabela SRL" has no INCH_CV table at all.
inline SagaFirm ProfitTaxFirm() {
    auto firm = NamedFirm(1, "Profit Fiscal SRL");
    firm.company.micro = 0;
    firm.company.admin_family_name = "Ionescu";
    firm.company.admin_given_name = "Maria";
    firm.ledger = {
        Line(Ymd(2023, 12, 31), "704", "121", 50000, "INCH", "Închidere venituri"),
        Line(Ymd(2023, 12, 31), "121", "628", 10000, "INCH", "Închidere cheltuieli"),
        Line(Ymd(2024, 1, 10), "6022", "401", 30000, "F1", "Combustibil"),
        Line(Ymd(2024, 1, 12), "628", "401", 10000, "F2", "Servicii"),
        Line(Ymd(2024, 1, 20), "4111", "704", 200000, "FV1", "Prestări servicii"),
        Line(Ymd(2024, 3, 31), "691", "4411", 21600, "IMP", "Impozit pe profit trimestrul I"),
        Line(Ymd(2024, 3, 31), "121", "%", 61600, "INCH", "Închidere cheltuieli"),
        Line(Ymd(2024, 3, 31), "%", "6022", 30000, "INCH", "Închidere cheltuieli"),
        Line(Ymd(2024, 3, 31), "%", "628", 10000, "INCH", "Închidere cheltuieli"),
        Line(Ymd(2024, 3, 31), "%", "691", 21600, "INCH", "Închidere cheltuieli"),
        Line(Ymd(2024, 3, 31), "704", "121", 200000, "INCH", "Închidere venituri"),
        Line(Ymd(2024, 5, 15), "121", "117", 40000, "N7", "Rezultatul reportat"),
        Line(Ymd(2024, 5, 15), "129", "121", 5000, "N8", "Repartizarea profitului"),
    };
    NumberLines(firm);
    // The closing of March is one note of four lines: resolved, its legs name
    // 121 and its head line no account.
    for (std::size_t i = 6; i <= 9; ++i) firm.ledger[i].note = firm.ledger[6].note;
    firm.ledger[6].resolved_debit = "%";
    for (std::size_t i = 7; i <= 9; ++i) firm.ledger[i].resolved_debit = "121";
    firm.chart = {
        {"117", "Rezultatul reportat", "B", 0, std::nullopt},
        {"121", "Profit sau pierdere", "B", 0, std::nullopt},
        {"129", "Repartizarea profitului", "A", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"4411", "Impozitul pe profit", "P", 0, std::nullopt},
        {"6022", "Cheltuieli privind combustibilii", "A", 0, std::nullopt},
        {"628", "Alte cheltuieli cu serviciile executate de terți", "A", 0, std::nullopt},
        {"691", "Cheltuieli cu impozitul pe profit", "A", 0, std::nullopt},
        {"704", "Venituri din servicii prestate", "P", 0, std::nullopt},
    };
    firm.fiscal_closing_lines = {
        {2024, 3, "6022", "Cheltuieli privind combustibilii", 30000, 0, 30000},
        {2024, 3, "628", "Alte cheltuieli cu serviciile executate de terți", 10000, 2000, 8000},
        {2024, 3, "691", "Cheltuieli cu impozitul pe profit", 21600, 21600, 0},
        {2024, 3, "704", "Venituri din servicii prestate", 200000, 0, 200000},
        {2024, 3, "129", "Repartizarea profitului", 5000, 0, 0},
        {2024, 9, "6022", "Cheltuieli privind combustibilii", 90000, 0, 90000},
        {2024, 9, "704", "Venituri din servicii prestate", 500000, 0, 500000},
        {2023, 12, "704", "Venituri din servicii prestate", 50000, 0, 50000},
    };
    firm.tax_closings = {
        {.pk = 1, .year = 2024, .month = 3, .sponsorship = 1000, .prior_year_loss = 10000, .legal_reserve = 5000},
    };
    return firm;
}

inline testing::SagaInstallationData FiscalClosingBooks() {
    auto micro = NamedFirm(2, "Micro Fiscal SRL");
    micro.company.micro = 1;
    micro.fiscal_closing_lines = {{2024, 3, "704", "Venituri", 100000, 0, 100000}};
    auto never_closed = NamedFirm(3, "Fara Inchidere SRL");
    never_closed.company.micro = 0;
    auto without_table = NamedFirm(4, "Fara Tabela SRL");
    without_table.company.micro = 0;
    without_table.tables.fiscal_closing_lines = false;
    return InstallationOf({ProfitTaxFirm(), std::move(micro), std::move(never_closed), std::move(without_table)});
}

}  // namespace tallyvane::repositories::test
