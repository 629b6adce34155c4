#include "core/repositories/ledger/jurnal_plati_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/statement_recorder.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/open_items_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;
using Payments = JurnalPlatiRepository::Payments;
using PaymentsByInvoice = JurnalPlatiRepository::PaymentsByInvoice;

testing::SagaLedgerLine NoteLine(int note, std::chrono::year_month_day date, std::string debit, std::string credit,
                                 testing::Bani amount) {
    testing::SagaLedgerLine line = test::Line(date, std::move(debit), std::move(credit), amount);
    line.note = note;
    return line;
}

//! Firm 0001 "Plăți Test SRL", read for April 2024 (amounts in lei):
//!
//!   purchase 1   notes of 15 March (100), 10 April (50) and 2 May (25)
//!   purchase 2   a note of 31 December 2012 (70): before Saga's settlements are read
//!   purchase 3   promissory note 20 of 5 April (300), paid by note 21 on 18 and 20 April
//!   purchase 4   promissory note 22 of 25 March (200), paid by note 23 on 2 April
//!   purchase 5   promissory note 24 of 5 April (150), paid by note 25 on 3 May
//!   purchase 6   promissory note 26 of 6 April (100), registered twice: paid by notes 27
//!                (15 April) and 28 (25 April)
//!   purchase 7   note 29 of 7 April (80) credits 405: a promissory note never registered
//!   sale 8       note 30 of 8 April (60) debits 413: a cheque never registered
//!   sale 9       a note of 11 April (100); sale 50, a note of 12 April (40), no purchase 50
//!   intrd 60     10.00 EUR on 3 April and 49.75 lei on 4 April
//!   asoc 70      a note of 1 March (12.34)
testing::SagaInstallationData PlatiBooks() {
    testing::SagaFirm firm = test::NamedFirm(1, "Plăți Test SRL");
    const auto april = [](unsigned day) { return Ymd(2024, 4, day); };
    for (int id = 1; id <= 7; ++id) {
        firm.purchases.push_back(
            testing::OpenInvoice(id, Ymd(2024, 3, 1), Ymd(2024, 3, 1), "00001", 100000, "401.00001"));
    }
    for (int id : {8, 9, 50}) {
        firm.sales.push_back(testing::OpenInvoice(id, Ymd(2024, 3, 1), Ymd(2024, 3, 1), "00001", 100000, "4111"));
    }
    firm.currency_purchases = {testing::CurrencyInvoice(60, Ymd(2024, 3, 1), "00001", "F", 10000, 0, 49750)};
    firm.associated_purchases = {testing::CurrencyInvoice(70, Ymd(2024, 3, 1), "00001", "F", 0, 0, 0)};
    firm.settlements = {
        {1, 10, 1, Ymd(2024, 3, 15), 10000}, {2, 11, 1, april(10), 5000},         {3, 12, 1, Ymd(2024, 5, 2), 2500},
        {4, 13, 2, Ymd(2012, 12, 31), 7000}, {5, 20, 3, april(5), 30000},         {6, 22, 4, Ymd(2024, 3, 25), 20000},
        {7, 24, 5, april(5), 15000},         {8, 26, 6, april(6), 10000},         {9, 29, 7, april(7), 8000},
        {10, 30, 8, april(8), 6000},         {11, 33, 9, april(11), 10000},       {12, 34, 50, april(12), 4000},
        {13, 32, 60, april(4), 4975},        {14, 35, 70, Ymd(2024, 3, 1), 1234},
    };
    firm.currency_settlements = {{1, 31, 60, april(3), 1000}};
    firm.instruments = {{20, 21, "BO1"}, {22, 23, "BO2"}, {24, 25, "BO3"}, {26, 27, "BO4"}, {26, 28, "BO4"}};
    firm.ledger = {
        NoteLine(20, april(5), "401.00001", "403", 30000),   NoteLine(21, april(18), "403", "5121", 20000),
        NoteLine(21, april(20), "403", "5121", 10000),       NoteLine(22, Ymd(2024, 3, 25), "401.00001", "403", 20000),
        NoteLine(23, april(2), "403", "5121", 20000),        NoteLine(24, april(5), "401.00001", "403", 15000),
        NoteLine(25, Ymd(2024, 5, 3), "403", "5121", 15000), NoteLine(26, april(6), "401.00001", "403", 10000),
        NoteLine(27, april(15), "403", "5121", 6000),        NoteLine(28, april(25), "403", "5121", 4000),
        NoteLine(29, april(7), "401.00001", "405", 8000),    NoteLine(30, april(8), "413", "4111", 6000),
    };
    for (std::size_t i = 0; i < firm.ledger.size(); ++i) firm.ledger[i].pk = static_cast<int>(i) + 1;

    return test::InstallationOf({std::move(firm), testing::FirmWithoutOptionalTables()});
}

