// Over whole generated installations, as the demo makes them: for every
// quarter of every firm, the daily stock ledgers open and close with what
// the summary stock report and the goods accounts (371) hold.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/reports/stock/raport_gestiune_generator.h"
#include "core/repositories/ledger/gestiune_repository.h"
#include "core/repositories/operations/gestiune_zilnic_repository.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_data_generator.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using std::chrono::year_month_day;

//! What the goods accounts hold before `day`, summed by a statement of this test's own.
Decimal GoodsBefore(connection::FbConnection& connection, year_month_day day) {
    // The date test is strict, so the postings of `day` itself stay out: the opening of a quarter
    // is asked with its first day, the closing with the day after its last. The prefix takes in
    // analytic accounts such as 371.01, and a posting from one 371 account to another adds and
    // subtracts the same sum.
    const std::vector<Decimal> sums = data::DbReader::Query(
        connection,
        "SELECT SUM(IIF(r.cont_d STARTING WITH '371', r.suma, 0)) - SUM(IIF(r.cont_c STARTING WITH '371', r.suma, 0))\n"
        "FROM registru r WHERE r.data < @zi",
        [](const data::DbRow& row) { return data::DbReaderExtensions::GetDecimalLoose(row, 0); },
        {{"zi", data::Midnight(day)}}, {});
    return sums.empty() ? Decimal() : sums.front();
}

// Opening and closing are compared together, to the last decimal and without a tolerance.
struct Figures {
    Decimal opening, closing;
    bool operator==(const Figures&) const = default;
};

std::string Describe(const Figures& figures) { return figures.opening.ToString() + " → " + figures.closing.ToString(); }

//! Every firm-quarter of a year of books of the installation `options` makes.
void ExpectDailyLedgersAgree(const testing::SagaFixtureOptions& options) {
    const testing::SagaFixture saga(testing::SagaDataGenerator(options).Generate());
    repositories::test::TestConnectionProvider provider;
    const repositories::GestiuneZilnicRepository daily(provider);
    const repositories::GestiuneRepository summary(provider);
    int compared = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        // A firm without warehouses has no daily ledger to check; it does not count in `compared`
        // either.
        if (firm.stock.warehouses.empty()) continue;
        const models::FirmInfoPtr info = repositories::test::FirmOf(saga.Installation(), firm);
        connection::FbConnection connection = provider.OpenFirm(*info, {});
        for (unsigned quarter = 0; quarter < 4; ++quarter) {
            const std::chrono::year year{options.year};
            // Quarters run from 0 to 3 here: for quarter 1, months 1 * 3 + 1 = 4 and 1 * 3 + 3 = 6
            // give 1 April to 30 June.
            const year_month_day from = year / std::chrono::month{quarter * 3 + 1} / 1;
            const year_month_day to{year / std::chrono::month{quarter * 3 + 3} / std::chrono::last};
            // Days are added through sys_days, which carries over month and year: 31.12.2025
            // becomes 01.01.2026.
            const year_month_day after{std::chrono::sys_days{to} + std::chrono::days{1}};
            SCOPED_TRACE(firm.name + ", T" + std::to_string(quarter + 1));

            // GoodsBefore gives one figure for the whole firm, so the ledgers are summed before
            // they are compared.
            Figures ledgers;
            for (const repositories::GestiuneLedger& ledger : daily.Get(*info, from, to, {})) {
                ledgers.opening += ledger.sold_initial;
                ledgers.closing += ledger.SoldFinal();
            }
            const repositories::RaportGestiuneResult lines = summary.Get(*info, from, to, {});
            const RaportGestiuneGenerator::Sums totals = RaportGestiuneGenerator::Totals(lines.gestiuni);
            const Figures summed{totals.sold_initial, totals.sold_final};
            const Figures goods{GoodsBefore(connection, from), GoodsBefore(connection, after)};
            // Both reports are checked against the accounts, not against each other, so a failure
            // tells which of them is off; EXPECT lets the remaining quarters run.
            EXPECT_EQ(summed, goods) << "summary " << Describe(summed) << ", 371 " << Describe(goods);
            EXPECT_EQ(ledgers, goods) << "daily " << Describe(ledgers) << ", 371 " << Describe(goods);
            ++compared;
        }
    }
    // Without this an installation whose firms all lack warehouses would pass with nothing
    // compared.
    EXPECT_GT(compared, 0);
}

// The seed alone varies between the tests; 24 firms of four quarters make at most 96 comparisons
// each.
testing::SagaFixtureOptions Installation(std::uint64_t seed) {
    return {.seed = seed, .firms = 24, .months = 12, .year = 2025};
}

TEST(GeneratedStockBooks, DailyLedgersOpenAndCloseWithTheGoodsAccountsOverTheDemo) {
    ExpectDailyLedgersAgree(Installation(1001));
}

TEST(GeneratedStockBooks, DailyLedgersOpenAndCloseWithTheGoodsAccountsOverAnotherSeed) {
    ExpectDailyLedgersAgree(Installation(2718));
}

}  // namespace
}  // namespace tallyvane::reports
