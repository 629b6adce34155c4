#pragma once

// Test support only (no production code includes it): hand-made books of
// invoices, settlements and partner accounts whose open items at 31 March
// 2024 are worked out by hand in the tests. Amounts in bani, rates in
// ten-thousandths.

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::testing {

//! A validated invoice in lei of type "F", due on `due`.
inline SagaDocument OpenInvoice(int id, std::chrono::year_month_day date, std::chrono::year_month_day due,
                                std::string partner, Bani total, std::string account) {
    SagaDocument document;
    document.id = id;
    document.number = "F" + std::to_string(id);
    document.date = date;
    document.due = due;
    document.partner_code = std::move(partner);
    document.base = total;
    document.total = total;
    document.account = std::move(account);
    return document;
}

//! A validated invoice in a foreign currency of type "F", due on its own date.
inline SagaCurrencyDocument CurrencyInvoice(int id, std::chrono::year_month_day date, std::string partner,
                                            std::string type, Bani value, Bani vat, Rate4 rate) {
    SagaCurrencyDocument document;
    document.id = id;
    document.number = "V" + std::to_string(id);
    document.date = date;
    document.due = date;
    document.partner_code = std::move(partner);
    document.type = std::move(type);
    document.value = value;
    document.vat = vat;
    document.rate = rate;
    return document;
}

inline SagaPartner OpenItemsPartner(std::string code, std::string name, std::string account) {
    SagaPartner partner;
    partner.code = std::move(code);
    partner.name = std::move(name);
    partner.account = std::move(account);
    partner.cif = "RO" + partner.code;
    return partner;
}

//! Firm 0001 "Scadențe Test SRL", at 31 March 2024.
//!
//!   clients   00001 Alfa on 4111.00001: 1000 invoiced on 1 March, 300 collected on 15 March
//!                   (50 more invoiced on 10 April): balance 700
//!             00002 Beta on 4111.00002: invoiced 500 and collected 500, no note names the invoice
//!             00003 Gama on 4111.00003: no posting at all
//!             00004 has no record
//!             00005 Delta on a blank analytic account
//!             00006 twice: Epsilon on 4111.00006 (stored first), Zeta on 4111.00060
//!   sales     1  Alfa 1000.00, due 31 March; 300 settled on 15 March, 200 on 2 April     → 700.00
//!             2  Alfa 80.00, due 1 April                                                → not due
//!             3  Alfa 50.00, no due date, issued 5 March                                → 50.00
//!             4  Alfa type T, base 400.00 of 476.00                                     → 400.00
//!             5  Alfa 100.00 settled 99.01                                              → 0.99: left out
//!             6  Alfa, not validated; 7 Alfa, type A                                    → never
//!             8  Beta; 9 Gama; 11 Delta                                                 → settled in the ledger
//!             10 00004 30.00                                                            → kept, no account
//!             12 Alfa 60.00 without a type                                              → 60.00
//!             13 00006 70.00, on 4111.00006                                             → once, as Epsilon
//!             20 Alfa 10.00 of 10 February due 10 March                                 → 10.00
//!   exports   1  Alfa EUR, same dates as sale 1, 1.00 type T at 2.3450 (VAT ignored)   → 2.35 lei
//!             31 Alfa EUR 100.00 + 19.00 VAT at 4.9750, 50.00 EUR settled (and a lei note
//!                that does not count): 69.00 EUR                                        → 343.28 lei
//!             32 Alfa EUR 0.19 type E at 5.0000                                         → 0.95 lei: left out
//!   suppliers c_conf: 401, 404, 462
//!             00001 Furnizor Unu on 401.00001: balance 450 (credits 900, debits 450)
//!             00002 Persoană Fizică on 401.00002, withheld tax code 9: balance 1000
//!             00003 Import GmbH on 401.00003, foreign (E): balance 497.50
//!   purchases (identifiers from 101 on, intrd from 201 on, none shared with a sale)
//!             1  Unu 500.00 on 401.00001, 100 paid on 20 March                           → 400.00
//!             2  Unu 300.00 on 473 (not a supplier account)                              → ignored
//!             3  Unu 40.00 on 4511                                                       → 40.00
//!             4  Persoana Fizică 1000.00 of 2024, code 9                                 → 920.00
//!             5  Unu type T, base 200.00 of 238.00                                       → 200.00
//!             6  Unu 100.00 paid 99.99                                                   → 0.01
//!             7  Unu 100.00 paid 100.00                                                  → paid
//!             8  Unu 55.00 without a type                                                → never
//!             9  Unu 66.00 due 1 April                                                   → not due
//!   intrd     1  Import 100.00 EUR + 95.00 lei VAT at 4.9750, 20 EUR paid and 99.50 lei paid → 60 EUR, 298.50
//!             2  Unu 10.00 EUR + 9.95 lei VAT at 5.0000, VAT rate 4.9750                → 12 EUR, 60.00
//!             3  Unu 10.00 EUR + 9.95 lei VAT at 5.0000, no VAT rate                    → 10 EUR, 50.00
//!   ledger    March purchases: 371 = 401.00001 500 (1st), 628 = 401.00001 238 (5th),
//!             4426 = 401.00001 19, 2131 = 401.00001 100, 471 = 401.00001 43 (10th),
//!             401.00001 = 5121 450 (20th), 2133 = 404.00001 900 (12th); 371 = 401.00002 1000 (2nd),
//!             371 = 401.00003 497.50 (3rd); 401.00001 = 4111.00001 600 on 1 April
inline SagaFirm ScadenteFirm() {
    using repositories::test::Line;
    using repositories::test::Ymd;
    SagaFirm firm = repositories::test::NamedFirm(1, "Scadențe Test SRL");
    const auto march = [](unsigned day) { return Ymd(2024, 3, day); };
    const auto april = [](unsigned day) { return Ymd(2024, 4, day); };

    firm.clients = {
        OpenItemsPartner("00001", "Alfa SRL", "4111.00001"),    OpenItemsPartner("00002", "Beta SRL", "4111.00002"),
        OpenItemsPartner("00003", "Gama SRL", "4111.00003"),    OpenItemsPartner("00005", "Delta SRL", ""),
        OpenItemsPartner("00006", "Epsilon SRL", "4111.00006"), OpenItemsPartner("00006", "Zeta SRL", "4111.00060"),
    };
    firm.sales = {
        OpenInvoice(1, march(1), march(31), "00001", 100000, "4111.00001"),
        OpenInvoice(2, march(1), april(1), "00001", 8000, "4111.00001"),
        OpenInvoice(3, march(5), march(5), "00001", 5000, "4111.00001"),
        OpenInvoice(4, march(6), march(6), "00001", 47600, "4111.00001"),
        OpenInvoice(5, march(7), march(7), "00001", 10000, "4111.00001"),
        OpenInvoice(6, march(7), march(7), "00001", 10000, "4111.00001"),
        OpenInvoice(7, march(7), march(7), "00001", 10000, "4111.00001"),
        OpenInvoice(8, march(8), march(8), "00002", 50000, "4111.00002"),
        OpenInvoice(9, march(8), march(8), "00003", 9000, "4111.00003"),
        OpenInvoice(10, march(9), march(9), "00004", 3000, "4111"),
        OpenInvoice(11, march(9), march(9), "00005", 4000, "4111"),
        OpenInvoice(12, march(9), march(9), "00001", 6000, "4111.00001"),
        OpenInvoice(13, march(9), march(9), "00006", 7000, "4111.00006"),
        OpenInvoice(20, Ymd(2024, 2, 10), march(10), "00001", 1000, "4111.00001"),
    };
    firm.sales[2].due_missing = true;
    firm.sales[3].type = "T";
    firm.sales[3].base = 40000;
    firm.sales[3].vat = 7600;
    firm.sales[5].validated = false;
    firm.sales[6].type = "A";
    firm.sales[11].type_missing = true;

    firm.export_sales = {
        CurrencyInvoice(1, march(1), "00001", "T", 100, 19, 23450),
        CurrencyInvoice(31, march(2), "00001", "F", 10000, 1900, 49750),
        CurrencyInvoice(32, march(2), "00001", "E", 19, 0, 50000),
    };
    firm.export_sales[0].due = march(31);

    firm.settings = SagaAccountSettings{};
    firm.suppliers = {
        OpenItemsPartner("00001", "Furnizor Unu SRL", "401.00001"),
        OpenItemsPartner("00002", "Persoană Fizică", "401.00002"),
        OpenItemsPartner("00003", "Import GmbH", "401.00003"),
    };
    firm.suppliers[1].tax_code = "9";
    firm.suppliers[2].kind = "E";
    firm.purchases = {
        OpenInvoice(1, march(1), march(1), "00001", 50000, "401.00001"),
        OpenInvoice(2, march(1), march(1), "00001", 30000, "473"),
        OpenInvoice(3, march(1), march(1), "00001", 4000, "4511"),
        OpenInvoice(4, march(2), march(2), "00002", 100000, "401.00002"),
        OpenInvoice(5, march(5), march(5), "00001", 23800, "401.00001"),
        OpenInvoice(6, march(5), march(5), "00001", 10000, "401.00001"),
        OpenInvoice(7, march(5), march(5), "00001", 10000, "401.00001"),
        OpenInvoice(8, march(5), march(5), "00001", 5500, "401.00001"),
        OpenInvoice(9, march(5), april(1), "00001", 6600, "401.00001"),
    };
    firm.purchases[4].type = "T";
    firm.purchases[4].base = 20000;
    firm.purchases[7].type_missing = true;

    firm.currency_purchases = {
        CurrencyInvoice(1, march(3), "00003", "F", 10000, 9500, 49750),
        CurrencyInvoice(2, march(3), "00001", "F", 1000, 995, 50000),
        CurrencyInvoice(3, march(3), "00001", "F", 1000, 995, 50000),
    };
    firm.currency_purchases[0].vat_rate = 49750;
    firm.currency_purchases[1].vat_rate = 49750;

    // Settlement notes: sales and purchases share NOTE_FACTURI, so each
    // invoice settled here has an identifier no invoice of the other table has.
    firm.settlements = {
        {1, 101, 1, march(15), 30000},   // sale 1 (purchase 1 is paid below under another identifier)
        {2, 102, 1, april(2), 20000},    // after the date: does not count
        {3, 103, 5, march(16), 9901},    // sale 5
        {4, 104, 31, march(17), 10000},  // export 31 in lei: export invoices count currency notes only
    };
    firm.currency_settlements = {
        {1, 105, 31, march(18), 5000},  // export 31
    };
    // Purchases are settled under identifiers of their own.
    for (SagaDocument& purchase : firm.purchases) purchase.id += 100;
    for (SagaCurrencyDocument& purchase : firm.currency_purchases) purchase.id += 200;
    firm.settlements.push_back({5, 106, 101, march(20), 10000});
    firm.settlements.push_back({6, 107, 106, march(20), 9999});
    firm.settlements.push_back({7, 108, 107, march(20), 10000});
    firm.settlements.push_back({8, 109, 201, march(21), 9950});  // lei paid for intrd 1, at its rate 20 EUR
    firm.currency_settlements.push_back({2, 110, 201, march(21), 2000});

    firm.ledger = {
        Line(march(1), "4111.00001", "707", 100000),
        Line(march(15), "5121", "4111.00001", 30000),
        Line(april(10), "4111.00001", "707", 5000),
        Line(march(8), "4111.00002", "707", 50000),
        Line(march(20), "5121", "4111.00002", 50000),
        Line(march(9), "4111.00006", "707", 7000),
        Line(march(12), "8035", "", 7000),  // a blank side never counts as a partner account
        Line(march(1), "371", "401.00001", 50000),
        Line(march(5), "628", "401.00001", 23800),
        Line(march(10), "4426", "401.00001", 1900),
        Line(march(10), "2131", "401.00001", 10000),
        Line(march(10), "471", "401.00001", 4300),
        Line(march(20), "401.00001", "5121", 45000),
        Line(march(12), "2133", "404.00001", 90000),
        Line(march(2), "371", "401.00002", 100000),
        Line(march(3), "371", "401.00003", 49750),
        Line(april(1), "401.00001", "4111.00001", 60000),
    };
    repositories::test::NumberLines(firm);
    return firm;
}

//! Firm 0002 "Fără Tabele SRL": none of the optional tables and no C_CONF
//! row; one sale of 100.00, a purchase of 200.00 on 401.00001 and one of
//! 50.00 on 4511, all open at 31 March.
inline SagaFirm FirmWithoutOptionalTables() {
    using repositories::test::Line;
    using repositories::test::Ymd;
    SagaFirm firm = repositories::test::NamedFirm(2, "Fără Tabele SRL");
    firm.tables = {false, false, false, false, false};
    firm.clients = {OpenItemsPartner("00001", "Alfa SRL", "4111.00001")};
    firm.suppliers = {OpenItemsPartner("00001", "Furnizor Unu SRL", "401.00001")};
    firm.sales = {OpenInvoice(1, Ymd(2024, 3, 1), Ymd(2024, 3, 1), "00001", 10000, "4111.00001")};
    firm.purchases = {OpenInvoice(2, Ymd(2024, 3, 1), Ymd(2024, 3, 1), "00001", 20000, "401.00001"),
                      OpenInvoice(3, Ymd(2024, 3, 1), Ymd(2024, 3, 1), "00001", 5000, "4511")};
    firm.ledger = {Line(Ymd(2024, 3, 1), "4111.00001", "707", 10000), Line(Ymd(2024, 3, 1), "371", "401.00001", 20000)};
    repositories::test::NumberLines(firm);
    return firm;
}

inline SagaInstallationData OpenItemsBooks() {
    return repositories::test::InstallationOf({ScadenteFirm(), FirmWithoutOptionalTables()});
}

}  // namespace tallyvane::testing
