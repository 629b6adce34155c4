#pragma once

// Test support only (no production code includes it): hand-made purchase
// and sales books for a run of several months across a new year, holding
// what decides which months keep a document of the VAT journals.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/purchase_journal_books.h"
#include "testing/ledger/sales_journal_books.h"
#include "testing/ledger/vat_journal_test_books.h"

namespace tallyvane::repositories::test {

namespace run_books {

using testing::SagaCurrencyDocument;
using testing::SagaDocument;
using testing::SagaDocumentLine;

template <class Document>
Document UnderVatOnReceipt(Document document) {
    document.cash_vat = 1;
    return document;
}

template <class Document>
Document LockedOn(Document document, std::chrono::year_month_day lock) {
    document.lock_date = lock;
    return document;
}

//! The document of another type.
template <class Document>
Document OfType(Document document, std::string type) {
    document.type = std::move(type);
    return document;
}

}  // namespace run_books

//! Firm 0001 "Perioade TVA SRL", read month by month from November 2023 to
//! February 2024; December has no document at all. Suppliers and clients:
//! 00001 domestic; suppliers 00002 outside the EU ("E") and 00003 within it
//! ("I"); clients 00002 within the EU and 00003 outside it, 00002 the one of
//! every sale in euro.
//!
//! Purchases in lei:
//!   1   10 October, VAT on receipt, 19 % 1000.00 + 190.00: 500.00 paid in November, 690.00 in January
//!   2   5 November from 00002: 19 % 100.00 + 19.00 on 371, 0 % 50.00 on 628
//!   3   20 November, VAT on receipt, 9 % 200.00 + 18.00, locked on 15 December: 100.00 paid in January
//!   4-5 25 November of types "N" and "A"
//!   6   8 January: 19 % 300.00 + 57.00 and "N50" 100.00 + 19.00, 0 % 40.00
//!   7   31 January, locked on 31 December; 8 1 February, VAT on receipt, nothing paid
//!   9   29 February from 00003: 19 % 100.00 + 19.00 and 9 % 50.00 + 4.50; 10 12 January of type "T"
//! Purchases in euro: 101 15 November from 00003; 102 12 October under VAT on receipt, 119.00 paid in
//! January; 103 10 January, locked on 31 December; 104 of type "n"; 105 14 February of type "T"
//! Associated: 201 5 November linked to 101; 202 12 February without VAT; 203 1 October under VAT on
//! receipt, 60.50 paid in November
//! Sales in lei:
//!   301 3 November to 00003: 19 % 500.00 + 95.00 and 0 % 80.00; 302 15 October, VAT on receipt,
//!   19 % 500.00 + 95.00: 300.00 collected in November, 295.00 in February; 303-304 of types "A" and "n";
//!   305 30 November, VAT on receipt, nothing collected; 306 2 January to 00002, 0 % 100.00 and 60.00;
//!   307 28 February
//! Sales in euro: 401 6 November, 0 % 49.75; 402 15 January, locked on 31 December; 403 20 February of
//! type "X"; 404 10 February of type "E"
inline testing::SagaInstallationData VatJournalRunBooks() {
    using namespace run_books;
    using sales_books::Document;
    using sales_books::Export;
    using sales_books::With;
    using std::chrono::year_month_day;
    using test::Associated;
    using test::CurrencyPurchase;
    using test::Purchase;

    testing::SagaFirm firm = test::NamedFirm(1, "Perioade TVA SRL");
    firm.suppliers = {test::KindPartner("00001", "Intern SRL", std::nullopt, "401"),
                      test::KindPartner("00002", "Extern LLC", "E", "401"),
                      test::KindPartner("00003", "Intra GmbH", "I", "401")};
    firm.clients = {test::KindPartner("00001", "Alfa SRL", std::nullopt, "4111"),
                    test::KindPartner("00002", "Beta GmbH", "I", "4111"),
                    test::KindPartner("00003", "Gamma LLC", "E", "4111")};
    const auto day = [](int y, unsigned m, unsigned d) { return Ymd(y, m, d); };
    const year_month_day locked_in_december = day(2023, 12, 15);
    const year_month_day december_end = day(2023, 12, 31);

    firm.purchases = {
        UnderVatOnReceipt(Purchase(1, day(2023, 10, 10), "00001", {DocumentLine("371", 100000, 19, 19000)})),
        Purchase(2, day(2023, 11, 5), "00002", {DocumentLine("371", 10000, 19, 1900), DocumentLine("628", 5000, 0, 0)}),
        LockedOn(UnderVatOnReceipt(Purchase(3, day(2023, 11, 20), "00001", {DocumentLine("371", 20000, 9, 1800)})),
                 locked_in_december),
        OfType(Purchase(4, day(2023, 11, 25), "00001", {DocumentLine("371", 10000, 19, 1900)}), "N"),
        OfType(Purchase(5, day(2023, 11, 25), "00001", {DocumentLine("371", 10000, 19, 1900)}), "A"),
        Purchase(6, day(2024, 1, 8), "00001",
                 {DocumentLine("371", 30000, 19, 5700), DocumentLine("6022", 10000, 19, 1900, "N50"),
                  DocumentLine("628", 4000, 0, 0)}),
        LockedOn(Purchase(7, day(2024, 1, 31), "00001", {DocumentLine("371", 10000, 19, 1900)}), december_end),
        UnderVatOnReceipt(Purchase(8, day(2024, 2, 1), "00001", {DocumentLine("371", 10000, 19, 1900)})),
        Purchase(9, day(2024, 2, 29), "00003",
                 {DocumentLine("371", 10000, 19, 1900), DocumentLine("371", 5000, 9, 450)}),
        OfType(Purchase(10, day(2024, 1, 12), "00001", {DocumentLine("371", 50000, 19, 9500)}), "T"),
    };
    firm.currency_purchases = {
        CurrencyPurchase(101, day(2023, 11, 15), "00003", 49750, {DocumentLine("371", 10000, 19, 9450)}),
        UnderVatOnReceipt(
            CurrencyPurchase(102, day(2023, 10, 12), "00003", 50000, {DocumentLine("371", 2000, 19, 1900)})),
        LockedOn(CurrencyPurchase(103, day(2024, 1, 10), "00003", 49750, {DocumentLine("371", 10000, 19, 9450)}),
                 december_end),
        OfType(CurrencyPurchase(104, day(2023, 11, 16), "00003", 49750, {DocumentLine("371", 10000, 19, 9450)}), "n"),
        OfType(CurrencyPurchase(105, day(2024, 2, 14), "00003", 49750, {DocumentLine("371", 10000, 19, 9450)}), "T"),
    };
    firm.associated_purchases = {
        Associated(201, day(2023, 11, 5), "00003", 119000, 19000, 101),
        Associated(202, day(2024, 2, 12), "00001", 50000, 0),
        UnderVatOnReceipt(Associated(203, day(2023, 10, 1), "00001", 12100, 2100)),
    };
    firm.sales = {
        Document(301, day(2023, 11, 3), "00003",
                 {DocumentLine("704", 50000, 19, 9500), DocumentLine("707", 8000, 0, 0)}),
        UnderVatOnReceipt(Document(302, day(2023, 10, 15), "00001", {DocumentLine("704", 50000, 19, 9500)})),
        With(Document(303, day(2023, 11, 21), "00001", {DocumentLine("707", 10000, 0, 0)}), "A"),
        With(Document(304, day(2023, 11, 22), "00001", {DocumentLine("707", 10000, 0, 0)}), "n"),
        UnderVatOnReceipt(Document(305, day(2023, 11, 30), "00001", {DocumentLine("704", 10000, 19, 1900)})),
        Document(306, day(2024, 1, 2), "00002", {DocumentLine("707", 10000, 0, 0), DocumentLine("704", 6000, 0, 0)}),
        Document(307, day(2024, 2, 28), "00001", {DocumentLine("704", 10000, 19, 1900)}),
    };
    firm.export_sales = {
        Export(401, day(2023, 11, 6), "F", {DocumentLine("707", 4975, 0, 0)}),
        LockedOn(Export(402, day(2024, 1, 15), "F", {DocumentLine("707", 10000, 0, 0)}), december_end),
        Export(403, day(2024, 2, 20), "X", {DocumentLine("707", 10000, 0, 0)}),
        Export(404, day(2024, 2, 10), "E", {DocumentLine("707", 10000, 0, 0)}),
    };
    firm.settlements = {
        {1, 1, 1, day(2023, 11, 20), 50000},  {2, 2, 1, day(2024, 1, 10), 69000},
        {3, 3, 3, day(2024, 1, 11), 10000},   {4, 4, 102, day(2024, 1, 12), 11900},
        {5, 5, 203, day(2023, 11, 21), 6050}, {6, 6, 302, day(2023, 11, 22), 30000},
        {7, 7, 302, day(2024, 2, 5), 29500},
    };
    firm.vat_events = {{1, day(2010, 1, 1), "Inregistrare in scopuri de TVA lunara"}};
    return test::InstallationOf({std::move(firm)});
}

}  // namespace tallyvane::repositories::test
