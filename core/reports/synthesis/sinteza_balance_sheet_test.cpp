#include "core/reports/synthesis/sinteza_balance_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using BS = SintezaBalanceSheet;
using Chart = std::vector<BS::ChartRow>;
using Balances = std::vector<BS::Balance>;

Decimal D(const char* text) { return Decimal::Parse(text); }

//! References valued from a table of account texts; any other is worth 0.
BS::ValueOf Values(std::map<std::string, Decimal> values) {
    return [values = std::move(values)](std::string_view account, std::string_view) {
        const auto found = values.find(std::string(account));
        return found == values.end() ? Decimal(0) : found->second;
    };
}

BS::Formulas Set(std::vector<std::pair<std::string, std::string>> rows) { return {"122024", std::move(rows)}; }

TEST(SintezaBalanceSheetTest, TheSetInForceIsTheLatestValidKeyNotAfterTheDate) {
    const std::vector<BS::FbRow> rows = {
        {"122023", "1", "(201, d)"}, {"122023", "1", "(203, d)"},  // a row's first formula wins
        {"062024", "1", "(205, d)"}, {"132024", "1", "(206, d)"},  // month 13 is no key
        {"12202", "1", "(207, d)"},  {"062024", "2", "r1"},
    };
    auto formulas = BS::Select(rows, 2024y / May / 31);
    EXPECT_EQ(formulas, (BS::Formulas{"122023", {{"1", "(201, d)"}}}));
    formulas = BS::Select(rows, 2024y / June / 1);
    EXPECT_EQ(formulas, (BS::Formulas{"062024", {{"1", "(205, d)"}, {"2", "r1"}}}));
    formulas = BS::Select(rows, 2099y / January / 1);
    EXPECT_EQ(formulas.lunaan, "062024");  // 132024 is never a key

    // Nothing in force: the built-in set.
    formulas = BS::Select(rows, 2023y / November / 30);
    EXPECT_FALSE(formulas.lunaan);
    EXPECT_EQ(formulas, BS::BuiltIn());
    EXPECT_EQ(BS::Select({}, 2024y / May / 31), BS::BuiltIn());
    EXPECT_EQ(BS::BuiltIn().rows.size(), 51u);
    EXPECT_EQ(*BS::BuiltIn().Find("8"), "(5112, d) + (512, d) - (512, c) + (531, d) + (532, d) + (541, d) + (542, d) ");

    for (const char* bad : {"002024", "132024", "12a024", "1220245", " 12024", ""}) {
        EXPECT_FALSE(BS::TryParseLunaan(bad)) << bad;
    }
    EXPECT_EQ(BS::TryParseLunaan("012025"), 2025y / January);
}

