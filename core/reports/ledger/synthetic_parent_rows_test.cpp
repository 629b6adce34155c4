/*
 * Pins down which parent codes an account has and which lines Interleave builds from them. The
 * ancestor cases call the static helper directly. The others turn output rows into short strings,
 * so that one comparison covers order, parent mark, name, type and amounts together.
 */
#include "core/reports/ledger/synthetic_parent_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/ledger/account_names.h"
#include "testing/ledger/balanta_test_rows.h"

namespace tallyvane::reports {
namespace {

using repositories::BalantaRow;
using repositories::testing::Rows;

TEST(SyntheticParentRows, Ancestors) {
    struct Case {
        const char* code;
        // Stands for the codes found among the rows. It matters only for digit prefixes longer
        // than three characters, as the two 40111 cases show; dotted levels and the three-digit
        // prefix are listed without it.
        SyntheticParentRows::CodeSet present;
        std::vector<std::string> expected;
    };
    // In 401..A the first cut leaves "401.", whose own dot then gives 401. The padded 5121 is
    // trimmed before its levels are taken. For 4011ă the first prefix tried has four characters,
    // so 4011 is found and the two-byte letter stays whole.
    const Case cases[] = {
        {"401.A.B", {}, {"401.A", "401"}},
        {"4011.X", {}, {"4011", "401"}},
        {"40111", {"4011"}, {"4011", "401"}},
        {"40111", {}, {"401"}},
        {"5121.A", {}, {"5121", "512"}},
        {" 5121 ", {}, {"512"}},
        {"401", {}, {}},
        {".401", {}, {}},          // a point in first place makes no level
        {"ABCD.1", {}, {"ABCD"}},  // letters have no digit levels
        {"401..A", {}, {"401.", "401"}},
        {"4011ă", {"4011"}, {"4011", "401"}},  // counted in characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SyntheticParentRows::Ancestors(c.code, c.present), c.expected);
    }
}

//! Code, bold flag and the six stored amounts of one output row, for comparing whole outputs.
std::string Describe(const BalantaRow& row) {
    // A missing name or type shows as "-", while an empty one shows as nothing. That is why "401.A
    // A furnizor  10/0" has two spaces where its blank type stands.
    return row.account_code + (row.is_synthetic_parent ? "*" : "") + " " + row.account_name.value_or("-") + " " +
           row.account_type.value_or("-") + " " + row.prior_year_debit_total.ToString() + "/" +
           row.prior_year_credit_total.ToString() + " " + row.current_year_debit_total.ToString() + "/" +
           row.current_year_credit_total.ToString() + " " + row.debit_turnover.ToString() + "/" +
           row.credit_turnover.ToString();
}

std::vector<std::string> Interleaved(const std::vector<BalantaRow>& rows, const AccountNames& names = {}) {
    std::vector<std::string> described;
    for (const BalantaRow& row : SyntheticParentRows::Interleave(rows, names)) described.push_back(Describe(row));
    return described;
}

TEST(SyntheticParentRows, InterleavesParentsBeforeTheirDescendants) {
    // The chart names apply only where a parent has no usable name of its own: "Nume din plan"
    // appears when 401.A is absent from the rows, while a 401 row named "Furnizori proprii" keeps
    // that name.
    AccountNames names;
    names.Set("401", "Furnizori");
    names.Set("411", "Clienți");
    names.Set("401.A", "Nume din plan");
    struct Case {
        const char* name;
        std::vector<BalantaRow> rows;
        std::vector<std::string> expected;
    };
    // Amounts left out of a row are zero. In the first case 401 sums 10/0 and 0/20 to 10/20, and
    // takes type P from 401.B because the type of 401.A is blank. In the second, its own 100 and
    // the 50 of 401.A give 150, and its own type P wins over B. Equal debits and credits of 5/5
    // are not an empty parent, so that line stays.
    const Case cases[] = {
        {"analytics without their synthetic",
         Rows({{"401.A", "A furnizor", "", 10, 0, 5, 1, 2, 1}, {"401.B", std::nullopt, "P", 0, 20, 0, 0, 0, 0}}),
         {"401* Furnizori P 10/20 5/1 2/1", "401.A A furnizor  10/0 5/1 2/1", "401.B - P 0/20 0/0 0/0"}},
        {"a synthetic with postings replaced by its parent",
         Rows({{"401", "Furnizori proprii", "P", 0, 100, 0, 0, 0, 0}, {"401.A", "A", "B", 0, 50, 0, 0, 0, 0}}),
         {"401* Furnizori proprii P 0/150 0/0 0/0", "401.A A B 0/50 0/0 0/0"}},
        {"four-digit synthetics under a three-digit one",
         Rows({{"4111", "Clienți interni", "A", 5, 0}, {"4118", "Clienți incerți", "A", 7, 0}}),
         {"411* Clienți A 12/0 0/0 0/0", "4111 Clienți interni A 5/0 0/0 0/0", "4118 Clienți incerți A 7/0 0/0 0/0"}},
        {"two dotted levels",
         Rows({{"401.A.B", "Sub", "P", 0, 3}}),
         {"401* Furnizori P 0/3 0/0 0/0", "401.A* Nume din plan P 0/3 0/0 0/0", "401.A.B Sub P 0/3 0/0 0/0"}},
        {"three-character codes only: the input as given",
         Rows({{"512", "Bănci", "A", 1}, {"401", "Furnizori", "P", 0, 1}}),
         {"512 Bănci A 1/0 0/0 0/0", "401 Furnizori P 0/1 0/0 0/0"}},
        {"letter case: one parent",
         Rows({{"401.a", "mic", "P", 0, 1}, {"401.A", "mare", "P", 0, 2}}),
         {"401* Furnizori P 0/3 0/0 0/0", "401.a mic P 0/1 0/0 0/0", "401.A mare P 0/2 0/0 0/0"}},
        {"a parent netting to zero still prints",
         Rows({{"401.A", "A", "P", 0, 0, 5, 5, 5, 5}, {"401.B", "B", "P", 0, 0, 0, 0, 0, 0}}),
         {"401* Furnizori P 0/0 5/5 5/5", "401.A A P 0/0 5/5 5/5", "401.B B P 0/0 0/0 0/0"}},
        {"an empty parent without its own row is dropped",
         Rows({{"401.A", "A", "P"}, {"401.B", "B", "P"}}),
         {"401.A A P 0/0 0/0 0/0", "401.B B P 0/0 0/0 0/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Interleaved(c.rows, names), c.expected);
    }
}

// Differs from the last case above only in that 401 is itself a row, which is enough to keep a
// parent whose sums are zero.
TEST(SyntheticParentRows, AParentWithItsOwnEmptyRowStays) {
    // The synthetic's own line is empty and so are its analytics: the parent
    // takes the synthetic's place all the same, as the rows held it.
    const auto rows = Rows({{"401", "Furnizori", "P"}, {"401.A", "A", "P"}});
    EXPECT_EQ(Interleaved(rows), (std::vector<std::string>{"401* Furnizori P 0/0 0/0 0/0", "401.A A P 0/0 0/0 0/0"}));
}

// Besides the unchanged input, this covers a parent built purely from a descendant, with an empty
// chart.
TEST(SyntheticParentRows, LeavesItsInputAlone) {
    const auto rows = Rows({{"401.A", "A", "P", 0, 7}});
    const auto result = SyntheticParentRows::Interleave(rows, AccountNames{});
    // Stops here if the parent is missing, before the result is indexed; the parent 401 sorts
    // first and 401.A second.
    ASSERT_EQ(result.size(), 2u);
    EXPECT_FALSE(rows[0].is_synthetic_parent);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(result[0].posting_count, 0);
    EXPECT_FALSE(result[0].account_name.has_value());  // neither an own row nor a chart name
}

}  // namespace
}  // namespace tallyvane::reports
