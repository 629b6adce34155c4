#pragma once

#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

struct SituatieImpozitRow;

//! The columns of the income-tax statement, declared once: the line's
//! number (files only), its caption ("Label"), its amount ("Amount"), the
//! percentage that applies to it ("RatePercent") and its deductible and
//! non-deductible parts ("DeductibleAmount", "NonDeductibleAmount"). The CSV,
//! the JSON rows, the PDF table and the workbook all read them.
class SituatieImpozitColumns {
public:
    static const ReportColumns<SituatieImpozitRow>& Lines();
};

}  // namespace tallyvane::reports
