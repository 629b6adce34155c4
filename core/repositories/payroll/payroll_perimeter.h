#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! Whose salaries a payroll read returns.
enum class PayrollPerimeter : std::int32_t {
    PermanentOnly = 0,  //!< employees whose SALARIATI.TIP is 'Permanent': the payroll state
    AllStaff = 1,       //!< everyone with a salary on a sheet of the month: the summary and the payslips
};

}  // namespace tallyvane::repositories
