#include "testing/saga/saga_data_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

namespace tallyvane::testing {
namespace {

using std::chrono::year_month;
using std::chrono::year_month_day;

SagaFixtureOptions Options(std::uint64_t seed, FixtureProduct product = FixtureProduct::ContabilitateFinanciara) {
    SagaFixtureOptions options;
    options.seed = seed;
    options.firms = 25;
    options.months = 12;
    options.product = product;
    return options;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

//! "J40/1234/2015": a letter, the county number, a number, a year.
bool LooksLikeRegistryNumber(const std::string& text, char letter) {
    const auto first = text.find('/'), second = text.find('/', first + 1);
    if (text.empty() || text[0] != letter || first == std::string::npos || second == std::string::npos) return false;
    return text.substr(1, first - 1).size() == 2 && AllDigits(text.substr(1, first - 1)) &&
           AllDigits(text.substr(first + 1, second - first - 1)) && text.substr(second + 1).size() == 4 &&
           AllDigits(text.substr(second + 1));
}

TEST(CifControlDigit, MatchesKnownTaxIds) {
    EXPECT_EQ(CifControlDigit("1439984"), 0);  // 14399840, a registered company
    EXPECT_EQ(CifControlDigit("1"), 9);        // 1 x 2 = 2; 20 mod 11 = 9
    EXPECT_EQ(CifControlDigit("10000"), 0);    // 1 x 1 = 1; 10 mod 11 = 10, written 0
}

TEST(SagaDataGenerator, SameSeedSameDataOtherSeedOtherData) {
    const SagaInstallationData first = SagaDataGenerator(Options(42)).Generate();
    EXPECT_EQ(first, SagaDataGenerator(Options(42)).Generate());
    EXPECT_NE(first, SagaDataGenerator(Options(43)).Generate());
}

TEST(SagaDataGenerator, DoubleEntryFirmsLookLikeRomanianCompanies) {
    const SagaInstallationData data = SagaDataGenerator(Options(7)).Generate();
    ASSERT_EQ(data.firms.size(), 25u);
    std::set<std::string> names;
    int blocked = 0, vat_payers = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        EXPECT_TRUE(names.insert(firm.name).second) << "two firms share a name";
        EXPECT_EQ(firm.code.size(), 4u);
        EXPECT_TRUE(firm.name.ends_with(" SRL") || firm.name.ends_with(" SA"));
        const std::string digits = firm.cif.starts_with("RO") ? firm.cif.substr(2) : firm.cif;
        vat_payers += firm.cif.starts_with("RO") ? 1 : 0;
        ASSERT_TRUE(AllDigits(digits) && digits.size() >= 7 && digits.size() <= 10);
        EXPECT_EQ(digits.back() - '0', CifControlDigit(digits.substr(0, digits.size() - 1)));
        ASSERT_TRUE(firm.registry_number);
        EXPECT_TRUE(LooksLikeRegistryNumber(*firm.registry_number, 'J')) << *firm.registry_number;
        EXPECT_EQ(firm.taxpayer_kind, "J");
        EXPECT_TRUE(firm.company.capital && *firm.company.capital >= 20000);
        EXPECT_TRUE(firm.company.street && firm.company.locality && firm.company.county && firm.company.admin_family_name);
        blocked += firm.blocked ? 1 : 0;
    }
    EXPECT_EQ(blocked, 1);
    EXPECT_GT(vat_payers, 0);
    EXPECT_LT(vat_payers, 25);
    EXPECT_FALSE(data.firms.front().blocked) << "the first firm stays open for the simplest tests";
    EXPECT_EQ(data.Accountant(), data.people[1].family_name + " " + data.people[1].given_name);
    EXPECT_TRUE(data.people[0].family_name.empty()) << "the built-in operator has no family name";
}

TEST(SagaDataGenerator, SingleEntryFirmsAreSoleTradersAndAssociations) {
    SagaFixtureOptions options = Options(9, FixtureProduct::PartidaSimpla);
    options.blocat_column = false;
    const SagaInstallationData data = SagaDataGenerator(options).Generate();
    int associations = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        EXPECT_TRUE(firm.taxpayer_kind.empty()) << "Saga PS masters have no TIP_P";
        EXPECT_FALSE(firm.blocked) << "no BLOCAT column, nothing blocked";
        if (firm.company.is_association) {
            ++associations;
            EXPECT_TRUE(firm.name.starts_with("Asociația"));
            EXPECT_FALSE(firm.registry_number);
        } else {
            EXPECT_TRUE(firm.name.ends_with(" PFA") || firm.name.ends_with(" II") || firm.name.ends_with(" Individuală"));
            ASSERT_TRUE(firm.registry_number);
            EXPECT_TRUE(LooksLikeRegistryNumber(*firm.registry_number, 'F')) << *firm.registry_number;
            EXPECT_FALSE(firm.company.capital);
        }
    }
    EXPECT_GT(associations, 0);
}

//! The books must tell the same story the freshness check reads: a note for
//! every validated document of a posted month, and for nothing else.
TEST(SagaDataGenerator, LedgerPostsExactlyTheValidatedDocumentsOfWorkedMonths) {
    const SagaInstallationData data = SagaDataGenerator(Options(11)).Generate();
    int lagging = 0, unvalidated = 0;
    const year_month last = std::chrono::year{2024} / std::chrono::December;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        if (!firm.posted_through || *firm.posted_through < last) ++lagging;
        std::set<std::tuple<std::string, year_month_day, std::string>> posted;  // number, date, partner
        for (const SagaLedgerLine& line : firm.ledger) {
            ASSERT_TRUE(firm.posted_through);
            EXPECT_LE(year_month(line.date.year(), line.date.month()), *firm.posted_through);
            EXPECT_GT(line.amount, 0);
            EXPECT_GE(line.debit_account.size(), 3u);
            EXPECT_GE(line.credit_account.size(), 3u);
            if (line.journal == "Intrari" || line.journal == "Iesiri") {
                posted.emplace(line.document_number, line.date, line.partner_code);
            }
        }
        for (const auto* documents : {&firm.purchases, &firm.sales}) {
            for (const SagaDocument& document : *documents) {
                EXPECT_EQ(document.total, document.base + document.vat);
                const bool worked = firm.posted_through &&
                                    year_month(document.date.year(), document.date.month()) <= *firm.posted_through;
                EXPECT_EQ(posted.contains({document.number, document.date, document.partner_code}), worked && document.validated)
                    << document.number;
                unvalidated += document.validated ? 0 : 1;
            }
        }
    }
    EXPECT_GT(lagging, 0) << "some firms must lag behind for the freshness warnings";
    EXPECT_GT(unvalidated, 0);
}

