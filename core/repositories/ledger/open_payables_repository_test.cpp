#include "core/repositories/ledger/open_payables_repository.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/repositories/ledger/open_items_repository.h"
#include "core/repositories/ledger/ps_accounts.h"
#include "core/repositories/ledger/withholding_tax.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/open_items_test_books.h"
#include "testing/memory/peak_allocation.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

class OpenPayablesRepositoryTest : public testing::BooksTest<&testing::OpenItemsBooks> {
protected:
    test::TestConnectionProvider provider_;
    OpenPayablesRepository repository_{provider_};
};

TEST_F(OpenPayablesRepositoryTest, InvoicesDueByTheDateWithWhatRemains) {
    const auto rows = repository_.GetOpenItems(*Firm(), Ymd(2024, 3, 31), {});
    struct Expected {
        int id;
        const char* currency;
        const char* amount;
        const char* balance;
    };
    // 102 is booked on 473, no supplier account; 107 is paid; 108 has no
    // type; 109 is due on 1 April.
    const std::vector<Expected> expected = {
        {101, "RON", "400.00", "450.00"},   // 500 less the 100 paid
        {103, "RON", "40.00", "450.00"},    // on 4511, always a supplier account
        {104, "RON", "920.00", "1000.00"},  // 1000 less the 8 % withheld for an individual in 2024
        {201, "EUR", "298.50", "497.50"},   // 100 EUR less 20 EUR and 99.50 lei at 4.9750: 60 EUR
        {202, "EUR", "60.00", "450.00"},    // 10 EUR and 9.95 lei of VAT at 4.9750: 12 EUR at 5.0000
        {203, "EUR", "50.00", "450.00"},    // no VAT rate, so no VAT: 10 EUR
        {105, "RON", "200.00", "450.00"},   // type T: the base, nothing withheld
        {106, "RON", "0.01", "450.00"},     // no one-leu floor on this side
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("invoice " + std::to_string(expected[i].id));
        EXPECT_EQ(rows[i].id, expected[i].id);
        EXPECT_EQ(rows[i].currency, expected[i].currency);
        EXPECT_EQ(rows[i].amount, Decimal::Parse(expected[i].amount));
        EXPECT_EQ(rows[i].account_balance, Decimal::Parse(expected[i].balance));
    }
    EXPECT_EQ(rows[2].name, "Persoană Fizică");
    EXPECT_EQ(rows[2].account, "401.00002");
    EXPECT_EQ(rows[3].currency_amount, Decimal::Parse("60"));
    EXPECT_EQ(rows[3].rate, Decimal::Parse("4.975"));
    EXPECT_EQ(rows[4].currency_amount, Decimal::Parse("12"));
    EXPECT_EQ(rows[0].currency_amount, std::nullopt);
    EXPECT_EQ(WithholdingTax::Compute(Ymd(2024, 3, 2), "9", Decimal(1000)), Decimal(80));
}

