#include "core/repositories/ledger/gestiune_repository.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_scope.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/account_sheet_months.h"
#include "testing/ledger/account_sheet_test_rows.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::ExpectMovements;
using test::Ymd;

//! One expected line; amounts in lei as text.
struct Expected {
    const char* cod;
    std::optional<std::string> denumire;
    const char* cont;
    const char *opening, *receipts, *issues, *closing;
};

void ExpectLines(const std::vector<GestiuneRow>& rows, const std::vector<Expected>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].cont);
        EXPECT_EQ(rows[i].cod, expected[i].cod);
        EXPECT_EQ(rows[i].denumire, expected[i].denumire);
        EXPECT_EQ(rows[i].cont, expected[i].cont);
        EXPECT_EQ(rows[i].sold_initial, Decimal::Parse(expected[i].opening));
        EXPECT_EQ(rows[i].intrari, Decimal::Parse(expected[i].receipts));
        EXPECT_EQ(rows[i].iesiri, Decimal::Parse(expected[i].issues));
        EXPECT_EQ(rows[i].sold_final, Decimal::Parse(expected[i].closing));
    }
}

class GestiuneRepositoryTest : public test::StockBooksTest {
protected:
    GestiuneRepository repository_{provider_};
};

// The first and the last day of March count in the period; the opening is
// what came before; the accounts are in code order. 371.09 is a warehouse's
// account moved only after March: a line of zeros; 3711, moved only after
// March and no warehouse's, has none; 371.05 never moved; 3712 is no
// warehouse's and names itself from the chart; 371.02 stays with the first
// warehouse that names it; warehouse 09 has no name of its own.
TEST_F(GestiuneRepositoryTest, LinesOfTheGoodsAccountsWithTheirWarehouses) {
    const RaportGestiuneResult result = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    ExpectLines(result.gestiuni, {
                                     {"01", "Depozit central", "371", "1000", "550", "400", "1150"},
                                     {"02", "Magazin", "371.02", "200", "100", "0", "300"},
                                     {"09", "Mărfuri depozit nou", "371.09", "0", "0", "0", "0"},
                                     {"", "Mărfuri în tranzit", "3712", "80", "0", "0", "80"},
                                 });
}

// Grouped by account in the order the accounts first moved (371 on 1
// March before 371.02 on 15 March, though 371 sorts first anyway), each
// continuing from its opening and ending on its closing; the transfer
// between the two goods accounts is a receipt of one and an issue of the
// other; the document number and the explanation keep their blanks.
TEST_F(GestiuneRepositoryTest, MovementsRunFromTheOpeningToTheClosingOfEachAccount) {
    const RaportGestiuneResult result = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    ExpectMovements(result.movements, {
                                          {"371", "  N5  ", "401", "500", "0", "1500"},
                                          {"371", "N6", "607", "0", "300", "1200"},
                                          {"371", "T1", "371.02", "0", "100", "1100"},
                                          {"371", "N7", "401", "50", "0", "1150"},
                                          {"371.02", "T1", "371", "100", "0", "300"},
                                      });
    EXPECT_EQ(result.movements.front().description, "Intrare marfă  ");
    EXPECT_EQ(result.movements.front().date, data::Midnight(Ymd(2024, 3, 1)));

    // A span whose first posting is on 371.02 lists that account first.
    const RaportGestiuneResult later = repository_.Get(*Firm(1), Ymd(2024, 3, 15), Ymd(2024, 3, 31), {});
    ASSERT_EQ(later.movements.size(), 3u);
    EXPECT_EQ(later.movements[0].account_code, "371.02") << "the transfer's receipt is its debit side, read first";
    EXPECT_EQ(later.movements[1].account_code, "371");
    EXPECT_EQ(later.movements[2].account_code, "371");
    EXPECT_EQ(later.movements[2].running_balance, Decimal::Parse("1150"));
}

TEST_F(GestiuneRepositoryTest, TheGlobalValueWarehouseKeepsAnAccountItSharesWithOthers) {
    connection::FirmConnectionScope scope(provider_, Firm(2));
    const RaportGestiuneResult result = repository_.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, &scope);
    ExpectLines(result.gestiuni, {{"M1", "Magazin Centru", "371", "100", "40", "0", "140"}});
    ExpectMovements(result.movements, {{"371", "NG2", "401", "40", "0", "140"}});
    EXPECT_EQ(provider_.opens, 1) << "the scope's connection, borrowed";
}

TEST_F(GestiuneRepositoryTest, AFirmWithoutGoodsPostingsHasNeitherLinesNorMovements) {
    EXPECT_EQ(repository_.Get(*Firm(3), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), RaportGestiuneResult{});
}

TEST_F(GestiuneRepositoryTest, FailuresAndCancellationPropagate) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    provider_.database = Installation().master;  // no GESTIUNI_GV there
    try {
        repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
        FAIL() << "the master database has no warehouses";
    } catch (const std::exception& failure) {
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT g.cod")) << failure.what();
    }
}

