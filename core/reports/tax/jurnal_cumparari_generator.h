#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/tax/journal_line_splitter.h"
#include "core/reports/tax/vat_legend_invoice.h"
#include "core/repositories/tax/jurnal_cumparari_row.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class JurnalCumparariRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! One printed line of the purchase journal: an invoice's share under one
//! operation code, with its running number over the whole table.
struct JurnalCumparariLine {
    const repositories::JurnalCumparariRow* invoice = nullptr;
    std::int32_t number = 0;
    JournalSplitLine line;
};

//! The purchase VAT journal ("Jurnal cumpărări") of a firm and period: every
//! purchase invoice with the VAT columns the VAT return asks for, printed one
//! line per operation code, then the recapitulation of VAT by code, the
//! non-deductible VAT of the period and the journal's signatures; the
//! workbook keeps one row per invoice with its amounts per rate. It applies
//! to every firm, double or single entry. Shared by every firm and thread of
//! a run; it keeps no state between calls.
class JurnalCumparariGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "jc";
    static constexpr std::string_view kLabel = "Jurnal cumpărări";
    static constexpr std::string_view kDescription =
        "Facturile primite în perioadă, cu coloanele de TVA, așa cum le cere decontul. Nu conține avizele și nici "
        "notele contabile introduse manual — nu sunt evenimente de TVA, deci nici Saga nu le trece în jurnal.";
    static constexpr std::string_view kTitle = "Jurnal cumpărări";
    static constexpr std::string_view kFileStem = "JurnalCumparari";
    static constexpr std::string_view kSignaturesCode = "JCUMP";
    static constexpr std::string_view kPartnerTitle = "Furnizor/prestator";
    static constexpr std::string_view kPaidTitle = "Total plătit (inclusiv TVA)";
    static constexpr std::string_view kLegendTitle = "Recapitulare TVA pe coduri de operațiuni";
    static constexpr std::string_view kSheet = "Cumparari";
    static constexpr std::string_view kLegendSheet = "Recapitulare";
    static constexpr std::string_view kLegendSheetTitle = "Recapitulare TVA pe coduri de operațiuni — cumpărări";
    static constexpr std::string_view kNonDeductibleTitle = "TVA nedeductibilă (50% și 100%)";
    static constexpr std::string_view kCashVatNote =
        "La facturile cu TVA la încasare se raportează numai partea devenită exigibilă prin plată în această "
        "perioadă; restul rămâne neexigibil până la achitare.";
    //! The rates with a column of their own, highest first.
    static constexpr std::array<std::int32_t, 5> kStandardRates = {21, 19, 11, 9, 5};

    //! One deductibility category of the non-deductible section.
    struct NonDeductibleCategory {
        std::string label;
        std::string marker;  //!< "N50" or "I"
        std::vector<const repositories::JurnalCumparariRow*> invoices;
        common::Decimal baza;  //!< the invoices' non-deductible base
        common::Decimal vat;   //!< their non-deductible VAT

        bool operator==(const NonDeductibleCategory&) const = default;
    };

    //! The non-deductible VAT of the period, by category.
    struct NonDeductibleSummary {
        std::vector<NonDeductibleCategory> categories;  //!< only those with an invoice, "N50" before "I"
        common::Decimal total_baza;
        common::Decimal total_vat;

        bool HasAny() const { return !categories.empty(); }
        //! Some listed invoice is under VAT on receipt.
        bool HasCashVat() const;

        bool operator==(const NonDeductibleSummary&) const = default;
    };

    //! All three must outlive the generator; no logger: the program's own for this type.
    JurnalCumparariGenerator(repositories::JurnalCumparariRepository& invoices,
                             repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                             common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The report order of the three lists: the invoices in lei as read when
    //! the others are empty, else all of them by date, id and VAT, largest first.
    static std::vector<repositories::JurnalCumparariRow> ReportOrder(
        std::vector<repositories::JurnalCumparariRow> domestic, std::vector<repositories::JurnalCumparariRow> intra,
        std::vector<repositories::JurnalCumparariRow> associated);

    //! Landscape A4: title band, the journal's lines, their total, the
    //! recapitulation by code, the non-deductible section and the signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::JurnalCumparariRow> rows,
                         const models::ReportSignatures& signatures);
    //! The sheets "Cumparari" (one row per invoice, 29 columns) and "Recapitulare".
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::JurnalCumparariRow> rows);
    //! The printed lines of one invoice, numbered from `first`: the splitter's
    //! lines or, when it gives none, one line under the invoice's type.
    static std::vector<JurnalCumparariLine> LinesOf(const repositories::JurnalCumparariRow& row, std::int32_t first);

    //! What the legend and the splitter read of one invoice.
    static VatLegendInvoice ToLegendInvoice(const repositories::JurnalCumparariRow& row);
    //! Two deductibility slices of the row at one standard rate.
    static bool MixesDeductibilityWithinARate(const repositories::JurnalCumparariRow& row);
    //! The row's non-empty slice codes joined by a blank; none without one.
    static std::optional<std::string> ReferenceCell(const repositories::JurnalCumparariRow& row);

    // ---- the non-deductible VAT ------------------------------------------------------------------------------------

    //! The share of an invoice's VAT that became exigible in the period: 1
    //! outside VAT on receipt or when the split's VAT and the exigible VAT
    //! agree within 0.01; 0 without split VAT.
    static common::Decimal RealisedFraction(const repositories::JurnalCumparariRow& row);
    //! An amount reduced to its realised share, rounded to 2 places away from zero.
    static common::Decimal Realise(const common::Decimal& amount, const repositories::JurnalCumparariRow& row);
    //! The non-deductible VAT of all rates, realised.
    static common::Decimal NonDeductibleVat(const repositories::JurnalCumparariRow& row);
    //! The non-deductible base, realised.
    static common::Decimal NonDeductibleBase(const repositories::JurnalCumparariRow& row);
    //! "Nedeductibil" for "I", "Parțial 50%" for "N50" (trimmed, any case), else empty.
    static std::string DeductibilityMarker(const std::optional<std::string>& code);
    static NonDeductibleSummary BuildNonDeductibleSummary(std::span<const repositories::JurnalCumparariRow> rows);
    //! The section under the recapitulation; nothing without a category.
    static void AppendNonDeductiblePdf(output::PdfSection& section, const NonDeductibleSummary& summary);

private:
    repositories::JurnalCumparariRepository& invoices_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
