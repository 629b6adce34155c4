#pragma once

#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

struct SituatieImpozitRow;

//! The columns of the income-tax statement, declared once: the line's
//! number (files only), its caption, its amount, the percentage that applies
//! to it and its deductible and non-deductible parts. The CSV, the JSON rows,
//! the PDF table and the workbook all read them.
class SituatieImpozitColumns {
public:
    static const ReportColumns<SituatieImpozitRow>& Lines();

    //! Printed indexes of the columns the layouts treat apart.
    static constexpr int kLabel = 0;
    static constexpr int kAmount = 1;
    static constexpr int kRate = 2;
    static constexpr int kDeductible = 3;
    static constexpr int kNonDeductible = 4;
};

}  // namespace tallyvane::reports
