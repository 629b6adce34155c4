#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/tax/facturi_vanzare_columns.h"
#include "core/reports/tax/journal_line_splitter.h"
#include "core/reports/tax/vat_legend_invoice.h"
#include "core/reports/tax/vat_legend_line.h"
#include "core/repositories/tax/factura_vanzare_row.h"
#include "core/repositories/tax/jurnal_ledger_bridge.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfDocument;
class PdfTable;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class FacturiVanzareRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The sales VAT journal ("Jurnal vânzări (facturi emise)"): the period's
//! sales invoices in lei and in a foreign currency with the self-invoices of
//! reverse-charge purchases, each printed as one line per operation code,
//! the VAT recapitulation by code, for double-entry firms the reconciliation
//! with the trial balance, and the journal's signatures. The PDF takes the
//! wide layout with the columns of VAT on receipt as soon as one invoice is
//! under it. Declines no firm. Shared by every firm and thread of a run.
class FacturiVanzareGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "facturi";
    static constexpr std::string_view kLabel = "Jurnal vânzări (facturi emise)";
    static constexpr std::string_view kDescription =
        "Facturile emise în perioadă, cu coloanele de TVA, așa cum le cere decontul. Nu conține avizele și nici "
        "notele contabile introduse manual — nu sunt evenimente de TVA, deci nici Saga nu le trece în jurnal.";
    static constexpr std::string_view kTitle = "Jurnal vânzări (facturi emise)";
    static constexpr std::string_view kFileStem = "JurnalVanzari";
    static constexpr std::string_view kSheet = "Facturi";
    static constexpr std::string_view kSignatureCode = "JVANZ";
    static constexpr std::string_view kLegendTitle = "Recapitulare TVA pe coduri de operațiuni";
    static constexpr std::string_view kLegendSheet = "Recapitulare";
    static constexpr std::string_view kLegendSheetTitle = "Recapitulare TVA pe coduri de operațiuni — vânzări";

    //! The repositories and the writer must outlive the generator; no logger: the program's own for this type.
    FacturiVanzareGenerator(repositories::FacturiVanzareRepository& sales,
                            repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                            common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The journal's order: the domestic invoices as read when there is
    //! nothing else; otherwise all four lists by date, then by the source
    //! document's id, equal ones in the order domestic, reverse charge,
    //! foreign currency, art. 307.
    static std::vector<repositories::FacturaVanzareRow> ReportOrder(
        std::vector<repositories::FacturaVanzareRow> domestic, std::vector<repositories::FacturaVanzareRow> reverse,
        std::vector<repositories::FacturaVanzareRow> export_invoices,
        std::vector<repositories::FacturaVanzareRow> art307);

    //! The legend's view of an invoice. An invoice under VAT on receipt
    //! counts as such only through its splits: one without any (a sale in a
    //! foreign currency is never split) counts as an ordinary taxable one, so
    //! that its base and VAT reach the recapitulation.
    static VatLegendInvoice ToLegendInvoice(const repositories::FacturaVanzareRow& row);
    //! The invoice's journal lines under the sales codes; when no code
    //! applies, one line of its totals under its document type.
    static std::vector<JournalSplitLine> SplitLines(const repositories::FacturaVanzareRow& row);
    //! The recapitulation of the invoices by code, amounts without a code on warning lines.
    static std::vector<VatLegendLine> Legend(std::span<const repositories::FacturaVanzareRow> rows);
    //! Whether the journal needs the columns of VAT on receipt.
    static bool IsWide(std::span<const repositories::FacturaVanzareRow> rows);

    //! The title band, the journal lines with their total, the recapitulation,
    //! the reconciliation when there is one and the signatures; wide or narrow.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::FacturaVanzareRow> rows,
                         const models::ReportSignatures& signatures,
                         const std::optional<repositories::JurnalLedgerBridge>& bridge);
    //! The sheet "Facturi" (one row per invoice), the recapitulation and the reconciliation.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::FacturaVanzareRow> rows,
                          const std::optional<repositories::JurnalLedgerBridge>& bridge);

private:
    repositories::FacturiVanzareRepository& sales_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
