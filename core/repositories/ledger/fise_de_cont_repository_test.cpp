#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "core/common/record_spool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/connection/firm_connection_scope.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "testing/ledger/account_sheet_test_rows.h"
#include "testing/ledger/busy_month_books.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/treasury_test_books.h"
#include "testing/memory/peak_allocation.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::ExpectMovements;
using test::Ymd;
using Codes = std::vector<std::string>;
using std::chrono::year_month_day;

//! One expected schedule line; the nets in lei as text, debit positive.
struct Line {
    const char* code;
    std::optional<std::string> name, type;
    const char *opening, *debit, *credit, *closing;
};

void ExpectSchedule(const std::vector<DeferredAccountRow>& rows, const std::vector<Line>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DeferredAccountRow& row = rows[i];
        const Line& e = expected[i];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(row.account_code, e.code);
        EXPECT_EQ(row.account_name, e.name);
        EXPECT_EQ(row.account_type, e.type);
        EXPECT_EQ(row.OpeningNet(), Decimal::Parse(e.opening));
        EXPECT_EQ(row.period_debit, Decimal::Parse(e.debit));
        EXPECT_EQ(row.period_credit, Decimal::Parse(e.credit));
        EXPECT_EQ(row.ClosingNet(), Decimal::Parse(e.closing));
        // Each balance on the side of its sign, the other side zero.
        EXPECT_TRUE(row.opening_debit.IsZero() || row.opening_credit.IsZero());
        EXPECT_TRUE(row.closing_debit.IsZero() || row.closing_credit.IsZero());
        EXPECT_FALSE(row.opening_debit.IsNegative() || row.opening_credit.IsNegative());
        EXPECT_FALSE(row.closing_debit.IsNegative() || row.closing_credit.IsNegative());
    }
}

//! Every account's movements end on its closing net, and an account
//! without movements closes where it opened.
void ExpectBalancesEndOnTheClosingNet(const FiseDeContResult& result) {
    std::map<std::string, Decimal> last;
    std::map<std::string, Decimal> turnover;
    for (const DeferredMovementRow& movement : result.movements) {
        last[movement.account_code] = movement.running_balance;
        turnover[movement.account_code] += movement.debit - movement.credit;
    }
    for (const DeferredAccountRow& row : result.schedule) {
        SCOPED_TRACE(row.account_code);
        const auto found = last.find(row.account_code);
        EXPECT_EQ(found == last.end() ? row.OpeningNet() : found->second, row.ClosingNet());
        EXPECT_EQ(turnover[row.account_code], row.period_debit - row.period_credit);
        last.erase(row.account_code);
    }
    EXPECT_TRUE(last.empty()) << "movements of an account without a schedule line";
}

// March 2024 of firm 0003 (contabil_test_books.h), worked out line by line.
const std::vector<Line> kMarch = {
    {"1012", "Capital subscris vărsat", "P", "-5000", "0", "0", "-5000"},
    {"371", "Mărfuri", "A", "400", "600", "0", "1000"},
    {"401", "Furnizori", "P", "0", "60", "0", "60"},
    {"401.01", "Furnizor Unu", "P", "-400", "250", "619", "-769"},  // April's 999 is after the period
    {"4011", "Furnizori interni", "P", "0", "30", "0", "30"},
    {"4426", "TVA deductibilă", "A", "0", "19", "0", "19"},
    {"461", "Debitori diver\u015fi", "A", "-100", "0", "0", "-100"},  // a balance and no posting keeps its line
    {"471", "Cheltuieli înregistrate în avans", "A", "1100", "20", "100", "1020"},
    {"4758", "Subven\u0163ii pentru investi\u0163ii", "P", "-1000", "10", "0", "-990"},
    {"5121", "Conturi la bănci în lei", "A", "5800", "300", "360", "5740"},
    {"5311", "Casa în lei", "A", "0", "40", "40", "0"},  // nets to zero in the period, keeps its line
    {"628", "Alte cheltuieli cu serviciile executate de ter\u0163i", "A", "100", "100", "0", "200"},
    {"706", "Venituri din redeven\u0163e, loca\u0163ii de gestiune \u015fi chirii", "P", "0", "0", "50", "-50"},
    {"707", "Venituri din vânzarea mărfurilor", "P", "-300", "0", "0", "-300"},
    {"7584", "Venituri din subven\u0163ii pentru investi\u0163ii", "P", "0", "0", "10", "-10"},
};

