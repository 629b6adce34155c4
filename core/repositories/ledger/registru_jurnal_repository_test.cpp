/*
 * Checks the ledger repository against a Firebird database of hand-made journal entries. The March
 * lines are compared in full, null, blank and padded texts included, and then read again through
 * the streaming call. Further tests cover the ends of the span, the pair turnover, the monthly
 * note counts, and how connections and failures behave. The journal and pair tests use the same
 * March lines, so their expected lists have to change together.
 */
#include "core/repositories/ledger/registru_jurnal_repository.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/journal_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year;
using Text = std::optional<std::string>;

Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

//! A CHAR(20) account as Firebird returns it: padded with blanks.
std::string Padded(std::string code) {
    // Fills with blanks up to 20 characters, so 371 gets 17 of them. A longer code would be cut.
    code.resize(20, ' ');
    return code;
}

// provider_ comes first because the repository holds a reference to it, which is also why a later
// change of its database takes effect.
class RegistruJurnalRepositoryTest : public testing::BooksTest<&testing::JournalBooks> {
protected:
    test::TestConnectionProvider provider_;
    RegistruJurnalRepository repository_{provider_};
};

TEST_F(RegistruJurnalRepositoryTest, TheMonthsLinesInJournalOrderWithTheirSidesAndTextsAsStored) {
    const auto rows = repository_.Get(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {});
    struct Expected {
        unsigned day;
        Text document;
        Text debit_account;
        Text credit_account;
        const char* debit;
        const char* credit;
        Text type;
    };
    // An empty text stands for a column full of blanks and nullopt for null. Account 40 has two
    // characters, so its debit is 0 while the credit side keeps 12.00. On the 5th OP2 precedes
    // OP1, since lines follow the note and line key and not the document number.
    const std::vector<Expected> expected = {
        {4, "F-1", "371", "401.01", "250.00", "250.00", "N"},
        {4, "F-1", "4426", "401.01", "47.50", "47.50", "N"},
        {4, "BC1", "8035", "", "70.00", "0", ""},
        {5, "OP2", "40", "5121", "0", "12.00", ""},
        {5, "OP1", "401.01", "5121", "100.00", "100.00", ""},
        {5, "CO1", "401.01", "901", "30.00", "30.00", ""},
        {29, "  D 7  ", "5311", std::nullopt, "0", "0", std::nullopt},
        {31, "FACT-2024-0000012345", "4111.00001", "707", "1234567.89", "1234567.89", ""},
    };
    // Stops before the loop, which indexes expected with a row's position.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        EXPECT_EQ(rows[i].date, data::Midnight(year{2024} / 3 / e.day));
        EXPECT_EQ(rows[i].document_number, e.document);
        // Pads the expected code to the stored width, while null stays null: a blank credit
        // account must come back as 20 blanks and a missing one as none.
        EXPECT_EQ(rows[i].debit_account, e.debit_account ? Text(Padded(*e.debit_account)) : std::nullopt);
        EXPECT_EQ(rows[i].credit_account, e.credit_account ? Text(Padded(*e.credit_account)) : std::nullopt);
        EXPECT_EQ(rows[i].debit, Lei(e.debit));
        EXPECT_EQ(rows[i].credit, Lei(e.credit));
        // The type column is one character wide, so a blank type comes back as a single space.
        EXPECT_EQ(rows[i].entry_type, e.type ? Text(e.type->empty() ? " " : *e.type) : std::nullopt);
    }
    EXPECT_EQ(rows[0].description, "Marfă");
    EXPECT_EQ(rows[6].description, std::nullopt);
    EXPECT_EQ(rows[0].debit.Scale(), 2) << "the ledger's two decimals";

    std::vector<RegistruJurnalRow> streamed;
    // No cache is passed, so the lines come straight from the statement, and the sink has to
    // receive them in the order Get gives.
    repository_.Read(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31,
                     [&streamed](RegistruJurnalRow&& row) { streamed.push_back(std::move(row)); }, {});
    EXPECT_EQ(streamed, rows) << "read one by one, the same lines";
}

