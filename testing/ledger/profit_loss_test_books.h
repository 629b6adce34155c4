#pragma once

// Test support only (no production code includes it): hand-made books whose
// month-by-month profit and loss, result on 121, recurring entries, VAT legs
// and stock variation are worked out by hand in the repository tests.

#include <string>
#include <vector>

#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories::test {

//! Whole lei as the fixture's bani.
constexpr Bani Lei(long long lei) { return lei * 100; }

inline testing::SagaDocument Invoice(int id, std::chrono::year_month_day date, std::string account, bool validated) {
    testing::SagaDocument document;
    document.id = id;
    document.number = std::to_string(id);
    document.date = date;
    document.due = date;
    document.account = std::move(account);
    document.validated = validated;
    return document;
}

//! Firm 0001 "Profit Lunar SRL" (amounts in lei):
//!
//!   2020      5121 = 891 10 on 30 Nov (the first take-over leg, no class 6 or 7);
//!             5121 = 1012 1000 on 1 Dec
//!   2021      628 = 401 30 on 1 Apr (the first class 6 posting); 623 = 401 20; 121 = 628 30 on 31 Dec:
//!             closed on 31 December, but 623 keeps a balance
//!   2022      628 = 401 50; 121 = 628 50 on 30 Dec: nets to zero, closed the day before 31 December
//!   2023      628 = 401 100; 4111.02 = 704 500; 607 = 371 0.00 on 1 Aug; 121 = 628 100 and
//!             704 = 121 500 on 31 Dec: closed
//!   Jan 2024  on the 1st, the take-over note: 6022 = 891 70; 891 = 628 5; 4111.01 = 891 238;
//!             891 = 401.01 119; 891 = 711 25; 607 = 891 12; and 4111.02 = 707 60 (ordinary)
//!   Feb 2024  345 = 711 500 on the 10th; 628 = 401 10 on the 29th
//!   Mar 2024  607 = 371 300 on the 5th; 4111.02 = 707 1000 on the 6th; 401 = 628 3 on the 10th;
//!             711 = 345 200 on the 15th; 401 = 628 40 on the 20th; on the 31st 121 = 607 300,
//!             707 = 121 1000, 711 = 121 300
//!   later     707 = 4111.02 25 on 2 Apr; 628 = 401 15 on 10 May; 5121 = 4111.02 100 on 1 Jun;
//!             8035 = "" 7 on 15 Jun (off the balance sheet)
//!
//! The chart marks 628 active twice (Saga allows a code twice), 707 and 704
//! passive, 711 bifunctional. Sales invoices: 1 (4111.01, 1 Jan 2024), 2
//! (4111.02, 1 Jan 2024), 3 (4111.01, 1 Jan 2024, not validated), 4
//! (4111.02, 6 Mar 2024); purchase invoices: 1 (401.01, 1 Jan 2024), 2
//! (401, 29 Feb 2024).
inline SagaFirm ProfitLunarFirm() {
    SagaFirm firm = NamedFirm(1, "Profit Lunar SRL");
    firm.ledger = {
        Line(Ymd(2020, 11, 30), "5121", "891", Lei(10)),    Line(Ymd(2020, 12, 1), "5121", "1012", Lei(1000)),
        Line(Ymd(2021, 4, 1), "628", "401", Lei(30)),       Line(Ymd(2021, 4, 2), "623", "401", Lei(20)),
        Line(Ymd(2021, 12, 31), "121", "628", Lei(30)),     Line(Ymd(2022, 3, 1), "628", "401", Lei(50)),
        Line(Ymd(2022, 12, 30), "121", "628", Lei(50)),     Line(Ymd(2023, 5, 10), "628", "401", Lei(100)),
        Line(Ymd(2023, 6, 1), "4111.02", "704", Lei(500)),  Line(Ymd(2023, 8, 1), "607", "371", 0),
        Line(Ymd(2023, 12, 31), "121", "628", Lei(100)),    Line(Ymd(2023, 12, 31), "704", "121", Lei(500)),
        Line(Ymd(2024, 1, 1), "6022", "891", Lei(70)),      Line(Ymd(2024, 1, 1), "891", "628", Lei(5)),
        Line(Ymd(2024, 1, 1), "4111.01", "891", Lei(238)),  Line(Ymd(2024, 1, 1), "891", "401.01", Lei(119)),
        Line(Ymd(2024, 1, 1), "891", "711", Lei(25)),       Line(Ymd(2024, 1, 1), "607", "891", Lei(12)),
        Line(Ymd(2024, 1, 1), "4111.02", "707", Lei(60)),   Line(Ymd(2024, 2, 10), "345", "711", Lei(500)),
        Line(Ymd(2024, 2, 29), "628", "401", Lei(10)),      Line(Ymd(2024, 3, 5), "607", "371", Lei(300)),
        Line(Ymd(2024, 3, 6), "4111.02", "707", Lei(1000)), Line(Ymd(2024, 3, 10), "401", "628", Lei(3)),
        Line(Ymd(2024, 3, 15), "711", "345", Lei(200)),     Line(Ymd(2024, 3, 20), "401", "628", Lei(40)),
        Line(Ymd(2024, 3, 31), "121", "607", Lei(300)),     Line(Ymd(2024, 3, 31), "707", "121", Lei(1000)),
        Line(Ymd(2024, 3, 31), "711", "121", Lei(300)),     Line(Ymd(2024, 4, 2), "707", "4111.02", Lei(25)),
        Line(Ymd(2024, 5, 10), "628", "401", Lei(15)),      Line(Ymd(2024, 6, 1), "5121", "4111.02", Lei(100)),
        Line(Ymd(2024, 6, 15), "8035", "", Lei(7)),
    };
    NumberLines(firm);
    firm.chart = {
        {"121", "Profit sau pierdere", "B", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"6022", "Cheltuieli privind combustibilii", "A", 0, std::nullopt},
        {"607", "Cheltuieli privind mărfurile", "A", 0, std::nullopt},
        {"623", "Cheltuieli de protocol", "A", 0, std::nullopt},
        {"628", "Alte cheltuieli cu serviciile executate de terți", "A", 0, std::nullopt},
        {"628", "Alte cheltuieli cu serviciile executate de terți", "A", 0, std::nullopt},
        {"704", "Venituri din lucrări executate", "P", 0, std::nullopt},
        {"707", "Venituri din vânzarea mărfurilor", "P", 0, std::nullopt},
        {"711", "Venituri aferente costurilor stocurilor de produse", "B", 0, std::nullopt},
        {"891", "Bilanț de deschidere", "B", 0, std::nullopt},
    };
    firm.sales = {Invoice(1, Ymd(2024, 1, 1), "4111.01", true), Invoice(2, Ymd(2024, 1, 1), "4111.02", true),
                  Invoice(3, Ymd(2024, 1, 1), "4111.01", false), Invoice(4, Ymd(2024, 3, 6), "4111.02", true)};
    firm.purchases = {Invoice(1, Ymd(2024, 1, 1), "401.01", true), Invoice(2, Ymd(2024, 2, 29), "401", true)};
    return firm;
}

