/*
 * Turns a firm's balance-sheet formulas and account balances into one column of figures, and
 * reports what the formulas leave out. The formula set in force is selected by month, accounts it
 * misses are attached to their usual rows, rows built from accounts are valued first, and rows
 * built from other rows follow in dependency order. Every row is held twice, in whole lei for
 * display and exact for comparing net assets with the equity passed in. The cash row can also be
 * split by running its formula again over subsets of the balances. Balances are signed throughout:
 * debit is positive, credit negative.
 */
#include "core/reports/synthesis/sinteza_balance_sheet.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/reports/synthesis/record_text.h"
#include "core/repositories/ledger/treasury_perimeter.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoundingMode;
using std::chrono::year_month_day;

namespace {

//! The short balance sheet's formulas, for a firm that has none in force.
//! Exactly as Saga ships them, stray blanks included.
const std::vector<std::pair<std::string, std::string>> kBuiltInRows = {
    {"1",
     "(201, d) + (203, d) + (205, d) + (206, d) + (2071, d) + (208, d) + (4094, d) - (280, c) - (290, c) - (4904, c)"},
    {"2",
     "(211, d) + (212, d) + (213, d) + (214, d)+ (215, d)+ (216, d)+ (217, d) + (223, d) + (224, d) + (227, d)+ (231, "
     "d) + (235, d) + (4093, d) - (281, c) - (291,c) - (2931,c) - (2935,c) - (4903,c)"},
    {"3", "(261, d) +(262, d) + (263, d) + (265, d) - (296, c)"},
    {"4", "r1 + r2 + r3"},
    {"5",
     "(301, d) + (302, d) + (303, d) + (308, d) +(321, d) + (322, d) + (323, d) + (326, d) + (327, d) + (328, d)  + "
     "(331, d) + (332, d) + (341, d) + (345, d) + (346, d) + (347, d) + (348, d) + (351, d) + (354, d) + (356, d) + "
     "(357,d) + (358, d) + (361, d)  + (368, d) - (368, c) + (371,d) + (378,d) - (378,c) + (381,d) + (388,d) + (4091, "
     "d) - (391, c) - (392, c) - (393, c) - (394, c) - (395, c) - (396, c) - (397, c) - (398, c)  - (4428.M,c) - "
     "(4901,c)"},
    {"6a",
     "(267, d) - (296, c) + (4092, d) + (409.XX, d) + (411, d) + (413, d) + (418, d) + (425, d) + (4282, d) + (431, d) "
     " + (436, d) + (437, d) + (4382, d) + (441, d) + (4424, d) + (444, d) + (445, d) + (446, d) + (447, d) + (4482, "
     "d) + (451, d) +(456, d) + (4582, d) + (461, d) + (473, d) - (491, c) - (495, c) - (496, c) + (5187,d) + "
     "(4428.TP,d) + (4428.XX,d) - (4902, c)"},
    {"6b", "(463,d)"},
    {"6", "r6a+r6b"},
    {"7",
     "(501, d) + (505, d) + (506, d) + (507, d) + (508, d) + (5113,d) + (5114,d) - (591, c) - (595, c) - (596, c) - "
     "(598, c)"},
    {"8", "(5112, d) + (512, d) - (512, c) + (531, d) + (532, d) + (541, d) + (542, d) "},
    {"9", "r5 + r6 + r7 + r8"},
    {"10", "r11+r12"},
    {"11", "(471,d)"},
    {"12", ""},
    {"13",
     "(161, c) + (166, c) + (269, c) + (401, c) + (403, c) + (404, c) + (405, c) + (408, c) + (419, c) + (421, c) + "
     "(423, c) + (424, c) + (426, c) + (427, c) + (4281, c) + (431, c) + (436, c)  + (437, c) + (4381, c) + (441, c) + "
     "(4423, c) + (444, c) + (446, c) + (447, c) + (4481, c)  + (451, c) + (455, c) + (456, c) + (457, c) + (4581, c) "
     "+ (462, c) + (4661, c)+ (467, c)  + (473, c) + (509, c)  + (5186, c)  + (519, c)  + (4428.TI,c) + (4428.XX,c)"},
    {"14", "r9 + r11 - r13 - r20 - r23 - r26"},
    {"15", "r4+r12+r14"},
    {"16", "(162, c) + (167, c) + (168, c) - (169, c)"},
    {"17", "(151, c)"},
    {"18", "r19 + r22 + r25 + r28"},
    {"19", "(475, c)"},
    {"20", "(475, c)"},
    {"21", ""},
    {"22", "r23+r24"},
    {"23", "(472, c)"},
    {"24", ""},
    {"25", "r26 + r27"},
    {"26", ""},
    {"27", ""},
    {"28", "(2075, c)"},
    {"29", "r30 + r31 + r32 + r33 + r34"},
    {"30", "(1012, c)"},
    {"31", "(1011, c)"},
    {"32", "(1015, c)"},
    {"33", ""},
    {"34", "(1031, c)"},
    {"35", "(104, c)"},
    {"36", "(105, c) "},
    {"37", "(106, c)"},
    {"38", "(109, c)"},
    {"39", ""},
    {"40", ""},
    {"41", "max[ (117, c) , 0 ]"},
    {"42", "max[ (117, d) , 0 ]"},
    {"43", "max[ (121, c) , 0 ]"},
    {"44", "max[ (121, d) , 0 ]"},
    {"45", "(129, d)"},
    {"46", "r29+r35+r36+r37-r38+r39-r40+r41-r42+r43-r44-r45"},
    {"47", "(1016, c)"},
    {"48", "(1017, c)"},
    {"49", "r46 + r47 + r48"},
};

//! Accounts a firm's formulas often leave out, and the row that holds them
//! in the statutory layout: deductible VAT of the month with the
//! receivables, collected VAT against the short-term debts, internal
//! transfers with cash and bank.
struct Attached {
    std::string_view account;
    std::string_view row;
    int sign;
};
// The sign turns a signed balance into the row's own direction. Collected VAT with a credit
// balance of 190 arrives as -190, and times -1 it adds 190 to the debts of row 13. The built-in
// formulas name none of the three accounts, so with them all three are attached.
constexpr std::array<Attached, 3> kAttached{{{"4426", "6a", 1}, {"4427", "13", -1}, {"581", "8", 1}}};

//! The rows whose values form the net assets.
constexpr std::array<std::string_view, 7> kTotalRows{"4", "9", "10", "13", "16", "17", "18"};

Decimal Whole(const Decimal& value) { return value.Round(0, RoundingMode::AwayFromZero); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The letters end at j, so "6a" is read as one key, while a capital or a later letter ends the
// key.
bool IsKeyChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'j'); }

