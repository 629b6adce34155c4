#pragma once

// Test support only (no production code includes it): hand-made books of
// clients and suppliers whose balances are worked out by hand in the tests,
// one firm kept in double entry and two kept in single entry. Amounts in bani.

#include <optional>
#include <string>
#include <utility>

#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories::test {

using testing::SagaAccountSettings;
using testing::SagaCurrencyDocument;
using testing::SagaDocument;
using testing::SagaPartner;

inline SagaPartner Partner(std::string code, std::string name, std::string account) {
    SagaPartner partner;
    partner.code = std::move(code);
    partner.name = std::move(name);
    partner.account = std::move(account);
    return partner;
}

//! A posting naming a journal and a partner code, as Saga's bank and cash notes do.
inline SagaLedgerLine Posting(std::chrono::year_month_day date, std::string debit, std::string credit, Bani amount,
                              std::string journal, std::string partner = "") {
    SagaLedgerLine line = Line(date, std::move(debit), std::move(credit), amount);
    line.journal = std::move(journal);
    line.partner_code = std::move(partner);
    return line;
}

inline SagaDocument Document(int id, std::chrono::year_month_day date, std::string partner, std::string type, Bani base,
                             Bani total, std::string account, bool validated = true) {
    SagaDocument document;
    document.id = id;
    document.number = std::to_string(id);
    document.date = document.due = date;
    document.partner_code = std::move(partner);
    document.type = std::move(type);
    document.base = base;
    document.vat = total - base;
    document.total = total;
    document.account = std::move(account);
    document.validated = validated;
    return document;
}

//! A double-entry firm for March 2024 (all in lei):
//!
//!   clients   00001 Beta Construct, 4111.00001: 1000 invoiced in 2023, nothing since;
//!             00017 and 00023 share 4111.00023 (00023 owns it): 500 on 1 March, 200 collected
//!             on 31 March, 99 collected on 1 April;
//!             00041 and 00042 share 4111.00040, neither owns it: 300 in March;
//!             a record without a code on 4111.00099: 70 in March;
//!             AB on 4111.AB (10) and ab on 4111.ab (20): two accounts;
//!             00005 Delta, 4111.00005: paid 250 in advance in 2023;
//!             no record: 4111 itself collected 40, 4111.999 (named in the chart) 60,
//!             4111.998 (named blank) 5
//!   suppliers 00001, 401.00001: 100 invoiced and paid in 2023;
//!             00002 on 404.00002: a fixed asset of 5000 in March;
//!             00004, 401.00004: 1190 in February, paid in March in one payment for two invoices;
//!             no record: 401.00057 80, 404.00003 10 in March
inline SagaFirm PartnerLedgerFirm(int id, std::string code) {
    SagaFirm firm;
    firm.id = id;
    firm.code = std::move(code);
    firm.name = "Parteneri Dubla SRL";
    firm.cif = "RO10000008";
    firm.first_year = 2023;
    firm.clients = {
        Partner("00001", "Beta Construct SRL", "4111.00001"),  Partner("00017", "Vechi Nume SRL", "4111.00023"),
        Partner("00023", "Gama Trade SRL", "4111.00023"),      Partner("00041", "Primul Comun SRL", "4111.00040"),
        Partner("00042", "Al Doilea Comun SRL", "4111.00040"), Partner("", "Client Fără Cod SRL", "4111.00099"),
        Partner("AB", "Litere Mari SRL", "4111.AB"),           Partner("ab", "litere mici SRL", "4111.ab"),
        Partner("00005", "Delta Avans SRL", "4111.00005"),
    };
    firm.clients[5].null_code = true;
    firm.clients[0].cif = "RO123";
    firm.clients[0].county = "CJ";
    firm.suppliers = {
        Partner("00001", "Furnizor Unu SRL", "401.00001"),
        Partner("00002", "Utilaje Doi SRL", "404.00002"),
        Partner("00004", "Marfă Patru SRL", "401.00004"),
    };
    const auto march = [](unsigned day) { return Ymd(2024, 3, day); };
    firm.ledger = {
        Line(Ymd(2023, 10, 1), "4111.00001", "707", 100000),
        Line(Ymd(2023, 11, 1), "5121", "4111.00005", 25000),
        Line(Ymd(2023, 5, 1), "371", "401.00001", 10000),
        Line(Ymd(2023, 6, 1), "401.00001", "5121", 10000),
        Line(Ymd(2024, 2, 1), "371", "401.00004", 119000),
        Line(march(1), "4111.00023", "707", 50000),
        Line(march(31), "5121", "4111.00023", 20000),
        Line(Ymd(2024, 4, 1), "5121", "4111.00023", 9900),
        Line(march(5), "4111.00040", "707", 30000),
        Line(march(6), "4111.00099", "707", 7000),
        Line(march(7), "4111.AB", "707", 1000),
        Line(march(7), "4111.ab", "707", 2000),
        Line(march(8), "5121", "4111", 4000),
        Line(march(8), "4111.999", "707", 6000),
        Line(march(8), "4111.998", "707", 500),
        Line(march(9), "2131", "404.00002", 500000),
        Line(march(10), "401.00004", "5121", 119000),
        Line(march(11), "371", "401.00057", 8000),
        Line(march(11), "2131", "404.00003", 1000),
    };
    NumberLines(firm);
    // The payment of 1190 settles two invoices, as Saga records it.
    firm.purchases = {Document(1, Ymd(2024, 2, 1), "00004", "F", 50000, 59500, "401.00004"),
                      Document(2, Ymd(2024, 2, 1), "00004", "F", 50000, 59500, "401.00004")};
    firm.settlements = {{1, 17, 1, march(10), 59500}, {2, 17, 2, march(10), 59500}};
    firm.chart = {
        {"4111.999", "  Client ocazional ", "A", 0, std::nullopt},
        {"4111.998", "   ", "A", 0, std::nullopt},
    };
    return firm;
}

