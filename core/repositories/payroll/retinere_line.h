#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! Where Saga takes a withholding from, by the start of its SCAZUT text.
enum class RetinereKind : std::int32_t {
    Other = 0,
    NetSalary = 1,        //!< "Salariu net"
    CalculationBase = 2,  //!< "Venit baza calcul"
    TaxableBaseOnly = 3,  //!< "Doar din baza impozabila": lowers the taxable base, takes nothing from the pay
    Gross = 4,            //!< "Salariu af. timp lucrat", "Total salariu"
};

//! One withholding of an employee in a month: its amount summed over the
//! employee's sheets. Texts as Saga stores them, trimmed; a null stays absent.
struct RetinereLine {
    std::optional<std::string> employee_code;  //!< cod_sal
    std::optional<std::string> name;           //!< denumire
    //! cont, when every sheet's row of the line names the same account
    std::optional<std::string> account;
    std::optional<std::string> deducted_from;  //!< scazut
    common::Decimal amount;                    //!< the month's amount; never 0 in a line read

    //! Taken from the employee's pay: from the net salary or the calculation base.
    bool IsWithheld() const;
    //! The kind of a deducted-from text, by its start, letter case as stored.
    static RetinereKind KindOf(const std::optional<std::string_view>& deducted_from);

    bool operator==(const RetinereLine&) const = default;
};

}  // namespace tallyvane::repositories
