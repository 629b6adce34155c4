#pragma once

#include <span>
#include <string_view>

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct GestiuneLedger;
}

namespace tallyvane::reports {

struct ReportHeading;

struct ReportRequest;

//! The daily layout of the stock report, in the manner of Saga's own: one
//! ledger per warehouse, each day with its opening value, its documents,
//! the day's totals and its closing value, and the ledger's total turnover.
class RaportGestiuneZilnic {
public:
    static constexpr std::string_view kTitle = "Raport de gestiune";
    static constexpr std::string_view kNoWarehouses = "Nicio gestiune definită pentru această firmă.";
    static constexpr std::string_view kNoMovements =
        "Nicio mișcare de stoc și niciun sold în gestiunile firmei pentru perioada selectată.";
    static constexpr std::string_view kRecapSheet = "Gestiuni";
    static constexpr std::string_view kLedgerSheet = "Registru";

    //! Portrait A4: the title band, then each ledger as one table starting on
    //! a new page, its caption repeated on every page it spans. Without
    //! ledgers one sentence: that the firm has no warehouse, or, when it has
    //! some, that none moved or holds a value.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::GestiuneLedger> ledgers, bool has_warehouses);
    //! Sheet "Gestiuni" (one row per ledger) always, sheet "Registru" (the
    //! days of every ledger) when there is a ledger.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::GestiuneLedger> ledgers);
};

}  // namespace tallyvane::reports
