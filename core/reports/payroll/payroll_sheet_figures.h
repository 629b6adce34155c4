#pragma once

#include <span>

#include "core/common/decimal.h"

namespace tallyvane::repositories {
struct StatSalariiRow;
}

namespace tallyvane::reports {

//! The figures of a month's payroll sheets that the payroll state and summary
//! print below their employees: the insured base of the work-insurance
//! contribution (CAM), the CAM, the construction CAM and the CAS and CASS
//! differences. Every row of a sheet carries its sheet's figures; a month of
//! several sheets (a bonus paid apart, a late hire) owes the sum of them all,
//! so each sheet counts once, whichever of its rows comes first. The base
//! counts only the sheets that carry CAM, so that the band's formula gives
//! the amount it prints.
struct PayrollSheetFigures {
    common::Decimal work_insurance_base;
    common::Decimal cam;
    common::Decimal construction_cam;
    common::Decimal cas_difference;
    common::Decimal cass_difference;

    //! The sums over the sheets the rows belong to; zeros without a scale when there are no rows.
    static PayrollSheetFigures OfMonth(std::span<const repositories::StatSalariiRow> rows);

    bool operator==(const PayrollSheetFigures&) const = default;
};

}  // namespace tallyvane::reports