//! A key's leading number (its first 18 digits; the largest 64-bit integer
//! without one) and what follows its digits.
std::pair<std::int64_t, std::string_view> Split(std::string_view key) {
    std::size_t digits = 0;
    while (digits < key.size() && IsDigit(key[digits])) ++digits;
    // The largest number sorts keys without leading digits after the numbered ones.
    if (digits == 0) return {std::numeric_limits<std::int64_t>::max(), key};
    std::int64_t number = 0;
    // Eighteen digits stay below the 64-bit limit whatever they are; a nineteenth could overflow.
    for (std::size_t i = 0; i < std::min<std::size_t>(digits, 18); ++i) number = number * 10 + (key[i] - '0');
    return {number, key.substr(digits)};
}

//! The tokens of one leaf formula, right to left.
void CollectTokens(std::string_view formula, std::vector<SintezaBalanceSheet::Token>& tokens) {
    // Substitute is run only for its callback. The zero handed back is a filler, and the side is
    // ignored because reach depends on the account alone.
    SintezaBalanceSheet::Substitute(formula, [&](std::string_view account, std::string_view) {
        tokens.push_back(SintezaBalanceSheet::Resolve(account));
        return Decimal(0);
    });
}

//! A token reaches an attached account when it names it, one of its
//! sub-accounts, or (without a ".") an account it belongs to.
bool Reached(std::span<const SintezaBalanceSheet::Token> tokens, std::string_view account) {
    // For 4426 the tokens "4426", "4426.1" and the broader "442" all count as reaching it, while
    // "4424" does not. The test leans towards "reached", so that an account a formula already
    // covers, even in part, is not attached a second time.
    return std::any_of(tokens.begin(), tokens.end(), [&](const SintezaBalanceSheet::Token& token) {
        return token.account.starts_with(account) ||
               (token.account.find('.') == std::string::npos && account.starts_with(token.account));
    });
}

// Adds the account and its sub-accounts with their signs as they are. Unlike Sold it does not
// consult the chart, so an attached account counts even when the chart gives it no type.
Decimal Net(std::span<const SintezaBalanceSheet::Balance> balances, std::string_view account) {
    Decimal sum;
    for (const auto& [code, amount] : balances) {
        if (code.starts_with(account)) sum += amount;
    }
    return sum;
}

//! The rows on a cycle of the sum-row graph (a row that reaches itself),
//! found with Tarjan's strongly connected components, iteratively, so a
//! long chain of rows neither takes quadratic time nor exhausts the stack.
std::vector<bool> Circular(const std::vector<std::vector<std::size_t>>& edges) {
    const std::size_t n = edges.size();
    constexpr std::size_t kUnseen = std::numeric_limits<std::size_t>::max();
    // `index` is the order in which a row was first met, and `low` is the smallest index known to
    // be reachable from it among rows still on the stack. A row whose `low` stays equal to its own
    // index closes a component.
    std::vector<std::size_t> index(n, kUnseen), low(n, 0);
    std::vector<bool> on_stack(n, false), circular(n, false);
    std::vector<std::size_t> stack;
    std::vector<std::pair<std::size_t, std::size_t>> walk;  // (node, next edge)
    std::size_t counter = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (index[root] != kUnseen) continue;
        walk.emplace_back(root, 0);
        index[root] = low[root] = counter++;
        stack.push_back(root);
        on_stack[root] = true;
        while (!walk.empty()) {
            // These are references into `walk`, and the emplace_back below may move its storage.
            // The edge counter is therefore advanced first, and neither name is used after the
            // push.
            auto& [node, next] = walk.back();
            if (next < edges[node].size()) {
                const std::size_t to = edges[node][next++];
                // A row that reads itself forms a component of one, which the size test further
                // down would not mark.
                if (to == node) circular[node] = true;
                if (index[to] == kUnseen) {
                    index[to] = low[to] = counter++;
                    stack.push_back(to);
                    on_stack[to] = true;
                    walk.emplace_back(to, 0);
                } else if (on_stack[to]) {
                    // A row already taken off the stack belongs to a finished component, so an
                    // edge to it closes no cycle and must not lower `low`.
                    low[node] = std::min(low[node], index[to]);
                }
                continue;
            }
            // Copied because the reference dies with the pop on the next line.
            const std::size_t done = node;
            walk.pop_back();
            // Hands the result up to the row that led here, as the return of a recursive call
            // would.
            if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
            // With two rows reading each other the indices are 0 and 1, and the second gets low 0.
            // It is passed over here, and the first then pops both as one component of two, which
            // marks them circular.
            if (low[done] != index[done]) continue;
            std::vector<std::size_t> component;
            std::size_t member;
            do {
                member = stack.back();
                stack.pop_back();
                on_stack[member] = false;
                component.push_back(member);
            } while (member != done);
            if (component.size() > 1) {
                for (std::size_t m : component) circular[m] = true;
            }
        }
    }
    return circular;
}