TEST(SintezaBalanceSheetTest, TheExpressionLanguage) {
    struct Case {
        const char* text;
        bool spaces;
        const char* value;  // nullptr: the formula fails and is worth −1
    };
    const std::string deep_ok = std::string(200, '(') + "1" + std::string(200, ')');
    const std::string too_deep = std::string(201, '(') + "1" + std::string(201, ')');
    const std::string brackets = std::string(100'000, '(') + "1" + std::string(100'000, ')');
    const std::string signs = std::string(100'000, '-') + "1";
    const Case cases[] = {
        {"7/2", false, "3"},  // integer division cuts toward zero
        {"7.0/2", false, "3.5"},
        {"1/3", false, "0"},
        {"-7/2", false, "-3"},
        {"1.00/0.3", false, "3.33"},  // scale 3, cut: 3.333
        {"1/0", false, nullptr},
        {"1/0.0", false, nullptr},
        {"12345678901234567890", false, nullptr},  // twenty digits overflow
        {"9223372036854775807", false, "9223372036854775807"},
        {"922337203685477580.8", false, nullptr},  // the units count, not the value
        {"4294967296*4294967296", false, nullptr},
        {"0.0000000000000001/1", false, "0"},
        {"1/0.00000000000001", false, nullptr},                  // 10^14 at 14 places: the units overflow
        {"1.00000000000000/0.000000000000001", false, nullptr},  // 29 places
        {"2*3.25", false, "6.5"},
        {"1.005", false, "1.01"},  // halves away from zero
        {"-1.005", false, "-1.01"},
        {".5+1", false, "1.5"},
        {"5.", false, nullptr},
        {"(1", false, nullptr},
        {"1)", false, nullptr},
        {"max(-5,0)", false, "0"},
        {"max(7.00,0)", false, "7"},
        {"max(1,2", false, nullptr},
        {"max(1 2)", true, nullptr},
        {"maxi(1,2)", false, nullptr},
        {"--1", false, "1"},
        {"+-+1", false, "-1"},
        {"1 + 2", false, nullptr},  // a leaf formula has no blanks left
        {"1 + 2", true, "3"},
        {"\t1+\n2\f", false, "3"},  // tab to form feed are always white space
        {"1+2\r", true, nullptr},
        {"x", false, nullptr},
        {"", false, nullptr},
        {deep_ok.c_str(), false, "1"},
        {too_deep.c_str(), false, nullptr},
        {brackets.c_str(), false, nullptr},  // fails cleanly, the stack untouched
        {signs.c_str(), false, nullptr},
    };
    for (const Case& c : cases) {
        const auto outcome = BS::Parse(c.text, c.spaces);
        const std::string shown = std::string(c.text).substr(0, 40);
        if (c.value) {
            EXPECT_TRUE(outcome.ok) << shown;
            EXPECT_EQ(outcome.value, D(c.value)) << shown;
        } else {
            EXPECT_FALSE(outcome.ok) << shown;
            EXPECT_EQ(outcome.value, Decimal(-1)) << shown;
        }
    }
}

TEST(SintezaBalanceSheetTest, LeafFormulas) {
    struct Case {
        const char* formula;
        const char* value;  // nullptr: fails, −1
    };
    const auto value_of = Values({{"201", D("100")},
                                  {"280", D("-20")},
                                  {"203", D("30.555")},
                                  {"117", D("-5")},
                                  {"118", D("7")},
                                  {"4428.TI", D("1")}});
    const Case cases[] = {
        {"(201, d) - (280, c)", "120"},       // "100.00 - -20.00": one plus
        {"((201, d) + (203, d))", nullptr},   // the outer ")" goes with 203's reference
        {"[(201, d) + (203, d)]", "130.56"},  // square brackets group
        {"(201, d))", "100"},                 // a stray ")" goes with the reference
        {"max[ (117, c) , 0 ]", "0"},
        {"MAX[ (118, c) , 0 ]", "7"},
        {"(201, d) + (5)", nullptr},  // the rightmost group has no comma
        {"(201,d)+(4428.TI,C)", "101"},
        {"  \r\n", nullptr},  // only spaces and carriage returns are cleaned
        {"\r (201, d) \r", "100"},
        {"", "0"},
        {"   ", "0"},
        {"(201, d) + 2 * (280, c)", "60"},
        {"(201, d)(203, d)", nullptr},
    };
    for (const Case& c : cases) {
        const auto outcome = BS::EvaluateLeaf(c.formula, value_of);
        if (c.value) {
            EXPECT_TRUE(outcome.ok) << c.formula;
            EXPECT_EQ(outcome.value, D(c.value)) << c.formula;
        } else {
            EXPECT_EQ(outcome, (BS::Outcome{Decimal(-1), false})) << c.formula;
        }
    }
    EXPECT_EQ(BS::Substitute("(201, d) - (280, c)", value_of), "100.00 - -20.00");

    // The side reaches the value function trimmed and in lower case.
    std::vector<std::string> seen;
    BS::Substitute("( 4111 , D ) + (401,c )", [&](std::string_view account, std::string_view side) {
        seen.push_back(std::string(account) + "|" + std::string(side));
        return Decimal(0);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"401|c", "4111|d"}));

    // A formula of the firm's database past 64 KiB fails its row, however harmless.
    std::string long_formula = "(201, d)" + std::string(BS::kMaxFormulaLength, ' ') + "+1";
    EXPECT_FALSE(BS::EvaluateLeaf(long_formula, value_of).ok);
    long_formula = "(201, d)" + std::string(BS::kMaxFormulaLength - 10, ' ') + "+1";
    EXPECT_EQ(BS::EvaluateLeaf(long_formula, value_of).value, D("101"));
}

TEST(SintezaBalanceSheetTest, SumFormulas) {
    const std::map<std::string, Decimal> rows = {
        {"1", D("10")}, {"6", D("1000")}, {"6a", D("5")}, {"2", D("-3")}, {"big", D("999999999999999")}};
    const BS::RowLookup lookup = [&](std::string_view key) -> std::optional<Decimal> {
        const auto found = rows.find(std::string(key));
        if (found == rows.end()) return std::nullopt;
        return found->second;
    };
    struct Case {
        const char* formula;
        const char* value;
    };
    const Case cases[] = {
        {"r1 + r6a", "15"},  // 6a is looked up, not 6
        {"r1-r2", "13"},     // "10.00--3.00"
        {"r1 + r99", "10"},  // a row the set does not define is worth 0
        {"r1 + rx", nullptr},
        {"r1 + r", nullptr},
        {"max[r2, 0] + r1", "10"},
        {"r1 * 100000000000000", "0"},  // past 999,999,999,999,999: worth 0, no failure
        {"r1 / (r1 - r1)", nullptr},
        {"r1 + (201, d)", nullptr},  // no account references in a sum
    };
    for (const Case& c : cases) {
        const auto outcome = BS::EvaluateSum(c.formula, lookup);
        if (c.value) {
            EXPECT_TRUE(outcome.ok) << c.formula;
            EXPECT_EQ(outcome.value, D(c.value)) << c.formula;
        } else {
            EXPECT_EQ(outcome, (BS::Outcome{Decimal(-1), false})) << c.formula;
        }
    }

    std::string many = "r1";
    for (int i = 1; i < BS::kMaxRowReferences; ++i) many += "+r1";
    EXPECT_EQ(BS::EvaluateSum(many, lookup).value, D("100000"));
    EXPECT_FALSE(BS::EvaluateSum(many + "+r1", lookup).ok);

    EXPECT_EQ(BS::References("r6a + max[r10, 0] - rx + r"), (std::vector<std::string>{"6a", "10"}));
}

TEST(SintezaBalanceSheetTest, AccountReferences) {
    const Chart chart = {{"4111", "B", false}, {"411", "A", false}, {"409", "A", false},
                         {"4428", "B", true},  {"401", "P", false}, {"4428.TI", "P", false}};
    const Balances balances = {{"4111.01", D("-80")}, {"4111.02", D("30")},   {"4428", D("10")},
                               {"4428.TI", D("-4")},  {"4428.TI.2", D("-1")}, {"4428.TIA", D("-100")},
                               {"409", D("7")},       {"401.01", D("-500")}};
    struct Case {
        const char* account;
        const char* side;
        const char* value;
    };
    const Case cases[] = {
        {"4111", "d", "0"},  // the shortest chart code starting with 4111 is bifunctional, sum −50
        {"4111", "c", "50"},    {"411", "d", "-50"},   // active with a credit balance: negative
        {"411", "c", "0"},      {"409.XX", "d", "0"},  // 409 is in the chart but not padded
        {"4428.XX", "d", "10"},                        // only 4428 itself, bifunctional, debit
        {"4428.TI", "c", "5"},                         // 4428.TI and 4428.TI.2, not 4428.TIA
        {"401", "c", "500"},    {"401", "d", "0"},    {"401", "x", "0"}, {"999", "d", "0"},  // not in the chart
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BS::Sold(BS::Resolve(c.account), c.side, balances, chart), D(c.value)) << c.account << " " << c.side;
    }
    EXPECT_EQ(BS::Resolve("4428.XX"), (BS::Token{"4428", true}));
    EXPECT_EQ(BS::Resolve("4428.xx"), (BS::Token{"4428.xx", false}));
    EXPECT_TRUE(BS::Matches("401.00023", {"401", false}));
    EXPECT_TRUE(BS::Matches("4011", {"401", false}));
    EXPECT_FALSE(BS::Matches("4011", {"401", true}));
    EXPECT_FALSE(BS::Matches("4428.TIX", {"4428.TI", false}));
}