TEST(SagaDataGenerator, SalesInvoicesAreNumberedInDateOrder) {
    const SagaInstallationData data = SagaDataGenerator(Options(5)).Generate();
    for (const SagaFirm& firm : data.firms) {
        EXPECT_TRUE(std::is_sorted(firm.sales.begin(), firm.sales.end(),
                                   [](const SagaDocument& a, const SagaDocument& b) { return a.date < b.date; }))
            << firm.name;
    }
}

TEST(SagaDataGenerator, CountsOfASpan) {
    const SagaInstallationData data = SagaDataGenerator(Options(3)).Generate();
    const SagaFirm& firm = data.firms.front();
    const year_month_day from = std::chrono::year{2024} / 3 / 1, to = std::chrono::year{2024} / 3 / 31;
    int lines = 0, validated = 0, unvalidated = 0;
    for (const SagaLedgerLine& line : firm.ledger) lines += from <= line.date && line.date <= to;
    for (const auto* documents : {&firm.purchases, &firm.sales}) {
        for (const SagaDocument& document : *documents) {
            if (from <= document.date && document.date <= to) (document.validated ? validated : unvalidated)++;
        }
    }
    EXPECT_EQ(firm.LedgerLinesIn(from, to), lines);
    EXPECT_EQ(firm.DocumentsIn(from, to, true), validated);
    EXPECT_EQ(firm.DocumentsIn(from, to, false), unvalidated);
    EXPECT_GT(lines + validated, 0);
}

}  // namespace
}  // namespace tallyvane::testing