using Column = SintezaBalanceSheet::Column;
using Token = SintezaBalanceSheet::Token;
using Formulas = SintezaBalanceSheet::Formulas;
using Balance = SintezaBalanceSheet::Balance;
using ChartRow = SintezaBalanceSheet::ChartRow;
using RowValues = std::unordered_map<std::string, Decimal>;

//! The whole-lei rows a column shows, by the row that holds them.
constexpr std::array<std::pair<Decimal Column::*, std::string_view>, 11> kColumnRows{{
    {&Column::active_imobilizate, "4"},
    {&Column::stocuri, "5"},
    {&Column::creante, "6"},
    {&Column::investitii, "7"},
    {&Column::casa_banci, "8"},
    {&Column::active_circulante, "9"},
    {&Column::cheltuieli_avans, "10"},
    {&Column::datorii_scurt, "13"},
    {&Column::datorii_lung, "16"},
    {&Column::provizioane, "17"},
    {&Column::venituri_avans, "18"},
}};

//! The row's value; 0 for a row the set does not define.
Decimal Of(const RowValues& values, std::string_view row) {
    // The map has no lookup by view, hence the temporary string.
    const auto found = values.find(std::string(row));
    return found == values.end() ? Decimal(0) : found->second;
}

//! The tokens of every leaf formula, each once, in token order.
std::vector<Token> DistinctTokens(const Formulas& formulas) {
    // Formulas repeat accounts, as rows 19 and 20 both read 475. Dropping the repeats matters for
    // Unplaced, which tests balances against the tokens one by one.
    const std::vector<Token> all_tokens = SintezaBalanceSheet::TokensOf(formulas);
    const std::set<Token> distinct(all_tokens.begin(), all_tokens.end());
    return {distinct.begin(), distinct.end()};
}

//! The attached accounts the formulas leave out and what they add to their rows.
struct Attachments {
    // The transparent comparison lets Of search by view without building a string.
    std::map<std::string, Decimal, std::less<>> extra;
    // The views point at the literals in kAttached, so they stay valid for the whole run.
    std::vector<std::string_view> accounts;

    // Zero for a row with nothing attached, so the evaluators can add it to every row without
    // asking first.
    Decimal Of(std::string_view row) const {
        const auto found = extra.find(row);
        return found == extra.end() ? Decimal(0) : found->second;
    }
};

//! Attaches the accounts no token reaches to their rows when those feed the
//! totals, adding an empty formula for a row the set does not define.
Attachments Attach(Formulas& formulas, std::span<const Token> tokens, std::span<const Balance> balances) {
    // The total rows themselves are in this set even when no formula defines them, so 13 always
    // qualifies. Rows 6a and 8 qualify only if a chain of sum formulas leads to them from a total.
    const std::set<std::string> feeding = SintezaBalanceSheet::RowsFeedingTheTotals(formulas);
    Attachments attached;
    for (const Attached& item : kAttached) {
        if (Reached(tokens, item.account) || !feeding.contains(std::string(item.row))) continue;
        attached.accounts.push_back(item.account);
        attached.extra[std::string(item.row)] += Net(balances, item.account) * Decimal(item.sign);
        // The evaluators add attached amounts while visiting defined rows, so without this entry
        // the amount would be lost. The empty formula brings no token, which keeps the token list
        // taken before this call valid.
        if (!formulas.Find(item.row)) formulas.rows.emplace_back(item.row, "");
    }
    return attached;
}

//! The rows' values, exact and in whole lei, the failed rows and the sum rows still to evaluate.
struct RowSheet {
    // Both maps start with the leaf rows and receive the sum rows in EvaluateSums, one pass for
    // each map.
    RowValues exact;
    RowValues whole;
    std::set<std::string> failed;
    std::vector<std::string> sum_rows;                                     //!< in formula order
    // Key and value both point into the Formulas passed to EvaluateLeaves. That object must
    // outlive the sheet and must not gain rows meanwhile, which is why Attach runs first.
    std::unordered_map<std::string_view, const std::string*> sum_formula;  //!< into the formulas evaluated
};

