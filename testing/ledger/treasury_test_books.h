#pragma once

// Test support only: hand-made books of cash and bank accounts whose
// registers are worked out by hand in the tests, for a double-entry firm and
// for two single-entry firms (one of them a homeowners' association).

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! One posting of the hand-made treasury books, amounts in bani.
struct TreasuryPosting {
    std::chrono::year_month_day date;
    std::string document;
    std::string explanation;
    std::string debit;
    std::string credit;
    Bani amount = 0;
    std::string partner = {};                  //!< COD
    std::optional<Bani> currency_amount = {};  //!< SUMA_VAL in cents of the currency
    std::optional<Rate4> rate = {};            //!< CURS in ten-thousandths
    std::string currency = "RON";              //!< COD_VALUTA
};

//! The postings as ledger lines, each its own note, keys in the given order.
inline std::vector<SagaLedgerLine> TreasuryLedger(const std::vector<TreasuryPosting>& postings) {
    std::vector<SagaLedgerLine> ledger;
    for (const TreasuryPosting& posting : postings) {
        SagaLedgerLine line;
        line.pk = line.note = static_cast<int>(ledger.size()) + 1;
        line.document_number = posting.document;
        line.date = posting.date;
        line.explanation = posting.explanation;
        line.debit_account = posting.debit;
        line.credit_account = posting.credit;
        line.amount = posting.amount;
        line.journal = posting.debit.starts_with("512") || posting.credit.starts_with("512") ? "Banca" : "Casa";
        line.partner_code = posting.partner;
        line.currency_amount = posting.currency_amount;
        line.rate = posting.rate;
        line.currency = posting.currency;
        ledger.push_back(std::move(line));
    }
    return ledger;
}

//! Firm 0001 "Trezorerie Test SRL", double entry. All figures in lei.
//!
//!   5311 Casa în lei           before March: 1 000,00 on 20.12.2023 and 200,00 from 5121 on 15.02.2024
//!                              (opening 1 200,00). March:
//!                              01.03  +300,00 CH001 (4111)  −50,00 BF123 (6022)              → 1 450,00
//!                              05.03  +1 000,00 DP01 (5121)  +20,00/−20,00 on both sides      → 2 450,00
//!                              12.03  −1 200,00 a 16-character document (421)                → 1 250,00
//!                              01.04  +999,00, after the period
//!   5311.01 Casa punct de lucru  nothing ever: an empty register
//!   5314 Casa în valută        blocked in Saga, no chart currency; 07.03 +457,00 as 100,00 USD at 4,5700, 08.03 +10,00
//!                              in RON at rate 1 (no currency leg)                             → 467,00
//!   5121 Conturi la bănci în lei  opening 4 800,00 (5 000,00 − 200,00); 05.03 −1 000,00;
//!                              20.03 +2 500,00; 28.03 −15,00                                 → 6 285,00
//!   5124 Conturi la bănci în valută, EUR in the chart: opening 4 975,00 (1 000,00 EUR at 4,9750);
//!                              10.03 +497,60 (100,00 EUR at 4,9760); 25.03 −995,00 (200,00 EUR
//!                              at 4,9750); 26.03 −2,00 bank fee, no currency leg              → 4 475,60
//!   5125 Sume în curs de decontare: blocked, no movement; not a register
inline SagaFirm TreasuryFirm() {
    using std::chrono::year;
    SagaFirm firm;
    firm.id = 1;
    firm.code = "0001";
    firm.name = "Trezorerie Test SRL";
    firm.cif = "RO16054368";
    firm.registry_number = "J12/345/2019";
    firm.taxpayer_kind = "J";
    firm.first_year = 2023;
    firm.signatures = {{.id = 1, .report = "CASA", .line1 = "Casier Ana Pop", .line2 = "Contabil Ion Rusu"}};
    firm.chart = {
        {"1012", "Capital subscris vărsat", "P", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"421", "Personal - salarii datorate", "P", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"5121", "Conturi la bănci în lei", "A", 0, std::nullopt},
        {"5124", "Conturi la bănci în valută", "A", 0, "EUR"},
        {"5125", "Sume în curs de decontare", "A", 1, std::nullopt},
        {"5311", "Casa în lei", "A", 0, std::nullopt},
        {"5311.01", "Casa punct de lucru", "A", 0, std::nullopt},
        {"5314", "Casa în valută", "A", 1, std::nullopt},
        {"6022", "Cheltuieli privind combustibilii", "A", 0, std::nullopt},
        {"627", "Cheltuieli cu serviciile bancare", "A", 0, std::nullopt},
    };
    const auto ymd = [](int y, unsigned m, unsigned d) {
        return year{y} / std::chrono::month{m} / std::chrono::day{d};
    };
    firm.ledger = TreasuryLedger({
        {ymd(2023, 12, 20), "PRELUARE", "Preluare sold casă", "5311", "1012", 100000},
        {ymd(2024, 1, 10), "PRELUARE", "Preluare sold valută", "5124", "1012", 497500, "", 100000, 49750, "EUR"},
        {ymd(2024, 2, 10), "PRELUARE", "Preluare sold bancă", "5121", "1012", 500000},
        {ymd(2024, 2, 15), "DP00", "Ridicare numerar", "5311", "5121", 20000},
        {ymd(2024, 3, 1), "CH001", "Încasare client", "5311", "4111", 30000},
        {ymd(2024, 3, 1), "BF123", "Bon combustibil", "6022", "5311", 5000},
        {ymd(2024, 3, 5), "DP01", "Ridicare numerar", "5311", "5121", 100000},
        {ymd(2024, 3, 5), "NC7", "Corecție casă", "5311", "5311", 2000},
        {ymd(2024, 3, 7), "CV1", "Depunere valută", "5314", "1012", 45700, "", 10000, 45700, "USD"},
        {ymd(2024, 3, 8), "CV2", "Depunere lei", "5314", "1012", 1000, "", 1000, 10000, "RON"},
        {ymd(2024, 3, 10), "EXT1", "Încasare în euro", "5124", "4111", 49760, "", 10000, 49760, "EUR"},
        {ymd(2024, 3, 12), "STAT2024030001AB", "Plată salarii", "421", "5311", 120000},
        {ymd(2024, 3, 20), "EXT2", "Încasare client", "5121", "4111", 250000},
        {ymd(2024, 3, 25), "EXT3", "Plată furnizor extern", "401", "5124", 99500, "", 20000, 49750, "EUR"},
        {ymd(2024, 3, 26), "EXT4", "Comision bancar", "627", "5124", 200},
        {ymd(2024, 3, 28), "EXT5", "Comision bancar", "627", "5121", 1500},
        {ymd(2024, 4, 1), "CH002", "Încasare client", "5311", "4111", 99900},
    });
    return firm;
}

