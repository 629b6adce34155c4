/*
 * Checks the list of uncollected client invoices in three ways: against fixed books with known
 * rows, against hand-made rows passed straight to the filter and sort, and against generated books
 * whose answer is worked out again in plain C++. The fixture tests share one provider and
 * repository and move the date to see invoices fall due and settlements start to count. One test
 * counts the statements sent while the month ends of a run share their partner balances. Rows are
 * addressed by position, so the expected order is part of what is tested.
 */
#include "core/repositories/ledger/open_items_repository.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "core/data/statement_recorder.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/open_items_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

//! What a test checks of a row.
struct Expected {
    int id;
    const char* currency;
    const char* amount;
    // Compared in both directions: nullopt demands that the row has no balance, it does not skip
    // the check.
    std::optional<const char*> account_balance;
    // Left at nullopt, the name is not checked at all, unlike the balance.
    std::optional<const char*> name = std::nullopt;
};

// Compares row by row, in order. The size is asserted first because the loop indexes both vectors;
// a failed assertion leaves this helper alone, and the calling test goes on.
void ExpectRows(const std::vector<OpenItemRow>& rows, const std::vector<Expected>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ", invoice " + std::to_string(expected[i].id));
        EXPECT_EQ(rows[i].id, expected[i].id);
        EXPECT_EQ(rows[i].currency, expected[i].currency);
        EXPECT_EQ(rows[i].amount, Decimal::Parse(expected[i].amount));
        if (expected[i].account_balance) {
            EXPECT_EQ(rows[i].account_balance, Decimal::Parse(*expected[i].account_balance));
        } else {
            EXPECT_EQ(rows[i].account_balance, std::nullopt);
        }
        if (expected[i].name) EXPECT_EQ(rows[i].name, std::string(*expected[i].name));
    }
}

class OpenItemsRepositoryTest : public testing::BooksTest<&testing::OpenItemsBooks> {
protected:
    // Declared before the repository, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    test::TestConnectionProvider provider_;
    OpenItemsRepository repository_{provider_};
};

TEST_F(OpenItemsRepositoryTest, InvoicesDueByTheDateWithWhatRemains) {
    const auto rows = repository_.GetOpenItems(*Firm(), Ymd(2024, 3, 31), {});
    // Due on the date itself is due; due the next day (sale 2) is not. A
    // settlement after the date (200 of sale 1) does not count; 0.99 left
    // (sale 5) is less than a leu. Beta's account is settled in the ledger,
    // Gama's never moved, Delta's is blank: their invoices go.
    ExpectRows(rows, {
                         {31, "EUR", "343.28", "700.00"},
                         {3, "RON", "50.00", "700.00"},
                         {4, "RON", "400.00", "700.00"},
                         {10, "RON", "30.00", std::nullopt},
                         {12, "RON", "60.00", "700.00"},
                         {13, "RON", "70.00", "70.00", "Epsilon SRL"},
                         {20, "RON", "10.00", "700.00"},
                         {1, "RON", "700.00", "700.00", "Alfa SRL"},
                         {1, "EUR", "2.35", "700.00"},
                     });
}

