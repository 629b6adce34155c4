/*
 * Checks against a small prepared ledger that the statement keeps the right postings, in date and
 * key order, with their amounts.
 */
#include "core/repositories/ledger/dividends_repository.h"

#include <gtest/gtest.h>

#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using test::Line;
using test::Ymd;

TEST(DividendsRepositoryTest, LegsOnTheAssociatesAccountsUpToTheDate) {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    testing::SagaFirm firm;
    firm.id = 1;
    firm.code = "0001";
    firm.name = "Dividende SRL";
    firm.cif = "RO10000008";
    // Amounts are in hundredths: 120000 here is read back as 1200.00. The lines are deliberately
    // out of date order, so the result shows the statement's sorting.
    firm.ledger = {
        Line(Ymd(2024, 6, 30), "457", "5121", 100000),   // paid on the day asked for
        Line(Ymd(2024, 5, 10), "117", "457", 120000),    // declared
        Line(Ymd(2024, 5, 10), "457", "446.DIV", 9600),  // tax withheld
        Line(Ymd(2024, 7, 1), "457", "5121", 20000),     // the day after
        Line(Ymd(2024, 5, 11), "4561", "1012", 5000),    // capital subscribed
        Line(Ymd(2024, 5, 12), "", "463", 700),          // no debit account
        Line(Ymd(2024, 5, 12), "5121", "4111", 800),     // no associate
        Line(Ymd(2024, 5, 10), "463", "5121", 300),
    };
    // Must run before the firm is copied into data. The keys follow the list position from 1,
    // which is why the last line is expected with key 8.
    test::NumberLines(firm);
    data.firms = {firm};
    const testing::SagaFixture saga(std::move(data));
    test::TestConnectionProvider provider;
    const DividendsRepository repository(provider);

    const auto legs =
        repository.GetLegs(*test::FirmOf(saga.Installation(), saga.Installation().data.firms[0]), Ymd(2024, 6, 30), {});
    using Leg = DividendsRepository::Leg;
    EXPECT_EQ(legs, (std::vector<Leg>{
                        {Ymd(2024, 5, 10), 2, "117", "457", common::Decimal::Parse("1200.00")},
                        {Ymd(2024, 5, 10), 3, "457", "446.DIV", common::Decimal::Parse("96.00")},
                        {Ymd(2024, 5, 10), 8, "463", "5121", common::Decimal::Parse("3.00")},
                        {Ymd(2024, 5, 11), 5, "4561", "1012", common::Decimal::Parse("50.00")},
                        {Ymd(2024, 6, 30), 1, "457", "5121", common::Decimal::Parse("1000.00")},
                    }));
}

}  // namespace
}  // namespace tallyvane::repositories
