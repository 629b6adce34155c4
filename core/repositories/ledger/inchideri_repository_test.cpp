/*
 * Checks the fixed-asset close against real databases in two ways. Hand-made firms pin the chosen
 * month, the empty result and the failures. Generated books are then compared with a close worked
 * out independently from the fixture's own month and tax closings.
 */
#include "core/repositories/ledger/inchideri_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/common/operation_canceled.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::repositories {
namespace {

using test::Ymd;

class InchideriRepositoryTest : public test::StockBooksTest {
protected:
    // Bound to the inherited provider_, which is built before this member and outlives it;
    // changing provider_ inside a test therefore redirects this repository too.
    InchideriRepository repository_{provider_};
};

// The firms' closings are listed with StockInstallation.
TEST_F(InchideriRepositoryTest, TheLastDayOfTheLatestMonthWhoseFixedAssetClosingRan) {
    struct Case {
        std::size_t firm;
        const char* closings;
        std::optional<std::chrono::year_month_day> close;
    };
    // Firm 3 shows that the year outranks the month, as March 2024 beats December 2023; firms 4
    // and 5 cover February with 29 and 28 days.
    const Case cases[] = {
        {3, "2023-12 and 2024-03, beside a later unflagged month, month 13, no month, no year", Ymd(2024, 3, 31)},
        {4, "a tax closing of February 2024 that closed the fixed assets too", Ymd(2024, 2, 29)},
        {5, "February 2023", Ymd(2023, 2, 28)},
        {6, "a month closed without its fixed assets", std::nullopt},
        {1, "no closing at all", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closings);
        EXPECT_EQ(repository_.GetFixedAssetsClose(*Firm(c.firm), {}), c.close);
    }
}

TEST_F(InchideriRepositoryTest, AYearWithoutACalendarFailsAndSoDoesAMissingTable) {
    // The statement sets no bounds on the year, so the row is read and the exception comes from
    // mapping it.
    EXPECT_THROW(repository_.GetFixedAssetsClose(*Firm(7), {}), std::out_of_range);
    std::stop_source stop;
    // Stopping before the call makes the cancellation independent of timing; firm 3 otherwise has
    // an answer, so the throw comes from the stop.
    stop.request_stop();
    EXPECT_THROW(repository_.GetFixedAssetsClose(*Firm(3), stop.get_token()), common::OperationCanceled);
    // Kept last, because every later read through provider_ would go to the master database.
    provider_.database = Installation().master;
    try {
        repository_.GetFixedAssetsClose(*Firm(3), {});
        FAIL() << "the master database has no INCHIDERI";
    } catch (const std::exception& failure) {
        // The prefix shows that the closings statement itself failed, not the connection before
        // it.
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT FIRST 1 i.an_i"))
            << failure.what();
    }
}

// Over the generated books of both kinds of firm: the close is the last
// day of the latest month the fixture closed, through a tax closing or a
// month closing of its own.
TEST(InchideriRepositoryDemoBooks, TheLatestClosedMonthOfTheBooks) {
    for (const testing::FixtureProduct product :
         {testing::FixtureProduct::ContabilitateFinanciara, testing::FixtureProduct::PartidaSimpla}) {
        testing::SagaFixtureOptions options;
        options.seed = 45;
        options.firms = 5;
        options.months = 6;
        options.product = product;
        const testing::SagaFixture saga(options);
        test::TestConnectionProvider provider;
        const InchideriRepository repository(provider);
        int closed = 0;
        for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
            SCOPED_TRACE(firm.name);
            std::optional<std::chrono::year_month> latest;
            const auto consider = [&latest](int year, int month) {
                const std::chrono::year_month closing{std::chrono::year{year},
                                                      std::chrono::month{static_cast<unsigned>(month)}};
                // Keeping the maximum makes the order of the two lists below irrelevant.
                if (!latest || *latest < closing) latest = closing;
            };
            for (const testing::SagaMonthClosing& closing : firm.stock.month_closings) {
                // The flag is tested first, so year and month are dereferenced for flagged
                // closings alone.
                if (closing.fixed_assets == 1) consider(*closing.year, *closing.month);
            }
            for (const testing::SagaTaxClosing& closing : firm.tax_closings) {
                // A tax closing counts only if its key is in this list; the others leave the fixed
                // assets open.
                const auto& flagged = firm.stock.fixed_assets_closed_with_tax;
                if (std::find(flagged.begin(), flagged.end(), closing.pk) != flagged.end())
                    consider(closing.year, closing.month);
            }
            std::optional<std::chrono::year_month_day> expected;
            if (latest) expected = *latest / std::chrono::last;
            EXPECT_EQ(repository.GetFixedAssetsClose(*test::FirmOf(saga.Installation(), firm), {}), expected);
            closed += latest ? 1 : 0;
        }
        // Checked for each product: if no firm had a close, the comparisons above would pass on
        // empty results alone.
        EXPECT_GT(closed, 0);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
