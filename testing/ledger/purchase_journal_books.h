#pragma once

// Test support only (no production code includes it): the hand-made purchase
// books that the purchase journal's reading, its report and its golden files
// are checked over.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/vat_journal_test_books.h"

namespace tallyvane::repositories::test {

using testing::Bani;
using testing::SagaCurrencyDocument;
using testing::SagaDocument;
using testing::SagaDocumentLine;
using testing::SagaPartner;

inline SagaDocumentLine NoAccount(Bani value, int rate, Bani vat) {
    SagaDocumentLine line = DocumentLine("", value, rate, vat);
    line.account.reset();
    return line;
}

inline SagaPartner Supplier(std::string code, std::string name, std::optional<std::string> kind) {
    return test::KindPartner(std::move(code), std::move(name), std::move(kind), "401");
}

//! A validated purchase in lei of type "F", numbered "C" and its id.
inline SagaDocument Purchase(int id, std::chrono::year_month_day date, std::string supplier,
                             std::vector<SagaDocumentLine> lines) {
    return test::LineDocument(id, date, std::move(supplier), std::move(lines), "401", "C");
}

inline SagaDocument CashVat(SagaDocument document) {
    document.cash_vat = 1;
    return document;
}

inline SagaDocument OfType(SagaDocument document, std::string type) {
    document.type = std::move(type);
    return document;
}

//! A validated purchase in euro at `vat_rate` lei (4 places), VAT in lei.
inline SagaCurrencyDocument CurrencyPurchase(int id, std::chrono::year_month_day date, std::string supplier,
                                             testing::Rate4 vat_rate, std::vector<SagaDocumentLine> lines) {
    SagaCurrencyDocument document;
    document.id = id;
    document.number = "V" + std::to_string(id);
    document.date = date;
    document.due = date;
    document.partner_code = supplier;
    document.partner_name = "Furnizor " + supplier;
    document.rate = vat_rate;
    document.vat_rate = vat_rate;
    document.account = "401." + supplier;
    document.lines = std::move(lines);
    return document;
}

//! An associated document of `total` lei with `vat` lei of VAT.
inline SagaCurrencyDocument Associated(int id, std::chrono::year_month_day date, std::string supplier, Bani total,
                                       Bani vat, std::optional<int> linked = std::nullopt) {
    SagaCurrencyDocument document;
    document.id = id;
    document.number = "A" + std::to_string(id);
    document.date = date;
    document.due = date;
    document.partner_code = supplier;
    document.total = total;
    document.value_lei = total;
    document.vat = vat;
    document.rate = 10000;
    document.account = "401." + supplier;
    document.linked_invoice = linked;
    return document;
}

//! Firm 0001 "Cumpărări Test SRL", read for March 2024 (purchases in lei and
//! in euro) and August 2025 (associated documents). Suppliers: 00001 domestic
//! (no partner kind), 00002 outside the EU ("E"), 00003 within it ("I"),
//! 00004 an individual whose tax Saga withholds.
//!
//!   1   19 % 1000.00 + 190.00; 19 % "N50" 200.00 + 38.00; 9 % "I" 100.00 + 9.00; 0 % 50.00;
//!       19 % 10.00 + 1.90 without an account; 70.00 on 8035 (left out)
//!   2   0 % 300.00 and a 19 % line worth nothing
//!   3   19 % 100.00 + 19.00; 0 % 0.50 on 461.SGR and 0.40 on 2678 (both left out)
//!   4-8 type "A", "n", "N", unvalidated, from 00004: never listed
//!   9   ordinary, 29 February; 10 ordinary, 31 March; 16 locked on 29 February
//!   11  from 00002: 19 % 1000.00 + 190.00 on 371, 0 % 400.00, 24 % 100.00 + 24.00
//!   12  VAT on receipt, 20 March: 19 % 1000.00 + 190.00 and 0.50 on 461.SGR; 500.00 paid on 25 March
//!   13  VAT on receipt, 15 January: 19 % 100.00 + 19.00, paid in full in February
//!   14  VAT on receipt, 20 January: 19 % 100.00 + 19.00, 9 % 100.00 + 9.00, 0 % 30.00; 119.00 paid in February
//!   15  VAT on receipt, 25 March, nothing paid
//!
//!   euro 101  from 00003 at 5.0000: 19 % 100.00 EUR (VAT 95.00) on 371 and 50.00 EUR (VAT 47.50) on 628
//!        102  from 00002, type "N": 19 % VAT 190.00 whatever its 999.00 EUR
//!        103  type "n": not listed
//!        104  from 00003 at 0.5000: three 0.01 EUR lines at 19 % on 371, 3712 and 3713
//!        105  from 00003 at 1.0000: 24 % 100.00 EUR (VAT 24.00) on 371
//!        106  VAT on receipt from 00003 at 5.0000: 19 % 100.00 EUR (VAT 95.00); 119.00 paid on 20 March
//!
//!   associated (August 2025; registration cancelled on 15 August)
//!        201  dated 5 August, the supplier's document 31 July: 1190.00 with 190.00 VAT, linked to euro 101
//!        202  1 August: 1210.00 with 210.00 VAT, linked to purchase 1
//!        203  VAT 0: 500.00
//!        204  linked to a document without lines: 121.00 with 21.00 VAT
//!        205  from 00002, type "F": not listed; 206 from 00002, type "T": listed
//!        207  20 August, after the cancellation: 121.00 with 21.00 VAT
inline testing::SagaInstallationData PurchaseBooks() {
    testing::SagaFirm firm = test::NamedFirm(1, "Cumpărări Test SRL");
    firm.suppliers = {Supplier("00001", "Intern SRL", std::nullopt), Supplier("00002", "Extern LLC", "E"),
                      Supplier("00003", "Intra GmbH", "I"), Supplier("00004", "Persoană Fizică", std::nullopt)};
    firm.suppliers[3].tax_code = "D";
    const auto march = [](unsigned day) { return Ymd(2024, 3, day); };
    firm.purchases = {
        Purchase(1, march(5), "00001",
                 {DocumentLine("371", 100000, 19, 19000), DocumentLine("6022", 20000, 19, 3800, "N50"),
                  DocumentLine("6022", 10000, 9, 900, "I"), DocumentLine("628", 5000, 0, 0), NoAccount(1000, 19, 190),
                  DocumentLine("8035", 7000, 0, 0)}),
        Purchase(2, march(6), "00001", {DocumentLine("628", 30000, 0, 0), DocumentLine("371", 0, 19, 0)}),
        Purchase(
            3, march(7), "00001",
            {DocumentLine("371", 10000, 19, 1900), DocumentLine("461.SGR", 50, 0, 0), DocumentLine("2678", 40, 0, 0)}),
        OfType(Purchase(4, march(8), "00001", {DocumentLine("371", 10000, 19, 1900)}), "A"),
        OfType(Purchase(5, march(8), "00001", {DocumentLine("371", 10000, 19, 1900)}), "n"),
        OfType(Purchase(6, march(8), "00001", {DocumentLine("371", 10000, 19, 1900)}), "N"),
        Purchase(7, march(8), "00001", {DocumentLine("371", 10000, 19, 1900)}),
        Purchase(8, march(8), "00004", {DocumentLine("371", 10000, 19, 1900)}),
        Purchase(9, Ymd(2024, 2, 29), "00001", {DocumentLine("371", 10000, 19, 1900)}),
        Purchase(10, march(31), "00001", {DocumentLine("371", 10000, 19, 1900)}),
        Purchase(11, march(15), "00002",
                 {DocumentLine("371", 100000, 19, 19000), DocumentLine("628", 40000, 0, 0),
                  DocumentLine("371", 10000, 24, 2400)}),
        CashVat(Purchase(12, march(20), "00001",
                         {DocumentLine("371", 100000, 19, 19000), DocumentLine("461.SGR", 50, 0, 0)})),
        CashVat(Purchase(13, Ymd(2024, 1, 15), "00001", {DocumentLine("371", 10000, 19, 1900)})),
        CashVat(Purchase(14, Ymd(2024, 1, 20), "00001",
                         {DocumentLine("371", 10000, 19, 1900), DocumentLine("371", 10000, 9, 900),
                          DocumentLine("628", 3000, 0, 0)})),
        CashVat(Purchase(15, march(25), "00001", {DocumentLine("371", 20000, 19, 3800)})),
        Purchase(16, march(8), "00001", {DocumentLine("371", 10000, 19, 1900)}),
    };
    firm.purchases[6].validated = false;
    firm.purchases[15].lock_date = Ymd(2024, 2, 29);
    firm.currency_purchases = {
        CurrencyPurchase(101, march(5), "00003", 50000,
                         {DocumentLine("371", 10000, 19, 9500), DocumentLine("628", 5000, 19, 4750)}),
        CurrencyPurchase(102, march(6), "00002", 49000, {DocumentLine("371", 99900, 19, 19000)}),
        CurrencyPurchase(103, march(6), "00002", 49000, {DocumentLine("371", 10000, 19, 9310)}),
        CurrencyPurchase(
            104, march(7), "00003", 5000,
            {DocumentLine("371", 1, 19, 0), DocumentLine("3712", 1, 19, 0), DocumentLine("3713", 1, 19, 0)}),
        CurrencyPurchase(105, march(8), "00003", 10000, {DocumentLine("371", 10000, 24, 2400)}),
        CurrencyPurchase(106, march(10), "00003", 50000, {DocumentLine("371", 10000, 19, 9500)}),
    };
    firm.currency_purchases[1].type = "N";
    firm.currency_purchases[2].type = "n";
    firm.currency_purchases[5].cash_vat = 1;
    firm.settlements = {
        {1, 1, 12, march(25), 50000},
        {2, 2, 13, Ymd(2024, 2, 10), 11900},
        {3, 3, 14, Ymd(2024, 2, 12), 11900},
        {4, 4, 106, march(20), 11900},
    };
    const auto august = [](unsigned day) { return Ymd(2025, 8, day); };
    firm.associated_purchases = {
        Associated(201, august(5), "00003", 119000, 19000, 101), Associated(202, august(1), "00003", 121000, 21000, 1),
        Associated(203, august(2), "00001", 50000, 0),           Associated(204, august(3), "00003", 12100, 2100, 999),
        Associated(205, august(4), "00002", 12100, 2100),        Associated(206, august(4), "00002", 12100, 2100),
        Associated(207, august(20), "00003", 12100, 2100, 101),
    };
    firm.associated_purchases[0].document_date = Ymd(2025, 7, 31);
    firm.associated_purchases[5].type = "T";
    firm.vat_events = {{1, Ymd(2010, 1, 1), "Inregistrare in scopuri de TVA lunara"},
                       {2, august(15), "Anulare inregistrare in scopuri de TVA"}};

    // Firm 0002 has none of the optional tables; firm 0003 has no GETTVA
    // and no RO prefix, and an associated document of 1 August 2025.
    testing::SagaFirm bare = test::NamedFirm(2, "Fără Tabele SRL");
    bare.tables = {false, false, false, false, false};
    bare.suppliers = {Supplier("00001", "Intern SRL", std::nullopt)};
    bare.purchases = {Purchase(1, march(5), "00001", {DocumentLine("371", 10000, 19, 1900)})};
    testing::SagaFirm unknown = test::NamedFirm(3, "Fără GETTVA SRL");
    unknown.cif = "10000003";
    unknown.tables.vat_status = false;
    unknown.suppliers = {Supplier("00003", "Intra GmbH", "I")};
    unknown.associated_purchases = {Associated(1, august(1), "00003", 12100, 2100)};
    return test::InstallationOf({std::move(firm), std::move(bare), std::move(unknown)});
}

}  // namespace tallyvane::repositories::test
