#pragma once

#include "core/reports/framework/report_columns.h"
#include "core/repositories/ledger/diferente_curs_row.h"

namespace tallyvane::reports {

//! The columns of the exchange-difference statement, declared once: the
//! eighteen members of a row that the CSV file and the JSON rows carry, of
//! which the revaluation table prints nine, and the seven columns of the
//! table of differences posted at settlement.
class DiferenteCursColumns {
public:
    //! The file columns, "Year" … "Explanation"; printed: the revaluation
    //! table's "Cont" … "Diferență".
    static const ReportColumns<repositories::DiferenteCursRow>& Revaluation();
    //! The settlement table's "Data" … "Diferență"; printed only.
    static const ReportColumns<repositories::DiferenteCursRow>& Settlement();
};

}  // namespace tallyvane::reports
