/*
 * Runs the repository's Get against fixture databases and compares the formulas and the chart it
 * returns, order included. The first tests share two hand-written firms, one with a formula table
 * and one without, and a single expected chart. The last test builds generated books instead and
 * works out the expected rows from the fixture's own data, repeating the cleaning rules in plain
 * string code. Reads go through a test connection provider, which one test points at another
 * database to force a failure.
 */
#include "core/repositories/ledger/balance_sheet_formula_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using FbRow = BalanceSheetFormulaRepository::FbRow;
using ChartRow = BalanceSheetFormulaRepository::ChartRow;

//! Firm 0001 "Bilanț Calculat SRL" with formulas; firm 0002 "Fără Formule
//! SRL" without the FB table. Both have the same chart: 401 (padded in its
//! fixed-width column), a code as wide as the column, and 5121 without a type.
testing::SagaInstallationData FormulaBooks() {
    // Both firms take this one chart, so a single expected list serves both and a difference
    // between them can only come from the formula table.
    const std::vector<testing::SagaAccount> chart = {
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"12345678901234567890", "Cont lung", "A", 0, std::nullopt},
        {"5121", "Conturi la bănci în lei", std::nullopt, 0, std::nullopt},
    };
    // Seven stored formulas, of which three survive: two fall to the line number, two to a missing
    // or blank row.
    testing::SagaFirm with = test::NamedFirm(1, "Bilanț Calculat SRL");
    with.chart = chart;
    with.formulas = {
        {" 122024 ", 1, " 01 ", "SD2131 - SC2813 "},  // blanks around the key and the row go, the expression's stay
        {"122024", 0, "99", "nefolosit"},             // line numbers 0 and below are never read
        {"122024", -1, "98", "negativ"},
        {"122024", 2, std::nullopt, "SD8035"},  // no balance-sheet row: dropped
        {"122024", 3, "   ", "SD8036"},
        {"122024", 4, "05", "SD371"},  // two formulas of one row both come back
        {"122024", 5, "05", "SD378"},
    };
    // Switching the table off differs from leaving it empty: the read has to cope with a table
    // that does not exist.
    testing::SagaFirm without = test::NamedFirm(2, "Fără Formule SRL");
    without.chart = chart;
    without.tables.formulas = false;
    return test::InstallationOf({std::move(with), std::move(without)});
}

// The second code has 20 characters and fills its column, so no blank follows it and padded is
// false. A missing type reads as an empty string.
const std::vector<ChartRow> kChart = {
    {"401", "P", true},
    {"12345678901234567890", "A", false},
    {"5121", "", true},
};

class BalanceSheetFormulaRepositoryTest : public testing::BooksTest<&FormulaBooks> {
protected:
    // Declared before the repository, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    test::TestConnectionProvider provider_;
    BalanceSheetFormulaRepository repository_{provider_};
};

TEST_F(BalanceSheetFormulaRepositoryTest, FormulasAndTheChart) {
    const auto data = repository_.Get(*Firm(), {});
    // The comparison covers order and exact text, so the trailing blank of the first expression
    // must survive while its key and row are trimmed.
    EXPECT_EQ(data.fb, (std::vector<FbRow>{
                           {"122024", "01", "SD2131 - SC2813 "},
                           {"122024", "05", "SD371"},
                           {"122024", "05", "SD378"},
                       }));
    EXPECT_EQ(data.chart, kChart);
}

TEST_F(BalanceSheetFormulaRepositoryTest, ADatabaseWithoutFormulasGivesNoneAndTheWholeChart) {
    const auto data = repository_.Get(*Firm(1), {});
    EXPECT_TRUE(data.fb.empty());
    EXPECT_EQ(data.chart, kChart);
}

TEST_F(BalanceSheetFormulaRepositoryTest, FailuresPropagate) {
    // A missing formula table alone is no failure, as the test above shows. With the chart missing
    // too, Get has to throw instead of returning an empty Data.
    provider_.database = Installation().master;  // neither fb nor conturi there
    EXPECT_THROW(repository_.Get(*Firm(), {}), std::exception);
}

TEST(BalanceSheetFormulaRepositoryOnGeneratedBooks, FormulasOnlyWhereTheFirmHasThem) {
    testing::SagaFixtureOptions options;
    options.seed = 27;
    options.firms = 4;
    options.months = 1;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const BalanceSheetFormulaRepository repository(provider);
    // Counts the firms of both kinds, so that the checks at the end can tell whether the generated
    // books exercised both paths.
    int with = 0, without = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        const auto data = repository.Get(*test::FirmOf(saga.Installation(), firm), {});
        std::vector<FbRow> expected;
        for (const testing::SagaFormula& formula : firm.formulas) {
            std::string section = formula.section.value_or("");
            // For an all-blank section the search gives npos and the erase clears the string; the
            // next line then computes npos + 1 = 0 and erases from the start, which is harmless on
            // an empty string.
            section.erase(0, section.find_first_not_of(' '));
            section.erase(section.find_last_not_of(' ') + 1);
            if (formula.line <= 0 || section.empty()) continue;
            std::string set = formula.set;
            // Only leading blanks are cut here, so the comparison relies on generated keys that
            // have no trailing ones.
            set.erase(0, set.find_first_not_of(' '));
            expected.push_back({set, section, formula.expression});
        }
        EXPECT_EQ(data.fb, expected);
        (firm.tables.formulas ? with : without) += 1;
        // Asserted, not just expected, because the loop below uses one index for both lists and
        // would run past the shorter one.
        ASSERT_EQ(data.chart.size(), firm.chart.size());
        for (std::size_t i = 0; i < data.chart.size(); ++i) {
            EXPECT_EQ(data.chart[i].code, firm.chart[i].code);
            EXPECT_EQ(data.chart[i].type, firm.chart[i].type.value_or(""));
        }
    }
    EXPECT_GT(with, 0);
    EXPECT_GT(without, 0);
}

}  // namespace
}  // namespace tallyvane::repositories