Payments Paid(const char* before, const char* in_period) { return {Decimal::Parse(before), Decimal::Parse(in_period)}; }

class JurnalPlatiRepositoryTest : public testing::BooksTest<&PlatiBooks> {
protected:
    PaymentsByInvoice April(JurnalPlatiTable table, std::size_t firm = 0) {
        return repository_.Load(*Firm(firm), Ymd(2024, 4, 1), Ymd(2024, 4, 30), table, {});
    }

    test::TestConnectionProvider provider_;
    JurnalPlatiRepository repository_{provider_};
};

TEST_F(JurnalPlatiRepositoryTest, PurchasesPaidBeforeAndWithinTheMonth) {
    // Purchase 2's note predates 2013; purchase 5's instrument is paid in
    // May; purchase 7's was never registered: none of them is paid.
    EXPECT_EQ(April(JurnalPlatiTable::Intrari), (PaymentsByInvoice{
                                                    {1, Paid("100", "50")},
                                                    {3, Paid("0", "300")},
                                                    {4, Paid("0", "200")},  // at the date it was paid, not 25 March
                                                    {6, Paid("0", "100")},  // once, though paid by two notes
                                                }));
}

TEST_F(JurnalPlatiRepositoryTest, AnInstrumentCountsAtTheLatestPostingOfTheNoteThatPaidIt) {
    // Note 21 paid purchase 3's instrument on 18 and 20 April: it counts on the 20th.
    const auto to_19 = repository_.Load(*Firm(), Ymd(2024, 4, 1), Ymd(2024, 4, 19), JurnalPlatiTable::Intrari, {});
    EXPECT_FALSE(to_19.contains(3));
    EXPECT_TRUE(to_19.contains(4));
    const auto to_20 = repository_.Load(*Firm(), Ymd(2024, 4, 1), Ymd(2024, 4, 20), JurnalPlatiTable::Intrari, {});
    EXPECT_EQ(to_20.at(3), Paid("0", "300"));
    // Of the two notes that paid purchase 6's instrument, the later one (25 April) counts.
    EXPECT_FALSE(to_20.contains(6));
    // Before the period, whatever the note's own date.
    const auto may = repository_.Load(*Firm(), Ymd(2024, 5, 1), Ymd(2024, 5, 31), JurnalPlatiTable::Intrari, {});
    EXPECT_EQ(may.at(3), Paid("300", "0"));
    EXPECT_EQ(may.at(5), Paid("0", "150"));
    EXPECT_EQ(may.at(1), Paid("150", "25"));
}

TEST_F(JurnalPlatiRepositoryTest, EachTableKeepsItsOwnInvoices) {
    // Sale 8's cheque was never registered; settlement 50 belongs to a sale
    // only. Lei and currency notes add up as stored.
    EXPECT_EQ(April(JurnalPlatiTable::Iesiri), (PaymentsByInvoice{{9, Paid("0", "100")}, {50, Paid("0", "40")}}));
    EXPECT_EQ(April(JurnalPlatiTable::Intrd), (PaymentsByInvoice{{60, Paid("0", "59.75")}}));
    EXPECT_EQ(April(JurnalPlatiTable::IntrariAsoc), (PaymentsByInvoice{{70, Paid("12.34", "0")}}));
}

TEST_F(JurnalPlatiRepositoryTest, AFirmWithoutTheOptionalTablesHasNothingPaidOnThem) {
    EXPECT_TRUE(April(JurnalPlatiTable::Intrd, 1).empty());
    EXPECT_TRUE(April(JurnalPlatiTable::IntrariAsoc, 1).empty());
    EXPECT_TRUE(April(JurnalPlatiTable::Intrari, 1).empty());
}

