/*
 * Runs the stock variation reader against the test firms' books and checks three outcomes: real
 * figures, zeros after a failed read, and a cancellation. The tests steer the reader through the
 * fixture's provider, whose database can be switched, and count the warnings in the captured log.
 * The amounts alone would not do, since a failed read and a firm without activity both give zeros.
 */
#include "core/repositories/ledger/variatie_stocuri_repository.h"

#include <gtest/gtest.h>

#include "core/common/operation_canceled.h"
#include "testing/connection/captured_log.h"
#include "testing/ledger/profit_loss_test_books.h"

namespace tallyvane::repositories {
namespace {

using test::Ymd;

class VariatieStocuriRepositoryTest : public test::ProfitLossBooksTest {
protected:
    // Must stay above the repository: members are initialized in declaration order, and the
    // repository takes its logger from here.
    connection::CapturedLog log_;
    VariatieStocuriRepository repository_{provider_, log_.Logger()};
};

TEST_F(VariatieStocuriRepositoryTest, PeriodAndYearToDateLeaveClosingAndTakeOverLegsOut) {
    struct Case {
        const char* name;
        std::chrono::year_month_day from, to;
        long long perioada, anual;
    };
    // The two amounts are the period and the year to date. March alone holds only the debit, so
    // -200, while the year from 1 January gives 500 - 200 = 300.
    const Case cases[] = {
        // 711 credited 500 on 10 February, debited 200 on 15 March; 891 = 711
        // on 1 January and 711 = 121 on 31 March count nowhere.
        {"March", Ymd(2024, 3, 1), Ymd(2024, 3, 31), -200, 300},
        {"February", Ymd(2024, 2, 1), Ymd(2024, 2, 29), 500, 500},
        {"the first quarter", Ymd(2024, 1, 1), Ymd(2024, 3, 31), 300, 300},
        {"a month without 71x postings", Ymd(2024, 5, 1), Ymd(2024, 5, 31), 0, 300},
        {"a year without 71x postings", Ymd(2023, 5, 1), Ymd(2023, 5, 31), 0, 0},
        {"a span over two years reads from the first", Ymd(2023, 12, 1), Ymd(2024, 2, 29), 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(repository_.Get(*Firm(1), c.from, c.to, {}), (VariatieStocuri{c.perioada, c.anual}));
    }
    EXPECT_EQ(repository_.Get(*Firm(4), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}), VariatieStocuri::Zero());
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();
}

TEST_F(VariatieStocuriRepositoryTest, AFailedReadGivesZerosAndAWarningNamingTheFirm) {
    // The repository keeps a reference to the provider, so this switch reaches it although it was
    // built earlier.
    provider_.database = Installation().master;  // no registru there
    EXPECT_EQ(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), VariatieStocuri::Zero());
    EXPECT_EQ(
        log_.Count(spdlog::level::warn, "Stock variation for Profit Lunar SRL (0001) read as zero after a failure"), 1)
        << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::warn, "REGISTRU"), 1) << "the failure itself is named: " << log_.All();

    provider_.database = Installation().root / "0001" / "missing.fdb";  // cannot be opened
    EXPECT_EQ(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), VariatieStocuri::Zero());
    // Two, because the log still holds the warning of the first failed read.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "read as zero after a failure"), 2) << log_.All();
}

TEST_F(VariatieStocuriRepositoryTest, ACancellationIsNotAZero) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    // This database gave zeros and a warning in the test above; with the stop requested, the
    // cancellation has to win over that fallback.
    provider_.database = Installation().master;
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();
}

}  // namespace
}  // namespace tallyvane::repositories