//! The treasury books as one Saga C installation.
inline SagaInstallationData TreasuryBooks() {
    SagaInstallationData data;
    data.people = {{1, "Popescu", "Ana"}};
    data.firms = {TreasuryFirm()};
    data.firms.front().tables = {false, false, false, false, false};
    return data;
}

//! A single-entry firm of the Saga PS books: its cash and bank accounts only.
inline SagaFirm PartidaSimplaFirm(int id, std::string name, bool association) {
    SagaFirm firm;
    firm.id = id;
    firm.code = "000" + std::to_string(id);
    firm.name = std::move(name);
    firm.cif = association ? "4315678" : "31415926";
    firm.first_year = 2024;
    firm.company.is_association = association;
    firm.chart = {
        {"5121", "Conturi la bănci în lei", "A", 0, std::nullopt},
        {"5311", "Casa în lei", "A", 0, std::nullopt},
    };
    firm.clients = {{.code = "00001", .name = "Client Unu SRL", .account = "4111"}};
    firm.suppliers = {{.code = "00001", .name = "Furnizor Doi SRL", .account = "401"}};
    firm.tables = {false, false, false, false, false};
    return firm;
}

//! Saga PS books, single entry. Firm 0001 "Ionescu Maria PFA" in lei:
//!
//!   5311 opening 500,00 (20.02.2024); 5121 opening 2 000,00 (20.02.2024)
//!   March 2024  04.03 5311 = 704 800,00 cash receipt from client 00001
//!               04.03 5121 = 704 1 200,00 bank receipt
//!               15.03 628 = 5311 150,00 cash payment to supplier 00001
//!               18.03 5311 = 5121 300,00 cash withdrawal (both columns)
//!               29.03 628 = 5121 45,50 bank payment
//!   November 2024 – February 2025: one receipt a month, for the month blocks.
//!
//! Firm 0002 "Asociația de Proprietari Bloc 7" keeps the association module
//! and a single March receipt.
inline SagaInstallationData PartidaSimplaBooks() {
    using std::chrono::year;
    const auto ymd = [](int y, unsigned m, unsigned d) {
        return year{y} / std::chrono::month{m} / std::chrono::day{d};
    };
    SagaInstallationData data;
    data.product = FixtureProduct::PartidaSimpla;
    data.blocat_column = false;
    data.people = {{1, "Popescu", "Ana"}};

    SagaFirm sole = PartidaSimplaFirm(1, "Ionescu Maria PFA", false);
    sole.ledger = TreasuryLedger({
        {ymd(2024, 2, 20), "SI1", "Sold inițial casă", "5311", "1012", 50000},
        {ymd(2024, 2, 20), "SI2", "Sold inițial bancă", "5121", "1012", 200000},
        {ymd(2024, 3, 4), "CH10", "Încasare factură", "5311", "704", 80000, "00001"},
        {ymd(2024, 3, 4), "OP11", "Încasare prin bancă", "5121", "704", 120000},
        {ymd(2024, 3, 15), "BF12", "Plată servicii", "628", "5311", 15000, "00001"},
        {ymd(2024, 3, 18), "DP13", "Ridicare numerar", "5311", "5121", 30000},
        {ymd(2024, 3, 29), "OP14", "Comision bancar", "628", "5121", 4550},
        {ymd(2024, 11, 5), "CH20", "Încasare noiembrie", "5311", "704", 10000},
        {ymd(2024, 12, 5), "CH21", "Încasare decembrie", "5311", "704", 20000},
        {ymd(2025, 1, 5), "CH22", "Încasare ianuarie", "5311", "704", 30000},
        {ymd(2025, 2, 5), "OP23", "Încasare februarie", "5121", "704", 40000},
    });
    SagaFirm association = PartidaSimplaFirm(2, "Asociația de Proprietari Bloc 7", true);
    association.ledger = TreasuryLedger({
        {ymd(2024, 3, 11), "CH1", "Cotizații întreținere", "5311", "704", 65000},
    });
    data.firms = {std::move(sole), std::move(association)};
    return data;
}

}  // namespace tallyvane::testing
