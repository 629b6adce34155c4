#pragma once

// Test support only (no production code includes it): the hand-made sales
// books the sales journal's reads, its report and its golden files share.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/vat_journal_test_books.h"

namespace tallyvane::repositories::test {

namespace sales_books {

using testing::SagaCurrencyDocument;
using testing::SagaDocument;
using testing::SagaDocumentLine;
using testing::SagaPartner;

inline SagaPartner Partner(std::string code, std::string name, std::optional<std::string> kind, std::string root) {
    return test::KindPartner(std::move(code), std::move(name), std::move(kind), root);
}

//! A validated document in lei of type "F", numbered "F" and its id.
inline SagaDocument Document(int id, std::chrono::year_month_day date, std::string partner,
                             std::vector<SagaDocumentLine> lines, std::string root = "4111") {
    return test::LineDocument(id, date, std::move(partner), std::move(lines), root, "F");
}

inline SagaDocument With(SagaDocument document, std::string type, std::optional<int> cash_vat = 0) {
    document.type = std::move(type);
    document.cash_vat = cash_vat;
    return document;
}

//! A validated sale in euro, its lines in lei.
inline SagaCurrencyDocument Export(int id, std::chrono::year_month_day date, std::string type,
                                   std::vector<SagaDocumentLine> lines) {
    SagaCurrencyDocument document;
    document.id = id;
    document.number = "E" + std::to_string(id);
    document.date = date;
    document.due = date;
    document.partner_code = "00002";
    document.type = std::move(type);
    document.rate = 49750;
    document.account = "4111.00002";
    for (const SagaDocumentLine& line : lines) document.total += line.value + line.vat;
    document.lines = std::move(lines);
    return document;
}

//! A purchase in euro under reverse charge, VAT in lei at `vat_rate`.
inline SagaCurrencyDocument CurrencyPurchase(int id, std::string supplier, testing::Rate4 vat_rate,
                                             std::vector<SagaDocumentLine> lines) {
    SagaCurrencyDocument document;
    document.id = id;
    document.number = "V" + std::to_string(id);
    document.date = Ymd(2024, 3, 11);
    document.due = document.date;
    document.partner_code = supplier;
    document.type = "T";
    document.rate = vat_rate;
    document.vat_rate = vat_rate;
    document.account = "401." + supplier;
    document.lines = std::move(lines);
    return document;
}

}  // namespace sales_books

//! Firm 0001 "Vânzări Test SRL", read for March 2024. Clients: 00001 domestic,
//! 00002 within the EU ("I"), 00003 outside it ("E").
//!
//!   1   19 % 1000.00 + 190.00 on 704, 9 % 200.00 + 18.00 and 5 % 100.00 + 5.00 on 707, 0 % 50.00 and
//!       a line worth nothing on 704, an advance 100.00 + 19.00 on 419, a discount -50.00 - 9.50 on 709
//!   2   client 00002: 0 % 300.00 on 707, 200.00 on 704, 100.00 on 7071
//!   3   19 % 100.00 + 19.00; 0 % 0.50 on 461.SGR and 10.00 "Bacsis ospătar" (both left out)
//!   4-6 types "A", "R", "n", 100.00 on 707 each; 7 unvalidated; 8 without a type
//!   9   29 February; 10 31 March, 100.00 + 19.00 on 704 and 40.00 on 711; 11 1 March
//!   12  VAT on receipt, 20 March: 19 % 1000.00 + 190.00; 595.00 collected on 25 March
//!   13  VAT on receipt, 15 January: 19 % 100.00 + 19.00, collected in full in February
//!   14  VAT on receipt, 20 January: 19 % 100.00 + 19.00 and 5.00 on 461.SGR, nothing collected
//!   15  VAT on receipt, 25 March, nothing collected
//!   20  2 March, a take-over of 500.00 posted only against 891; 21 the same day, posted against 704
//!
//!   euro 1  type "E", 0 % 49.75 on 707; 2 type "X" 1000.00 on 707; 3 without a type; 5 locked in February
//!        4  type "F" under VAT on receipt: 19 % 100.00 + 19.00 on 704, 0 % 10.00 on 5121 (left out),
//!           20.00 on 5323, 30.00 on 8035 (left out)
//!
//!   purchases under reverse charge: 42 (19 % 1000.00 + 190.00, and 50.00 on 8035); 43 owed on 457,
//!   44 on 463.1, 45 from an individual whose tax is withheld; in euro 42 from outside the EU (VAT
//!   190.00 at 19 %) and 46 from within it (100.01 EUR at 4.9751 plus 0.50 excise, VAT 94.63)
//!
//!   ledger in March: 4111 = 704 1000.00, 4111 = 707 500.00, "" = 707 99.00 (one side blank),
//!   4111.00001 = 891 500.00 and 4111.00002 = 704 300.00 on the 2nd; 4111 = 707 70.00 in February
inline testing::SagaInstallationData SalesBooks() {
    using namespace sales_books;

    testing::SagaFirm firm = test::NamedFirm(1, "Vânzări Test SRL");
    firm.clients = {Partner("00001", "Alfa SRL", std::nullopt, "4111"), Partner("00002", "Beta GmbH", "I", "4111"),
                    Partner("00003", "Gamma LLC", "E", "4111")};
    firm.suppliers = {Partner("00001", "Intern SRL", std::nullopt, "401"), Partner("00002", "Extern LLC", "E", "401"),
                      Partner("00003", "Intra GmbH", "I", "401"),
                      Partner("00004", "Persoană Fizică", std::nullopt, "401")};
    firm.suppliers[3].tax_code = "D";
    const auto march = [](unsigned day) { return Ymd(2024, 3, day); };
    firm.sales = {
        Document(1, march(5), "00001",
                 {DocumentLine("704", 100000, 19, 19000), DocumentLine("707", 20000, 9, 1800),
                  DocumentLine("707", 10000, 5, 500), DocumentLine("704", 5000, 0, 0), DocumentLine("704", 0, 0, 0),
                  DocumentLine("419", 10000, 19, 1900), DocumentLine("709", -5000, 19, -950)}),
        Document(
            2, march(6), "00002",
            {DocumentLine("707", 30000, 0, 0), DocumentLine("704", 20000, 0, 0), DocumentLine("7071", 10000, 0, 0)}),
        Document(3, march(7), "00001",
                 {DocumentLine("704", 10000, 19, 1900), DocumentLine("461.SGR", 50, 0, 0),
                  DocumentLine("704", 1000, 0, 0, std::nullopt, "Bacsis ospătar")}),
        With(Document(4, march(8), "00001", {DocumentLine("707", 10000, 0, 0)}), "A"),
        With(Document(5, march(8), "00001", {DocumentLine("707", 10000, 0, 0)}), "R"),
        With(Document(6, march(8), "00001", {DocumentLine("707", 10000, 0, 0)}), "n"),
        Document(7, march(8), "00001", {DocumentLine("707", 10000, 0, 0)}),
        Document(8, march(8), "00001", {DocumentLine("704", 10000, 19, 1900)}),
        Document(9, Ymd(2024, 2, 29), "00001", {DocumentLine("704", 10000, 19, 1900)}),
        Document(10, march(31), "00001", {DocumentLine("704", 10000, 19, 1900), DocumentLine("711", 4000, 0, 0)}),
        Document(11, march(1), "00001", {DocumentLine("704", 10000, 19, 1900)}),
        With(Document(12, march(20), "00001", {DocumentLine("704", 100000, 19, 19000)}), "F", 1),
        With(Document(13, Ymd(2024, 1, 15), "00001", {DocumentLine("704", 10000, 19, 1900)}), "F", 1),
        With(Document(14, Ymd(2024, 1, 20), "00001",
                      {DocumentLine("704", 10000, 19, 1900), DocumentLine("461.SGR", 500, 0, 0)}),
             "F", 1),
        With(Document(15, march(25), "00001", {DocumentLine("704", 20000, 19, 3800)}), "F", 1),
        Document(20, march(2), "00001", {DocumentLine("707", 50000, 0, 0, std::nullopt, "Sold preluat")}),
        Document(21, march(2), "00002", {DocumentLine("704", 30000, 0, 0)}),
    };
    firm.sales[6].validated = false;
    firm.sales[7].type_missing = true;
    firm.settlements = {{1, 1, 12, march(25), 59500}, {2, 2, 13, Ymd(2024, 2, 10), 11900}};
    firm.export_sales = {
        Export(1, march(5), "E", {DocumentLine("707", 4975, 0, 0)}),
        Export(2, march(6), "X", {DocumentLine("707", 100000, 0, 0)}),
        Export(3, march(7), "F", {DocumentLine("707", 10000, 0, 0)}),
        Export(4, march(8), "F",
               {DocumentLine("704", 10000, 19, 1900), DocumentLine("5121", 1000, 0, 0),
                DocumentLine("5323", 2000, 0, 0), DocumentLine("8035", 3000, 0, 0)}),
        Export(5, march(9), "F", {DocumentLine("707", 10000, 0, 0)}),
    };
    firm.export_sales[2].type_missing = true;
    firm.export_sales[3].cash_vat = 1;
    firm.export_sales[4].lock_date = Ymd(2024, 2, 29);
    firm.purchases = {
        With(Document(42, march(10), "00001",
                      {DocumentLine("371", 100000, 19, 19000), DocumentLine("8035", 5000, 0, 0)}, "401"),
             "T"),
        With(Document(43, march(10), "00001", {DocumentLine("371", 10000, 19, 1900)}, "457"), "T"),
        With(Document(44, march(10), "00001", {DocumentLine("371", 10000, 19, 1900)}, "463"), "T"),
        With(Document(45, march(10), "00004", {DocumentLine("371", 10000, 19, 1900)}, "401"), "T"),
    };
    firm.purchases[2].account = "463.1";
    SagaDocumentLine excise = DocumentLine("371", 10001, 19, 9463);
    excise.excise = 50;
    firm.currency_purchases = {CurrencyPurchase(42, "00002", 49000, {DocumentLine("371", 99900, 19, 19000)}),
                               CurrencyPurchase(46, "00003", 49751, {excise})};
    firm.ledger = {
        test::Line(march(5), "4111", "704", 100000),
        test::Line(march(6), "4111", "707", 50000),
        test::Line(march(7), "", "707", 9900),
        test::Line(march(2), "4111.00001", "891", 50000),
        test::Line(march(2), "4111.00002", "704", 30000),
        test::Line(Ymd(2024, 2, 10), "4111", "707", 7000),
    };
    test::NumberLines(firm);

    // Firm 0002: none of the optional tables, no sales, no ledger.
    testing::SagaFirm bare = test::NamedFirm(2, "Fără Tabele SRL");
    bare.tables = {false, false, false, false, false};
    return test::InstallationOf({std::move(firm), std::move(bare)});
}

}  // namespace tallyvane::repositories::test
