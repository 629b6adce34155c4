/*
 * Checks the pure amount calculations of PartidaSimplaSources with literal inputs, so no database
 * or firm is needed. Sales, exports and simple purchases are asserted one by one, while the two
 * purchase kinds with many inputs run through tables of cases. The expected values fix which
 * document types count VAT, how exchange rates apply and how results round to two decimals. The
 * tests share only the two small helpers and can run in any order.
 */
#include "core/repositories/ledger/partida_simpla_sources.h"

#include <gtest/gtest.h>

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year_month_day;
using Sources = PartidaSimplaSources;

// Takes text so that a tie such as 4.0050 stays exact; a double could land just beside the half
// and hide a rounding error.
Decimal D(const char* text) { return Decimal::Parse(text); }

year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

TEST(PartidaSimplaSourcesTest, SalesAndExports) {
    EXPECT_EQ(Sources::SaleAmount("T", D("119"), D("100")), 100) << "taxed on the base";
    EXPECT_EQ(Sources::SaleAmount("F", D("119"), D("100")), 119);
    // 4.0050 is an exact tie: rounding halves to even would give 4.00.
    EXPECT_EQ(Sources::ExportAmount("T", D("1.00"), D("0.19"), D("4.0050")), D("4.01")) << "halves away from zero";
    EXPECT_EQ(Sources::ExportAmount("F", D("1.00"), D("0.19"), D("4.0050")), D("4.77"));  // 4.76595
    // The negative tie tells rounding away from zero from rounding up, which would give -4.00.
    EXPECT_EQ(Sources::ExportAmount("F", D("-1.00"), D("0"), D("4.0050")), D("-4.01"));
}

TEST(PartidaSimplaSourcesTest, PurchasesLessWhatIsWithheld) {
    const year_month_day may = Ymd(2024, 5, 10);
    // 53 of the 1000 is withheld; total and base are equal here, so this case does not show which
    // of them it is computed from.
    EXPECT_EQ(Sources::PurchaseAmount("F", may, "1", D("1000"), D("1000")), 947);
    EXPECT_EQ(Sources::PurchaseAmount("F", may, std::nullopt, D("1000"), D("840")), 1000);
    EXPECT_EQ(Sources::PurchaseAmount("T", may, "1", D("1000"), D("840")), 840) << "the base, nothing withheld";
}

TEST(PartidaSimplaSourcesTest, AssociatedPurchases) {
    using Doc = Sources::AssociatedPurchase;
    struct Case {
        const char* why;
        Doc document;
        const char* amount;
    } cases[] = {
        {"lei, invoice: the total", Doc{"F", "RON", "I", D("200"), D("238")}, "238"},
        {"lei, taxed on the base: the value", Doc{"T", "RON", "I", D("200"), D("238")}, "200"},
        {"lei, exempt: the value", Doc{"E", "RON", "I", D("200"), D("238")}, "200"},
        {"euro with VAT at its own rate", Doc{"F", "EUR", "I", 0, 0, D("100.00"), D("4.9750"), D("94.53"), D("4.9500")},
         "592.51"},
        {"euro from a foreign supplier", Doc{"F", "EUR", "E", 0, 0, D("100.00"), D("4.9750"), D("94.53"), D("4.95")},
         "497.50"},
        {"euro, exempt", Doc{"E", "EUR", "I", 0, 0, D("100.00"), D("4.9750"), D("94.53"), D("4.95")}, "497.50"},
        {"euro without a VAT rate", Doc{"F", "EUR", "I", 0, 0, D("100.00"), D("4.9750"), D("94.53"), 0}, "497.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sources::AssociatedPurchaseAmount(c.document), D(c.amount)) << c.why;
    }
}

// The first two rows differ only in the date, one day apart, which pins the cut-off. Each later
// row breaks one other condition for counting the VAT and must fall back to 497.50.
TEST(PartidaSimplaSourcesTest, CurrencyPurchasesCountTheirVatFrom2007) {
    using Doc = Sources::CurrencyPurchase;
    // Keeps the amounts and the main rate fixed, so a differing result can come only from the
    // arguments listed here.
    const auto document = [](year_month_day date, const char* tip, const char* tip_tert, int regime,
                             const char* vat_rate) {
        return Doc{date, tip, tip_tert, D("100.00"), D("94.53"), D("4.9750"), D(vat_rate), regime};
    };
    struct Case {
        const char* why;
        Doc document;
        const char* amount;
    } cases[] = {
        {"on 31 December 2006 only the value", document(Ymd(2006, 12, 31), "F", "I", 1, "4.95"), "497.50"},
        {"from 2007 also the VAT at its own rate", document(Ymd(2007, 1, 1), "F", "I", 1, "4.95"), "592.51"},
        {"a firm outside VAT (regime 3)", document(Ymd(2024, 1, 1), "F", "I", 3, "4.95"), "497.50"},
        {"a foreign supplier", document(Ymd(2024, 1, 1), "F", "E", 1, "4.95"), "497.50"},
        {"exempt", document(Ymd(2024, 1, 1), "E", "I", 1, "4.95"), "497.50"},
        {"taxed on the base", document(Ymd(2024, 1, 1), "T", "I", 1, "4.95"), "497.50"},
        {"no VAT rate", document(Ymd(2024, 1, 1), "F", "I", 1, "0"), "497.50"},
    };
    for (const Case& c : cases) {
        // EXPECT lets the remaining cases run after a failure, so the reason is printed to tell
        // which row failed.
        EXPECT_EQ(Sources::CurrencyPurchaseAmount(c.document), D(c.amount)) << c.why;
    }
}

}  // namespace
}  // namespace tallyvane::repositories
