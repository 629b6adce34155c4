#pragma once

#include "core/reports/framework/report_columns.h"
#include "core/repositories/tax/micro_revenue_row.h"

namespace tallyvane::reports {

//! The columns of the micro-enterprise estimate's revenue table, declared
//! once: the five members of a revenue row that the CSV file and the JSON
//! rows carry, and the six printed columns, the account, its name, its net
//! revenue, its closing to 121, its part of the base ("Base", whose heading
//! changes when the period mixes regimes) and the excluded mark.
class MicroTaxColumns {
public:
    //! The files' members and the workbook's six columns.
    static const ReportColumns<repositories::MicroRevenueRow>& Revenue();
    //! The PDF's five: the same columns without the excluded mark, which the
    //! page shows as "exclus" in the base column.
    static const ReportColumns<repositories::MicroRevenueRow>& PdfRevenue();
};

}  // namespace tallyvane::reports