TEST_F(JurnalPlatiRepositoryTest, EachPeriodOfARunGetsFromTheRunsOneReadWhatItsOwnReadGives) {
    // March to May, by months and by halves of April: instruments paid in
    // the month after the note, a note before 2013, settlements after the
    // run's end; every table, and a firm without the optional ones.
    struct Period {
        std::chrono::year_month_day from, to;
    };
    const std::vector<Period> periods{{Ymd(2024, 3, 1), Ymd(2024, 3, 31)},
                                      {Ymd(2024, 4, 1), Ymd(2024, 4, 19)},
                                      {Ymd(2024, 4, 20), Ymd(2024, 4, 30)},
                                      {Ymd(2024, 5, 1), Ymd(2024, 5, 31)}};
    for (std::size_t firm : {0u, 1u}) {
        BalanceAggregateCache run(
            BalanceAggregateCache::RunSpan{.from = Ymd(2024, 3, 1), .to = Ymd(2024, 5, 31), .several_periods = true});
        const data::StatementRecorder recorder;
        int paid = 0;
        for (const JurnalPlatiTable table : {JurnalPlatiTable::Intrari, JurnalPlatiTable::Iesiri,
                                             JurnalPlatiTable::Intrd, JurnalPlatiTable::IntrariAsoc}) {
            for (std::size_t i = 0; i < periods.size(); ++i) {
                const Period& period = periods[i];
                SCOPED_TRACE(::testing::Message()
                             << "firm " << firm << ", table " << static_cast<int>(table) << ", period " << i);
                const PaymentsByInvoice sliced =
                    repository_.Load(*Firm(firm), period.from, period.to, table, {}, nullptr, &run);
                EXPECT_EQ(sliced, repository_.Load(*Firm(firm), period.from, period.to, table, {}));
                paid += static_cast<int>(sliced.size());
            }
        }
        EXPECT_EQ(paid > 0, firm == 0);
        // The run's read is one statement over the settlements per table, the
        // periods' own reads one each.
        int settlement_reads = 0;
        for (const std::string& sql : recorder.Statements())
            settlement_reads += sql.find("FROM note_facturi n") != std::string::npos ? 1 : 0;
        EXPECT_EQ(settlement_reads, firm == 0 ? 4 + 4 * static_cast<int>(periods.size()) : 2 + 2 * 4);
    }
}

TEST_F(JurnalPlatiRepositoryTest, FailuresPropagate) {
    provider_.database = Installation().master;
    EXPECT_THROW(April(JurnalPlatiTable::Intrari), std::exception);
}

//! Generated books pay some purchases with promissory notes that the bank
//! pays at the month's end: such a settlement counts on that day.
TEST(JurnalPlatiRepositoryOnGeneratedBooks, AgreesWithTheNotesAndInstruments) {
    testing::SagaFixtureOptions options;
    options.seed = 25;
    options.firms = 3;
    options.months = 5;
    options.notes_per_month = 20;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const JurnalPlatiRepository repository(provider);
    const auto from = Ymd(2024, 3, 1), to = Ymd(2024, 3, 31);
    int instruments = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        std::map<int, std::chrono::year_month_day> paid_on;  // instrument note → the day it was paid
        for (const testing::SagaInstrument& instrument : firm.instruments) {
            for (const testing::SagaLedgerLine& line : firm.ledger) {
                if (line.note == instrument.note) {
                    paid_on[instrument.instrument] = std::max(paid_on[instrument.instrument], line.date);
                }
            }
        }
        for (const auto [table, documents] : {std::pair{JurnalPlatiTable::Intrari, &firm.purchases},
                                              std::pair{JurnalPlatiTable::Iesiri, &firm.sales}}) {
            std::set<int> ids;
            for (const testing::SagaDocument& document : *documents) ids.insert(document.id);
            PaymentsByInvoice expected;
            std::vector<testing::SagaSettlement> notes = firm.settlements;  // lei and currency notes alike
            notes.insert(notes.end(), firm.currency_settlements.begin(), firm.currency_settlements.end());
            for (const testing::SagaSettlement& note : notes) {
                const auto instrument = paid_on.find(note.note);
                const auto date = instrument == paid_on.end() ? note.date : instrument->second;
                if (!ids.contains(note.invoice) || to < date) continue;
                Payments& payments = expected[note.invoice];
                (date < from ? payments.paid_before : payments.paid_in_period) += Decimal::FromScaled(note.amount, 2);
                instruments += instrument != paid_on.end() && date != note.date ? 1 : 0;
            }
            EXPECT_EQ(repository.Load(*test::FirmOf(saga.Installation(), firm), from, to, table, {}), expected);
        }
    }
    EXPECT_GT(instruments, 0) << "the books should settle some invoice with a promissory note";
}

}  // namespace
}  // namespace tallyvane::repositories