class FiseDeContRepositoryTest : public test::HandMadeBooksTest {
protected:
    FiseDeContResult March(const Codes& accounts = {}, MovementColumns columns = MovementColumns::Posted) {
        return repository_.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 31), accounts, {}, nullptr, columns);
    }

    FiseDeContRepository repository_{provider_};
};

// Not listed: 121 (never posted), 4091 (posted only after the period), 4111
// (earlier postings netting to zero), 472 and 4282 (outside the chart), "%".
TEST_F(FiseDeContRepositoryTest, MarchAsWorkedOutByHand) {
    const FiseDeContResult result = March();
    EXPECT_TRUE(result.accounts.empty());
    ExpectSchedule(result.schedule, kMarch);
    ExpectBalancesEndOnTheClosingNet(result);
    EXPECT_EQ(result.movements.size(), 21u);
    EXPECT_EQ(provider_.opens, 1) << "one connection for both statements";
}

//! The example filter: a prefix selects its analytics and longer
//! codes; a line between two selected accounts gives one movement on each,
//! naming the other; the other accounts' sides are left out.
TEST_F(FiseDeContRepositoryTest, AFilterKeepsItsAccountsAndBothSidesOfTheirLines) {
    const FiseDeContResult result = March({" 401 ", "", "5121"});
    EXPECT_EQ(result.accounts, (Codes{"401", "5121"}));
    ExpectSchedule(result.schedule, {kMarch[2], kMarch[3], kMarch[4], kMarch[9]});
    ExpectMovements(result.movements,
                    {
                        {"401", "OP9", "5121", "60", "0", "60"},
                        {"401.01", "FACT-2024-000123", "371", "0", "500", "-900"},  // from the opening -400
                        {"401.01", "OP7", "5121", "250", "0", "-650"},
                        {"401.01", "F3", "%", "0", "119", "-769"},  // a compound note's head, as posted
                        {"4011", "OP8", "5121", "30", "0", "30"},
                        {"5121", "OP6", "472", "300", "0", "6100"},
                        {"5121", "OP7", "401.01", "0", "250", "5850"},
                        {"5121", "OP8", "4011", "0", "30", "5820"},
                        {"5121", "OP10", "4282", "0", "20", "5800"},  // same day: by document number
                        {"5121", "OP9", "401", "0", "60", "5740"},
                    });
    const DeferredMovementRow first = result.movements.At(1);
    EXPECT_EQ(first.date, std::chrono::local_days{Ymd(2024, 3, 2)});
    EXPECT_EQ(first.description, "Achizi\u0163ie mărfuri");
}

TEST_F(FiseDeContRepositoryTest, OneAccountOnBothSidesGivesTwoMovementsDebitFirst) {
    const FiseDeContResult result = March({"5311"});
    ExpectSchedule(result.schedule, {kMarch[10]});
    ExpectMovements(result.movements,
                    {{"5311", "DP1", "5311", "40", "0", "40"}, {"5311", "DP1", "5311", "0", "40", "0"}});
}