//! Firm 0002 "Rezultat SRL": a profit of 1 000 in 2023 (704 credited 1 500,
//! 628 debited 500) closed into 121 on 31 December; in 2024 707 credited 400
//! on 1 February and 628 debited 100 on 1 March, not closed; 121 = 117 1 000
//! on 15 May.
inline SagaFirm RezultatFirm() {
    SagaFirm firm = NamedFirm(2, "Rezultat SRL");
    firm.ledger = {
        Line(Ymd(2023, 3, 1), "4111", "704", Lei(1500)), Line(Ymd(2023, 4, 1), "628", "401", Lei(500)),
        Line(Ymd(2023, 12, 31), "121", "628", Lei(500)), Line(Ymd(2023, 12, 31), "704", "121", Lei(1500)),
        Line(Ymd(2024, 2, 1), "4111", "707", Lei(400)),  Line(Ymd(2024, 3, 1), "628", "401", Lei(100)),
        Line(Ymd(2024, 5, 15), "121", "117", Lei(1000)),
    };
    NumberLines(firm);
    return firm;
}

//! Firm 0003 "Preluare SRL": 707 credited 900 in 2023, never closed; the
//! books taken over on 1 January 2024, the retained result with them
//! (891 = 117 5 000).
inline SagaFirm PreluareFirm() {
    SagaFirm firm = NamedFirm(3, "Preluare SRL");
    firm.ledger = {Line(Ymd(2023, 3, 1), "4111", "707", Lei(900)), Line(Ymd(2024, 1, 1), "891", "117", Lei(5000))};
    NumberLines(firm);
    return firm;
}

//! Firm 0004 "Registru Gol SRL": nothing posted.
inline SagaFirm RegistruGolFirm() {
    SagaFirm firm = NamedFirm(4, "Registru Gol SRL");
    return firm;
}

