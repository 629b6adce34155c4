#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/reports/framework/report_columns.h"
#include "core/reports/tax/journal_line_splitter.h"
#include "core/repositories/tax/factura_vanzare_row.h"

namespace tallyvane::reports {

//! One printed line of the sales journal's PDF table: an invoice's share of
//! one operation code, numbered over the whole table. Every line of an
//! invoice repeats its date, number, customer and tax id.
struct FacturiVanzareLine {
    std::int32_t number = 0;                               //!< running number from 1
    const repositories::FacturaVanzareRow* row = nullptr;  //!< the invoice, alive while the line prints
    JournalSplitLine split;                                //!< the code, or the document's type, and its amounts
};

//! The sales journal's columns, declared once.
//!
//! Invoices(): the 33 members of an invoice that the CSV file and the JSON
//! invoices carry, in member order, and the 26 columns of the workbook's
//! "Facturi" sheet in its own order. The two lists of an invoice travel in
//! the CSV file as texts joined by "|" ("14=250.00", "19:100.00:…"); the JSON
//! writes them as arrays of objects.
//!
//! Narrow() and Wide(): the PDF table of journal lines, 9 columns without the
//! cash-accounting amounts and 14 with them, each with its widths.
class FacturiVanzareColumns {
public:
    static const ReportColumns<repositories::FacturaVanzareRow>& Invoices();
    static const ReportColumns<FacturiVanzareLine>& Narrow();
    static const ReportColumns<FacturiVanzareLine>& Wide();

    //! The workbook's total row: "TOTAL" over number, date, client and tax id.
    static constexpr int kSheetLabelSpan = 4;
    //! The PDF total row: "TOTAL" over the running number, the document and the client.
    static constexpr int kPdfLabelSpan = 5;
    //! Where a document number and a tax id may break: after these many characters, then every 4.
    static constexpr int kNumberFirstBreak = 8;
    static constexpr int kCifFirstBreak = 10;
    static constexpr int kBreakEvery = 4;
};

}  // namespace tallyvane::reports
