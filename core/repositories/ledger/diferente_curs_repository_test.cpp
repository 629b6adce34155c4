/*
 * Checks the gathering of exchange differences against prepared firm databases, and the register's
 * computed members against rows built by hand. The database tests go through the fixture's Read,
 * which asks the repository for one firm and span, and then compare row order, single fields,
 * totals and availability. Their expected values hang together: the notes totalled in one test are
 * among the rows counted in another, so a change to the shared books can touch several. The last
 * test needs no database and stands outside the fixture.
 */
#include "core/repositories/ledger/diferente_curs_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/valuta_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

// GoogleTest builds a new fixture for each test, so a test may point provider_ at another database
// without affecting the next one.
class DiferenteCursRepositoryTest : public testing::BooksTest<&testing::ValutaBooks> {
protected:
    //! The firm of code "000<number>" over the span.
    RevaluationRegister Read(std::size_t firm, std::chrono::year_month_day from, std::chrono::year_month_day to) {
        // Tests number the firms from 1 while Firm takes an index from 0, so firm 1 is Firm(0).
        // The empty stop token can never request a stop, and the scope keeps its null default.
        return repository_.Get(*Firm(firm - 1), from, to, {});
    }

    // Declared before repository_, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    test::TestConnectionProvider provider_;
    DiferenteCursRepository repository_{provider_};
};

// Flattens each row to "year-month account", so that one comparison checks both content and order.
// The month is not padded: January 2024 on 5124 gives "2024-1 5124".
std::vector<std::string> Accounts(const std::vector<DiferenteCursRow>& rows) {
    std::vector<std::string> accounts;
    for (const DiferenteCursRow& row : rows) {
        accounts.push_back(std::to_string(row.year) + "-" + std::to_string(row.month) + " " + row.account_code);
    }
    return accounts;
}

TEST_F(DiferenteCursRepositoryTest, SavedRevaluationsOfTheMonthsThenSettlementNotes) {
    // December 2023 to February 2024: month numbers 24288 to 24290.
    EXPECT_EQ(DiferenteCursRepository::MonthOrdinal(Ymd(2023, 12, 1)), 24288);
    // 2024 × 12 + 2 = 24290. The day plays no part, and December to January is a step of one, so a
    // span across the year's end is a plain range of numbers.
    EXPECT_EQ(DiferenteCursRepository::MonthOrdinal(Ymd(2024, 2, 29)), 24290);
    const RevaluationRegister reg = Read(1, Ymd(2023, 12, 1), Ymd(2024, 2, 29));
    EXPECT_EQ(reg.Availability(), RevaluationAvailability::Available);
    // Ordered by year, month and account; the notes the revaluations posted are not settlements.
    EXPECT_EQ(Accounts(reg.Rows()), (std::vector<std::string>{"2023-12 5124", "2024-1 4111.00001", "2024-1 5124",
                                                              "2024-2 401.00002", "2024-2 5124", "2024-1 665"}));

    // The figures follow from each other: 500.00 EUR × 4.9750 = 2487.50 lei, and 2480.00 − 2487.50
    // = −7.50, an income because the balance is worth more at the closing rate.
    const DiferenteCursRow& saved = reg.Rows()[1];
    EXPECT_FALSE(saved.IsLedgerNote());
    EXPECT_EQ(saved.source, "Reevaluare salvată");
    EXPECT_EQ(saved.account_name, "Client Extern SA");
    EXPECT_EQ(saved.account_type, "A");
    EXPECT_EQ(saved.currency, "EUR");
    EXPECT_EQ(saved.balance_lei, Decimal::Parse("2480.00"));
    EXPECT_EQ(saved.balance_currency, Decimal::Parse("500.00"));
    // Compared as text, so the trailing zero of the four-decimal rate counts too.
    EXPECT_EQ(saved.rate->ToString(), "4.9750");
    EXPECT_EQ(saved.balance_recalculated, Decimal::Parse("2487.50"));
    EXPECT_EQ(saved.difference.ToString(), "-7.50");
    EXPECT_EQ(saved.is_validated, true);
    EXPECT_EQ(saved.date, std::nullopt);
    EXPECT_EQ(saved.counter_account, std::nullopt);

    // The January note comes sixth, after the February revaluations: the two kinds follow one
    // another and are not merged by date.
    const DiferenteCursRow& note = reg.Rows()[5];
    EXPECT_TRUE(note.IsLedgerNote());
    EXPECT_EQ(note.source, "Notă contabilă");
    EXPECT_EQ(note.account_code, "665");
    // WIN1250 has no comma-below letters: the chart and the ledger keep ţ.
    EXPECT_EQ(note.account_name, "Cheltuieli din diferenţe de curs valutar");
    EXPECT_EQ(note.account_type, std::nullopt);
    EXPECT_EQ(note.counter_account, "5124");
    EXPECT_EQ(note.difference.ToString(), "100.00");
    EXPECT_EQ(note.date, data::Midnight(Ymd(2024, 1, 20)));
    EXPECT_EQ(note.document_number, "OP 12");
    EXPECT_EQ(note.journal_kind, "Banca");
    EXPECT_EQ(note.explanation, "Diferenţă de curs la plata facturii 77");
    EXPECT_EQ(note.currency, "EUR");
    EXPECT_EQ(note.balance_lei, std::nullopt);
    EXPECT_EQ(note.rate, std::nullopt);
    EXPECT_EQ(note.is_validated, std::nullopt);
}