//! Evaluates the leaf rows; the first formula of a row counts.
RowSheet EvaluateLeaves(const Formulas& formulas, std::span<const ChartRow> chart, std::span<const Balance> balances,
                        const Attachments& attached) {
    // A reference is valued once per account and side, however often the formulas repeat it.
    std::map<std::pair<std::string, std::string>, Decimal, std::less<>> values;
    const SintezaBalanceSheet::ValueOf value_of = [&](std::string_view account, std::string_view side) {
        auto key = std::make_pair(std::string(account), std::string(side));
        if (const auto found = values.find(key); found != values.end()) return found->second;
        const Decimal value = SintezaBalanceSheet::Sold(SintezaBalanceSheet::Resolve(account), side, balances, chart);
        values.emplace(std::move(key), value);
        return value;
    };
    RowSheet sheet;
    for (const auto& [row, formula] : formulas.rows) {
        // A row met before sits in one of two places, depending on whether it was a leaf or a sum,
        // so both are asked.
        if (sheet.exact.contains(row) || sheet.sum_formula.contains(row)) continue;
        // Sum rows wait because they may read rows that come later in the set, as built-in row 14
        // reads 20 and 23.
        if (SintezaBalanceSheet::IsSum(SintezaBalanceSheet::Clean(formula))) {
            sheet.sum_rows.push_back(row);
            sheet.sum_formula.emplace(row, &formula);
            continue;
        }
        const SintezaBalanceSheet::Outcome outcome = SintezaBalanceSheet::EvaluateLeaf(formula, value_of);
        if (!outcome.ok) sheet.failed.insert(row);
        // A failed leaf still gets a value and its attached amount, so the rows above it can be
        // computed; the failure is reported through `failed`.
        sheet.exact[row] = outcome.value + attached.Of(row);
        // Leaves are rounded before any summing, so a total in whole lei is built from the same
        // figures that are shown for its parts.
        sheet.whole[row] = Whole(sheet.exact[row]);
    }
    return sheet;
}

//! Each sum row's edges to the sum rows it reads, by position in `sum_rows`.
std::vector<std::vector<std::size_t>> SumEdges(const RowSheet& sheet) {
    std::unordered_map<std::string_view, std::size_t> position;
    for (std::size_t i = 0; i < sheet.sum_rows.size(); ++i) position.emplace(sheet.sum_rows[i], i);
    std::vector<std::vector<std::size_t>> edges(sheet.sum_rows.size());
    // References to leaf rows and to undefined rows give no edge, since they impose no order on
    // the sums. Built-in row 9, "r5 + r6 + r7 + r8", gets a single edge, to row 6; the other three
    // are read straight from accounts.
    for (std::size_t i = 0; i < sheet.sum_rows.size(); ++i) {
        std::unordered_set<std::size_t> seen;
        for (const std::string& key :
             SintezaBalanceSheet::References(SintezaBalanceSheet::Clean(*sheet.sum_formula.at(sheet.sum_rows[i])))) {
            if (const auto found = position.find(key); found != position.end() && seen.insert(found->second).second) {
                edges[i].push_back(found->second);
            }
        }
    }
    return edges;
}

//! The sum rows in an order that has every row after the rows it reads, off the cycles.
std::vector<std::size_t> SumOrder(const std::vector<std::vector<std::size_t>>& edges,
                                  const std::vector<bool>& circular) {
    std::vector<std::size_t> order;
    std::vector<bool> visited(edges.size(), false);
    // Every row serves as a root, so circular rows get a place in the order too, although the walk
    // never steps into one from another row.
    for (std::size_t root = 0; root < edges.size(); ++root) {
        if (visited[root]) continue;
        visited[root] = true;
        std::vector<std::pair<std::size_t, std::size_t>> walk{{root, 0}};
        while (!walk.empty()) {
            auto& [node, next] = walk.back();
            if (next < edges[node].size()) {
                const std::size_t to = edges[node][next++];
                if (!visited[to] && !circular[to]) {
                    visited[to] = true;
                    walk.emplace_back(to, 0);
                }
                continue;
            }
            // A row is written down once its edges are used up, hence after the rows it reads.
            // Built-in row 18 reads 22 and 25, which are listed later; the walk from 18 finishes
            // both before it adds 18.
            order.push_back(node);
            walk.pop_back();
        }
    }
    return order;
}

//! The sum rows in the order they can be evaluated; the circular ones fail.
struct SumPlan {
    std::vector<bool> circular;
    std::vector<std::size_t> order;
};

// The plan holds positions in `sum_rows`, so that list must stay as it is until both evaluation
// passes are done. The circular rows are marked as failed here, once for both passes.
SumPlan PlanSums(RowSheet& sheet) {
    const std::vector<std::vector<std::size_t>> edges = SumEdges(sheet);
    SumPlan plan;
    plan.circular = Circular(edges);
    for (std::size_t i = 0; i < sheet.sum_rows.size(); ++i) {
        if (plan.circular[i]) sheet.failed.insert(sheet.sum_rows[i]);
    }
    plan.order = SumOrder(edges, plan.circular);
    return plan;
}