TEST(SintezaBalanceSheetTest, RowKeysSortByTheirNumberThenTheRest) {
    std::vector<std::string> keys = {"x", "10", "6b", "2", "41", "6a", "6", "1", "", "123456789012345678901"};
    std::stable_sort(keys.begin(), keys.end(), BS::RowKeyComparer{});
    EXPECT_EQ(keys,
              (std::vector<std::string>{"1", "2", "6", "6a", "6b", "10", "41", "123456789012345678901", "", "x"}));
}

TEST(SintezaBalanceSheetTest, TheRowGraph) {
    const BS::Formulas formulas = Set({{"4", "r1 + r2"},
                                       {"1", "(201, d) + (4428.XX, d)"},
                                       {"2", "r3"},
                                       {"3", "r2"},
                                       {"5", "(301, d) - (4091, d)"},
                                       {"6", "r6a + r1"},
                                       {"6a", "(411, d)"},
                                       {"9", "r5 + r6"},
                                       {"30", "(1012, c)"}});
    EXPECT_EQ(BS::RowsFeedingTheTotals(formulas),
              (std::set<std::string>{"4", "1", "2", "3", "9", "5", "6", "6a", "10", "13", "16", "17", "18"}));
    const auto graph = BS::SumRowGraph(formulas);
    EXPECT_TRUE(BS::ReachesItself("2", graph));
    EXPECT_TRUE(BS::ReachesItself("3", graph));
    EXPECT_FALSE(BS::ReachesItself("4", graph));
    EXPECT_FALSE(BS::ReachesItself("6", graph));
    EXPECT_EQ(BS::TokensOf(formulas),
              (std::vector<BS::Token>{
                  {"4428", true}, {"201", false}, {"4091", false}, {"301", false}, {"411", false}, {"1012", false}}));
    EXPECT_TRUE(BS::RowReads(formulas, "5", "4091"));
    EXPECT_TRUE(BS::RowReads(formulas, "9", "409"));  // 4091 is a sub-account of 409
    EXPECT_FALSE(BS::RowReads(formulas, "4", "4091"));
    EXPECT_TRUE(BS::RowReads(formulas, "4", "4428"));
}

