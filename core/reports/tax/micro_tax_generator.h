#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/product_decline.h"
#include "core/repositories/tax/micro_tax_repository.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The estimate of the micro-enterprise income tax ("Impozit micro
//! (estimare)") of a double-entry firm for a period: its revenue accounts
//! with the part that stays out of the base, then the base, the tax of each
//! calendar quarter with its rate and where that rate comes from, the credits
//! Saga's quarter closings deducted, the tax the accountant booked and a note
//! on what the estimate rests on. Single-entry firms are declined before
//! anything is read, firms under profit tax in every quarter of the period
//! after the read; neither gets a folder. Shared by every firm and thread of
//! a run; it keeps no state between calls.
class MicroTaxGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "micro";
    static constexpr std::string_view kLabel = "Impozit micro (estimare)";
    static constexpr std::string_view kFileStem = "ImpozitMicro";
    static constexpr std::string_view kTitle = "Impozit pe veniturile microîntreprinderilor — estimare";
    static constexpr std::string_view kNoRevenue = "Niciun venit (clasa 7) înregistrat în perioada selectată.";
    static constexpr std::string_view kExcludedMark = "exclus";
    static constexpr std::string_view kSheet = "Venituri";
    static constexpr std::string_view kSheetTitle = "Impozit micro (estimare) — venituri";
    static constexpr std::string_view kExcludedFlag = "DA";
    //! Why a single-entry firm gets no estimate.
    static constexpr std::string_view kSingleEntryNote =
        "Firmă în partidă simplă — impozitul pe veniturile microîntreprinderilor este un impozit al persoanelor "
        "juridice. Un PFA plătește impozit pe venitul net, calculat în «Situație impozit».";

    //! A firm the report declines, with the texts of the log and of the user.
    using MicroDecline = ProductDecline;

    //! One line of the estimate block: its caption, its amount in lei (none
    //! for a line that only explains) and whether it prints in bold.
    struct EstimateLine {
        std::string label;
        std::optional<common::Decimal> amount;
        bool bold = false;
        bool operator==(const EstimateLine&) const = default;
    };

    //! Both must outlive the generator; no logger: the program's own for this type.
    MicroTaxGenerator(repositories::MicroTaxRepository& micro_tax, const ReportFileWriter& writer,
                      common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    // ---- refusals ------------------------------------------------------------------------------------------

    //! The refusal of a firm under profit tax in every quarter of the period;
    //! none unless the regime is ProfitTax.
    static std::optional<MicroDecline> DeclineFor(repositories::TaxRegime regime,
                                                  const std::vector<repositories::MicroQuarterRegime>& quarters);
    //! The Saga record that puts the period under profit tax, as (log text,
    //! note text); none when the micro box alone says so.
    static std::optional<std::pair<std::string, std::string>> ProfitTaxSource(
        const std::vector<repositories::MicroQuarterRegime>& quarters);

    // ---- the estimate block and its note ------------------------------------------------------------------

    //! Total revenue, the excluded revenue, the add-back, the profit-tax
    //! quarters' base when regimes are mixed, and the taxable base.
    static std::vector<EstimateLine> BaseLines(const repositories::MicroTaxEstimate& estimate);
    //! The tax: one line for a single quarter (with its credits and ceiling
    //! warning), else a line per quarter and the total.
    static std::vector<EstimateLine> TaxLines(const repositories::MicroTaxEstimate& estimate);
    //! The credits of Saga's closing of the quarter: deducted for a whole
    //! quarter, only named for a part of one; and an open fourth quarter's bonus.
    static std::vector<EstimateLine> CreditLines(const repositories::MicroQuarterTax& quarter, bool per_quarter);
    //! The warning of a quarter whose cumulative figure passes the year's micro ceiling.
    static std::optional<EstimateLine> CeilingLine(const repositories::MicroQuarterTax& quarter, bool with_quarter);
    //! What the rate rests on, in words; empty for an unknown value.
    static std::string SourceText(repositories::MicroRateSource source);
    //! The same for a quarter, with the date of the D700 change when it has one.
    static std::string SourceText(const repositories::MicroQuarterTax& quarter);
    //! A percentage: "3%", "0,5%".
    static std::string Rate(const common::Decimal& percent);
    //! " (OUG 153/2020, 3% din impozitul anual)", " (2%)" or empty: the legal basis and percentage of a bonus.
    static std::string BonusSource(const repositories::MicroQuarterTax& quarter);
    //! The caption of the tax left after the closing's credits.
    static std::string NetLabel(const repositories::MicroQuarterTax& quarter);
    //! The quarter's segment is the whole calendar quarter.
    static bool IsWholeQuarter(const repositories::MicroQuarterTax& quarter);
    static std::string BookedLabel(const repositories::MicroTaxEstimate& estimate);
    //! The heading of the revenue table's base column.
    static std::string BaseColumnHeader(const repositories::MicroTaxEstimate& estimate);
    //! The note under the estimate for a period from `first_year` to `last_year`.
    static std::string DisclaimerFor(int first_year, int last_year);
    static std::string DisclaimerFor(const ReportHeading& heading);

    // ---- layouts ------------------------------------------------------------------------------------------

    //! Portrait A4: the title band, the revenue table with its total (or the
    //! text for no revenue, and nothing more), the estimate block and the note.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::MicroTaxRepository::MicroTaxResult& result);
    //! The sheet "Venituri": the revenue table, its total, the estimate block
    //! and the note, written whole even without revenue.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::MicroTaxRepository::MicroTaxResult& result);

private:
    repositories::MicroTaxRepository& micro_tax_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