TEST_F(RegistruJurnalRepositoryTest, BothEndsOfTheSpanCountAndAnEmptySpanHasNothing) {
    // The same day at both ends still selects the lines of that day.
    const auto last_day = repository_.Get(*Firm(), year{2024} / 3 / 31, year{2024} / 3 / 31, {});
    ASSERT_EQ(last_day.size(), 1u);
    EXPECT_EQ(last_day[0].document_number, "FACT-2024-0000012345");
    // 1 April has a line of its own, which the March list above does not contain, so the upper
    // bound stops at the day given.
    EXPECT_EQ(repository_.Get(*Firm(), year{2024} / 4 / 1, year{2024} / 4 / 1, {}).size(), 1u);

    const auto june_from = year{2024} / 6 / 1, june_to = year{2024} / 6 / 30;
    EXPECT_TRUE(repository_.Get(*Firm(), june_from, june_to, {}).empty());
    EXPECT_TRUE(repository_.GetSintetic(*Firm(), june_from, june_to, {}).empty());
    // A month without lines has no entry at all, not one with zero counts.
    EXPECT_TRUE(repository_.GetNoteCounts(*Firm(), june_from, june_to, {}).empty());
}

TEST_F(RegistruJurnalRepositoryTest, PairsLeaveOutBlankSidesAndLoseTheirPadding) {
    // Of the eight March lines six remain. Account 40 keeps its pair and its 12.00, because this
    // statement drops blank accounts but not short ones, unlike the journal's debit column. The
    // order is that of text: 40 before 401.01, and 4111.00001 before 4426.
    const auto pairs = repository_.GetSintetic(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {});
    const std::vector<AccountPairTurnover> expected = {
        {"371", "401.01", Lei("250.00")},         {"40", "5121", Lei("12.00")},
        {"401.01", "5121", Lei("100.00")},        {"401.01", "901", Lei("30.00")},
        {"4111.00001", "707", Lei("1234567.89")}, {"4426", "401.01", Lei("47.50")},
    };
    EXPECT_EQ(pairs, expected) << "8035 with a blank credit and 5311 with none are not pairs";
}

TEST_F(RegistruJurnalRepositoryTest, NoteCountsByMonthAcrossTheYearEnd) {
    const auto months = repository_.GetNoteCounts(*Firm(), year{2023} / 12 / 1, year{2024} / 3 / 31, {});
    // March has 8 lines but 7 notes, so lines and distinct notes are told apart. A note spanning
    // two months counts in each, so the monthly notes add up to 11, more than the span has.
    const std::vector<NoteCountMonth> expected = {
        {2023, 12, 1, 1},
        {2024, 1, 1, 1},
        {2024, 2, 2, 2},  // note 2 spans January and February and counts in both
        {2024, 3, 7, 8},
    };
    EXPECT_EQ(months, expected);
}

TEST_F(RegistruJurnalRepositoryTest, ABorrowedConnectionStaysOpenAndAFailureNamesTheStatement) {
    connection::FirmConnectionScope scope(provider_, Firm());
    repository_.Get(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {}, &scope);
    repository_.GetSintetic(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {}, &scope);
    repository_.GetNoteCounts(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {}, &scope);
    // Checked before the next call, which gets no scope and so opens a connection of its own.
    EXPECT_EQ(provider_.opens, 1) << "three statements on the scope's one connection";

    // The call below leaves out the scope on purpose of reaching this file; the scope's connection
    // is already open on the firm's database and would still answer.
    provider_.database = Installation().master;
    try {
        repository_.Get(*Firm(), year{2024} / 3 / 1, year{2024} / 3 / 31, {});
        FAIL() << "the master database has no REGISTRU";
    } catch (const std::exception& failure) {
        // The message quotes the start of kJurnalSql, so a change to its first columns has to be
        // repeated here.
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT r.ndp, r.data"))
            << failure.what();
    }
}

}  // namespace
}  // namespace tallyvane::repositories