//! Evaluates the sum rows over the whole-lei rows (`rounded`, where a
//! failure counts) or over the exact ones; a circular row is worth 0.
void EvaluateSums(RowSheet& sheet, const SumPlan& plan, const Attachments& attached, bool rounded) {
    // Lookups read the same map that results are written to, so a sum sees the sums evaluated
    // before it. The exact pass thus never picks up a rounded figure.
    RowValues& values_of = rounded ? sheet.whole : sheet.exact;
    const SintezaBalanceSheet::RowLookup lookup = [&](std::string_view key) -> std::optional<Decimal> {
        const auto found = values_of.find(std::string(key));
        if (found == values_of.end()) return std::nullopt;
        return found->second;
    };
    for (std::size_t i : plan.order) {
        const std::string& row = sheet.sum_rows[i];
        if (plan.circular[i]) {
            // The formula is not run. The stored 0 gives rows evaluated after this one a value to
            // read.
            values_of[row] = Decimal(0);
            continue;
        }
        const SintezaBalanceSheet::Outcome outcome =
            SintezaBalanceSheet::EvaluateSum(*sheet.sum_formula.at(row), lookup);
        if (rounded && !outcome.ok) sheet.failed.insert(row);
        const Decimal value = outcome.value + attached.Of(row);
        // Even over whole-lei rows the result can have a fraction, because the attached amount is
        // exact, so the whole pass rounds once more.
        values_of[row] = rounded ? Whole(value) : value;
    }
}

//! The asset, debt and provision accounts (classes 1 to 5 but for equity)
//! with a balance that neither a formula nor an attachment reaches, sorted, each once.
std::vector<std::string> Unplaced(std::span<const Balance> balances, std::span<const Token> tokens,
                                  std::span<const std::string_view> attached) {
    std::vector<std::string> unplaced;
    for (const Balance& balance : balances) {
        const std::string& code = balance.first;
        // Zero balances are passed over because they cannot explain a difference. The test for an
        // empty code must come before its first character is read.
        if (balance.second.IsZero() || code.empty() || code[0] < '1' || code[0] > '5') continue;
        if (code.starts_with("10") || code.starts_with("11") || code.starts_with("12") || code.starts_with("14")) {
            continue;
        }
        // Matches is stricter than Reached: the token has to cover this very code. A token for one
        // sub-account therefore leaves its siblings on the list.
        if (std::any_of(tokens.begin(), tokens.end(),
                        [&](const Token& token) { return SintezaBalanceSheet::Matches(code, token); })) {
            continue;
        }
        // The same prefix test as in Net, so what was added to a row there is not reported as
        // unplaced here.
        if (std::any_of(attached.begin(), attached.end(),
                        [&](std::string_view account) { return code.starts_with(account); })) {
            continue;
        }
        unplaced.push_back(code);
    }
    std::sort(unplaced.begin(), unplaced.end());
    // std::unique removes neighbours only, so it depends on the sort before it.
    unplaced.erase(std::unique(unplaced.begin(), unplaced.end()), unplaced.end());
    return unplaced;
}

Column ColumnOf(year_month_day date, const Decimal& equity, const RowSheet& sheet, std::vector<std::string> unplaced) {
    const RowValues& exact = sheet.exact;
    // Taken from the exact rows so that rounding does not show up as a difference. With equity of
    // 1000.00 and net assets of 950.00, `neincadrate` is 50.00; it is zero when the formulas
    // account for everything.
    const Decimal net_assets = Of(exact, "4") + Of(exact, "9") + Of(exact, "10") - Of(exact, "13") - Of(exact, "16") -
                               Of(exact, "17") - Of(exact, "18");
    Column column;
    column.at = date;
    for (const auto& [member, row] : kColumnRows) column.*member = Of(sheet.whole, row);
    // Profit and loss carried forward sit in separate rows, both positive. A loss of 300 in row 42
    // with nothing in row 41 gives -300.
    column.rezultat_reportat = Of(sheet.whole, "41") - Of(sheet.whole, "42");
    column.capitaluri_proprii = equity;
    column.neincadrate = equity - net_assets;
    column.neincadrate_conturi = std::move(unplaced);
    column.failed_rows.assign(sheet.failed.begin(), sheet.failed.end());
    // The set yields the keys in text order, with "10" before "6a"; this puts them in sheet order.
    std::stable_sort(column.failed_rows.begin(), column.failed_rows.end(), SintezaBalanceSheet::RowKeyComparer{});
    return column;
}

}  // namespace

// Returns the first formula of a repeated key, the one evaluation uses too. The pointer is valid
// until `rows` changes, and null means an undefined row, which differs from a row with an empty
// formula.
const std::string* SintezaBalanceSheet::Formulas::Find(std::string_view key) const {
    for (const auto& [row, formula] : rows) {
        if (row == key) return &formula;
    }
    return nullptr;
}

std::string SintezaBalanceSheet::Formulas::ToString() const {
    return RecordText("Formulas")
        .Add("Lunaan", lunaan)
        .Add("Rows", RecordText::List(rows, [](const auto& row) { return row.first + ": " + row.second; }))
        .Str();
}

std::string SintezaBalanceSheet::Token::ToString() const {
    return RecordText("Token").Add("Account", account).Add("Special", special).Str();
}

Decimal SintezaBalanceSheet::Column::OtherEquity() const {
    // Each part is rounded on its own, so the three displayed parts add up exactly to the
    // displayed equity. Equity of 1000, a loss of 300 carried forward and a result of 200 leave
    // 1000 + 300 - 200 = 1100. A missing result counts as 0.
    return Whole(capitaluri_proprii) - Whole(rezultat_reportat) - Whole(rezultat_exercitiu.value_or(Decimal(0)));
}

