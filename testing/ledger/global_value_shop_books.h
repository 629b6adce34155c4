#pragma once

// Test support only: hand-made books of shops kept at global value, whose
// stock account holds the goods at their retail price (371 at the price on
// the shelf, 378 the markup it holds, 4428.M its VAT), with stock movements
// at that price, as Saga writes them. The quarters the tests read are those
// of 2024; what the ledgers and account 371 hold is worked out by hand below.

#include <chrono>
#include <string>
#include <vector>

#include "testing/ledger/stock_test_books.h"

namespace tallyvane::repositories::test {

namespace global_value {

//! The two articles both shops sell: coffee by the piece, sugar by the kilogram.
inline void Catalogue(SagaFirm& firm) {
    firm.stock.article_types = {{"01", "Mărfuri", "371", 0}};
    firm.stock.articles = {
        {"A1", "Cafea boabe 1 kg", "buc", "01", std::nullopt, std::nullopt, std::nullopt},
        {"A2", "Zahăr tos", "kg", "01", std::nullopt, std::nullopt, std::nullopt},
    };
}

inline void Chart(SagaFirm& firm) {
    firm.chart = {
        {"371", "Mărfuri", "A", 0, std::nullopt},
        {"378", "Diferențe de preț la mărfuri", "B", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"4426", "TVA deductibilă", "A", 0, std::nullopt},
        {"4427", "TVA colectată", "P", 0, std::nullopt},
        {"4428.M", "TVA neexigibilă", "B", 0, std::nullopt},
        {"607", "Cheltuieli privind mărfurile", "A", 0, std::nullopt},
        {"707", "Venituri din vânzarea mărfurilor", "P", 0, std::nullopt},
    };
}

//! A receipt into a shop at global value (amounts in bani): the cost
//! against the supplier with its VAT, then the markup and the VAT the
//! shelf price holds, all debiting 371.
inline void Receive(SagaFirm& firm, std::chrono::year_month_day date, const std::string& number, Bani cost,
                    Bani deductible, Bani markup, Bani vat) {
    const std::string text = "NIR " + number;
    firm.ledger.push_back(Line(date, "371", "401", cost, number, text));
    firm.ledger.push_back(Line(date, "4426", "401", deductible, number, text));
    firm.ledger.push_back(Line(date, "371", "378", markup, number, "Adaos comercial"));
    firm.ledger.push_back(Line(date, "371", "4428.M", vat, number, "TVA neexigibilă"));
}

//! A sale out of a shop at global value: the invoice, then its discharge
//! at the retail price: the cost, the markup and the VAT leave 371.
inline void Sell(SagaFirm& firm, std::chrono::year_month_day date, const std::string& number, Bani base, Bani vat,
                 Bani cost, Bani markup, Bani retail_vat) {
    const std::string text = "Factură " + number;
    firm.ledger.push_back(Line(date, "4111", "707", base, number, text));
    firm.ledger.push_back(Line(date, "4111", "4427", vat, number, text));
    firm.ledger.push_back(Line(date, "607", "371", cost, number, "Descărcare gestiune " + number));
    firm.ledger.push_back(Line(date, "378", "371", markup, number, "Descărcare gestiune " + number));
    firm.ledger.push_back(Line(date, "4428.M", "371", retail_vat, number, "Descărcare gestiune " + number));
}

//! Every line its own key; the lines of one document share its note.
inline void NumberDocuments(SagaFirm& firm) {
    int note = 0;
    for (std::size_t i = 0; i < firm.ledger.size(); ++i) {
        SagaLedgerLine& line = firm.ledger[i];
        if (i == 0 || line.document_number != firm.ledger[i - 1].document_number) ++note;
        line.pk = static_cast<int>(i) + 1;
        line.note = note;
    }
}

}  // namespace global_value

//! Firm 0001 "Două Magazine SRL", two shops at global value, 01 "Magazin
//! nr. 1" and 02 "Magazin nr. 2", both on 371 (amounts in lei):
//!
//!   15 Aug  NIR 1 into 01: 10 buc A1 costing 40 (400, VAT 76), on the shelf
//!           at 59,50: 371 takes 400 + 100 markup + 95 VAT = 595
//!    5 Sep  NIR 2 into 02: 20 kg A2 costing 4 (80, VAT 15,20), at 5,95:
//!           80 + 20 + 19 = 119
//!   10 Oct  F1 out of 01: 4 buc for 200 + 38 VAT = 238 at the till; 371
//!           gives 160 cost + 40 markup + 38 VAT
//!   20 Nov  NIR 3 into 01: 5 buc A1 costing 40 (200, VAT 38), at 59,50:
//!           200 + 50 + 47,50 = 297,50
//!
//! In the fourth quarter 02 does not move: the shops open it with 595 + 119
//! = 714 on 371, take in 297,50, give out 238 and close it with 773,50.
inline SagaFirm DouaMagazineFirm() {
    using namespace global_value;
    SagaFirm firm = NamedFirm(1, "Două Magazine SRL");
    Chart(firm);
    Catalogue(firm);
    firm.stock.warehouses = {
        Warehouse("01", "Magazin nr. 1", "371", "Ana Pop", true),
        Warehouse("02", "Magazin nr. 2", "371", std::nullopt, true),
    };
    Receive(firm, Ymd(2024, 8, 15), "1", 40000, 7600, 10000, 9500);
    Receive(firm, Ymd(2024, 9, 5), "2", 8000, 1520, 2000, 1900);
    Sell(firm, Ymd(2024, 10, 10), "F1", 20000, 3800, 16000, 4000, 3800);
    Receive(firm, Ymd(2024, 11, 20), "3", 20000, 3800, 5000, 4750);
    NumberDocuments(firm);
    firm.stock.movements = {
        Movement(Ymd(2024, 8, 15), "01", "A1", 10000, 595000, 0, "NIR", "1", 1, "NIR 1"),
        Movement(Ymd(2024, 9, 5), "02", "A2", 20000, 59500, 0, "NIR", "2", 2, "NIR 2"),
        Movement(Ymd(2024, 10, 10), "01", "A1", -4000, 595000, 23800, "FACT", "F1", 3, "Factură F1"),
        Movement(Ymd(2024, 11, 20), "01", "A1", 5000, 595000, 0, "NIR", "3", 4, "NIR 3"),
    };
    NumberMovements(firm);
    return firm;
}

//! Firm 0002 "Un Magazin SRL", its one shop 01 "Magazin" at global value on
//! 371 (amounts in lei):
//!
//!   12 Feb  NIR 1: 30 buc A1 costing 8 (240, VAT 45,60), at 11,90: 371
//!           takes 240 + 60 markup + 57 VAT = 357
//!   20 Mar  F1: 10 buc for 100 + 19 VAT = 119; 371 gives 80 + 20 + 19
//!
//! and nothing after: from April on the shop holds 238 and does not move.
inline SagaFirm UnMagazinFirm() {
    using namespace global_value;
    SagaFirm firm = NamedFirm(2, "Un Magazin SRL");
    Chart(firm);
    Catalogue(firm);
    firm.stock.warehouses = {Warehouse("01", "Magazin", "371", std::nullopt, true)};
    Receive(firm, Ymd(2024, 2, 12), "1", 24000, 4560, 6000, 5700);
    Sell(firm, Ymd(2024, 3, 20), "F1", 10000, 1900, 8000, 2000, 1900);
    NumberDocuments(firm);
    firm.stock.movements = {
        Movement(Ymd(2024, 2, 12), "01", "A1", 30000, 119000, 0, "NIR", "1", 1, "NIR 1"),
        Movement(Ymd(2024, 3, 20), "01", "A1", -10000, 119000, 11900, "FACT", "F1", 2, "Factură F1"),
    };
    NumberMovements(firm);
    return firm;
}

inline testing::SagaInstallationData GlobalValueShopsInstallation() {
    return InstallationOf({DouaMagazineFirm(), UnMagazinFirm()});
}

//! Tests over these books; Firm(n) is the firm of code "000<n>".
class GlobalValueShopsTest : public testing::BooksTest<&GlobalValueShopsInstallation> {
protected:
    static models::FirmInfoPtr Firm(std::size_t number) { return BooksTest::Firm(number - 1); }

    TestConnectionProvider provider_;
};

}  // namespace tallyvane::repositories::test