//! Firm 0005 "Lunar Recurent SRL", 2024: 4111 = 707 500 on 15 Jan; in
//! February 4111 = 707 1 000 and 4111 = 709 50; in March 641 = 421 3 000,
//! 6811 = 2813 200, 5121 = 4111 1 000, 371 = 401 600 and 5121 = 121 10;
//! nothing in April; 607 = 371 100 in May; 5121 = 4111 300 on 10 June and
//! 999 on 20 June.
inline SagaFirm LunarRecurentFirm() {
    SagaFirm firm = NamedFirm(5, "Lunar Recurent SRL");
    firm.ledger = {
        Line(Ymd(2024, 1, 15), "4111", "707", Lei(500)),  Line(Ymd(2024, 2, 5), "4111", "707", Lei(1000)),
        Line(Ymd(2024, 2, 6), "4111", "709", Lei(50)),    Line(Ymd(2024, 3, 1), "641", "421", Lei(3000)),
        Line(Ymd(2024, 3, 2), "6811", "2813", Lei(200)),  Line(Ymd(2024, 3, 3), "5121", "4111", Lei(1000)),
        Line(Ymd(2024, 3, 4), "371", "401", Lei(600)),    Line(Ymd(2024, 3, 5), "5121", "121", Lei(10)),
        Line(Ymd(2024, 5, 7), "607", "371", Lei(100)),    Line(Ymd(2024, 6, 10), "5121", "4111", Lei(300)),
        Line(Ymd(2024, 6, 20), "5121", "4111", Lei(999)),
    };
    NumberLines(firm);
    return firm;
}

//! Firm 0006 "TVA Lunar SRL", 2024, one VAT closing scenario a month:
//!   March  4111 = 4427 1 000 on the 10th, 4426 = 401 800 on the 11th; on the 31st
//!          4427 = 4426 800 and 4427 = 4423 200
//!   April  4111 = 4427 500 on the 5th, 4426 = 401 800 on the 6th; on the 30th
//!          4427 = 4426 500 and 4424 = 4426 300
//!   May    4111 = 4427 1 000 on the 10th, 4426 = 401 800 on the 11th; on the 25th
//!          4427 = 4426 800 and 4427 = 4423 200; 4111 = 4427 100 on the 28th
inline SagaFirm TvaLunarFirm() {
    SagaFirm firm = NamedFirm(6, "TVA Lunar SRL");
    firm.ledger = {
        Line(Ymd(2024, 3, 10), "4111", "4427", Lei(1000)), Line(Ymd(2024, 3, 11), "4426", "401", Lei(800)),
        Line(Ymd(2024, 3, 31), "4427", "4426", Lei(800)),  Line(Ymd(2024, 3, 31), "4427", "4423", Lei(200)),
        Line(Ymd(2024, 4, 5), "4111", "4427", Lei(500)),   Line(Ymd(2024, 4, 6), "4426", "401", Lei(800)),
        Line(Ymd(2024, 4, 30), "4427", "4426", Lei(500)),  Line(Ymd(2024, 4, 30), "4424", "4426", Lei(300)),
        Line(Ymd(2024, 5, 10), "4111", "4427", Lei(1000)), Line(Ymd(2024, 5, 11), "4426", "401", Lei(800)),
        Line(Ymd(2024, 5, 25), "4427", "4426", Lei(800)),  Line(Ymd(2024, 5, 25), "4427", "4423", Lei(200)),
        Line(Ymd(2024, 5, 28), "4111", "4427", Lei(100)),
    };
    NumberLines(firm);
    return firm;
}

inline testing::SagaInstallationData ProfitLossInstallation() {
    testing::SagaInstallationData data = InstallationOf(
        {ProfitLunarFirm(), RezultatFirm(), PreluareFirm(), RegistruGolFirm(), LunarRecurentFirm(), TvaLunarFirm()});
    for (SagaFirm& firm : data.firms) firm.tables = {false, false, false, false, false};
    return data;
}

//! Tests over the profit-and-loss books; Firm(n) is the firm of code "000<n>".
class ProfitLossBooksTest : public testing::BooksTest<&ProfitLossInstallation> {
protected:
    static models::FirmInfoPtr Firm(std::size_t number) { return BooksTest::Firm(number - 1); }

    TestConnectionProvider provider_;
};

}  // namespace tallyvane::repositories::test
