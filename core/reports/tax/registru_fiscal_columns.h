#pragma once

#include "core/reports/framework/report_columns.h"

namespace tallyvane::repositories {
struct RegistruFiscalRow;
}

namespace tallyvane::reports {

//! The columns of the fiscal register of profit-tax payers, declared once:
//! one line of Saga's fiscal closing with its account, name, amount,
//! non-deductible and taxed part. The CSV, the JSON rows and the tables of
//! the PDF and the workbook all read them.
class RegistruFiscalColumns {
public:
    static const ReportColumns<repositories::RegistruFiscalRow>& Lines();
};

}  // namespace tallyvane::reports