TEST_F(OpenItemsRepositoryTest, RowsCarryTheInvoiceAndItsPartner) {
    const auto rows = repository_.GetOpenItems(*Firm(), Ymd(2024, 3, 31), {});
    // The positions used below are those of the list in the previous test; without nine rows,
    // rows[8] would read past the end.
    ASSERT_EQ(rows.size(), 9u);

    // Invoice 3 has no due date stored, so its invoice date, 5 March, takes that place in both the
    // filter and the sort, and the flag records it.
    const OpenItemRow& without_due = rows[1];
    EXPECT_EQ(without_due.number, "F3");
    EXPECT_EQ(without_due.date, Ymd(2024, 3, 5));
    EXPECT_EQ(without_due.due_date, Ymd(2024, 3, 5));
    EXPECT_TRUE(without_due.due_date_missing);
    EXPECT_EQ(without_due.cod, "00001");
    EXPECT_EQ(without_due.account, "4111.00001");
    EXPECT_EQ(without_due.cif, "RO00001");
    EXPECT_EQ(without_due.currency_amount, std::nullopt);
    EXPECT_EQ(without_due.rate, std::nullopt);

    // Invoice 10 carries a code, but its partner columns come back null. Without an account there
    // is no balance to hold against it, so it stays listed.
    const OpenItemRow& unknown_client = rows[3];
    EXPECT_EQ(unknown_client.cod, "00004");
    EXPECT_EQ(unknown_client.account, std::nullopt);
    EXPECT_EQ(unknown_client.name, std::nullopt);
    EXPECT_EQ(unknown_client.cif, std::nullopt);

    // 119.00 EUR less the 50.00 EUR note; the lei note of 100.00 does not count.
    const OpenItemRow& export_invoice = rows[0];
    EXPECT_FALSE(export_invoice.due_date_missing);
    EXPECT_EQ(export_invoice.currency_amount, Decimal::Parse("69.00"));
    // 69.00 at 4.975 is 343.275, which rounds to the 343.28 lei expected of this row in the
    // previous test.
    EXPECT_EQ(export_invoice.rate, Decimal::Parse("4.975"));
    // 1.00 EUR at 2.3450 is 2.345: halves go away from zero.
    EXPECT_EQ(rows[8].currency_amount, Decimal::Parse("1.00"));
    EXPECT_EQ(rows[8].amount.ToString(), "2.35");
}

TEST_F(OpenItemsRepositoryTest, TheDateMovesWhatIsIssuedDueAndSettled) {
    // On 15 February only sale 20 is issued, and it is not due yet.
    EXPECT_TRUE(repository_.GetOpenItems(*Firm(), Ymd(2024, 2, 15), {}).empty());
    // On 1 April sale 2 falls due, last; Alfa's account is down to 100 by a
    // compensation with its supplier account that day.
    const auto rows = repository_.GetOpenItems(*Firm(), Ymd(2024, 4, 1), {});
    // The nine rows of 31 March and sale 2. Alfa's balance fell but is not zero, so its invoices
    // all stay.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[9].id, 2);
    EXPECT_EQ(rows[9].amount, Decimal::Parse("80.00"));
    EXPECT_EQ(rows[9].account_balance, Decimal::Parse("100.00"));
    // Sale 1 still shows 700.00 although the account is down to 100.00: the balance decides
    // whether a row stays, never how much remains on it.
    EXPECT_EQ(rows[7].amount, Decimal::Parse("700.00"));
    // On 2 April the note of 200 counts: sale 1 has 500 left.
    const auto rows_later = repository_.GetOpenItems(*Firm(), Ymd(2024, 4, 2), {});
    ASSERT_EQ(rows_later.size(), 10u);
    EXPECT_EQ(rows_later[7].id, 1);
    EXPECT_EQ(rows_later[7].amount, Decimal::Parse("500.00"));
}

TEST_F(OpenItemsRepositoryTest, AFirmWithoutTheExportTableReadsItsSalesAlone) {
    // Firm 1's invoice 1 is another invoice than firm 0's: identifiers are unique within a firm's
    // table only, as 1 in RON and 1 in EUR show above.
    ExpectRows(repository_.GetOpenItems(*Firm(1), Ymd(2024, 3, 31), {}), {{1, "RON", "100.00", "100.00"}});
}

//! The balances as text, so that a sum's scale counts too.
std::map<std::string, std::string> Texts(const OpenItemsRepository::AccountBalances& balances) {
    std::map<std::string, std::string> texts;
    for (const auto& [account, balance] : balances) texts[account] = balance.ToString();
    return texts;
}