std::string SintezaBalanceSheet::Column::ToString() const {
    auto list = [](const std::vector<std::string>& items) {
        return RecordText::List(items, [](const std::string& item) { return item; });
    };
    return RecordText("Column")
        .Add("At", at)
        .Add("ActiveImobilizate", active_imobilizate)
        .Add("Stocuri", stocuri)
        .Add("Creante", creante)
        .Add("Investitii", investitii)
        .Add("CasaBanci", casa_banci)
        .Add("ActiveCirculante", active_circulante)
        .Add("CheltuieliAvans", cheltuieli_avans)
        .Add("DatoriiScurt", datorii_scurt)
        .Add("DatoriiLung", datorii_lung)
        .Add("Provizioane", provizioane)
        .Add("VenituriAvans", venituri_avans)
        .Add("RezultatReportat", rezultat_reportat)
        .Add("CapitaluriProprii", capitaluri_proprii)
        .Add("Neincadrate", neincadrate)
        .Add("NeincadrateConturi", list(neincadrate_conturi))
        .Add("FailedRows", list(failed_rows))
        .Add("RezultatExercitiu", rezultat_exercitiu)
        .Add("TotalActive", TotalActive())
        .Add("TotalDatorii", TotalDatorii())
        .Add("Ledger121", ledger121)
        .Add("PriorYearOn121", prior_year_on121)
        .Add("OtherEquity", OtherEquity())
        .Str();
}

// Orders keys as "6", "6a", "6b", "10": first by number, then by the remaining text, where nothing
// comes before "a".
bool SintezaBalanceSheet::RowKeyComparer::operator()(std::string_view left, std::string_view right) const {
    const auto [left_number, left_rest] = Split(left);
    const auto [right_number, right_rest] = Split(right);
    if (left_number != right_number) return left_number < right_number;
    return left_rest < right_rest;
}

std::optional<std::chrono::year_month> SintezaBalanceSheet::TryParseLunaan(std::string_view text) {
    // The month comes first: "032024" is March 2024, and "132024" is refused below. Checking for
    // six digits here means the conversion of the year cannot throw.
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    const int year = std::stoi(std::string(text.substr(2)));
    if (month < 1 || month > 12) return std::nullopt;
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)};
}

const SintezaBalanceSheet::Formulas& SintezaBalanceSheet::BuiltIn() {
    // The missing period tells this set apart from one found by Select, which carries its period
    // text.
    static const Formulas built_in{std::nullopt, kBuiltInRows};
    return built_in;
}

SintezaBalanceSheet::Formulas SintezaBalanceSheet::Select(std::span<const FbRow> rows, year_month_day date) {
    // Year times 100 plus month makes periods comparable as integers: any day in March 2024
    // becomes 202403. The day plays no part, so a set applies from the first day of its month.
    const int target = static_cast<int>(date.year()) * 100 + static_cast<int>(static_cast<unsigned>(date.month()));
    const FbRow* chosen = nullptr;
    int best = 0;
    for (const FbRow& row : rows) {
        const auto key = TryParseLunaan(row.lunaan);
        if (!key) continue;
        const int value = static_cast<int>(key->year()) * 100 + static_cast<int>(static_cast<unsigned>(key->month()));
        // Keeps the latest period that is not after the date. With sets for 202301 and 202401, a
        // date in December 2023 takes the first.
        if (value > target || (chosen && value <= best)) continue;
        chosen = &row;
        best = value;
    }
    if (!chosen) return BuiltIn();
    Formulas formulas{chosen->lunaan, {}};
    std::unordered_set<std::string> seen;
    for (const FbRow& row : rows) {
        // The chosen row only identifies the period; its whole set is gathered here in input
        // order, and a repeated row key keeps its first formula.
        if (row.lunaan != chosen->lunaan || !seen.insert(row.sec).second) continue;
        formulas.rows.emplace_back(row.sec, row.exp);
    }
    return formulas;
}

// The two special names stand for the bare account without its sub-accounts. Row 6a can therefore
// add 4428.TP and 4428.XX without counting the 4428.TP balance twice.
SintezaBalanceSheet::Token SintezaBalanceSheet::Resolve(std::string_view account) {
    if (account == "4428.XX") return {"4428", true};
    if (account == "409.XX") return {"409", true};
    return {std::string(account), false};
}

bool SintezaBalanceSheet::Matches(std::string_view code, const Token& token) {
    if (token.special) return code == token.account;
    // A dotted token matches whole segments: "4428.TI" takes "4428.TI" and "4428.TI.01" but not
    // "4428.TIX". A token without a dot is a plain prefix, so "401" takes "4011" and "401.05"
    // alike.
    if (token.account.find('.') != std::string::npos) {
        return code == token.account || (code.starts_with(token.account) && code.size() > token.account.size() &&
                                         code[token.account.size()] == '.');
    }
    return code.starts_with(token.account);
}

std::optional<std::string> SintezaBalanceSheet::ChartType(const Token& token, std::span<const ChartRow> chart) {
    if (token.special) {
        for (const ChartRow& row : chart) {
            if (row.code == token.account && row.padded) return row.type;
        }
        return std::nullopt;
    }
    const ChartRow* best = nullptr;
    for (const ChartRow& row : chart) {
        if (!row.code.starts_with(token.account)) continue;
        // The shortest code wins, then the first in text order, so the result does not depend on
        // the order of the chart. For token 512 that is 512 itself when listed, otherwise 5121
        // ahead of 5124.
        if (!best || row.code.size() < best->code.size() ||
            (row.code.size() == best->code.size() && row.code < best->code)) {
            best = &row;
        }
    }
    if (!best) return std::nullopt;
    return best->type;
}

