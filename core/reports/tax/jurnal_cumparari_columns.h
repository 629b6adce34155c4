#pragma once

#include "core/reports/framework/report_columns.h"

namespace tallyvane::repositories {
struct JurnalCumparariRow;
}

namespace tallyvane::reports {

struct JurnalCumparariLine;

//! The columns of the purchase VAT journal, declared once for every format:
//! the invoices' 41 members (the CSV file and the JSON invoices), the
//! journal's printed lines (the PDF table), the workbook's 29 columns per
//! invoice and the table of the non-deductible section.
class JurnalCumparariColumns {
public:
    //! The invoice's members in the files' order; the two lists hold each
    //! element's invariant text (the JSON payload writes them as objects).
    static const ReportColumns<repositories::JurnalCumparariRow>& Invoices();
    //! The 14 columns of the journal's PDF table, under their groups: the
    //! document, the supplier and the payable and not yet payable operations.
    static const ReportColumns<JurnalCumparariLine>& Lines();
    //! The 29 columns of the "Cumparari" sheet.
    static const ReportColumns<repositories::JurnalCumparariRow>& Workbook();
    //! The six columns of the non-deductible VAT table.
    static const ReportColumns<repositories::JurnalCumparariRow>& NonDeductible();
};

}  // namespace tallyvane::reports