TEST_F(OpenPayablesRepositoryTest, WithoutConfiguredAccountsOnly4511And4531Count) {
    // Firm 0002 has no C_CONF row and no INTRD table: of its invoices on
    // 401.00001 and on 4511 only the second is measured.
    const auto rows = repository_.GetOpenItems(*Firm(1), Ymd(2024, 3, 31), {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 3);
    EXPECT_EQ(rows[0].amount, Decimal::Parse("50.00"));
    EXPECT_TRUE(repository_.GetOpenItems(*Firm(1), Ymd(2024, 2, 29), {}).empty());
}

//! The supplier accounts of every C_CONF row count, not the first row's only:
//! each account once, in the rows' order, 4511 and 4531 always last.
TEST(OpenPayablesSupplierPrefixes, EveryConfigurationRowCounts) {
    struct Case {
        std::string_view name;
        std::vector<PsAccounts> rows;
        std::vector<std::string> prefixes;
    };
    const std::vector<Case> cases = {
        {"no row", {}, {"4511", "4531"}},
        {"one row",
         {PsAccounts{.fur = "401", .fur_imob = "404", .fur_cred = "462"}},
         {"401", "404", "462", "4511", "4531"}},
        {"a second row adds its accounts",
         {PsAccounts{.cli = "4111"}, PsAccounts{.fur = "401", .fur_cred = "4511"}},
         {"401", "4511", "4531"}},
        {"repeated and blank accounts once",
         {PsAccounts{.fur = "401", .fur_imob = ""}, PsAccounts{.fur = "401", .fur_imob = "404"},
          PsAccounts{.fur_cred = "462"}},
         {"401", "404", "462", "4511", "4531"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenPayablesRepository::SupplierPrefixes(c.rows), c.prefixes) << c.name;
    }
}

TEST_F(OpenPayablesRepositoryTest, PurchaseTurnoverOfASpan) {
    // 401 credited against 371, 628, 4426, 2131 and 471; 404 and the
    // payment from 5121 do not count.
    EXPECT_EQ(repository_.GetPurchases(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), Decimal::Parse("2397.50"));
    EXPECT_EQ(repository_.GetPurchases(*Firm(), Ymd(2024, 3, 2), Ymd(2024, 3, 3), {}), Decimal::Parse("1497.50"));
    EXPECT_EQ(repository_.GetPurchases(*Firm(), Ymd(2024, 4, 1), Ymd(2024, 4, 30), {}), Decimal(0));
}

TEST_F(OpenPayablesRepositoryTest, FailuresPropagate) {
    provider_.database = Installation().master;
    EXPECT_THROW(repository_.GetOpenItems(*Firm(), Ymd(2024, 3, 31), {}), std::exception);
    EXPECT_THROW(repository_.GetPurchases(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), std::exception);
}

//! The lei invoices of generated books against their notes and ledger.
TEST(OpenPayablesRepositoryOnGeneratedBooks, AgreesWithTheInvoicesNotesAndLedger) {
    testing::SagaFixtureOptions options;
    options.seed = 23;
    options.firms = 3;
    options.months = 5;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const OpenPayablesRepository repository(provider);
    const auto as_of = Ymd(2024, 4, 30);
    int listed = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        std::map<int, testing::Bani> paid;
        for (const testing::SagaSettlement& note : firm.settlements) {
            if (note.date <= as_of) paid[note.invoice] += note.amount;
        }
        std::map<std::string, testing::Bani> balances;
        for (const testing::SagaLedgerLine& line : firm.ledger) {
            if (as_of < line.date) continue;
            balances[line.ResolvedCredit()] += line.amount;
            balances[line.ResolvedDebit()] -= line.amount;
        }
        std::map<int, Decimal> expected;
        for (const testing::SagaDocument& purchase : firm.purchases) {
            if (!purchase.validated || as_of < purchase.date || as_of < purchase.due || purchase.type == "A") continue;
            const testing::SagaPartner* supplier = nullptr;
            for (const testing::SagaPartner& partner : firm.suppliers) {
                if (partner.code == purchase.partner_code && !supplier) supplier = &partner;
            }
            // The generated firms book purchases on 401 accounts and configure 401 when they have C_CONF.
            if (!firm.settings || firm.settings->suppliers != "401") continue;
            const Decimal total = Decimal::FromScaled(purchase.total, 2);
            Decimal gross = purchase.type == "T" ? Decimal::FromScaled(purchase.base, 2) : total;
            if (purchase.type != "T" && supplier && supplier->tax_code)
                gross -= WithholdingTax::Compute(purchase.date, *supplier->tax_code, total);
            const Decimal left = gross - Decimal::FromScaled(paid[purchase.id], 2);
            if (left > 0 && !(supplier && balances[supplier->account] == 0)) expected[purchase.id] = left;
        }
        const auto rows = repository.GetOpenItems(*test::FirmOf(saga.Installation(), firm), as_of, {});
        std::map<int, Decimal> actual;
        for (const OpenItemRow& row : rows) {
            if (row.currency == "RON") {
                actual[row.id] = row.amount;
            } else {
                EXPECT_GT(row.amount, 0);
                EXPECT_TRUE(firm.tables.currency_purchases);
            }
        }
        EXPECT_EQ(actual, expected);
        listed += static_cast<int>(rows.size());
    }
    EXPECT_GT(listed, 3) << "the books should leave some invoices open";
}

//! A year of generated books has many invoices on either side, many of them
//! paid: reading which are open holds the open ones, what was paid on each
//! invoice and the partners' balances, never a row for every invoice.
TEST(OpenItemsOnGeneratedBooks, ReadingTheOpenItemsOfEitherSideHoldsNoRowForEveryInvoice) {
    testing::SagaFixtureOptions options;
    options.seed = 31;
    options.firms = 1;
    options.months = 12;
    options.documents_per_month = 200;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const OpenPayablesRepository payables(provider);
    const OpenItemsRepository receivables(provider);
    const testing::SagaFirm& firm = saga.Installation().data.firms.front();
    const auto books = test::FirmOf(saga.Installation(), firm);
    const auto as_of = Ymd(2024, 12, 31);
    struct Side {
        const char* name;
        std::function<std::vector<OpenItemRow>()> read;
        std::size_t invoices;
    };
    const Side sides[] = {
        {"suppliers", [&] { return payables.GetOpenItems(*books, as_of, {}); }, firm.purchases.size()},
        {"clients", [&] { return receivables.GetOpenItems(*books, as_of, {}); }, firm.sales.size()},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        side.read();  // the first read opens what every later one shares
        const testing::PeakAllocation allocation;
        const std::vector<OpenItemRow> rows = side.read();
        ASSERT_LT(rows.size(), side.invoices) << "some invoices should be paid";
        // The open rows are held a few times over while their list grows, is
        // checked and is ordered; the sums paid and the balances cost some
        // bytes an invoice. A row for every invoice read costs 330 and more.
        EXPECT_LE(allocation.Peak(), 4 * allocation.Held() + side.invoices * 128 + (32u << 10));
    }
}

}  // namespace
}  // namespace tallyvane::repositories