Decimal SintezaBalanceSheet::Sold(const Token& token, std::string_view side, std::span<const Balance> balances,
                                  std::span<const ChartRow> chart) {
    const auto type = ChartType(token, chart);
    // Without a type the side cannot be judged, so the reference is worth 0 even when balances
    // match it.
    if (!type) return Decimal(0);
    Decimal sum;
    for (const auto& [code, amount] : balances) {
        if (Matches(code, token)) sum += amount;
    }
    // Type A counts on the debit side and P on the credit side, with their sign kept. Type B
    // counts on whichever side the total falls: for "(512, d) - (512, c)" a total of 100 gives 100
    // - 0, and an overdrawn -40 gives 0 - 40 = -40. The total is taken before the side is chosen,
    // so sub-accounts offset each other first.
    if (side == "d") {
        if (*type == "A") return sum;
        if (*type == "B") return sum.IsNegative() ? Decimal(0) : sum;
    } else if (side == "c") {
        if (*type == "P") return -sum;
        if (*type == "B") return (-sum).IsNegative() ? Decimal(0) : -sum;
    }
    return Decimal(0);
}

std::vector<std::string> SintezaBalanceSheet::References(std::string_view formula) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] != 'r') continue;
        std::size_t end = i + 1;
        while (end < formula.size() && IsKeyChar(formula[end])) ++end;
        // An "r" with no key character after it is not a reference.
        if (end == i + 1) continue;
        keys.emplace_back(formula.substr(i + 1, end - i - 1));
        // Stops on the key's last character, because the loop's own increment moves past it.
        // "r6a+r6b" gives "6a" and "6b"; repeats are kept and left to the callers.
        i = end - 1;
    }
    return keys;
}

std::vector<SintezaBalanceSheet::Token> SintezaBalanceSheet::TokensOf(const Formulas& formulas) {
    std::vector<Token> tokens;
    for (const auto& [row, formula] : formulas.rows) {
        const std::string cleaned = Clean(formula);
        // Sum rows are skipped because they take their values from other rows, not from accounts.
        if (!cleaned.empty() && !IsSum(cleaned)) CollectTokens(cleaned, tokens);
    }
    return tokens;
}

std::set<std::string> SintezaBalanceSheet::RowsFeedingTheTotals(const Formulas& formulas) {
    std::unordered_map<std::string_view, const std::string*> index;
    // emplace keeps the first formula of a repeated row, in line with the evaluation.
    for (const auto& [row, formula] : formulas.rows) index.emplace(row, &formula);
    std::set<std::string> visited;
    std::vector<std::string> pending(kTotalRows.rbegin(), kTotalRows.rend());
    while (!pending.empty()) {
        std::string key = std::move(pending.back());
        pending.pop_back();
        // A key is recorded before its formula is looked up, so undefined rows are in the result
        // as well. The same test ends the walk when rows refer to each other in a circle.
        if (!visited.insert(key).second) continue;
        const auto found = index.find(key);
        if (found == index.end()) continue;
        const std::string cleaned = Clean(*found->second);
        if (!IsSum(cleaned)) continue;
        auto references = References(cleaned);
        for (auto reference = references.rbegin(); reference != references.rend(); ++reference) {
            if (!visited.contains(*reference)) pending.push_back(std::move(*reference));
        }
    }
    return visited;
}

SintezaBalanceSheet::RowGraph SintezaBalanceSheet::SumRowGraph(const Formulas& formulas) {
    std::unordered_set<std::string_view> sums;
    // All sum rows are collected before any edge is drawn, since a formula may name a row defined
    // further down.
    for (const auto& [row, formula] : formulas.rows) {
        if (IsSum(Clean(formula))) sums.insert(row);
    }
    RowGraph graph;
    std::unordered_set<std::string_view> listed;
    for (const auto& [row, formula] : formulas.rows) {
        if (!sums.contains(row) || !listed.insert(row).second) continue;
        std::vector<std::string> targets;
        std::unordered_set<std::string> seen;
        for (std::string& key : References(Clean(formula))) {
            // References to leaf rows are dropped: a leaf reads no other row, so no path leads
            // through it back to a sum.
            if (sums.contains(key) && seen.insert(key).second) targets.push_back(std::move(key));
        }
        graph.emplace_back(row, std::move(targets));
    }
    return graph;
}

bool SintezaBalanceSheet::ReachesItself(std::string_view row, const RowGraph& graph) {
    std::unordered_map<std::string_view, const std::vector<std::string>*> edges;
    for (const auto& [key, targets] : graph) edges.emplace(key, &targets);
    const auto start = edges.find(row);
    if (start == edges.end()) return false;
    std::unordered_set<std::string_view> seen;
    // The walk starts from the row's targets and not from the row, so meeting the row again proves
    // a cycle. With 1 reading 2, and 2 and 3 reading each other, the answer is true for 2 and
    // false for 1; `seen` ends the circling between 2 and 3.
    std::vector<std::string_view> pending(start->second->begin(), start->second->end());
    while (!pending.empty()) {
        const std::string_view key = pending.back();
        pending.pop_back();
        if (key == row) return true;
        if (!seen.insert(key).second) continue;
        if (const auto found = edges.find(key); found != edges.end()) {
            pending.insert(pending.end(), found->second->begin(), found->second->end());
        }
    }
    return false;
}