TEST_F(FiseDeContRepositoryTest, WhichAccountsGetASheet) {
    struct Case {
        Codes accounts;
        Codes sheets;
    };
    const Case cases[] = {
        {{"4091"}, {}},         // posted only after the period
        {{"4111"}, {}},         // earlier postings netting to zero
        {{"121"}, {}},          // in the chart, never posted
        {{"472", "4282"}, {}},  // posted, but outside the chart
        {{"461"}, {"461"}},     // an opening balance and no posting in the period
        {{"40"}, {"401", "401.01", "4011"}},
        {{"401.0"}, {"401.01"}},
        {{"5121", "5121", "512"}, {"5121"}},  // repeated and overlapping codes: one sheet
        {{"A"}, {}},
        {{"7"}, {"706", "707", "7584"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.accounts));
        const FiseDeContResult result = March(c.accounts);
        Codes sheets;
        for (const DeferredAccountRow& row : result.schedule) sheets.push_back(row.account_code);
        EXPECT_EQ(sheets, c.sheets);
        ExpectBalancesEndOnTheClosingNet(result);
    }
}

//! Every account's running balance ends on its closing net, in either
//! column mode, whatever the period: the schedule reads the same columns
//! as the movements.
TEST_F(FiseDeContRepositoryTest, RunningBalancesEndOnTheClosingNetInBothModes) {
    struct Period {
        year_month_day from, to;
    };
    const Period periods[] = {{Ymd(2023, 12, 1), Ymd(2023, 12, 31)}, {Ymd(2024, 2, 1), Ymd(2024, 2, 29)},
                              {Ymd(2024, 3, 1), Ymd(2024, 3, 31)},   {Ymd(2024, 1, 1), Ymd(2024, 3, 31)},
                              {Ymd(2024, 4, 1), Ymd(2024, 4, 30)},   {Ymd(2022, 1, 1), Ymd(2024, 12, 31)}};
    for (const MovementColumns columns : {MovementColumns::Posted, MovementColumns::Resolved}) {
        for (const Period& period : periods) {
            for (const Codes& accounts : {Codes{}, Codes{"401"}, Codes{"371", "4"}}) {
                SCOPED_TRACE(::testing::PrintToString(accounts));
                ExpectBalancesEndOnTheClosingNet(
                    repository_.Get(*Firm(2), period.from, period.to, accounts, {}, nullptr, columns));
            }
        }
    }
}

//! Resolved, the compound note's legs name the supplier and the head line
//! names no account, and the payment posted on 401 resolves to 401.01: the
//! supplier's sheet shows the real counter-accounts, and its turnover and
//! closing balance are the resolved ones.
TEST_F(FiseDeContRepositoryTest, ResolvedColumnsUnfoldACompoundNote) {
    const FiseDeContResult result = March({"401", "371"}, MovementColumns::Resolved);
    ExpectSchedule(result.schedule, {
                                        {"371", "Mărfuri", "A", "400", "600", "0", "1000"},
                                        {"401.01", "Furnizor Unu", "P", "-400", "310", "619", "-709"},
                                        {"4011", "Furnizori interni", "P", "0", "30", "0", "30"},
                                    });
    ExpectMovements(result.movements, {
                                          {"371", "FACT-2024-000123", "401.01", "500", "0", "900"},
                                          {"371", "F3", "401.01", "100", "0", "1000"},
                                          {"401.01", "FACT-2024-000123", "371", "0", "500", "-900"},
                                          {"401.01", "OP7", "5121", "250", "0", "-650"},
                                          {"401.01", "F3", "371", "0", "100", "-750"},
                                          {"401.01", "F3", "4426", "0", "19", "-769"},
                                          {"401.01", "OP9", "5121", "60", "0", "-709"},
                                          {"4011", "OP8", "5121", "30", "0", "30"},
                                      });
}

TEST_F(FiseDeContRepositoryTest, AnInvalidCodeFailsBeforeAnyConnection) {
    try {
        March({"401", "401-A"});
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Cod de cont invalid în selecție: '401-A'. Folosiți doar cifre, litere și punct (ex: 401, 5121, "
                     "401.MEGA).");
    }
    EXPECT_EQ(provider_.opens, 0);
}

