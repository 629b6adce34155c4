#pragma once

// Test support only (no production code includes it): hand-made books of
// firms that deal in euro, whose exchange differences are worked out by hand
// in the repository, generator and golden-file tests.

#include <optional>
#include <string>
#include <vector>

#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {

namespace valuta {

inline std::chrono::year_month_day Day(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

//! One posting line of note `note`; amounts in bani.
inline SagaLedgerLine Note(int note, std::chrono::year_month_day date, std::string number, std::string journal,
                           std::string explanation, std::string debit, std::string credit, Bani amount,
                           std::string currency = "EUR") {
    SagaLedgerLine line;
    line.note = note;
    line.document_number = std::move(number);
    line.date = date;
    line.explanation = std::move(explanation);
    line.debit_account = std::move(debit);
    line.credit_account = std::move(credit);
    line.amount = amount;
    line.journal = std::move(journal);
    line.currency = std::move(currency);
    return line;
}

//! One saved revaluation; amounts in bani, the rate in ten-thousandths.
inline SagaRevaluation Saved(int note, int y, int m, std::string account, std::string name, std::string type,
                             Bani balance, Bani balance_currency, std::optional<Rate4> rate, Bani recalculated,
                             Bani difference, std::optional<int> ok = 1) {
    SagaRevaluation row;
    row.note = note;
    row.year = y;
    row.month = m;
    row.account = std::move(account);
    row.name = std::move(name);
    row.type = std::move(type);
    row.balance = balance;
    row.balance_currency = balance_currency;
    row.rate = rate;
    row.recalculated = recalculated;
    row.difference = difference;
    row.ok = ok;
    return row;
}

inline std::vector<SagaAccount> Chart() {
    return {
        {"121", "Profit sau pierdere", "B", 0, std::nullopt},
        {"401.00002", "Furnizor Extern GmbH", "P", 0, std::nullopt},
        {"4111.00001", "Client Extern SA", "A", 0, std::nullopt},
        {"5124", "Conturi la bănci în valută", "A", 0, "EUR"},
        {"665", "Cheltuieli din diferențe de curs valutar", "A", 0, std::nullopt},
        {"765", "Venituri din diferențe de curs valutar", "P", 0, std::nullopt},
    };
}

inline SagaFirm Firm(int id, std::string name, std::string cif) {
    SagaFirm firm;
    firm.id = id;
    firm.code = "000" + std::to_string(id);
    firm.name = std::move(name);
    firm.cif = std::move(cif);
    firm.registry_number = "J40/" + std::to_string(id) + "/2019";
    firm.taxpayer_kind = "J";
    firm.company.admin_family_name = "Georgescu";
    firm.company.admin_given_name = "Elena";
    firm.first_year = 2023;
    firm.chart = Chart();
    firm.tables = {.export_sales = false,
                   .currency_purchases = false,
                   .associated_purchases = false,
                   .revaluations = true,
                   .formulas = false};
    return firm;
}

inline void NumberLines(SagaFirm& firm) {
    for (std::size_t i = 0; i < firm.ledger.size(); ++i) firm.ledger[i].pk = static_cast<int>(i) + 1;
}

}  // namespace valuta

//! Firm 0001 "Export Valutar SRL" saved a revaluation every month (DC ids
//! are the notes that posted them):
//!
//!   Dec 2023  (901) 5124 EUR 1 000.00: 4 950.00 lei at 4,9700 → 4 970.00, difference −20.00
//!   Jan 2024  (902) 5124 EUR 2 000.00: 9 940.00 at 4,9750 → 9 950.00, −10.00;
//!                   4111.00001 EUR 500.00: 2 480.00 → 2 487.50, −7.50
//!   Feb 2024  (903) 401.00002 EUR 1 000.00: 4 960.00 at 4,9790 → 4 979.00, 0.00 not validated (OK 0);
//!                   5124 EUR 2 000.00: 9 950.00 at 4,9790 → 9 958.00, 0.00 not validated (OK null)
//!   Mar 2024  (904) 5124 EUR 2 000.00: 9 958.00, no rate saved → 9 945.50, 12.50;
//!                   4111.00001 EUR 500.00: 2 487.50 at 4,9800 → 2 490.00, −2.50
//!   Apr 2024  (905) 5124 EUR 2 000.00: 9 945.50 at 4,9700 → 9 940.00, 5.50
//!
//! The notes the revaluations posted (901 to 905) are in the ledger too.
//! Differences settled in the ledger: 665 = 5124 100.00 on 20 January;
//! 4111.00001 = 765 40.00 on 12 March; 665 = 765 5.00 on 14 March; the
//! month's 665 and 765 closed into 121 on 31 March; 665 = 401.00002 30.00
//! on 5 April.
inline SagaFirm ExportValutarFirm() {
    using namespace valuta;
    SagaFirm firm = valuta::Firm(1, "Export Valutar SRL", "RO2000001");
    firm.revaluations = {
        Saved(901, 2023, 12, "5124", "Conturi la bănci în valută", "A", 495000, 100000, 49700, 497000, -2000),
        Saved(902, 2024, 1, "5124", "Conturi la bănci în valută", "A", 994000, 200000, 49750, 995000, -1000),
        Saved(902, 2024, 1, "4111.00001", "Client Extern SA", "A", 248000, 50000, 49750, 248750, -750),
        Saved(903, 2024, 2, "5124", "Conturi la bănci în valută", "A", 995000, 200000, 49790, 995800, 0, std::nullopt),
        Saved(903, 2024, 2, "401.00002", "Furnizor Extern GmbH", "P", 496000, 100000, 49790, 497900, 0, 0),
        Saved(904, 2024, 3, "5124", "Conturi la bănci în valută", "A", 995800, 200000, std::nullopt, 994550, 1250),
        Saved(904, 2024, 3, "4111.00001", "Client Extern SA", "A", 248750, 50000, 49800, 249000, -250),
        Saved(905, 2024, 4, "5124", "Conturi la bănci în valută", "A", 994550, 200000, 49700, 994000, 550),
    };
    firm.ledger = {
        Note(901, Day(2023, 12, 31), "REEV", "Diverse", "Reevaluare 5124", "5124", "765", 2000),
        Note(902, Day(2024, 1, 31), "REEV", "Diverse", "Reevaluare 5124", "5124", "765", 1000),
        Note(902, Day(2024, 1, 31), "REEV", "Diverse", "Reevaluare 4111.00001", "4111.00001", "765", 750),
        Note(11, Day(2024, 1, 20), "OP 12", "Banca", "Diferență de curs la plata facturii 77", "665", "5124", 10000),
        Note(12, Day(2024, 3, 12), "EXTRAS 7", "Banca", "Diferență de curs la încasarea facturii 15", "4111.00001",
             "765", 4000),
        Note(13, Day(2024, 3, 14), "NC 3", "Diverse", "Compensare diferențe", "665", "765", 500),
        Note(904, Day(2024, 3, 31), "REEV", "Diverse", "Reevaluare 5124", "665", "5124", 1250),
        Note(904, Day(2024, 3, 31), "REEV", "Diverse", "Reevaluare 4111.00001", "4111.00001", "765", 250),
        Note(14, Day(2024, 3, 31), "INCH", "Inchidere", "Închidere cheltuieli", "121", "665", 11750, "RON"),
        Note(14, Day(2024, 3, 31), "INCH", "Inchidere", "Închidere venituri", "765", "121", 4750, "RON"),
        Note(905, Day(2024, 4, 30), "REEV", "Diverse", "Reevaluare 5124", "665", "5124", 550),
        Note(15, Day(2024, 4, 5), "OP 31", "Banca", "Diferență de curs la plata facturii 80", "665", "401.00002", 3000),
    };
    valuta::NumberLines(firm);
    return firm;
}

//! Firm 0002 "Decontări Valută SRL": the DC table exists but holds nothing;
//! in March 2024 665 = 5124 15.00 on the 8th and 4111.00001 = 765 6.00 on
//! the 9th.
inline SagaFirm DecontariValutaFirm() {
    using namespace valuta;
    SagaFirm firm = valuta::Firm(2, "Decontări Valută SRL", "RO2000002");
    firm.ledger = {
        Note(1, Day(2024, 3, 8), "OP 4", "Banca", "Diferență de curs la plată", "665", "5124", 1500),
        Note(2, Day(2024, 3, 9), "EXTRAS 2", "Banca", "Diferență de curs la încasare", "4111.00001", "765", 600),
    };
    valuta::NumberLines(firm);
    return firm;
}

//! Firm 0003 "Fără Reevaluare SRL": double entry, but its database has no DC
//! table; it posted 665 = 5124 20.00 on 11 March 2024 all the same.
inline SagaFirm FaraReevaluareFirm() {
    using namespace valuta;
    SagaFirm firm = valuta::Firm(3, "Fără Reevaluare SRL", "RO2000003");
    firm.tables.revaluations = false;
    firm.ledger = {Note(1, Day(2024, 3, 11), "OP 9", "Banca", "Diferență de curs", "665", "5124", 2000)};
    valuta::NumberLines(firm);
    return firm;
}

inline SagaInstallationData ValutaBooks() {
    SagaInstallationData data;
    data.people = {{1, "Popescu", "Ana"}};
    data.firms = {ExportValutarFirm(), DecontariValutaFirm(), FaraReevaluareFirm()};
    return data;
}

}  // namespace tallyvane::testing