TEST(SintezaBalanceSheetTest, EvaluatingAColumn) {
    const Chart chart = {{"201", "A", false}, {"280", "P", false},  {"4426", "A", false}, {"411", "A", false},
                         {"401", "P", false}, {"1012", "P", false}, {"117", "B", false},  {"5121", "B", false}};
    const Balances balances = {{"201", D("1000.40")}, {"280", D("-300")},  {"4426", D("300")}, {"4111", D("200")},
                               {"401", D("-150.6")},  {"1012", D("-200")}, {"117", D("-20")},  {"5121", D("50")},
                               {"4091", D("70")},     {"6011", D("5")},    {"5311", D("0")}};
    const BS::Formulas formulas = Set({{"1", "(201, d) - (280, c)"},
                                       {"4", "r1"},
                                       {"6", "r6a"},
                                       {"6a", "(411, d)"},
                                       {"8", "(5121, d)"},
                                       {"9", "r6 + r8"},
                                       {"13", "(401, c)"},
                                       {"2", "r3"},
                                       {"3", "r2"},
                                       {"7", "r2 + r8 + 1"},
                                       {"5", "(301, d) / 0"},
                                       {"41", "max[ (117, c) , 0 ]"}});
    const auto column = BS::Evaluate(formulas, chart, balances, 2024y / December / 31, D("900.25"));
    EXPECT_EQ(column.active_imobilizate, D("700"));  // 700.40 in whole lei
    EXPECT_EQ(column.creante, D("500"));             // 411 200 and the attached 4426 300
    EXPECT_EQ(column.casa_banci, D("50"));
    EXPECT_EQ(column.active_circulante, D("550"));
    EXPECT_EQ(column.datorii_scurt, D("151"));
    EXPECT_EQ(column.investitii, D("51"));  // the circular rows count 0
    EXPECT_EQ(column.stocuri, D("-1"));     // a failed formula is worth −1
    EXPECT_EQ(column.rezultat_reportat, D("20"));
    EXPECT_EQ(column.failed_rows, (std::vector<std::string>{"2", "3", "5"}));
    // 4091 is in no formula; 1012 (class 10) and 6011 (class 6) are never listed; 4426 was attached.
    EXPECT_EQ(column.neincadrate_conturi, (std::vector<std::string>{"4091"}));
    // Net assets by formulas, exact: 700.40 + (500 + 50) − 150.6 = 1099.80.
    EXPECT_EQ(column.neincadrate, D("-199.55"));
    EXPECT_EQ(column.TotalActive(), D("1250"));
    EXPECT_FALSE(column.rezultat_exercitiu);

    // A formula that reads 4426 takes it off the attached accounts.
    BS::Formulas reading = formulas;
    reading.rows.emplace_back("30", "(4426, d)");
    EXPECT_EQ(BS::Evaluate(reading, chart, balances, 2024y / December / 31, D("0")).creante, D("200"));
}