TEST_F(FiseDeContRepositoryTest, AScopeLendsItsConnectionAndAFailedReadClosesWhatItOpened) {
    connection::FirmConnectionScope scope(provider_, Firm(2));
    for (int i = 0; i < 2; ++i) {
        const auto result = repository_.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, {}, &scope);
        ExpectSchedule(result.schedule, kMarch);
    }
    EXPECT_EQ(provider_.opens, 1);
    EXPECT_TRUE(scope.GetConnection({}).IsOpen());

    provider_.database = saga_->Installation().master;  // no registru there
    EXPECT_THROW(March(), std::exception);
    provider_.database.reset();
    ExpectSchedule(March().schedule, kMarch);
}

TEST_F(FiseDeContRepositoryTest, AFirmWithoutAChartGetsNoSheets) {
    const auto result = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, {});
    EXPECT_TRUE(result.schedule.empty());
    EXPECT_TRUE(result.movements.empty());
}

TEST(FiseDeContRepositoryStatements, TheFilterReachesSqlOnlyThroughTheSelection) {
    const AccountSelection selection = AccountSelection::Normalize(Codes{"401", "5121"});
    const std::string schedule = FiseDeContRepository::BuildScheduleSql(selection);
    EXPECT_NE(schedule.find("WHERE (r.cont_d STARTING WITH '401' OR r.cont_d STARTING WITH '5121')"),
              std::string::npos);
    EXPECT_NE(schedule.find("WHERE (r.cont_c STARTING WITH '401' OR r.cont_c STARTING WITH '5121')"),
              std::string::npos);
    EXPECT_NE(schedule.find("INNER JOIN"), std::string::npos);
    EXPECT_EQ(schedule.find("id_cont"), std::string::npos);
    EXPECT_NE(FiseDeContRepository::BuildResolvedScheduleSql(selection).find("r.id_cont_c STARTING WITH '5121'"),
              std::string::npos);

    const std::string movements = FiseDeContRepository::BuildMovementsSql(AccountSelection());
    EXPECT_NE(movements.find("(r.cont_d IS NOT NULL AND r.cont_d <> '' AND r.cont_d <> '%') OR "
                             "(r.cont_c IS NOT NULL AND r.cont_c <> '' AND r.cont_c <> '%')"),
              std::string::npos);
    EXPECT_NE(movements.find("ORDER BY r.data, r.ndp, r.id_nota, r.pk"), std::string::npos);
    const std::string resolved = FiseDeContRepository::BuildResolvedMovementsSql(selection);
    EXPECT_NE(resolved.find("SELECT r.data, r.ndp, r.explicatie, r.id_cont_d, r.id_cont_c, r.suma"), std::string::npos);
}