bool SintezaBalanceSheet::RowReads(const Formulas& formulas, std::string_view row, std::string_view account) {
    std::unordered_map<std::string_view, const std::string*> index;
    for (const auto& [key, formula] : formulas.rows) index.emplace(key, &formula);
    std::unordered_set<std::string> seen;
    std::vector<std::string> pending{std::string(row)};
    while (!pending.empty()) {
        std::string key = std::move(pending.back());
        pending.pop_back();
        if (!seen.insert(key).second) continue;
        const auto found = index.find(key);
        if (found == index.end()) continue;
        const std::string cleaned = Clean(*found->second);
        if (IsSum(cleaned)) {
            for (std::string& reference : References(cleaned)) pending.push_back(std::move(reference));
            continue;
        }
        if (cleaned.empty()) continue;
        std::vector<Token> tokens;
        CollectTokens(cleaned, tokens);
        for (const Token& token : tokens) {
            // Counts in both directions: token 512 reads account 5121, and token 5112 answers a
            // question about 511. A special token stands for the bare account, so it counts on an
            // exact match alone.
            if (Matches(account, token) || (!token.special && token.account.starts_with(account))) return true;
        }
    }
    return false;
}

SintezaBalanceSheet::Column SintezaBalanceSheet::Evaluate(const Formulas& formulas, std::span<const ChartRow> chart,
                                                          std::span<const Balance> balances, year_month_day date,
                                                          const Decimal& equity) {
    // Attach may add rows, and the caller's set must stay as it was. The sheet points into this
    // copy, so it has to live until the column is built.
    Formulas copy = formulas;
    const std::vector<Token> tokens = DistinctTokens(copy);
    const Attachments attached = Attach(copy, tokens, balances);
    RowSheet sheet = EvaluateLeaves(copy, chart, balances, attached);
    const SumPlan plan = PlanSums(sheet);
    // The two passes write to different maps, so neither disturbs the other; this one also records
    // the failures.
    EvaluateSums(sheet, plan, attached, true);
    EvaluateSums(sheet, plan, attached, false);
    return ColumnOf(date, equity, sheet, Unplaced(balances, tokens, attached.accounts));
}

const std::array<std::pair<std::string_view, std::string_view>, 6>& SintezaBalanceSheet::CashParts() {
    // No code here is a prefix of another, so a balance falls into one part at most and is not
    // counted twice.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> parts{{
        {"5112", "cecurile de încasat"},
        {"5125", "sumele în curs de decontare"},
        {"532", "alte valori"},
        {"541", "acreditivele"},
        {"542", "avansurile de trezorerie"},
        {"581", "viramentele interne"},
    }};
    return parts;
}

SintezaBalanceSheet::CashSplit SintezaBalanceSheet::SplitCash(const Formulas& formulas, std::span<const ChartRow> chart,
                                                              std::span<const Balance> balances) {
    const std::string* stored = formulas.Find("8");
    // Evaluated as stored, so that a formula too long for a column fails here too.
    const std::string_view formula = stored ? std::string_view(*stored) : std::string_view();
    // A cash row built from other rows names no accounts to divide, so the split is returned as it
    // was constructed, without parts.
    if (IsSum(Clean(formula))) return {};

    // 581 joins the cash row as Evaluate attaches it: when no formula reaches it.
    const std::vector<Token> tokens = TokensOf(formulas);
    const bool adds_581 = !Reached(tokens, "581") && RowsFeedingTheTotals(formulas).contains("8");
    const Decimal amount_581 = Net(balances, "581");

    bool ok = true;
    // Runs the row's own formula over the kept balances, so a part is what those accounts
    // contribute with the formula's signs and sides. With type B, 5125 kept alone at -30 gives 0 -
    // 30 = -30 through "(512, d) - (512, c)".
    const auto evaluate = [&](const std::function<bool(std::string_view)>& keeps) {
        std::vector<Balance> kept;
        for (const Balance& balance : balances) {
            if (keeps(balance.first)) kept.push_back(balance);
        }
        const Outcome outcome = EvaluateLeaf(formula, [&](std::string_view account, std::string_view side) {
            return Sold(Resolve(account), side, kept, chart);
        });
        // One failed evaluation spoils the whole split, yet the others still run and their amounts
        // are filled in.
        ok = ok && outcome.ok;
        return outcome.value;
    };

    const Decimal total = evaluate([](std::string_view) { return true; }) + (adds_581 ? amount_581 : Decimal(0));
    CashSplit split;
    split.perimeter =
        evaluate([](std::string_view code) { return repositories::TreasuryPerimeter::IsDisponibil(code); });
    Decimal parts;
    for (const auto& [account, name] : CashParts()) {
        // When 581 is attached, the formula does not mention it and would give 0, so its net
        // balance is used directly. Otherwise the formula decides what it contributes.
        const Decimal amount =
            adds_581 && account == "581"
                ? amount_581
                : evaluate([account = account](std::string_view code) { return code.starts_with(account); });
        split.parts.emplace_back(std::string(account), amount);
        parts += amount;
    }
    // The pieces must add up to the row within one cent. With a perimeter of 900 and parts of 100,
    // a total of 1000 passes; a further 25 on an account that is in neither makes the total 1025,
    // and the split is not ok. An account counted in both breaks the equality as well.
    split.ok = ok && (split.perimeter + parts - total).Abs() <= Decimal::Parse("0.01");
    return split;
}

}  // namespace tallyvane::reports