//! A run's periods slice one read of the history and of the postings, and
//! print what each period's own read prints: goods accounts outside the
//! chart, moved only after a period, never moved, and a firm without goods.
TEST_F(GestiuneRepositoryTest, ARunsPeriodsShareOneReadOfTheHistory) {
    const AccountSelection goods = AccountSelection::Normalize(std::vector<std::string>{"371"});
    const test::SheetStatements statements{
        .history = AccountSheetMonths::Sql(goods, AccountSheetQueries::kPosted, AccountSheetQueries::Chart::kAny),
        .schedule =
            AccountSheetQueries::ScheduleSql(goods, AccountSheetQueries::kPosted, AccountSheetQueries::Chart::kAny),
        .movements = AccountSheetQueries::MovementsSql(goods, AccountSheetQueries::kPosted)};
    for (const std::size_t firm : {1u, 2u, 3u}) {
        SCOPED_TRACE(firm);
        test::ExpectARunReadsTheHistoryOnce(
            [&](auto from, auto to, BalanceAggregateCache* cache) {
                return repository_.Get(*Firm(firm), from, to, {}, nullptr, cache);
            },
            statements);
    }
}

TEST(GestiuneRepositoryRows, ALineShowsWhatMovedOrWhatAWarehouseNames) {
    const GestiuneRepository::WarehouseMap warehouses = {{"371", {"01 ", std::nullopt, "371"}}};
    const auto agg = [](const char* account, const char* opening, const char* debit, const char* credit) {
        AccountSheetQueries::ScheduleAgg agg;
        agg.cont = account;
        agg.name = "Din plan  ";
        agg.opening_net = Decimal::Parse(opening);
        agg.rulaj_d = Decimal::Parse(debit);
        agg.rulaj_c = Decimal::Parse(credit);
        return agg;
    };
    // A warehouse without a name takes the account's from the chart.
    EXPECT_EQ(GestiuneRepository::ToRow(agg("371", "0", "0", "0"), warehouses),
              (GestiuneRow{"01", "Din plan", "371", Decimal(), Decimal(), Decimal(), Decimal()}));
    EXPECT_EQ(GestiuneRepository::ToRow(agg("3712", "0", "0", "0"), warehouses), std::nullopt);
    for (const auto& [opening, debit, credit] : {std::tuple{"-5", "0", "0"}, {"0", "0.01", "0"}, {"0", "0", "3"}}) {
        const std::optional<GestiuneRow> row =
            GestiuneRepository::ToRow(agg("3712", opening, debit, credit), warehouses);
        ASSERT_TRUE(row) << opening << " " << debit << " " << credit;
        EXPECT_EQ(row->cod, "");
        EXPECT_EQ(row->sold_final, Decimal::Parse(opening) + Decimal::Parse(debit) - Decimal::Parse(credit));
    }
}

// Over the generated books of both kinds of firm: every goods account's
// movements end on its closing, the 371 line is what the ledger posted, and
// a warehouse kept at global value names it in a firm that has one.
TEST(GestiuneRepositoryDemoBooks, LinesAndMovementsAgreeWithTheLedger) {
    for (const testing::FixtureProduct product :
         {testing::FixtureProduct::ContabilitateFinanciara, testing::FixtureProduct::PartidaSimpla}) {
        testing::SagaFixtureOptions options;
        options.seed = 45;
        options.firms = 5;
        options.months = 6;
        options.product = product;
        const testing::SagaFixture saga(options);
        test::TestConnectionProvider provider;
        const GestiuneRepository repository(provider);
        const std::chrono::year_month_day from = Ymd(2024, 2, 1), to = Ymd(2024, 4, 30);
        for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
            SCOPED_TRACE(firm.name);
            const RaportGestiuneResult result = repository.Get(*test::FirmOf(saga.Installation(), firm), from, to, {});
            Decimal opening, receipts, issues;
            for (const testing::SagaLedgerLine& line : firm.ledger) {
                const Decimal amount = Decimal::FromScaled(line.amount, 2);
                const Decimal signed_amount = (line.debit_account == "371" ? amount : Decimal()) -
                                              (line.credit_account == "371" ? amount : Decimal());
                if (line.date < from) opening += signed_amount;
                if (from <= line.date && line.date <= to && line.debit_account == "371") receipts += amount;
                if (from <= line.date && line.date <= to && line.credit_account == "371") issues += amount;
            }
            std::map<std::string, Decimal> closing;
            for (const GestiuneRow& row : result.gestiuni) {
                closing[row.cont] = row.sold_final;
                if (row.cont != "371") continue;
                EXPECT_EQ(row.sold_initial, opening);
                EXPECT_EQ(row.intrari, receipts);
                EXPECT_EQ(row.iesiri, issues);
                EXPECT_EQ(row.cod, "01") << "the first warehouse names 371";
            }
            std::map<std::string, Decimal> last;
            for (const DeferredMovementRow& movement : result.movements)
                last[movement.account_code] = movement.running_balance;
            for (const auto& [account, balance] : last) EXPECT_EQ(balance, closing.at(account)) << account;
        }
    }
}

}  // namespace
}  // namespace tallyvane::repositories
