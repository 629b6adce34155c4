/*
 * Checks the chart reads against hand-made books with blank-padded codes, a code held twice, null
 * and blank currencies and mixed letter case, and the prefix rule alone without a database. The
 * fixture's first firm has a chart of 22 accounts and its second an empty one. Reads here pass no
 * scope, so each call runs its own query.
 */
#include "core/repositories/ledger/chart_of_accounts_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using Codes = std::vector<std::string>;

// Cuts at the first blank, which suits codes padded on the right; with no blank, find gives npos
// and the whole code is kept.
Codes TrimmedCodes(const std::vector<ChartAccount>& accounts) {
    Codes codes;
    for (const ChartAccount& account : accounts) codes.push_back(account.code.substr(0, account.code.find(' ')));
    return codes;
}

class ChartOfAccountsRepositoryTest : public test::HandMadeBooksTest {
protected:
    // Built from the base class's provider, which is constructed before this member and destroyed
    // after it.
    ChartOfAccountsRepository repository_{provider_};
};

TEST_F(ChartOfAccountsRepositoryTest, ReadsTheWholeChartAsStored) {
    const auto chart = repository_.GetAll(*Firm(0), {});
    // 462 is expected twice: accounts sharing a code are all kept, not merged.
    EXPECT_EQ(TrimmedCodes(chart),
              (Codes{"1012", "1512", "371",     "401",     "401.A", "4111.A", "4426", "461",  "462", "462", "462.X",
                     "512",  "5121", "5124.01", "5124.02", "5311",  "628",    "707",  "8035", "903", "ABD", "abc.1"}));
    EXPECT_EQ(provider_.opens, 1);
    const auto find = [&](std::string_view code) {
        for (const ChartAccount& account : chart) {
            // The blank required after the code makes the match exact, so "512" finds 512 and not
            // 5121.
            if (account.code.starts_with(code) && account.code.size() == 20 && account.code[code.size()] == ' ')
                return account;
        }
        // ADD_FAILURE records the miss without leaving the lambda, so a blank account is returned
        // for the checks that follow.
        ADD_FAILURE() << "no account " << code;
        return ChartAccount{};
    };
    const ChartAccount bank = find("5121");
    EXPECT_EQ(bank.code, "5121                ") << "as stored, blank-padded";
    EXPECT_EQ(bank.name, "Conturi la bănci în lei");
    EXPECT_EQ(bank.type, "A");
    EXPECT_EQ(bank.currency_code, "") << "blanks only";
    EXPECT_EQ(bank.ForeignCurrency(), std::nullopt);
    EXPECT_FALSE(bank.is_blocked);
    EXPECT_EQ(find("5124.01").ForeignCurrency(), "EUR");
    EXPECT_EQ(find("5124.02").currency_code, "US") << "trailing blank removed";
    EXPECT_EQ(find("371").currency_code, std::nullopt);
    EXPECT_EQ(find("371").ForeignCurrency(), std::nullopt);
    EXPECT_TRUE(find("5311").is_blocked);
    EXPECT_FALSE(find("512").is_blocked) << "a null flag is not blocked";
}

TEST_F(ChartOfAccountsRepositoryTest, PrefixReadsKeepChartOrder) {
    EXPECT_EQ(TrimmedCodes(repository_.GetByPrefix(*Firm(0), "512", {})), (Codes{"512", "5121", "5124.01", "5124.02"}));
    EXPECT_EQ(TrimmedCodes(repository_.GetByPrefix(*Firm(0), "ab", {})), (Codes{"ABD", "abc.1"}));
    // "AbC" takes abc.1 but not ABD, and the result follows the chart, not the order of the
    // prefixes.
    EXPECT_EQ(TrimmedCodes(repository_.GetByPrefixes(*Firm(0), Codes{"462", "AbC"}, {})),
              (Codes{"462", "462", "462.X", "abc.1"}));
    // No prefixes means no accounts, not the whole chart.
    EXPECT_TRUE(repository_.GetByPrefixes(*Firm(0), Codes{}, {}).empty());
}

TEST_F(ChartOfAccountsRepositoryTest, AnEmptyChartGivesEmptyLists) {
    EXPECT_TRUE(repository_.GetAll(*Firm(1), {}).empty());
    EXPECT_TRUE(repository_.GetByPrefix(*Firm(1), "5", {}).empty());
    EXPECT_TRUE(repository_.GetByPrefixes(*Firm(1), Codes{"5"}, {}).empty());
}

TEST_F(ChartOfAccountsRepositoryTest, AFailedReadClosesWhatItOpened) {
    // Points the provider at a database where the query must fail; the reset below lets the same
    // repository read the firm's own books again.
    provider_.database = saga_->Installation().master;  // no conturi there
    EXPECT_THROW(repository_.GetAll(*Firm(0), {}), std::exception);
    provider_.database.reset();
    EXPECT_EQ(repository_.GetAll(*Firm(0), {}).size(), 22u);
}

TEST(ChartOfAccountsRepositoryPrefix, MatchesAnyPrefix) {
    struct Case {
        const char* code;
        Codes prefixes;
        bool matches;
    };
    const Case cases[] = {
        {"5311", {"5311"}, true},    {"5311.01", {"5311"}, true},
        {"53110", {"5311"}, true},   {" 5311.01 ", {"5311"}, true},  // the code is trimmed
        {"5311", {" 5311"}, false},                                  // the prefix is not
        {"1512", {"512"}, false},    {"abc.1", {"ABC"}, true},
        {"ABD", {"abd", "9"}, true}, {"401", {}, false},
        {"", {""}, false},           {"   ", {""}, true},
        {"   ", {"5"}, false},
    };
    // The last rows part two like cases: "" is refused before any prefix is tried, while "   "
    // passes that test, trims to nothing and so matches an empty prefix but not "5".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.code + "'");
        EXPECT_EQ(ChartOfAccountsRepository::MatchesAnyPrefix(c.code, c.prefixes), c.matches);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
