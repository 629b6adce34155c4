// The balance-sheet block over a Saga book: its trial balance and its own
// formula sets read from the database as the extended synthesis reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/synthesis/sinteza_balance_sheet.h"
#include "core/repositories/ledger/balance_sheet_formula_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using repositories::test::Line;
using repositories::test::Ymd;
using BS = SintezaBalanceSheet;

Decimal D(const char* text) { return Decimal::Parse(text); }

//! Capital paid into the bank and goods bought and sold on credit in 2023
//! (the result not closed); in 2024 cash drawn, a supplier paid, money sent
//! between accounts and still in transit, and deductible VAT on a purchase.
//! Two formula sets: the one of December 2023 has no internal transfers in
//! its cash row, the one of March 2024 reads them.
testing::SagaInstallationData Books() {
    testing::SagaFirm firm = repositories::test::NamedFirm(1, "Bilanț Formule SRL");
    firm.chart = {
        {"1012", "Capital subscris vărsat", "P", 0, std::nullopt},
        {"371", "Mărfuri", "A", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"4426", "TVA deductibilă", "A", 0, std::nullopt},
        {"4427", "TVA colectată", "P", 0, std::nullopt},
        {"5121", "Conturi la bănci în lei", "B", 0, std::nullopt},
        {"5311", "Casa în lei", "A", 0, std::nullopt},
        {"581", "Viramente interne", "A", 0, std::nullopt},
        {"707", "Venituri din vânzarea mărfurilor", "P", 0, std::nullopt},
    };
    firm.ledger = {
        Line(Ymd(2023, 3, 1), "5121", "1012", 1000000), Line(Ymd(2023, 6, 1), "371", "401", 300000),
        Line(Ymd(2023, 6, 2), "4111", "707", 200000),   Line(Ymd(2024, 2, 10), "5311", "5121", 50000),
        Line(Ymd(2024, 3, 5), "401", "5121", 100000),   Line(Ymd(2024, 3, 6), "581", "5121", 20000),
        Line(Ymd(2024, 3, 7), "4426", "401", 19000),
    };
    repositories::test::NumberLines(firm);
    int line = 0;
    for (const char* set : {"122023", "032024"}) {
        const bool march = std::string(set) == "032024";
        const std::vector<std::pair<const char*, std::string>> rows = {
            {"5", "(371, d)"},     {"6a", "(4111, d)"},
            {"6", "r6a"},          {"8", march ? "(5121, d) + (5311, d) + (581, d)\r\n" : "(5121, d) + (5311, d)"},
            {"9", "r5 + r6 + r8"}, {"13", "(401, c)"},
        };
        for (const auto& [row, formula] : rows) firm.formulas.push_back({set, ++line, row, formula});
    }
    return repositories::test::InstallationOf({std::move(firm)});
}

class SintezaBalanceSheetBooksTest : public testing::BooksTest<&Books> {
protected:
    repositories::test::TestConnectionProvider provider_;
};

TEST_F(SintezaBalanceSheetBooksTest, TheFirmsOwnSetInForceOverItsTrialBalance) {
    const auto data = repositories::BalanceSheetFormulaRepository(provider_).Get(*Firm(), {});
    EXPECT_EQ(BS::Select(data.fb, 2024y / February / 29).lunaan, "122023");
    EXPECT_FALSE(BS::Select(data.fb, 2023y / November / 30).lunaan);  // before any set: the built-in one
    const BS::Formulas formulas = BS::Select(data.fb, 2024y / March / 31);
    ASSERT_EQ(formulas.lunaan, "032024");

    const auto rows =
        repositories::TrialBalanceRepository(provider_).Get(*Firm(), 2024y / January / 1, 2024y / March / 31, {}, {});
    const auto block = BS::Compute(rows, 2024y / January / 1, 2024y / March / 31, formulas, data.chart);
    EXPECT_EQ(block.current.casa_banci, D("9000"));  // bank 8,300, cash 500, in transit 200
    EXPECT_EQ(block.current.stocuri, D("3000"));
    EXPECT_EQ(block.current.creante, D("2190"));  // the client and the deductible VAT no formula reads
    EXPECT_EQ(block.current.active_circulante, D("14190"));
    EXPECT_EQ(block.current.datorii_scurt, D("2190"));
    EXPECT_EQ(block.current.capitaluri_proprii, D("12000"));  // capital and the unclosed result
    EXPECT_EQ(block.current.neincadrate, D("0"));
    EXPECT_TRUE(block.current.failed_rows.empty());
    EXPECT_TRUE(block.current.neincadrate_conturi.empty());

    ASSERT_TRUE(block.prior);
    EXPECT_EQ(block.prior->at, 2023y / December / 31);
    EXPECT_EQ(block.prior->casa_banci, D("10000"));
    EXPECT_EQ(block.prior->creante, D("2000"));
    EXPECT_EQ(block.prior->datorii_scurt, D("3000"));
    EXPECT_EQ(block.prior->neincadrate, D("0"));

    EXPECT_EQ(block.cash.perimeter, D("8800"));
    EXPECT_EQ(block.cash.parts.back(), (std::pair<std::string, Decimal>{"581", D("200")}));
    EXPECT_TRUE(block.cash.ok);

    // December's set has no transfers in its cash row: they are attached to it, and split out all the same.
    const auto december = BS::Compute(rows, 2024y / January / 1, 2024y / March / 31,
                                      BS::Select(data.fb, 2024y / February / 29), data.chart);
    EXPECT_EQ(december.current.casa_banci, D("9000"));
    EXPECT_EQ(december.cash.parts.back(), (std::pair<std::string, Decimal>{"581", D("200")}));
    EXPECT_TRUE(december.cash.ok);
}

}  // namespace
}  // namespace tallyvane::reports