//! A single-entry firm for March 2024 (all in lei), configured with 4111,
//! 461, 401, 404 and 462:
//!
//!   clients   00001 Alfa Client, 4111.00001: 1000 invoiced in February and 100 collected;
//!             in March a "T" invoice of 595 on a base of 500, an export of 1 EUR at 4.005,
//!             an article of 50, collections of 400 and (against 462) 15; a type "A"
//!             invoice, an unvalidated one, one on account 5121 and one in April count
//!             nowhere; 25 credited to 461.01 against 401.00001 is a compensation;
//!             00017 and 00023 share 4111.00023: 300 and 700 invoiced, 1000 collected in
//!             one receipt that settles both invoices;
//!             00030 has no analytic account: 120 invoiced on 4111;
//!             00099 has no record: 150 and 50 invoiced;
//!             300 collected on 4111 itself in March (unattributed), 80 in February (dropped)
//!   suppliers 00001 Unu Furnizor, 401.00001: 1190 invoiced in February; in March a "T"
//!             invoice on a base of 200, an associated one of 238, an article of 30,
//!             1000 paid and 25 compensated;
//!             00002 Ion Popescu, an individual (tax code "1"): 1000 invoiced, 53 withheld;
//!             two records coded 00003 on 401.00003: 500 invoiced, counted once;
//!             00004 Extern GmbH (foreign): 100 EUR associated and 200 EUR in INTRD at 4.975;
//!             60 paid on 401 itself (unattributed)
inline SagaFirm PartidaSimplaFirm(int id, std::string code) {
    SagaFirm firm;
    firm.id = id;
    firm.code = std::move(code);
    firm.name = "Simplă Servicii PFA";
    firm.cif = "10000016";
    firm.first_year = 2024;
    firm.settings = SagaAccountSettings{"4111", "461", "401", "404", "462"};
    firm.clients = {
        Partner("00001", "Alfa Client SRL", "4111.00001"),
        Partner("00017", "Vechi SRL", "4111.00023"),
        Partner("00023", "Gama SRL", "4111.00023"),
        Partner("00030", "Fără Cont SRL", ""),
    };
    firm.clients[0].cif = "RO777";
    firm.clients[0].county = "IS";
    firm.suppliers = {
        Partner("00001", "Unu Furnizor SRL", "401.00001"), Partner("00002", "Ion Popescu", "401.00002"),
        Partner("00003", "Dublu SRL", "401.00003"),        Partner("00003", "Dublu SRL (copie)", "401.00003"),
        Partner("00004", "Extern GmbH", "401.00004"),
    };
    for (SagaPartner& supplier : firm.suppliers) supplier.kind = "I";
    firm.suppliers[1].tax_code = "1";
    firm.suppliers[4].kind = "E";

    const auto march = [](unsigned day) { return Ymd(2024, 3, day); };
    firm.sales = {
        Document(1, Ymd(2024, 2, 10), "00001", "F", 84034, 100000, "4111.00001"),
        Document(2, march(5), "00001", "T", 50000, 59500, "4111.00001"),
        Document(3, march(6), "00001", "A", 9900, 9900, "4111.00001"),
        Document(4, march(7), "00001", "F", 7700, 7700, "4111.00001", false),
        Document(5, march(8), "00017", "F", 30000, 30000, "4111.00023"),
        Document(6, march(9), "00023", "F", 70000, 70000, "4111.00023"),
        Document(7, march(10), "00099", "F", 15000, 15000, "4111.00099"),
        Document(8, march(11), "00099", "F", 5000, 5000, "4111.00099"),
        Document(9, march(12), "00030", "F", 12000, 12000, "4111"),
        Document(10, Ymd(2024, 4, 2), "00001", "F", 99900, 99900, "4111.00001"),
        Document(11, march(13), "00001", "F", 6000, 6000, "5121"),
    };
    SagaCurrencyDocument export_sale;
    export_sale.id = 1;
    export_sale.number = "EXP1";
    export_sale.date = march(14);
    export_sale.partner_code = "00001";
    export_sale.type = "T";
    export_sale.value = 100;
    export_sale.rate = 40050;
    export_sale.account = "4111.00001";
    firm.export_sales = {export_sale};

    firm.purchases = {
        Document(1, Ymd(2024, 2, 5), "00001", "F", 100000, 119000, "401.00001"),
        Document(2, march(5), "00002", "F", 100000, 100000, "401.00002"),
        Document(3, march(6), "00003", "F", 42017, 50000, "401.00003"),
        Document(4, march(7), "00001", "T", 20000, 23800, "401.00001"),
    };
    SagaCurrencyDocument associated_lei;
    associated_lei.id = 1;
    associated_lei.number = "A1";
    associated_lei.date = march(8);
    associated_lei.partner_code = "00001";
    associated_lei.currency = "RON";
    associated_lei.value_lei = 20000;
    associated_lei.total = 23800;
    associated_lei.account = "401.00001";
    SagaCurrencyDocument associated_euro;
    associated_euro.id = 2;
    associated_euro.number = "A2";
    associated_euro.date = march(8);
    associated_euro.partner_code = "00004";
    associated_euro.value = 10000;
    associated_euro.rate = 49750;
    associated_euro.vat = 9453;
    associated_euro.vat_rate = 49750;
    associated_euro.account = "401.00004";
    firm.associated_purchases = {associated_lei, associated_euro};
    SagaCurrencyDocument intrd;
    intrd.id = 1;
    intrd.number = "DE1";
    intrd.date = march(9);
    intrd.partner_code = "00004";
    intrd.value = 20000;
    intrd.rate = 49750;
    intrd.vat = 18905;
    intrd.vat_rate = 49750;
    intrd.account = "401.00004";
    firm.currency_purchases = {intrd};

    firm.ledger = {
        // clients
        Posting(Ymd(2024, 2, 20), "5121", "4111.00001", 10000, "Banca", "00001"),
        Posting(march(15), "4111.00001", "766", 5000, "Diverse"),
        Posting(march(15), "4111.00001", "707", 99900, "Iesiri", "00001"),
        Posting(march(20), "5121", "4111.00001", 40000, "Banca", "00001"),
        Posting(march(21), "5121", "4111.00023", 100000, "Banca", "00023"),
        Posting(march(22), "5121", "4111", 30000, "Banca", "00001"),
        Posting(Ymd(2024, 2, 22), "5121", "4111", 8000, "Banca"),
        Posting(march(23), "401.00001", "461.01", 2500, "Diverse", "00001"),
        Posting(march(24), "462.01", "4111.00001", 1500, "Diverse", "00001"),
        // suppliers
        Posting(march(10), "6022", "401.00001", 3000, "Diverse"),
        Posting(march(10), "371", "401.00002", 100000, "Intrari", "00002"),
        Posting(march(20), "401.00001", "5121", 100000, "Banca", "00001"),
        Posting(march(25), "401", "5121", 6000, "Banca"),
    };
    NumberLines(firm);
    // The receipt of 1000 settles the invoices of 00017 and 00023 in two parts.
    firm.settlements = {{1, 5, 5, march(21), 30000}, {2, 5, 6, march(21), 70000}};
    return firm;
}

