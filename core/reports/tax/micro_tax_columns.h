#pragma once

#include "core/reports/framework/report_columns.h"
#include "core/repositories/tax/micro_revenue_row.h"

namespace tallyvane::reports {

//! The columns of the micro-enterprise estimate's revenue table, declared
//! once: the five members of a revenue row that the CSV file and the JSON
//! rows carry, and the six printed columns, the account, its name, its net
//! revenue, its closing to 121, its part of the base and the excluded mark.
//! The PDF prints the first five, with "exclus" in the base column of an
//! excluded account; the workbook prints all six.
class MicroTaxColumns {
public:
    static const ReportColumns<repositories::MicroRevenueRow>& Revenue();
    //! The printed base column's index, whose heading changes when the period mixes regimes.
    static constexpr int kBaseColumn = 4;
    //! The printed columns of the PDF table: all but the excluded mark.
    static constexpr int kPdfColumns = 5;
};

}  // namespace tallyvane::reports
