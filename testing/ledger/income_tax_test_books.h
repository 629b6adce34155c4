#pragma once

// Test support only: single-entry books whose income-tax statement is worked
// out by hand, for the statement readers and the reports built on them.

#include <string>
#include <utility>

#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories::test {

//! One register entry of a single-entry firm, filed under an operation type.
inline SagaLedgerLine TaxEntry(int pk, std::chrono::year_month_day date, std::optional<std::string> type,
                               std::string debit, std::string credit, Bani amount, std::string text) {
    SagaLedgerLine line = Line(date, std::move(debit), std::move(credit), amount);
    line.pk = line.note = pk;
    line.document_number = "D" + std::to_string(pk);
    line.explanation = std::move(text);
    line.operation_type = std::move(type);
    line.journal = "Registru";
    return line;
}

//! A paid purchase (unless listed as unpaid) with lines of the given
//! deductibility and total (value + VAT), in bani.
inline testing::SagaDocument TaxPurchase(int id, std::chrono::year_month_day date,
                                         std::vector<std::pair<std::optional<std::string>, Bani>> lines) {
    testing::SagaDocument document;
    document.id = id;
    document.number = "F" + std::to_string(id);
    document.date = document.due = date;
    document.partner_code = "00001";
    document.partner_name = "Furnizor SRL";
    document.account = "401";
    for (auto& [deductibility, total] : lines) {
        testing::SagaDocumentLine line;
        line.name = "Marfă";
        line.account = "604";
        line.value = total;
        line.deductibility = std::move(deductibility);
        line.total = total;
        document.total += total;
        document.lines.push_back(std::move(line));
    }
    document.base = document.total;
    return document;
}

//! Firm 0001 "Impozit Servicii PFA", single entry, books of 2024 (lei):
//!
//!   SOCIET        income tax 10 %, protocol cap 2 %, sponsorship 5 %, CAEN 6201
//!   CONTURI       5311 "Casa în lei" (C), 5121 "Cont curent" (B)
//!   first half    V01 "Venit impozabil": 10000.00 (5 March, by bank)
//!                 C01 "Chelt. deductibile": 1000.00 (2 March, bank debit, cash credit), 2950.00 and 50.00
//!                     (5 March, pk 7 and 8, pk 8 written first)
//!                 C04 "Chelt. deductibile " (a trailing blank in TIP_O): 60.00
//!                 xXx amortisation, absent from TIP_O: 200.00
//!                 C02 "Chelt. protocol": 500.00; C03 "Chelt. nedeductibile": 40.00
//!                 D01 and D02, both "Altele": 4.00 and 5.00; Z01 "Venituri scutite": 6.00
//!                 T01 (a blank category) 11.00 and N01 (absent from TIP_O) 12.00: excluded
//!   second half   V01 99999.00 on 1 July
//!   purchases     1 (10 March, paid): N50 100.01, I 80.00, a deductible line of 1000.00;
//!                 2 (11 March, 50.00 unpaid): N50 200.00; 3 (15 July, paid): N50 300.00
//!
//! January to June: deductible 4260.00 (amortisation 200.00), protocol 500.00,
//! non-deductible 40.00, partial share 50.01 + 80.00 = 130.01, income
//! 10000.00, excluded 23.00, unmapped Altele 4.00, Altele 5.00, Venituri
//! scutite 6.00. Other deductible expenses 4129.99; protocol cap (10000.00 −
//! 4129.99) × 2 % = 117.40; deductible 4247.39, non-deductible 40.00 + 130.01 +
//! 382.60 = 552.61; net 5752.61; tax 575.261 → 575.
//!
//! Firm 0002 "Fara Setari PFA" has entries but no SOCIET row.
inline testing::SagaFirm IncomeTaxFirm() {
    SagaFirm firm = NamedFirm(1, "Impozit Servicii PFA");
    firm.cif = "10000017";
    firm.first_year = 2024;
    firm.company.tax_percent = 1000;
    firm.company.protocol_percent = 200;
    firm.company.sponsorship_percent = 500;
    firm.company.caen_code = "6201";
    firm.chart = {{"5121", "Cont curent", "B", 0, std::nullopt}, {"5311", "Casa în lei", "C", 0, std::nullopt}};
    firm.operation_types = {
        {"V01", "Încasări servicii", "Venit impozabil"},
        {"C01", "Materiale", "Chelt. deductibile"},
        {"C02", "Protocol", "Chelt. protocol"},
        {"C03", "Amenzi", "Chelt. nedeductibile"},
        {"C04", "Chirii", "Chelt. deductibile "},
        {"D01", "Diverse", "Altele"},
        {"D02", "Alte diverse", "Altele"},
        {"Z01", "Dobânzi", "Venituri scutite"},
        {"T01", "Transfer", ""},
    };
    const auto march = [](unsigned day) { return Ymd(2024, 3, day); };
    firm.ledger = {
        TaxEntry(1, march(2), "C01", "5121", "5311", 100000, "Materiale"),
        TaxEntry(2, march(3), "C02", "623", "5311", 50000, "Masă de protocol"),
        TaxEntry(3, march(3), "C03", "6581", "5311", 4000, "Amendă"),
        TaxEntry(4, march(4), "C04", "612", "5121", 6000, "Chirie"),
        TaxEntry(5, march(5), "V01", "5121", "704", 1000000, "Încasare servicii"),
        TaxEntry(8, march(5), "C01", "604", "5311", 5000, "Materiale mărunte"),
        TaxEntry(7, march(5), "C01", "604", "5121", 295000, "Materiale de bază"),
        TaxEntry(9, march(20), "D01", "628", "5311", 400, "Diverse"),
        TaxEntry(10, march(20), "D02", "628", "5311", 500, "Alte diverse"),
        TaxEntry(11, march(21), "Z01", "5121", "766", 600, "Dobândă"),
        TaxEntry(12, march(22), "T01", "5311", "5121", 1100, "Transfer"),
        TaxEntry(13, march(22), "N01", "5311", "5121", 1200, "Necunoscut"),
        TaxEntry(14, Ymd(2024, 6, 30), "xXx", "", "", 20000, "Amortizare"),
        TaxEntry(15, Ymd(2024, 7, 1), "V01", "5121", "704", 9999900, "Încasare servicii"),
    };
    firm.purchases = {TaxPurchase(1, march(10), {{"N50", 10001}, {"I", 8000}, {std::nullopt, 100000}}),
                      TaxPurchase(2, march(11), {{"N50", 20000}}), TaxPurchase(3, Ymd(2024, 7, 15), {{"N50", 30000}})};
    firm.unpaid_purchases = {{2, 5000}};
    return firm;
}

//! The single-entry installation of IncomeTaxFirm and a firm without settings.
inline testing::SagaInstallationData IncomeTaxBooks() {
    testing::SagaInstallationData data;
    data.product = testing::FixtureProduct::PartidaSimpla;
    data.people = {{1, "Ionescu", "Elena"}};
    SagaFirm without_settings = NamedFirm(2, "Fara Setari PFA");
    without_settings.company.stored = false;
    without_settings.operation_types = {{"V01", "Încasări", "Venit impozabil"}};
    without_settings.ledger = {TaxEntry(1, Ymd(2024, 3, 5), "V01", "5311", "704", 10000, "Încasare")};
    data.firms = {IncomeTaxFirm(), std::move(without_settings)};
    for (SagaFirm& firm : data.firms) firm.taxpayer_kind.clear();
    return data;
}

}  // namespace tallyvane::repositories::test
