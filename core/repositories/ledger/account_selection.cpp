#include "core/repositories/ledger/account_selection.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/common/text.h"

namespace tallyvane::repositories {
namespace {

//! The shape of an account code the filter admits, compiled once for the
//! process. Matching creates its own match data, so threads share it.
class CodePattern {
public:
    CodePattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        constexpr std::string_view kPattern = "^[0-9A-Za-z.]{1,20}$";
        // DOLLAR_ENDONLY: "401\n" must not pass as "401".
        code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern.data()), kPattern.size(), PCRE2_DOLLAR_ENDONLY,
                                  &error, &offset, nullptr));
        if (!code_) throw std::logic_error("the account-code pattern does not compile");
    }

    bool Matches(std::string_view text) const {
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
            pcre2_match_data_create_from_pattern(code_.get(), nullptr), &pcre2_match_data_free);
        if (!match) throw std::bad_alloc();
        return pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match.get(),
                           nullptr) >= 0;
    }

private:
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code_{nullptr, &pcre2_code_free};
};

const CodePattern& Pattern() {
    static const CodePattern pattern;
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
        if (!Pattern().Matches(code)) throw InvalidCode(entry);
        codes.push_back(std::move(code));
    }
    return AccountSelection(std::move(codes));
}

std::string AccountSelection::Predicate(std::string_view column, const AccountSelection& selection) {
    const std::string c(column);
    if (selection.codes_.empty()) return "(" + c + " IS NOT NULL AND " + c + " <> '' AND " + c + " <> '%')";
    std::string condition = "(";
    for (const std::string& code : selection.codes_) {
        // Written into the statement: only a code of the admitted shape may
        // get there, whatever path made the selection.
        if (!Pattern().Matches(code)) throw InvalidCode(code);
        if (condition.size() > 1) condition += " OR ";
        condition += c + " STARTING WITH '" + code + "'";
    }
    return condition + ")";
}

std::string AccountSelection::CacheToken(const AccountSelection& selection) {
    std::vector<std::string> codes = selection.codes_;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return Join(codes, "|");
}

std::string AccountSelection::ScopeLabel(std::span<const std::string> accounts) {
    if (accounts.empty()) return "Toate conturile";
    return "Conturi: " + Join(accounts, ", ");
}

}  // namespace tallyvane::repositories
