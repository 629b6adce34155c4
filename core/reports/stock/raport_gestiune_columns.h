#pragma once

#include <string>

#include "core/common/decimal.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::repositories {
struct DeferredMovementRow;
struct GestiuneLedgerRow;
struct GestiuneRow;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The totals of one warehouse's daily stock ledger, as the daily layout's
//! recap and its JSON file list them.
struct GestiuneLedgerSummary {
    std::string cod;       //!< the ledger's warehouse code
    std::string gestiune;  //!< the ledger's caption
    common::Decimal sold_initial;
    common::Decimal intrari;
    common::Decimal iesiri;
    common::Decimal sold_final;  //!< sold_initial + intrari − iesiri

    bool operator==(const GestiuneLedgerSummary&) const = default;
};

//! A movement of the summary layout's detail with the code of the warehouse
//! whose account it moves.
struct GestiuneDocumentLine {
    const std::string& cod;
    const repositories::DeferredMovementRow& movement;
};

//! The stock report's tables, each declared once for every writer: the goods
//! accounts of the summary layout (its CSV, JSON, page and sheet "Gestiuni"),
//! the document detail (sheet "Documente" and, without the warehouse and the
//! account its block heading names, the page), and the daily layout's ledger
//! rows (CSV, JSON, sheet "Registru", and on the page the four columns under
//! each day) and the ledgers' recap (JSON and sheet "Gestiuni").
class RaportGestiuneColumns {
public:
    static const ReportColumns<repositories::GestiuneRow>& Lines();
    static const ReportColumns<GestiuneDocumentLine>& Documents();
    static const ReportColumns<GestiuneDocumentLine>& PdfDocuments();
    static const ReportColumns<repositories::GestiuneLedgerRow>& LedgerRows();
    static const ReportColumns<repositories::GestiuneLedgerRow>& PdfLedgerRows();
    static const ReportColumns<GestiuneLedgerSummary>& Summaries();
};

}  // namespace tallyvane::reports
