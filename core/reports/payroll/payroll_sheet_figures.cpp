#include "core/reports/payroll/payroll_sheet_figures.h"

#include <set>

#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::reports {

PayrollSheetFigures PayrollSheetFigures::OfMonth(std::span<const repositories::StatSalariiRow> rows) {
    PayrollSheetFigures month;
    std::set<std::int32_t> seen;
    for (const repositories::StatSalariiRow& row : rows) {
        if (!seen.insert(row.sheet).second) continue;
        // The base stands beside the CAM as what it was worked out on: a sheet that carries no CAM
        // (occasional staff not liable to it) adds nothing to it, though its scale is kept.
        const common::Decimal& base = row.work_insurance_base;
        month.work_insurance_base += row.cam.IsZero() ? common::Decimal::FromScaled(0, base.Scale()) : base;
        month.cam += row.cam;
        month.construction_cam += row.construction_cam;
        month.cas_difference += row.cas_difference;
        month.cass_difference += row.cass_difference;
    }
    return month;
}

}  // namespace tallyvane::reports