TEST_F(DiferenteCursRepositoryTest, SignsTotalsMonthsAndUnvalidatedRows) {
    const RevaluationRegister reg = Read(1, Ymd(2024, 1, 1), Ymd(2024, 3, 31));
    // 765 credited is an income, 665 debited an expense (also against 765);
    // the closing of both into 121 is not read.
    const std::vector<DiferenteCursRow> notes = reg.LedgerRows();
    // ASSERT rather than EXPECT: with fewer notes the test must stop here, before the indexing
    // below reads past the end.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[1].account_code, "765");
    EXPECT_EQ(notes[1].counter_account, "4111.00001");
    EXPECT_EQ(notes[1].difference, Decimal(-40));
    // A posting with 665 on the debit and 765 on the credit matches both conditions but must give
    // one row, taken from the 665 side as an expense of 5.
    EXPECT_EQ(notes[2].account_code, "665");
    EXPECT_EQ(notes[2].counter_account, "765");
    EXPECT_EQ(notes[2].difference, Decimal(5));

    EXPECT_EQ(reg.RevaluationRows().size(), 6u);
    EXPECT_EQ(reg.TotalDifference(), Decimal::Parse("-7.50"));
    // 100 − 40 + 5 = 65: the 665 notes add and the 765 note subtracts.
    EXPECT_EQ(reg.TotalLedgerDifference(), Decimal(65));
    EXPECT_EQ(reg.Months(),
              (std::vector<std::chrono::year_month>{std::chrono::year{2024} / 1, std::chrono::year{2024} / 2,
                                                    std::chrono::year{2024} / 3}));
    // OK 0 and OK null both mean not validated; notes never count.
    EXPECT_EQ(reg.UnvalidatedCount(), 2);
    // A rate Saga did not save reads as zero.
    EXPECT_EQ(reg.RevaluationRows()[5].account_code, "5124");
    // Present but zero, unlike a ledger note, whose rate is absent.
    EXPECT_EQ(reg.RevaluationRows()[5].rate, Decimal(0));
}

TEST_F(DiferenteCursRepositoryTest, AvailabilityTellsWhatTheSpanHolds) {
    struct Case {
        const char* name;
        std::size_t firm;
        std::chrono::year_month_day from, to;
        RevaluationAvailability availability;
        std::size_t rows;
    };
    // The April case spans a single day yet finds its revaluation, because DC is filtered by month
    // number and not by day. Firm 3 gives no rows despite its 665 posting: once DC is found
    // missing, the ledger is not read.
    const Case cases[] = {
        {"revaluations and notes", 1, Ymd(2024, 3, 1), Ymd(2024, 3, 31), RevaluationAvailability::Available, 4},
        {"a revaluation alone", 1, Ymd(2024, 4, 30), Ymd(2024, 4, 30), RevaluationAvailability::Available, 1},
        {"notes alone", 2, Ymd(2024, 3, 1), Ymd(2024, 3, 31), RevaluationAvailability::LedgerOnly, 2},
        {"nothing", 2, Ymd(2024, 2, 1), Ymd(2024, 2, 29), RevaluationAvailability::NoRevaluation, 0},
        {"no DC table, though 665 was posted", 3, Ymd(2024, 3, 1), Ymd(2024, 3, 31),
         RevaluationAvailability::NoRevaluationTable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RevaluationRegister reg = Read(c.firm, c.from, c.to);
        EXPECT_EQ(reg.Availability(), c.availability);
        EXPECT_EQ(reg.Rows().size(), c.rows);
    }
}

TEST_F(DiferenteCursRepositoryTest, AFailedReadPropagates) {
    // The firm asked for stays the same; the provider's database path is what makes the read fail.
    // The failure must reach the caller and not turn into an availability value.
    provider_.database = Installation().root / "0001" / "missing.fdb";
    EXPECT_THROW(Read(1, Ymd(2024, 3, 1), Ymd(2024, 3, 31)), std::exception);
    // A database without the table is no failure, whatever else it lacks.
    provider_.database = Installation().master;
    EXPECT_EQ(Read(1, Ymd(2024, 3, 1), Ymd(2024, 3, 31)).Availability(), RevaluationAvailability::NoRevaluationTable);
}

TEST(RevaluationRegister, ComputedMembersKeepTheTwoKindsApart) {
    DiferenteCursRow saved;
    saved.year = 2024;
    saved.month = 2;
    saved.account_code = "5124";
    saved.difference = Decimal::Parse("-12.5");
    saved.is_validated = false;
    // Copied before its own changes, so it shares account, year and the default source, which
    // marks a saved revaluation. Only the note below sets kLedgerNote.
    DiferenteCursRow earlier = saved;
    earlier.month = 1;
    earlier.is_validated = true;
    earlier.difference = Decimal(3);
    DiferenteCursRow note;
    note.source = std::string(DiferenteCursRow::kLedgerNote);
    note.year = 2023;
    note.month = 7;
    note.difference = Decimal(40);
    // The same row goes in twice because equal lines must both count: −12.5 − 12.5 + 3 = −22.0,
    // with two rows not validated. The note's 40 stays in its own total, and its empty
    // is_validated is not counted.
    const RevaluationRegister reg(RevaluationAvailability::Available, {saved, saved, earlier, note});
    EXPECT_EQ(reg.TotalDifference(), Decimal::Parse("-22.0"));
    EXPECT_EQ(reg.TotalLedgerDifference(), Decimal(40));
    EXPECT_EQ(reg.UnvalidatedCount(), 2);
    // Each month once, in order, never a month of notes alone.
    EXPECT_EQ(reg.Months(),
              (std::vector<std::chrono::year_month>{std::chrono::year{2024} / 1, std::chrono::year{2024} / 2}));
    EXPECT_EQ(reg, reg);
    EXPECT_NE(reg, RevaluationRegister(RevaluationAvailability::Available, {saved, saved, earlier, note}))
        << "rows compare by identity";
    EXPECT_TRUE(RevaluationRegister(RevaluationAvailability::NoRevaluation, {}).Months().empty());
}

}  // namespace
}  // namespace tallyvane::repositories