//! The month ends of a firm's run (their scopes sharing the run's notes) take
//! the partners' balances from one read by month per side, each the balance a
//! read of its own gives; a day within a month is read as it stands.
TEST_F(OpenItemsRepositoryTest, TheMonthEndsOfARunShareOneReadOfThePartnerBalances) {
    // Five month ends with one day inside a month placed among them, so the shared sums must still
    // serve 30 April and 31 May after 15 April was read apart.
    const std::vector<std::chrono::year_month_day> days = {Ymd(2024, 1, 31), Ymd(2024, 2, 29), Ymd(2024, 3, 31),
                                                           Ymd(2024, 4, 15), Ymd(2024, 4, 30), Ymd(2024, 5, 31)};
    for (const PartnerSide side : {PartnerSide::Client, PartnerSide::Supplier}) {
        SCOPED_TRACE(side == PartnerSide::Client ? "clients" : "suppliers");
        std::vector<std::map<std::string, std::string>> own;
        {
            // The reference values: the scope lends its connection but is not passed to
            // ReadBalances, so nothing can be shared between the days.
            connection::FirmConnectionScope alone(provider_, Firm());
            for (const auto& day : days)
                own.push_back(Texts(OpenItemsRepository::ReadBalances(alone.GetConnection({}), side, day, {})));
        }
        // If all months had equal balances, a shared read that returned the wrong month would pass
        // unnoticed.
        EXPECT_NE(own[2], own[0]) << "the balances move over the months";
        // New notes for each side, so the supplier pass cannot profit from what the client pass
        // has read.
        const auto notes = std::make_shared<connection::FirmRunNotes>();
        // Created after the reference reads, so that those are not among the statements counted
        // below.
        const data::StatementRecorder recorder;
        for (std::size_t i = 0; i < days.size(); ++i) {
            // Each day gets a scope of its own; the notes are all that passes from one day to the
            // next.
            connection::FirmConnectionScope scope(provider_, Firm(), notes);
            EXPECT_EQ(Texts(OpenItemsRepository::ReadBalances(scope.GetConnection({}), side, days[i], {}, &scope)),
                      own[i])
                << i;
        }
        const std::vector<std::string> sent = recorder.Statements();
        EXPECT_EQ(sent.size(), 2U) << "one read by month and the day within April";
        // Two different texts: the count of two is not one statement sent twice.
        EXPECT_EQ(std::set<std::string>(sent.begin(), sent.end()).size(), 2U);
    }
}

TEST_F(OpenItemsRepositoryTest, FailuresPropagate) {
    provider_.database = Installation().master;  // no iesiri there
    EXPECT_THROW(repository_.GetOpenItems(*Firm(), Ymd(2024, 3, 31), {}), std::exception);
}

TEST(OpenItemsRepositoryCrossCheck, KeepsRowsWithoutAnAccountOrWithABalanceAndOrdersThemStably) {
    // The invoice date is the same in each row, so the due day and then the identifier decide the
    // order.
    const auto row = [](int id, unsigned due_day, std::optional<std::string> account, const char* currency) {
        OpenItemRow item;
        item.id = id;
        item.date = Ymd(2024, 3, 1);
        item.due_date = Ymd(2024, 3, due_day);
        item.account = std::move(account);
        item.currency = currency;
        return item;
    };
    // Covers the three cases of an account: a balance of 5, a balance of 0, and 4111.3, which is
    // missing and counts as 0.
    const OpenItemsRepository::AccountBalances balances = {{"4111.1", Decimal(5)}, {"4111.2", Decimal(0)}};
    const auto kept = OpenItemsRepository::CrossCheck(
        {row(7, 9, "4111.1", "RON"), row(3, 9, std::nullopt, "RON"), row(1, 2, "4111.2", "RON"),
         row(2, 2, "4111.3", "RON"), row(3, 9, "4111.1", "EUR"), row(5, 1, "4111.1", "RON")},
        balances);
    // Rows 1 and 2 go, for a zero and a missing balance. Of the rest, 5 is due on the 1st and
    // comes first; the others are due on the 9th and follow by identifier: 3, 3, 7.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].id, 5);
    EXPECT_EQ(kept[1].id, 3);
    EXPECT_EQ(kept[1].currency, "RON") << "equal keys keep their order";
    EXPECT_EQ(kept[1].account_balance, std::nullopt);
    EXPECT_EQ(kept[2].id, 3);
    EXPECT_EQ(kept[2].currency, "EUR");
    EXPECT_EQ(kept[2].account_balance, Decimal(5));
    EXPECT_EQ(kept[3].id, 7);
}

