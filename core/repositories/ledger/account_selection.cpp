/*
 * Turns typed account codes into a checked filter and renders it as an SQL condition, a cache key
 * or a printed label. Normalize trims and validates, and the condition and the key are built from
 * the codes it stored. The label works directly on the texts it is given.
 */
#include "core/repositories/ledger/account_selection.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/common/regex.h"
#include "core/common/text.h"

namespace tallyvane::repositories {
namespace {

//! The shape of an account code the filter admits, compiled once for the process.
//! DOLLAR_ENDONLY: "401\n" must not pass as "401".
const common::Regex& Pattern() {
    // The anchors make the whole code match, and the admitted characters include no quote, blank
    // or wildcard, so a code can stand between single quotes in the statement.
    static const common::Regex pattern("^[0-9A-Za-z.]{1,20}$", common::Regex::kDollarEndOnly);
    return pattern;
}

std::invalid_argument InvalidCode(std::string_view as_given) {
    return std::invalid_argument("Cod de cont invalid în selecție: '" + std::string(as_given) +
                                 "'. Folosiți doar cifre, litere și punct (ex: 401, 5121, 401.MEGA).");
}

std::string Join(std::span<const std::string> texts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += texts[i];
    }
    return joined;
}

}  // namespace

AccountSelection AccountSelection::Normalize(std::span<const std::string> accounts) {
    std::vector<std::string> codes;
    for (const std::string& entry : accounts) {
        std::string code = common::Trim(entry);
        if (code.empty()) continue;
        // One bad entry rejects the whole selection. The match runs on the trimmed code, while the
        // error quotes the entry untrimmed.
        if (!Pattern().IsMatch(code)) throw InvalidCode(entry);
        codes.push_back(std::move(code));
    }
    return AccountSelection(std::move(codes));
}

std::string AccountSelection::Predicate(std::string_view column, const AccountSelection& selection) {
    const std::string c(column);
    // The parentheses here and below keep the condition whole when it is combined with others, as
    // AND binds tighter than OR.
    if (selection.codes_.empty()) return "(" + c + " IS NOT NULL AND " + c + " <> '' AND " + c + " <> '%')";
    std::string condition = "(";
    for (const std::string& code : selection.codes_) {
        // Written into the statement: only a code of the admitted shape may
        // get there, whatever path made the selection.
        if (!Pattern().IsMatch(code)) throw InvalidCode(code);
        // A length of 1 means only the opening parenthesis is there, so the first code gets no OR
        // before it.
        if (condition.size() > 1) condition += " OR ";
        condition += c + " STARTING WITH '" + code + "'";
    }
    return condition + ")";
}

std::string AccountSelection::CacheToken(const AccountSelection& selection) {
    std::vector<std::string> codes = selection.codes_;
    // std::unique drops only neighbouring duplicates, so the sort must come first. Both work on a
    // copy, which leaves the selection's own order intact. As '|' cannot occur in a code,
    // different sets of codes give different keys.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return Join(codes, "|");
}

std::string AccountSelection::ScopeLabel(std::span<const std::string> accounts) {
    if (accounts.empty()) return "Toate conturile";
    return "Conturi: " + Join(accounts, ", ");
}

}  // namespace tallyvane::repositories
