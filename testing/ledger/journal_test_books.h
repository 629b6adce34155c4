#pragma once

// Test support only: a hand-made month of ledger lines for the journal
// registers and the note counts, worked out by hand in the tests.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! One line of the journal books, amounts in bani; the key is its place in
//! the list, the note given.
struct JournalPosting {
    std::chrono::year_month_day date;
    int note = 0;
    std::string document;
    std::string explanation;
    std::string debit;
    std::string credit;
    Bani amount = 0;
    std::string entry_type = {};
};

//! Firm 0001 "Jurnal Test SRL", double entry (amounts in lei):
//!
//!   2023-12-31  note 1   5121 = 1012 1 000,00
//!   2024-01-31  note 2   628 = 401.01 10,00, and 2024-02-01 the same note 4426 = 401.01 1,90
//!   2024-02-29  note 3   5121 = 1012 500,00
//!   2024-03-04  note 4   371 = 401.01 250,00 and 4426 = 401.01 47,50 (F-1, "Marfă", type "N")
//!               note 5   8035 = "" 70,00: an off-balance-sheet line with a blank credit
//!   2024-03-05  note 7   401.01 = 5121 100,00 (key 8), then note 6: 40 = 5121 12,00 (key 9),
//!                        a two-character debit account, listed first for its note
//!               note 8   401.01 = 901 30,00: an off-balance-sheet credit
//!   2024-03-29  note 9   document "  D 7  " and debit 5311, every other text and the amount null
//!   2024-03-31  note 10  4111.00001 = 707 1 234 567,89 with a long document number and explanation
//!   2024-04-01  note 11  5121 = 4111.00001 10,00, after the month
inline SagaFirm JournalFirm() {
    const auto day = [](int y, unsigned m, unsigned d) {
        return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
    };
    const std::vector<JournalPosting> postings = {
        {day(2023, 12, 31), 1, "A1", "Aport", "5121", "1012", 100000},
        {day(2024, 1, 31), 2, "F0", "Servicii", "628", "401.01", 1000},
        {day(2024, 2, 1), 2, "F0", "TVA servicii", "4426", "401.01", 190},
        {day(2024, 2, 29), 3, "A2", "Aport", "5121", "1012", 50000},
        {day(2024, 3, 4), 4, "F-1", "Marfă", "371", "401.01", 25000, "N"},
        {day(2024, 3, 4), 4, "F-1", "TVA marfă", "4426", "401.01", 4750, "N"},
        {day(2024, 3, 4), 5, "BC1", "Obiecte de inventar date în folosință", "8035", "", 7000},
        {day(2024, 3, 5), 7, "OP1", "Plată furnizor", "401.01", "5121", 10000},
        {day(2024, 3, 5), 6, "OP2", "Cont de grupă", "40", "5121", 1200},
        {day(2024, 3, 5), 8, "CO1", "Garanție", "401.01", "901", 3000},
        {day(2024, 3, 29), 9, "  D 7  ", "", "5311", "", 0},
        {day(2024, 3, 31), 10, "FACT-2024-0000012345",
         "Vânzare mărfuri conform contractului nr. 123/2024 și a anexelor sale, livrare integrală", "4111.00001", "707",
         123456789},
        {day(2024, 4, 1), 11, "OP3", "Încasare client", "5121", "4111.00001", 1000},
    };
    SagaFirm firm;
    firm.id = 1;
    firm.code = "0001";
    firm.name = "Jurnal Test SRL";
    firm.cif = "RO18547290";
    firm.company.capital = 20000;
    for (const JournalPosting& posting : postings) {
        SagaLedgerLine line;
        line.pk = static_cast<int>(firm.ledger.size()) + 1;
        line.note = posting.note;
        line.date = posting.date;
        line.document_number = posting.document;
        line.explanation = posting.explanation;
        line.debit_account = posting.debit;
        line.credit_account = posting.credit;
        line.amount = posting.amount;
        line.entry_type = posting.entry_type;
        line.journal = "Diverse";
        firm.ledger.push_back(std::move(line));
    }
    SagaLedgerLine& nulls = firm.ledger[10];
    nulls.blank_as_null = true;
    nulls.null_amount = true;
    firm.chart = {
        {"1012", "Capital subscris vărsat", "P", 0, std::nullopt},
        {"371", "Mărfuri", "A", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"401.01", "Furnizor Unu", "P", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"4111.00001", "Client Unu", "A", 0, std::nullopt},
        {"4426", "TVA deductibilă", "A", 0, std::nullopt},
        {"5121", "Conturi la bănci în lei", "A", 0, std::nullopt},
        {"5311", "Casa în lei", "A", 0, std::nullopt},
        {"628", "Alte cheltuieli cu serviciile executate de terți", "A", 0, std::nullopt},
        {"707", "Venituri din vânzarea mărfurilor", "P", 0, std::nullopt},
        {"8035", "Obiecte de inventar în folosință", "A", 0, std::nullopt},
    };
    return firm;
}

inline SagaInstallationData JournalBooks() {
    SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    data.firms = {JournalFirm()};
    for (SagaFirm& firm : data.firms) firm.tables = {false, false, false, false, false};
    return data;
}

}  // namespace tallyvane::testing
