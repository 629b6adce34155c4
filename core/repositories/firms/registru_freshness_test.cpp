/*
 * Checks how counts of register rows and source documents, together with the date of the last
 * posting, turn into a staleness verdict and its Romanian warning. Each check feeds plain numbers
 * to the static Evaluate and reads the kind, the stale flag and the text from the value it
 * returns, so no database is involved. The last test covers a separate formatter, which describes
 * the register's row count and date span.
 */
#include "core/repositories/firms/registru_freshness.h"

#include <gtest/gtest.h>

#include "core/repositories/firms/registru_census.h"
#include "core/repositories/firms/registru_freshness_checker.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;

constexpr year_month_day D(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }
// Passed as the last argument to Evaluate throughout. With no rows and some validated documents,
// the cases below give NotYetWorked for a last posting before this day and InteriorGap for one
// after it.
constexpr auto kMarch = D(2024, 3, 1);

TEST(RegistruFreshnessTest, KindsFollowTheCountsAndTheLastPosting) {
    struct Case {
        int rows, validated, unvalidated;
        std::optional<year_month_day> last;
        bool stale;
        std::optional<StalenessKind> kind;
    };
    // Zero rows with validated documents is stale, and a missing last posting counts like an early
    // one. With validated at 0 and unvalidated at 3 the kind is UnvalidatedOnly but the stale flag
    // stays false. Twelve rows silence everything, even with the same 5 and 2 documents that make
    // the first case stale.
    const Case cases[] = {
        {0, 5, 2, D(2024, 2, 10), true, StalenessKind::NotYetWorked},
        {0, 5, 2, D(2024, 4, 2), true, StalenessKind::InteriorGap},
        {0, 0, 3, D(2024, 2, 10), false, StalenessKind::UnvalidatedOnly},
        {12, 5, 2, D(2024, 3, 31), false, std::nullopt},
        {0, 0, 0, std::nullopt, false, std::nullopt},
        {0, 4, 0, std::nullopt, true, StalenessKind::NotYetWorked},
    };
    for (const Case& c : cases) {
        const auto freshness = RegistruFreshnessChecker::Evaluate(c.rows, c.validated, c.unvalidated, c.last, kMarch);
        EXPECT_EQ(freshness.is_stale, c.stale);
        EXPECT_EQ(freshness.Kind(), c.kind);
        EXPECT_EQ(freshness.SourceDocRows(), c.validated + c.unvalidated);
        // The warning follows the kind, not is_stale: the UnvalidatedOnly case is not stale and
        // still has to warn.
        EXPECT_EQ(freshness.Warning().has_value(), c.kind.has_value());
    }
}

TEST(RegistruFreshnessTest, WarningsWordForWord) {
    // The last posting is printed day first, and the 2 unvalidated documents add the closing
    // sentences that start with "În plus".
    EXPECT_EQ(RegistruFreshnessChecker::Evaluate(0, 5, 2, D(2024, 2, 10), kMarch).Warning(),
              "Luna nu este încă lucrată în Saga (5 documente sursă validate, 0 înregistrări în registru) — registrul "
              "este completat până la 10.02.2024. Datele vor apărea după ce operați/închideți luna în Saga. În plus, "
              "2 documente din perioadă nu sunt validate — pentru acestea Saga nu generează notă contabilă, deci nu "
              "vor apărea nici după verificare.");
    // A last posting after 1 March switches the advice from working the month to running the data
    // check. One document takes the singular "validat", and zero unvalidated ones leave out the
    // extra sentences.
    EXPECT_EQ(RegistruFreshnessChecker::Evaluate(0, 1, 0, D(2024, 4, 2), kMarch).Warning(),
              "Registrul nu este actualizat pentru această perioadă (1 document sursă validat, 0 înregistrări în "
              "registru) — rulați verificarea datelor în Saga (Administrare → Întreținere BD → Verificare date).");
    // Without a last posting the text says the register is empty instead of naming a date. The two
    // counts are inflected separately: 21 takes "de" and the plural, 1 the singular.
    EXPECT_EQ(RegistruFreshnessChecker::Evaluate(0, 21, 1, std::nullopt, kMarch).Warning(),
              "Luna nu este încă lucrată în Saga (21 de documente sursă validate, 0 înregistrări în registru) — "
              "registrul este gol. Datele vor apărea după ce operați/închideți luna în Saga. În plus, 1 document din "
              "perioadă nu este validat — pentru acestea Saga nu generează notă contabilă, deci nu vor apărea nici "
              "după verificare.");
    EXPECT_EQ(RegistruFreshnessChecker::Evaluate(0, 0, 3, std::nullopt, kMarch).Warning(),
              "Documentele din perioadă nu sunt validate (3 documente sursă nevalidate, 0 înregistrări în registru) — "
              "pentru documentele nevalidate Saga nu generează notă contabilă, așa că ele nu apar în balanță, în "
              "registrul-jurnal și în celelalte rapoarte care citesc registrul. Validați-le în Saga, pe ecranul "
              "documentului (Intrări / Ieșiri), dacă aparțin perioadei.");
}

TEST(RegistruFreshnessTest, CountsTakeDeAfterNineteenAndOnRoundHundreds) {
    // The last two digits decide: 00 and 20 to 99 take "de", 01 to 19 do not. So 105 (05) goes
    // without it, while 100 (00) and 1021 (21) take it. The opening parenthesis in each expected
    // text keeps a short count from matching the tail of a longer one.
    const std::pair<int, std::string> cases[] = {
        {1, "(1 document sursă validat,"},
        {2, "(2 documente sursă validate,"},
        {19, "(19 documente sursă validate,"},
        {20, "(20 de documente sursă validate,"},
        {105, "(105 documente sursă validate,"},
        {100, "(100 de documente sursă validate,"},
        {1021, "(1021 de documente sursă validate,"},
    };
    for (const auto& [count, expected] : cases) {
        const auto warning = RegistruFreshnessChecker::Evaluate(0, count, 0, std::nullopt, kMarch).Warning();
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(warning.has_value());
        EXPECT_NE(warning->find(expected), std::string::npos) << *warning;
    }
}

TEST(RegistruFreshnessTest, CensusText) {
    EXPECT_EQ((RegistruCensus{.rows = 12345, .first = D(2023, 1, 2), .last = D(2024, 12, 31)}).Describe(),
              "12,345 rows spanning 02.01.2023\u201331.12.2024");
    EXPECT_EQ(RegistruCensus{}.Describe(), "0 rows (no dated postings)");
    // A first date without a last one is no span, so the text is the same as with no dates at all.
    EXPECT_EQ((RegistruCensus{.rows = 1234567, .first = D(2024, 1, 1)}).Describe(),
              "1,234,567 rows (no dated postings)");
}

}  // namespace
}  // namespace tallyvane::repositories