TEST(FiseDeContRepositoryStatements, AccountSelected) {
    struct Case {
        std::optional<std::string> account;
        Codes selection;
        bool selected;
    };
    const Case cases[] = {
        {"401", {}, true},
        {" 401.01 ", {"401"}, true},
        {"4011", {"401"}, true},
        {"40", {"401"}, false},
        {"4111", {"401", "41"}, true},
        {"abc.1", {"ABC"}, false},
        {"ABC.1", {"ABC"}, true},
        {"%", {}, false},
        {" % ", {"%"}, false},
        {"   ", {}, false},
        {std::nullopt, {}, false},
        {"", {""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.account.value_or("(null)") + "'");
        Codes valid;
        for (const std::string& code : c.selection) {
            if (code != "%") valid.push_back(code);
        }
        EXPECT_EQ(FiseDeContRepository::AccountSelected(c.account, AccountSelection::Normalize(valid)), c.selected);
    }
}

//! A single-entry firm's chart holds its cash and bank accounts only: its
//! sheets are theirs, though every ledger line names a counterparty.
//! A large firm's month has tens of thousands of movements: they are made
//! once, each account's in one run in the schedule's order, into a list of
//! their exact size, never gathered in lists of their own and copied over
//! (which held them three times over at once).
TEST(FiseDeContRepositoryMovements, ManyLinesGiveEachAccountItsRunInAListOfExactSize) {
    const Codes accounts = {"5311", "401", "4111", "628"};  // the schedule's order, not the codes'
    std::vector<DeferredAccountRow> schedule;
    for (const std::string& code : accounts) {
        schedule.push_back({.account_code = code, .opening_debit = Decimal::Parse("100")});
    }
    schedule.push_back({.account_code = "401"});  // a code listed twice gives its movements once
    constexpr int kLines = 5000;
    std::vector<FiseDeContRepository::RawMovement> raw;
    for (int i = 0; i < kLines; ++i) {
        raw.push_back({.date = std::chrono::local_days{Ymd(2024, 6, 1 + static_cast<unsigned>(i % 30))},
                       .document_number = std::to_string(i),
                       .debit_account = accounts[static_cast<std::size_t>(i) % 4] + " ",
                       .credit_account = i % 3 == 0 ? std::string("5121") : accounts[(i + 1) % 4u],
                       .amount = Decimal(1)});
    }
    const testing::PeakAllocation allocation;
    const MovementList movements = FiseDeContRepository::BuildMovements(raw, schedule, AccountSelection());

    EXPECT_LE(allocation.Peak(), allocation.Held() + allocation.Held() / 10) << "held once, never copied over";
    std::map<std::string, int> sides;
    for (const auto& line : raw) {
        ++sides[common::Trim(*line.debit_account)];
        ++sides[*line.credit_account];
    }
    ASSERT_EQ(movements.size(), static_cast<std::size_t>(2 * kLines - sides["5121"]));
    std::size_t at = 0;
    for (const std::string& code : accounts) {
        SCOPED_TRACE(code);
        Decimal balance = Decimal::Parse("100");
        int previous = -1;
        for (int n = 0; n < sides[code]; ++n, ++at) {
            const DeferredMovementRow movement = movements.At(at);
            ASSERT_EQ(movement.account_code, code);
            const int number = std::stoi(*movement.document_number);
            EXPECT_GE(number, previous);  // the lines' order within the account
            previous = number;
            balance = balance + movement.debit - movement.credit;
            EXPECT_EQ(movement.running_balance, balance);
        }
    }
    EXPECT_EQ(at, movements.size());
}

TEST(FiseDeContRepositoryOnSingleEntryBooks, SheetsForTheCashAndBankAccountsOnly) {
    const testing::SagaFixture saga(testing::PartidaSimplaBooks());
    test::TestConnectionProvider provider;
    const FiseDeContRepository repository(provider);
    const auto firm = test::FirmOf(saga.Installation(), saga.Installation().data.firms[0]);
    const FiseDeContResult result = repository.Get(*firm, Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, {});
    ExpectSchedule(result.schedule, {{"5121", "Conturi la bănci în lei", "A", "2000", "1200", "345.50", "2854.50"},
                                     {"5311", "Casa în lei", "A", "500", "1100", "150", "1450"}});
    ExpectMovements(result.movements, {
                                          {"5121", "OP11", "704", "1200", "0", "3200"},
                                          {"5121", "DP13", "5311", "0", "300", "2900"},
                                          {"5121", "OP14", "628", "0", "45.50", "2854.50"},
                                          {"5311", "CH10", "704", "800", "0", "1300"},
                                          {"5311", "BF12", "628", "0", "150", "1150"},
                                          {"5311", "DP13", "5121", "300", "0", "1450"},
                                      });
}

//! A run's month of account sheets is made from the run's days without a
//! list of the month's ledger lines: the movements are all it holds, and
//! they are the ones a read of the month's own gives.
TEST(FiseDeContRepositoryOnGeneratedBooks, ARunsMonthHoldsItsMovementsAlone) {
    const testing::SagaFixture saga(testing::BusyMonthBooks());
    const auto firm = test::FirmOf(saga.Installation(), saga.Installation().data.firms.front());
    test::TestConnectionProvider provider;
    const FiseDeContRepository repository(provider);
    const auto february = Ymd(2024, 2, 1), end = Ymd(2024, 2, 29);
    BalanceAggregateCache cache({.from = Ymd(2024, 1, 1), .to = end, .several_periods = true});
    // January reads the run's days into the cache; February is made from them.
    (void)repository.Get(*firm, Ymd(2024, 1, 1), Ymd(2024, 1, 31), {}, {}, nullptr, MovementColumns::Posted, &cache);
    std::optional<FiseDeContResult> result;
    {
        const testing::PeakAllocation allocation;
        result = repository.Get(*firm, february, end, {}, {}, nullptr, MovementColumns::Posted, &cache);
        ASSERT_GT(result->movements.size(), 2000u);
        // Beside the sheets, only the window the lines are read through from their scratch file.
        EXPECT_LE(allocation.Peak(), allocation.Held() + allocation.Held() / 10 + common::RecordSpool::kReadWindow)
            << allocation.Peak() << " bytes at most for " << allocation.Held() << " held";
    }
    const FiseDeContResult own = repository.Get(*firm, february, end, {}, {});
    EXPECT_EQ(result->schedule, own.schedule);
    EXPECT_EQ(result->movements, own.movements);
}

//! The generator's books read back: every schedule line against sums made
//! straight from the fixture's ledger, every movement list ending on its
//! closing net.
TEST(FiseDeContRepositoryOnGeneratedBooks, AgreesWithTheLedger) {
    testing::SagaFixtureOptions options;
    options.seed = 18;
    options.firms = 2;
    options.months = 4;
    options.history_years = 1;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const FiseDeContRepository repository(provider);
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        const auto info = test::FirmOf(saga.Installation(), firm);
        std::map<std::string, bool> in_chart;
        for (const testing::SagaAccount& account : firm.chart) in_chart[account.code] = true;
        for (unsigned month : {1u, 3u}) {
            SCOPED_TRACE(firm.name + " month " + std::to_string(month));
            const auto from = Ymd(2024, month, 1);
            const year_month_day to{std::chrono::year{2024} / std::chrono::month{month} / std::chrono::last};
            const FiseDeContResult result = repository.Get(*info, from, to, {}, {});

            struct Sums {
                testing::Bani opening = 0, debit = 0, credit = 0;
                std::size_t lines = 0;
            };
            std::map<std::string, Sums> sums;
            for (const testing::SagaLedgerLine& line : firm.ledger) {
                if (to < line.date) continue;
                const bool before = line.date < from;
                for (const bool debit : {true, false}) {
                    const std::string& account = debit ? line.debit_account : line.credit_account;
                    if (account.empty() || account == "%" || !in_chart.contains(account)) continue;
                    Sums& s = sums[account];
                    const testing::Bani signed_amount = debit ? line.amount : -line.amount;
                    if (before) {
                        s.opening += signed_amount;
                    } else {
                        (debit ? s.debit : s.credit) += line.amount;
                        ++s.lines;
                    }
                }
            }
            std::erase_if(sums, [](const auto& entry) {
                const Sums& s = entry.second;
                return s.opening == 0 && s.opening + s.debit - s.credit == 0 && s.lines == 0;
            });
            ASSERT_EQ(result.schedule.size(), sums.size());
            std::size_t movements = 0;
            for (const DeferredAccountRow& row : result.schedule) {
                SCOPED_TRACE(row.account_code);
                const Sums& s = sums.at(row.account_code);
                EXPECT_EQ(row.OpeningNet(), Decimal::FromScaled(s.opening, 2));
                EXPECT_EQ(row.period_debit, Decimal::FromScaled(s.debit, 2));
                EXPECT_EQ(row.period_credit, Decimal::FromScaled(s.credit, 2));
                movements += s.lines;
            }
            EXPECT_EQ(result.movements.size(), movements);
            ExpectBalancesEndOnTheClosingNet(result);
        }
    }
}

}  // namespace
}  // namespace tallyvane::repositories