TEST(SintezaBalanceSheetTest, FormulasOfAnyShapeFailTheirRowOnly) {
    // A row fed 100,000 nested brackets, and a chain of 100,000 sum rows: the
    // column comes back, the bad row worth −1 and listed, the chain summed.
    std::vector<std::pair<std::string, std::string>> rows = {
        {"4", std::string(100'000, '(') + "1" + std::string(100'000, ')')},  // past 64 KiB
        {"17", std::string(30'000, '(') + "1" + std::string(30'000, ')')},   // nested too deep
        {"9", "r300000"},
    };
    for (int i = 300'000; i > 200'000; --i) rows.emplace_back(std::to_string(i), "r" + std::to_string(i - 1));
    rows.emplace_back("200000", "(5121, d)");
    const Chart chart = {{"5121", "A", false}};
    const Balances balances = {{"5121", D("42")}};
    const auto column = BS::Evaluate(Set(rows), chart, balances, 2024y / December / 31, D("0"));
    EXPECT_EQ(column.active_imobilizate, D("-1"));
    EXPECT_EQ(column.active_circulante, D("42"));
    EXPECT_EQ(column.provizioane, D("-1"));
    EXPECT_EQ(column.failed_rows, (std::vector<std::string>{"4", "17"}));
}

TEST(SintezaBalanceSheetTest, TheBuiltInSetOverASmallBook) {
    const Chart chart = {{"5311", "A", true},  {"531", "A", false},  {"512", "B", false}, {"5121", "B", false},
                         {"5125", "B", false}, {"581", "A", false},  {"401", "P", false}, {"4427", "P", false},
                         {"117", "B", false},  {"1012", "P", false}, {"121", "B", false}};
    const Balances balances = {{"5311", D("1000")}, {"5121", D("4000")}, {"5125", D("200")},
                               {"581", D("50")},    {"401", D("-700")},  {"4427", D("-90")},
                               {"1012", D("-200")}, {"117", D("15")},    {"121", D("-4375")}};
    const auto column = BS::Evaluate(BS::BuiltIn(), chart, balances, 2024y / June / 30, D("4160"));
    EXPECT_EQ(column.casa_banci, D("5250"));  // 581 attached to the cash row
    EXPECT_EQ(column.active_circulante, D("5250"));
    EXPECT_EQ(column.datorii_scurt, D("790"));  // 4427 attached, with its minus against a credit balance
    EXPECT_EQ(column.rezultat_reportat, D("-15"));
    EXPECT_EQ(column.neincadrate, D("-300"));
    EXPECT_TRUE(column.failed_rows.empty());
    EXPECT_TRUE(column.neincadrate_conturi.empty());
    EXPECT_EQ(column.ToString().substr(0, 60), "Column { At = 30.06.2024, ActiveImobilizate = 0, Stocuri = 0");
}

// ---- the block of the extended synthesis ----------------------------------------------

//! A trial-balance line: its balance at the previous year end and its net movement of the year, debit positive.
repositories::BalantaRow Line(const char* code, const char* prior, const char* year, bool parent = false) {
    repositories::BalantaRow row;
    row.account_code = code;
    const Decimal before = D(prior), moved = D(year);
    (before > Decimal(0) ? row.prior_year_debit_total : row.prior_year_credit_total) = before.Abs();
    (moved > Decimal(0) ? row.current_year_debit_total : row.current_year_credit_total) = moved.Abs();
    row.is_synthetic_parent = parent;
    return row;
}

TEST(SintezaBalanceSheetTest, TheBlockHasTheColumnsAtThePeriodEndAndThePreviousYearEnd) {
    const Chart chart = {{"531", "A", false}, {"5311", "A", false}, {"512", "B", false}, {"5121", "B", false},
                         {"401", "P", false}, {"1012", "P", false}, {"117", "B", false}};
    // A balanced book; the supplier's synthetic line repeats its analytic.
    const std::vector<repositories::BalantaRow> rows = {
        Line("5311", "800", "200"),     Line("5121", "0", "4200"), Line("401", "-300", "-400", true),
        Line("401.01", "-300", "-400"), Line("1012", "-300", "0"), Line("117", "-200", "0"),
        Line("704", "0", "-5000"),      Line("607", "0", "1000"),
    };
    const auto block = BS::Compute(rows, 2024y / January / 1, 2024y / June / 30, BS::BuiltIn(), chart);
    EXPECT_EQ(block.source, BS::BuiltIn());
    EXPECT_EQ(block.current.at, 2024y / June / 30);
    EXPECT_EQ(block.current.casa_banci, D("5200"));
    EXPECT_EQ(block.current.datorii_scurt, D("700"));  // the analytic only, not its synthetic line as well
    EXPECT_EQ(block.current.rezultat_reportat, D("200"));
    // Equity: capital 300, retained 200 and the year's result 4,000, all placed by the formulas.
    EXPECT_EQ(block.current.capitaluri_proprii, D("4500"));
    EXPECT_EQ(block.current.neincadrate, D("0"));
    ASSERT_TRUE(block.prior);
    EXPECT_EQ(block.prior->at, 2023y / December / 31);
    EXPECT_EQ(block.prior->casa_banci, D("800"));
    EXPECT_EQ(block.prior->datorii_scurt, D("300"));
    EXPECT_EQ(block.prior->capitaluri_proprii, D("500"));
    EXPECT_EQ(block.prior->neincadrate, D("0"));
    EXPECT_FALSE(block.prior_year_unbooked);
    EXPECT_EQ(block.cash.perimeter, D("5200"));
    EXPECT_TRUE(block.cash.ok);

    // A first year: no line carries prior-year totals, so there is no prior column.
    const std::vector<repositories::BalantaRow> first_year = {Line("5311", "0", "1000"), Line("1012", "0", "-1000")};
    EXPECT_FALSE(BS::Compute(first_year, 2024y / January / 1, 2024y / June / 30, BS::BuiltIn(), chart).prior);
}

TEST(SintezaBalanceSheetTest, TheCashRowSplitsIntoThePerimeterAndTheSpecialItems) {
    const Chart chart = {{"531", "A", false}, {"512", "B", false}, {"581", "A", false}};
    const Balances balances = {{"5311", D("1000")}, {"5121", D("4000")}, {"5125", D("200")}, {"581", D("50")}};

    // The built-in row reads no 581: it joins the cash row as the column attaches it.
    auto split = BS::SplitCash(BS::BuiltIn(), chart, balances);
    EXPECT_EQ(BS::Evaluate(BS::BuiltIn(), chart, balances, 2024y / June / 30, D("0")).casa_banci, D("5250"));
    EXPECT_EQ(split.perimeter, D("5000"));
    const std::vector<std::pair<std::string, Decimal>> parts = {{"5112", D("0")}, {"5125", D("200")}, {"532", D("0")},
                                                                {"541", D("0")},  {"542", D("0")},    {"581", D("50")}};
    EXPECT_EQ(split.parts, parts);
    EXPECT_TRUE(split.ok);
    EXPECT_EQ(BS::CashParts()[5].second, "viramentele interne");

    // A firm's own row that reads 581 already: nothing is added, the part comes through the formula.
    BS::Formulas own = Set({{"8", "(512, d) + (531, d) + (581, d)"}, {"9", "r8"}});
    split = BS::SplitCash(own, chart, balances);
    EXPECT_EQ(split.parts.back(), (std::pair<std::string, Decimal>{"581", D("50")}));
    EXPECT_TRUE(split.ok);

    // A part the perimeter and the items do not cover: the split does not add up.
    own = Set({{"8", "(512, d) + (531, d) + (5191, d)"}, {"9", "r8"}});
    const Chart with_loans = {{"531", "A", false}, {"512", "B", false}, {"5191", "A", false}};
    split = BS::SplitCash(own, with_loans, Balances{{"5311", D("10")}, {"5191", D("5")}});
    EXPECT_EQ(split.perimeter, D("10"));
    EXPECT_FALSE(split.ok);

    // A failed cash formula fails the split, its value still given.
    split = BS::SplitCash(Set({{"8", "(531, d) / 0"}, {"9", "r8"}}), chart, balances);
    EXPECT_FALSE(split.ok);
    EXPECT_EQ(split.perimeter, D("-1"));

    // A cash formula too long to evaluate fails the split as it fails the column's row.
    const BS::Formulas too_long = Set({{"8", "(531, d)" + std::string(BS::kMaxFormulaLength, ' ')}, {"9", "r8"}});
    EXPECT_EQ(BS::Evaluate(too_long, chart, balances, 2024y / June / 30, D("0")).failed_rows,
              (std::vector<std::string>{"8"}));
    EXPECT_FALSE(BS::SplitCash(too_long, chart, balances).ok);

    // A cash row that adds up other rows is not split.
    split = BS::SplitCash(Set({{"8", "r30 + r31"}}), chart, balances);
    EXPECT_EQ(split, BS::CashSplit{});
    EXPECT_FALSE(split.ok);
    EXPECT_TRUE(split.parts.empty());
}

TEST(SintezaBalanceSheetTest, ThePriorYearsResultFromItsMonthlyProfitAndLoss) {
    repositories::MonthlyPnl pnl;
    pnl.accounts = {{2024, 2, "704", D("0"), D("1000")},
                    {2024, 11, "607", D("300"), D("0")},
                    {2024, 11, "609", D("0"), D("20")},
                    {2025, 1, "704", D("0"), D("99")}};
    pnl.variatie_stocuri[2024y / December] = D("-50");
    EXPECT_FALSE(BS::YearUnbooked(pnl, 2024));
    EXPECT_EQ(BS::PriorYearResult(pnl, 2024), D("670"));  // 1,000 − 50 − (300 − 20)
    EXPECT_TRUE(BS::YearUnbooked(pnl, 2023));
    EXPECT_FALSE(BS::PriorYearResult(pnl, 2023));
}

}  // namespace
}  // namespace tallyvane::reports