//! The open items of generated books against what their invoices, notes and
//! ledger say, worked out here from the books' own data.
TEST(OpenItemsRepositoryOnGeneratedBooks, AgreesWithTheInvoicesNotesAndLedger) {
    testing::SagaFixtureOptions options;
    options.seed = 22;
    options.firms = 3;
    options.months = 5;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const OpenItemsRepository repository(provider);
    const auto as_of = Ymd(2024, 4, 30);
    // Amounts in the generated books are whole bani: 12345 becomes 123.45.
    const auto lei = [](testing::Bani bani) { return Decimal::FromScaled(bani, 2); };
    int listed = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        // Indexing a missing invoice later yields 0, which is right for one without settlements.
        std::map<int, testing::Bani> paid, paid_currency;
        for (const testing::SagaSettlement& note : firm.settlements) {
            if (note.date <= as_of) paid[note.invoice] += note.amount;
        }
        for (const testing::SagaSettlement& note : firm.currency_settlements) {
            if (note.date <= as_of) paid_currency[note.invoice] += note.amount;
        }
        // Debits less credits for each account, the sign a client's balance has in the repository.
        // Each ledger line is posted to both of its accounts.
        std::map<std::string, testing::Bani> balances;
        for (const testing::SagaLedgerLine& line : firm.ledger) {
            if (as_of < line.date) continue;
            balances[line.ResolvedDebit()] += line.amount;
            balances[line.ResolvedCredit()] -= line.amount;
        }
        const auto client = [&](const std::string& code) -> const testing::SagaPartner* {
            for (const testing::SagaPartner& partner : firm.clients) {
                if (partner.code == code) return &partner;
            }
            return nullptr;
        };
        // An unknown client gives false, so its invoice stays expected. An account without ledger
        // lines reads as 0 and counts as settled.
        const auto settled_in_ledger = [&](const std::string& code) {
            const testing::SagaPartner* partner = client(code);
            return partner && balances[partner->account] == 0;
        };
        std::map<std::pair<std::string, int>, Decimal> expected;  // currency, invoice
        for (const testing::SagaDocument& sale : firm.sales) {
            if (!sale.validated || as_of < sale.date || as_of < sale.due || sale.type == "A") continue;
            // A "T" sale owes its base alone, other types the total with VAT. The limit of 100 on
            // the next line is one leu in bani.
            const testing::Bani left = (sale.type == "T" ? sale.base : sale.total) - paid[sale.id];
            if (left >= 100 && !settled_in_ledger(sale.partner_code)) expected[{"RON", sale.id}] = lei(left);
        }
        for (const testing::SagaCurrencyDocument& sale : firm.export_sales) {
            const auto due = sale.due.value_or(sale.date);
            // The generated data may hold export sales for a firm whose database has no such
            // table; the repository cannot list those, so they are not expected.
            if (!firm.tables.export_sales || !sale.validated || as_of < sale.date || as_of < due) continue;
            const Decimal left = lei((sale.type == "T" || sale.type == "E" ? sale.value : sale.value + sale.vat) -
                                     paid_currency[sale.id]);
            // The rate is a whole number with four decimals: 49750 is 4.9750. The limit applies
            // after rounding, so 0.995 lei becomes 1.00 and is listed.
            const Decimal amount =
                (left * Decimal::FromScaled(sale.rate, 4)).Round(2, common::RoundingMode::AwayFromZero);
            if (amount >= 1 && !settled_in_ledger(sale.partner_code)) expected[{sale.currency, sale.id}] = amount;
        }

        const auto rows = repository.GetOpenItems(*test::FirmOf(saga.Installation(), firm), as_of, {});
        // Keyed like the expected map, with the currency first, because a sale and an export sale
        // may share an identifier.
        std::map<std::pair<std::string, int>, Decimal> actual;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            actual[{rows[i].currency, rows[i].id}] = rows[i].amount;
            EXPECT_LE(rows[i].due_date, as_of);
            // Equal due dates are allowed here; the finer order is tested on the fixed books and
            // in the CrossCheck test.
            if (i > 0) EXPECT_LE(rows[i - 1].due_date, rows[i].due_date);
            if (rows[i].account) {
                EXPECT_EQ(rows[i].account_balance, lei(balances[*rows[i].account]));
            }
        }
        // Comparing whole maps catches an invoice too many as well as one left out or one with a
        // wrong amount.
        EXPECT_EQ(actual, expected);
        listed += static_cast<int>(rows.size());
    }
    // Two empty lists would agree for each firm, so the comparison proves something only when
    // invoices were listed.
    EXPECT_GT(listed, 3) << "the books should leave some invoices open";
}

}  // namespace
}  // namespace tallyvane::repositories
