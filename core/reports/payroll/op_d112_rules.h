#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/payroll/op_d112_outcome.h"
#include "core/repositories/payroll/d112_creanta.h"
#include "core/repositories/payroll/treasury_account.h"

namespace tallyvane::data {
class BicCatalog;
}
namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::repositories {
struct OpD112Source;
}

namespace tallyvane::reports {

//! Decides from Saga's data whether a firm's D112 declaration of a month can
//! be paid with treasury payment orders, and which: one order per treasury
//! account that receives money, the payer account, the treasury branch and
//! its IBANs, the numbers. It never guesses: whatever Saga's data leave open
//! ends the plan with a decline or a failure that says what to do in Saga.
//! Stateless.
class OpD112Rules {
public:
    //! One row of the treasury account table.
    struct AccountRow {
        std::string_view budget_code;   //!< the claims' budget code (exact, case-sensitive)
        std::string_view account_part;  //!< the last 13 characters of the account's treasury IBAN
        repositories::TreasuryAccount account;
    };
    //! The three treasury accounts, in the order of the payment orders.
    static std::span<const AccountRow> Accounts();

    //! The plan, a decline or a failure. `first_number` is the number of the
    //! first order (none: 1); below 1 is a caller's error (std::out_of_range).
    static OpD112Outcome Plan(const models::FirmInfo& firm, const repositories::OpD112Source& source,
                              const data::BicCatalog& catalog, std::optional<std::int32_t> first_number);

    //! The account part of a treasury account; std::out_of_range outside the table.
    static std::string_view Account13(repositories::TreasuryAccount account);
    //! The firm's payer accounts normalised, blanks and repeats dropped, first kept.
    static std::vector<std::string> PayerCandidates(const repositories::OpD112Source& source);
    //! "Cod Denumire (Net lei)" of each claim, joined by ", ", the amounts as "0.##" in ro-RO.
    static std::string DescribeExcluded(std::span<const repositories::D112Creanta> claims);
    //! A 24-character "RO..TREZ" IBAN with a three-digit branch: the branch and
    //! the account part. The check digits are not verified here.
    static bool TryParseTreasuryIban(std::string_view iban, std::string& branch_code, std::string& account_part);
    //! Without white space, in capitals; none gives the empty text.
    static std::string NormalizeIban(const std::optional<std::string>& text);
    //! NormalizeIban without a leading "RO".
    static std::string NormalizeCif(const std::optional<std::string>& text);
    //! A CUI of 2 to 10 digits or a personal numeric code of 13 digits: the
    //! only tax ids an order can carry.
    static bool IsPayableTaxId(std::string_view cif);
    //! The "0.##" form: at most two places, no trailing zeros, no grouping,
    //! halves away from zero; `separator` is the decimal point (',' in ro-RO).
    static std::string UpToTwoPlaces(const common::Decimal& amount, char separator);
};

}  // namespace tallyvane::reports
