#pragma once

#include <optional>
#include <string>

namespace tallyvane::repositories {

//! One account of a firm's chart of accounts (Saga's conturi table).
struct ChartAccount {
    std::string code;                          //!< cont, as stored (untrimmed)
    std::optional<std::string> name;           //!< denumire, as stored
    std::optional<std::string> type;           //!< tip, as stored: A (activ), P (pasiv) or B (bifuncțional)
    std::optional<std::string> currency_code;  //!< cod_valuta without trailing white space
    bool is_blocked = false;                   //!< blocked in Saga (blocat not 0)

    //! The account's foreign currency: the trimmed currency code, none when
    //! it is absent or blank.
    std::optional<std::string> ForeignCurrency() const;

    bool operator==(const ChartAccount&) const = default;
};

}  // namespace tallyvane::repositories