//! A single-entry firm of an older Saga: no EXPORT, INTRD or INTRARI_ASOC
//! tables, and no supplier account configured (C_CONF.FUR blank), so only
//! 404, 462, 4511 and 4531 carry supplier documents. In March 2024: client
//! 00001 invoiced 200; supplier 00001 invoiced 100 on 404.00001, supplier
//! 00002 350 on 401.00002 (not read).
inline SagaFirm PartidaSimplaOlderFirm(int id, std::string code) {
    SagaFirm firm;
    firm.id = id;
    firm.code = std::move(code);
    firm.name = "Veche Atelier II";
    firm.cif = "10000024";
    firm.settings = SagaAccountSettings{"4111", "461", "", "404", "462"};
    firm.tables = {false, false, false, false, false};
    firm.clients = {Partner("00001", "Client Vechi SRL", "4111.00001")};
    firm.suppliers = {Partner("00001", "Furnizor Imobilizări SRL", "404.00001"),
                      Partner("00002", "Furnizor Obișnuit SRL", "401.00002")};
    firm.sales = {Document(1, Ymd(2024, 3, 4), "00001", "F", 20000, 20000, "4111.00001")};
    firm.purchases = {Document(1, Ymd(2024, 3, 5), "00001", "F", 10000, 10000, "404.00001"),
                      Document(2, Ymd(2024, 3, 6), "00002", "F", 35000, 35000, "401.00002")};
    return firm;
}

//! Firm 0001 kept in double entry, 0002 and 0003 in single entry (the
//! repositories do not ask which).
inline testing::SagaInstallationData PartnerBooks() {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    data.firms = {PartnerLedgerFirm(1, "0001"), PartidaSimplaFirm(2, "0002"), PartidaSimplaOlderFirm(3, "0003")};
    data.firms[0].tables = {false, false, false, false, false};
    return data;
}

//! A Saga PS installation of the two single-entry firms, as 0001 and 0002.
inline testing::SagaInstallationData PartidaSimplaBooks() {
    testing::SagaInstallationData data;
    data.product = testing::FixtureProduct::PartidaSimpla;
    data.people = {{1, "Ionescu", "Elena"}};
    data.firms = {PartidaSimplaFirm(1, "0001"), PartidaSimplaOlderFirm(2, "0002")};
    for (testing::SagaFirm& firm : data.firms) firm.taxpayer_kind.clear();
    return data;
}

}  // namespace tallyvane::repositories::test
