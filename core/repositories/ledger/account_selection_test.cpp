/*
 * Pins the exact text an account filter produces, from the codes as typed to the SQL condition,
 * the cache key, the error message and the label. The main table runs each input through Normalize
 * and hands the resulting selection to Predicate and CacheToken. The other tests cover rejected
 * input and the label, which needs no selection.
 */
#include "core/repositories/ledger/account_selection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tallyvane::repositories {
namespace {

using Codes = std::vector<std::string>;

TEST(AccountSelection, NormalizePredicateAndToken) {
    struct Case {
        Codes typed;
        Codes codes;
        const char* debit_predicate;
        const char* token;
    };
    // Entries holding just blanks or a tab behave like no filter at all. For 5121, 401, 401 the
    // condition keeps the order and the duplicate, while the key sorts and merges them to
    // "401|5121". "B" sorts before "a" because the comparison goes by character code, 66 against
    // 97. The last row has 20 characters, the longest code admitted.
    const Case cases[] = {
        {{}, {}, "(r.id_cont_d IS NOT NULL AND r.id_cont_d <> '' AND r.id_cont_d <> '%')", ""},
        {{"", "  ", "\t"}, {}, "(r.id_cont_d IS NOT NULL AND r.id_cont_d <> '' AND r.id_cont_d <> '%')", ""},
        {{" 401 ", "5121"},
         {"401", "5121"},
         "(r.id_cont_d STARTING WITH '401' OR r.id_cont_d STARTING WITH '5121')",
         "401|5121"},
        {{"5121", "401", "401"},
         {"5121", "401", "401"},
         "(r.id_cont_d STARTING WITH '5121' OR r.id_cont_d STARTING WITH '401' OR r.id_cont_d STARTING WITH '401')",
         "401|5121"},
        {{"401.MEGA", "abc"},
         {"401.MEGA", "abc"},
         "(r.id_cont_d STARTING WITH '401.MEGA' OR r.id_cont_d STARTING WITH 'abc')",
         "401.MEGA|abc"},
        {{"B", "a"}, {"B", "a"}, "(r.id_cont_d STARTING WITH 'B' OR r.id_cont_d STARTING WITH 'a')", "B|a"},  // ordinal
        {{"12345678901234567890"},
         {"12345678901234567890"},
         "(r.id_cont_d STARTING WITH '12345678901234567890')",
         "12345678901234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const AccountSelection selection = AccountSelection::Normalize(c.typed);
        EXPECT_EQ(selection.Codes(), c.codes);
        EXPECT_EQ(AccountSelection::Predicate("r.id_cont_d", selection), c.debit_predicate);
        EXPECT_EQ(AccountSelection::CacheToken(selection), c.token);
    }
    // The column name is inserted as passed, so the credit side gets the same condition on its own
    // column.
    EXPECT_EQ(AccountSelection::Predicate("r.id_cont_c", AccountSelection::Normalize(Codes{" 401 ", "5121"})),
              "(r.id_cont_c STARTING WITH '401' OR r.id_cont_c STARTING WITH '5121')");
    EXPECT_EQ(AccountSelection::Predicate("r.id_cont_c", AccountSelection{}),
              "(r.id_cont_c IS NOT NULL AND r.id_cont_c <> '' AND r.id_cont_c <> '%')");
}

TEST(AccountSelection, RejectsAnythingButLettersDigitsAndPoints) {
    // Among these are a code of 21 digits, one over the limit, a letter outside ASCII, a line
    // break between two valid codes, and '%' and '_', which are wildcards in a LIKE pattern.
    for (const std::string typed :
         {"401-A", "401 A", "ă401", "123456789012345678901", "401'", "401' OR 1=1 --", "401\n5121", "4%", "401_"}) {
        SCOPED_TRACE(typed);
        try {
            // The valid "5121" in front shows that a good entry does not save the selection, and
            // that the message names the bad one.
            AccountSelection::Normalize(Codes{"5121", typed});
            // Reached only when nothing was thrown, so accepting the entry fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cod de cont invalid în selecție: '" + typed +
                          "'. Folosiți doar cifre, litere și punct (ex: 401, 5121, 401.MEGA).");
        }
    }
    // The message quotes the entry as typed, blanks included.
    try {
        // Trimming leaves "40 1", and the blank inside it is what gets the code rejected.
        AccountSelection::Normalize(Codes{" 40 1 "});
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Cod de cont invalid în selecție: ' 40 1 '. Folosiți doar cifre, litere și punct (ex: 401, 5121, "
                     "401.MEGA).");
    }
}

TEST(AccountSelection, ScopeLabel) {
    // The label keeps the order given, where the cache key would put 401 first.
    EXPECT_EQ(AccountSelection::ScopeLabel(Codes{"5121", "401"}), "Conturi: 5121, 401");
    EXPECT_EQ(AccountSelection::ScopeLabel(Codes{}), "Toate conturile");
}

}  // namespace
}  // namespace tallyvane::repositories
