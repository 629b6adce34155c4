#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::repositories {

//! The run's account filter once validated: account codes of 1 to 20 ASCII
//! letters, digits and '.', trimmed, in the order given (duplicates kept). A
//! code selects every account whose code starts with it: "401" selects 401,
//! 401.X and 4011. Empty means all accounts.
//!
//! Only Normalize makes one, so a selection's codes are known to be safe to
//! write into SQL; Predicate checks them again where it does.
class AccountSelection {
public:
    //! No filter: every account.
    AccountSelection() = default;

    //! Validates the codes as typed: blank entries are skipped, the others
    //! trimmed. A code that is not 1 to 20 letters, digits or points throws
    //! std::invalid_argument "Cod de cont invalid în selecție: '<code as
    //! given>'. Folosiți doar cifre, litere și punct (ex: 401, 5121, 401.MEGA)."
    static AccountSelection Normalize(std::span<const std::string> accounts);

    //! The SQL condition on an account-code column `column` (the program's
    //! own text, e.g. "r.id_cont_d"): "(C STARTING WITH '401' OR C STARTING
    //! WITH '5121')", or without codes "(C IS NOT NULL AND C <> '' AND C <> '%')",
    //! which leaves out postings without a real account. STARTING WITH is a
    //! case-sensitive prefix test.
    static std::string Predicate(std::string_view column, const AccountSelection& selection);

    //! The key of the selection's aggregates: the distinct codes sorted
    //! ordinally and joined by '|' ("401|5121" for 5121, 401, 401); empty
    //! without codes.
    static std::string CacheToken(const AccountSelection& selection);

    //! The label printed above a filtered report: "Conturi: " and the codes
    //! as given, joined by ", "; "Toate conturile" without codes.
    static std::string ScopeLabel(std::span<const std::string> accounts);

    const std::vector<std::string>& Codes() const noexcept { return codes_; }
    bool Empty() const noexcept { return codes_.empty(); }

    bool operator==(const AccountSelection&) const = default;

private:
    explicit AccountSelection(std::vector<std::string> codes) : codes_(std::move(codes)) {}

    std::vector<std::string> codes_;
};

}  // namespace tallyvane::repositories
