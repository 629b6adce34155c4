#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/repositories/tax/registru_fiscal_footer.h"
#include "core/repositories/tax/registru_fiscal_row.h"

namespace tallyvane::repositories {

//! Whether a firm has a fiscal register of profit-tax payers, and why not.
enum class FiscalRegisterAvailability : std::int32_t {
    Available = 0,
    MicroEnterprise = 1,       //!< the firm pays micro-enterprise tax
    NoClosing = 2,             //!< no closing of the year at or before the month
    NoFiscalClosingTable = 3,  //!< no INCH_CV: Saga writes none for single-entry firms
};

//! Saga's latest fiscal closing of a year at or before a month: its account
//! lines and its closing record.
struct FiscalRegister {
    FiscalRegisterAvailability availability = FiscalRegisterAvailability::Available;
    std::int32_t year = 0;   //!< 0 when not Available
    std::int32_t month = 0;  //!< 1 to 12; 0 when not Available
    std::shared_ptr<const std::vector<RegistruFiscalRow>> rows;
    RegistruFiscalFooter footer;

    //! The lines; an empty list when there are none.
    const std::vector<RegistruFiscalRow>& Rows() const;
    //! The last day of the closing's month; only for an Available register.
    std::chrono::year_month_day ClosingDate() const;
    //! The verdict alone: no year, no lines, the all-zero footer.
    static FiscalRegister Unavailable(FiscalRegisterAvailability availability);

    bool operator==(const FiscalRegister&) const = default;
};

}  // namespace tallyvane::repositories
