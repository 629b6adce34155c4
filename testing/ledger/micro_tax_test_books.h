#pragma once

// Test support only (no production code includes it): hand-made books of
// micro-enterprises and profit-tax payers whose micro-enterprise tax
// estimates are worked out by hand in the generator and golden-file tests.

#include <string>
#include <vector>

#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {

//! Four double-entry firms (amounts in bani):
//!
//! 0001 Micro Servicii SRL, a micro-enterprise (box ticked, CAEN 6201):
//!   2024-12  5121 = 1012 200.00, its first posting
//!   Q1 2025  4111 = 704 50,000.00; 4111 = 707 20,000.00; 709 = 4111 1,000.00 (a discount granted);
//!            5311 = 758 200.00; 5124 = 765 300.00 and 665 = 5124 100.00; every revenue account but
//!            758 closed into 121 on 31 March; Saga closed Q1 at 3%; 698 = 4418 2,076.00
//!            base 69,500.00 - 300.00 = 69,200.00, tax 2,076.00
//!   Q2 2025  4111 = 704 80,000.00 and 30,000.00; 5121 = 741 2,000.00 (excluded); 758 = 121 200.00
//!            (a closing without revenue); 4418 = 5121 2,076.00 (the payment); 698 = 4418 3,300.00;
//!            no closing: 3% carried from Q1, base 110,000.00, tax 3,300.00
//!   Q3 2025  4111 = 704 40,000.00; 1511 = 7861 50.00 (September: excluded)
//!   Q4 2025  1511 = 7861 100.00 (October: kept); 4111 = 704 10,000.00; 5124 = 765 800.00 and
//!            665 = 5124 200.00 in December; Saga closed Q4 at 3% with a bonus of 30.00 ("3 %") and a
//!            sponsorship credit of 50.00; 698 = 4418 247.00
//!            revenue 10,900.00, excluded 800.00, add-back (765 - 665 from 1 January) 800.00,
//!            base 10,900.00, tax 327.00, net 247.00
//!   Q1 2026  4111 = 704 20,000.00 on 15 January: 1% (the year's single rate)
//! 0002 Trecere Profit SRL, a micro-enterprise that moved to profit tax on 1 July 2025 (D700 in
//!   O_TVA; the box no longer ticked): 4111 = 707 10,000.00, 15,000.00, 20,000.00 and 25,000.00 in
//!   February, May, August and November; Saga closed Q1 and Q2 at 1%; 698 = 4418 100.00 and 150.00
//!   at the end of Q1 and Q2, 691 = 4411 3,200.00 at the end of Q3
//! 0003 Profit Industrial SA pays profit tax: 4111 = 704 5,000.00 in February 2025, Saga closed Q1
//!   2025 without a micro rate
//! 0004 Fara Venituri SRL, a micro-enterprise without revenue: 5121 = 1012 1,000.00 in June 2024,
//!   5311 = 5121 100.00 in May 2025
inline SagaInstallationData MicroTaxBooks() {
    using repositories::test::Line;
    using repositories::test::NamedFirm;
    using repositories::test::NumberLines;
    using repositories::test::Ymd;

    SagaFirm micro = NamedFirm(1, "Micro Servicii SRL");
    micro.company.micro = 1;
    micro.company.caen_code = "6201";
    micro.ledger = {
        Line(Ymd(2024, 12, 1), "5121", "1012", 20000),  Line(Ymd(2025, 1, 20), "4111", "704", 5000000),
        Line(Ymd(2025, 2, 10), "4111", "707", 2000000), Line(Ymd(2025, 3, 5), "709", "4111", 100000),
        Line(Ymd(2025, 3, 10), "5311", "758", 20000),   Line(Ymd(2025, 3, 20), "5124", "765", 30000),
        Line(Ymd(2025, 3, 20), "665", "5124", 10000),   Line(Ymd(2025, 3, 31), "698", "4418", 207600),
        Line(Ymd(2025, 3, 31), "704", "121", 5000000),  Line(Ymd(2025, 3, 31), "707", "121", 2000000),
        Line(Ymd(2025, 3, 31), "121", "709", 100000),   Line(Ymd(2025, 3, 31), "765", "121", 30000),
        Line(Ymd(2025, 3, 31), "121", "665", 10000),    Line(Ymd(2025, 3, 31), "121", "698", 207600),
        Line(Ymd(2025, 4, 10), "4111", "704", 8000000), Line(Ymd(2025, 4, 25), "4418", "5121", 207600),
        Line(Ymd(2025, 4, 30), "758", "121", 20000),    Line(Ymd(2025, 5, 15), "4111", "704", 3000000),
        Line(Ymd(2025, 6, 10), "5121", "741", 200000),  Line(Ymd(2025, 6, 30), "698", "4418", 330000),
        Line(Ymd(2025, 8, 5), "4111", "704", 4000000),  Line(Ymd(2025, 9, 10), "1511", "7861", 5000),
        Line(Ymd(2025, 10, 15), "1511", "7861", 10000), Line(Ymd(2025, 11, 5), "4111", "704", 1000000),
        Line(Ymd(2025, 12, 15), "5124", "765", 80000),  Line(Ymd(2025, 12, 15), "665", "5124", 20000),
        Line(Ymd(2025, 12, 31), "698", "4418", 24700),  Line(Ymd(2026, 1, 15), "4111", "704", 2000000),
    };
    NumberLines(micro);
    micro.chart = {{.code = "121", .name = "Profit sau pierdere"},
                   {.code = "704", .name = "Venituri din servicii prestate"},
                   {.code = "707", .name = "Venituri din vânzarea mărfurilor"},
                   {.code = "709", .name = "Reduceri comerciale acordate"},
                   {.code = "741", .name = "Venituri din subvenții de exploatare"},
                   {.code = "758", .name = "Alte venituri din exploatare"},
                   {.code = "765", .name = "Venituri din diferențe de curs valutar"},
                   {.code = "7861", .name = "Venituri din provizioane pentru riscuri și cheltuieli"}};
    micro.tax_closings = {{.pk = 1, .year = 2025, .month = 3, .micro_rate = 300},
                          {.pk = 2,
                           .year = 2025,
                           .month = 12,
                           .micro_rate = 300,
                           .bonus = 3000,
                           .sponsorship = 5000,
                           .bonus_type = "Bonificatie 3 %"}};

    SagaFirm moved = NamedFirm(2, "Trecere Profit SRL");
    moved.company.micro = 0;
    moved.company.caen_code = "4719";
    moved.vat_events = {{1, Ymd(2025, 7, 1), "Trecere la impozit pe profit"}};
    moved.ledger = {
        Line(Ymd(2025, 2, 10), "4111", "707", 1000000),  Line(Ymd(2025, 3, 31), "698", "4418", 10000),
        Line(Ymd(2025, 5, 10), "4111", "707", 1500000),  Line(Ymd(2025, 6, 30), "698", "4418", 15000),
        Line(Ymd(2025, 8, 10), "4111", "707", 2000000),  Line(Ymd(2025, 9, 30), "691", "4411", 320000),
        Line(Ymd(2025, 11, 10), "4111", "707", 2500000),
    };
    NumberLines(moved);
    moved.chart = {{.code = "707", .name = "Venituri din vânzarea mărfurilor"}};
    moved.tax_closings = {{.pk = 1, .year = 2025, .month = 3, .micro_rate = 100},
                          {.pk = 2, .year = 2025, .month = 6, .micro_rate = 100}};

    SagaFirm profit = NamedFirm(3, "Profit Industrial SA");
    profit.company.micro = 0;
    profit.ledger = {Line(Ymd(2025, 2, 1), "4111", "704", 500000)};
    NumberLines(profit);
    profit.chart = {{.code = "704", .name = "Venituri din servicii prestate"}};
    profit.tax_closings = {{.pk = 1, .year = 2025, .month = 3, .micro_rate = 0}};

    SagaFirm idle = NamedFirm(4, "Fara Venituri SRL");
    idle.company.micro = 1;
    idle.ledger = {Line(Ymd(2024, 6, 1), "5121", "1012", 100000), Line(Ymd(2025, 5, 5), "5311", "5121", 10000)};
    NumberLines(idle);

    return repositories::test::InstallationOf({micro, moved, profit, idle});
}

}  // namespace tallyvane::testing
